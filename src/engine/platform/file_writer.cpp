/*
 * Puts a whole text into a file through POSIX descriptors and reports the first failing step as
 * text. `replace` picks the route by file type: a regular or absent file takes the
 * temporary-and-rename path, anything else is opened and written directly. Both routes push their
 * bytes through `writeAll`, which also serves callers that hold a descriptor of their own.
 */
#include "engine/platform/file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool writeInPlace(const fs::path& file, std::string_view text, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = FileWriter::writeAll(fd, text, error);
    // A close can deliver a delayed write error, so it counts as a failure too, unless `error`
    // already holds an earlier reason.
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        return false;
    }
    return ok;
}

}  // namespace

bool FileWriter::writeAll(int fd, std::string_view text, std::string& error) {
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        // After a short write, say 4 of 10 bytes, `data` moves to the fifth byte and 6 remain for
        // the next round.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FileWriter::replace(const fs::path& file, std::string_view text, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return writeInPlace(file, text, error);

    fs::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, text, error);
    // The flush comes before the rename; otherwise a crash could leave the new name on contents
    // that never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace engine
