#include "engine/platform/growing_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/file_writer.h"

namespace engine {

GrowingFile::~GrowingFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool GrowingFile::open(const std::filesystem::path& file, std::string_view text,
                       std::string_view end, std::string& error) {
    end_ = end;
    const std::string first = std::string(text) + end_;
    // Only a regular file can take its end back: a stream is sent the text alone.
    seekable_ = !FileWriter::isStream(file);
    fd_ = FileWriter::replaceAndKeep(file, seekable_ ? std::string_view(first) : text, error);
    if (fd_ < 0) return false;
    size_ = first.size();
    return true;
}

bool GrowingFile::add(std::string_view text, std::string& error) {
    if (fd_ < 0) {
        error = "the file is not open";
        return false;
    }
    if (!seekable_) return FileWriter::writeAll(fd_, text, error);
    // One write replaces the end by the text and the end again: stopped before it, the file
    // still holds every earlier step whole.
    const std::string step = std::string(text) + end_;
    std::size_t at = size_ - end_.size();
    for (std::size_t done = 0; done < step.size();) {
        const ssize_t n =
            ::pwrite(fd_, step.data() + done, step.size() - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    size_ = at + step.size();
    return true;
}

bool GrowingFile::finish(std::string& error) {
    if (fd_ < 0) return true;
    bool ok = seekable_ || FileWriter::writeAll(fd_, end_, error);
    if (ok && seekable_ && ::fsync(fd_) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (::close(fd_) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    fd_ = -1;
    return ok;
}

}  // namespace engine
