/*
 * Saves and loads small named text files below the user-data folder. Saving makes the parent
 * folder and leaves the write to FileWriter, while loading opens the file once and does its checks
 * and reads through that one descriptor.
 */
#include "engine/platform/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/file_writer.h"
#include "engine/platform/user_data.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Progress and settings are a few dozen bytes; anything this large is not one of ours.
constexpr off_t kMaxSize = 64 * 1024;

// Reads errno, so call it before anything else can change it.
std::string reason() { return std::strerror(errno); }

}  // namespace

fs::path UserFile::pathOf(std::string_view name) { return UserData::directory() / name; }

bool UserFile::save(std::string_view name, std::string_view text, std::string& error) {
    const fs::path target = pathOf(name);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return FileWriter::replace(target, text, error, FileWriter::Kind::Private);
}

std::optional<std::string> UserFile::load(std::string_view name, std::string& error) {
    error.clear();
    const fs::path file = pathOf(name);
    // O_NOFOLLOW makes a link at the name fail with ELOOP, and O_NONBLOCK keeps the open from
    // waiting when the name is a pipe without a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) error = errno == ELOOP ? "it is a link" : reason();
        return std::nullopt;
    }
    struct stat info {};
    std::string text;
    // Checks the open descriptor rather than the path, so the answer is about the very file that
    // is read below.
    if (::fstat(fd, &info) != 0) {
        error = reason();
    } else if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
    } else if (info.st_size > kMaxSize) {
        error = "it is larger than " + std::to_string(kMaxSize) + " bytes";
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = reason();
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            // The file can grow after fstat, so the limit is checked again on what was really
            // read.
            if (text.size() > static_cast<std::size_t>(kMaxSize)) {
                error = "it is larger than " + std::to_string(kMaxSize) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    if (!error.empty()) return std::nullopt;
    return text;
}

}  // namespace engine
