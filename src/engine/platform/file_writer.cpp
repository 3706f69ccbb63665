#include "engine/platform/file_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

namespace engine {

namespace fs = std::filesystem;

namespace {

// `text` written to what `file` leads to, left open; -1 with the reason.
int openInPlace(const fs::path& file, std::string_view text, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (!FileWriter::writeAll(fd, text, error)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Closes `fd`; false with the reason when the last of the text could not be written.
bool closeWritten(int fd, std::string& error) {
    if (::close(fd) == 0) return true;
    error = std::strerror(errno);
    return false;
}

// The process id a temporary's name carries, or 0 when the name is not one of ours.
pid_t writerOf(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc() || end == name.data() + name.size() || *end != '-') return 0;
    return pid;
}

// Temporaries of `file` whose writer, one of this user's processes, is gone: a kill between
// creating and renaming one would otherwise leave it there for good.
void removeStaleTemporaries(const fs::path& file) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = FileWriter::temporaryPrefix(file);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = writerOf(name, prefix);
        if (pid <= 0 || pid == ::getpid()) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

// A new temporary beside `file`, opened for writing; -1 with errno set when none could be made.
int createTemporary(const fs::path& file, fs::path& temporary) {
    static std::mt19937_64 names{std::random_device{}()};
    const fs::path dir = file.parent_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[17];
        const auto [end, ec] = std::to_chars(suffix, suffix + sizeof suffix - 1, names(), 16);
        *end = '\0';
        temporary =
            dir / (FileWriter::temporaryPrefix(file) + std::to_string(::getpid()) + "-" + suffix);
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The mode the written file ends with: an existing file keeps its own, a new one gets what a plain
// create would give it. The temporary is owner-only until then, so nobody reads a partial text.
mode_t finalMode(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    static const mode_t umaskBits = [] {
        const mode_t bits = ::umask(0);
        ::umask(bits);
        return bits;
    }();
    return 0666 & ~umaskBits;
}

// The rename itself is made durable by flushing the folder that holds it.
void syncFolder(const fs::path& file) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string FileWriter::temporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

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

namespace {

// Writes `text` to a new temporary beside `file` and renames it over `file`. With `keep`, the
// descriptor stays open and is returned (0 when closed), -1 with the reason on failure.
int writeThenRename(const fs::path& file, std::string_view text, std::string& error,
                    FileWriter::Kind kind, bool keep) {
    removeStaleTemporaries(file);
    fs::path temporary;
    const int fd = createTemporary(file, temporary);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    bool ok = FileWriter::writeAll(fd, text, error);
    if (ok && kind == FileWriter::Kind::Shared && ::fchmod(fd, finalMode(file)) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    // A failure to close is a failure to write, known before FILE is replaced.
    const bool closed = !keep && ok;
    if (closed) ok = closeWritten(fd, error);
    // rename replaces a link at `file` itself; it never writes where the link leads.
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        if (!closed) ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    syncFolder(file);
    return keep ? fd : 0;
}

}  // namespace

bool FileWriter::replace(const fs::path& file, std::string_view text, std::string& error,
                         Kind kind) {
    if (kind == Kind::Shared && isStream(file)) {
        const int fd = openInPlace(file, text, error);
        return fd >= 0 && closeWritten(fd, error);
    }
    return writeThenRename(file, text, error, kind, false) == 0;
}

int FileWriter::replaceAndKeep(const fs::path& file, std::string_view text,
                               std::string& error) {
    return isStream(file) ? openInPlace(file, text, error)
                          : writeThenRename(file, text, error, Kind::Shared, true);
}

bool FileWriter::isStream(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace engine
