/*
 * Compares PrintableOutput::escape with expected texts: control characters become visible escapes,
 * while newlines, tabs and UTF-8 letters stay.
 */
#include "engine/platform/printable_output.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableOutputTest, ControlCharactersAreShownAndTextIsKept) {
    // The length 7 keeps the NUL and what follows it; C2 9B is UTF-8 for the control character
    // U+009B.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain name", "plain name"},
        {"two\nlines\tand a tab", "two\nlines\tand a tab"},
        {"\x1b[2Jclear", "\\x1b[2Jclear"},
        {"bell\x07", "bell\\x07"},
        {std::string("nul\0cut", 7), "nul\\x00cut"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\u009b31m"},
        {"caf\xc3\xa9 \xe2\x86\x92 ok", "caf\xc3\xa9 \xe2\x86\x92 ok"},
        {"ends in a lead byte \xc2", "ends in a lead byte \xc2"},
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(engine::PrintableOutput::escape(raw), shown);
}

}  // namespace
