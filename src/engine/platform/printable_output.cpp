/*
 * Replaces the stream buffers of std::cout and std::cerr with ones that escape control characters
 * before handing text to the original buffer. The stream filter and the string version share one
 * scanner, which passes its output piece by piece to a callback, so both give the same result for
 * the same text.
 */
#include "engine/platform/printable_output.h"

#include <cstdio>
#include <iostream>
#include <streambuf>

namespace engine {

namespace {

bool isControl(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f; }

// U+0080..U+009F, as UTF-8: 0xC2 then 0x80..0x9F.
bool isC1At(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xc2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

// Calls the sink with untouched runs and escape codes in text order. For "a", byte 0x1b, "[0m" the
// sink gets "a", "\x1b" and "[0m". A run can be empty, as between two adjacent control characters.
template <class Sink>
void escapeInto(std::string_view text, Sink&& sink) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = isC1At(text, i);
        if (!isControl(c) && !c1) continue;
        sink(text.substr(run, i - run));
        char code[8];
        if (c1) {
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(text[++i]));
        } else {
            std::snprintf(code, sizeof code, "\\x%02x", c);
        }
        sink(std::string_view(code));
        run = i + 1;
    }
    sink(text.substr(run));
}

// Passes everything on to the stream's own buffer, escaped on the way.
class EscapingBuffer : public std::streambuf {
  public:
    explicit EscapingBuffer(std::streambuf* out) : out_(out) {}

  protected:
    int overflow(int ch) override {
        // An eof argument carries no character, so there is nothing to write and the answer must
        // be something other than eof, which would mean failure.
        if (ch == traits_type::eof()) return traits_type::not_eof(ch);
        const char c = static_cast<char>(ch);
        return write(std::string_view(&c, 1)) ? ch : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return write(std::string_view(s, static_cast<std::size_t>(n))) ? n : 0;
    }
    int sync() override { return out_->pubsync(); }

  private:
    bool write(std::string_view text) {
        bool ok = true;
        escapeInto(text, [&](std::string_view piece) {
            // Once a piece fails or is cut short, ok stays false and later pieces are not sent.
            ok = ok && out_->sputn(piece.data(), static_cast<std::streamsize>(piece.size())) ==
                           static_cast<std::streamsize>(piece.size());
        });
        return ok;
    }

    std::streambuf* out_;
};

}  // namespace

void PrintableOutput::install() {
    // Never freed: the streams are flushed at exit after every static of ours is gone.
    static const bool installed = [] {
        std::cout.rdbuf(new EscapingBuffer(std::cout.rdbuf()));
        std::cerr.rdbuf(new EscapingBuffer(std::cerr.rdbuf()));
        return true;
    }();
    (void)installed;
}

std::string PrintableOutput::escape(std::string_view text) {
    std::string out;
    escapeInto(text, [&](std::string_view piece) { out.append(piece); });
    return out;
}

}  // namespace engine
