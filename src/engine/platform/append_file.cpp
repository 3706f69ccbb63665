#include "engine/platform/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/file_writer.h"

namespace engine {

AppendFile::~AppendFile() { close(); }

bool AppendFile::open(const std::filesystem::path& file, bool truncate, std::string& error) {
    close();
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    fd_ = ::open(file.c_str(), flags, 0644);
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool AppendFile::writeLine(std::string_view line, std::string& error) {
    if (fd_ < 0) {
        error = "the file is not open";
        return false;
    }
    // One write per line, so lines from a killed run end whole or not at all as far as possible.
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text.push_back('\n');
    return FileWriter::writeAll(fd_, text, error);
}

void AppendFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
