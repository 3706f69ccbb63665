#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes whole files so that a crash, a kill or a full disk never leaves a half-written one: the
// text goes to a temporary file of its own beside FILE, is flushed to the disk, and only then
// renamed over FILE. What is not a regular file (a terminal, /dev/stdout, a pipe) is written in
// place instead, since it cannot be replaced. False with the reason when any step fails; FILE is
// then as it was.
//
// The temporary's name is new for every write (FILE.tmp-PID-RANDOM), made with O_EXCL and
// O_NOFOLLOW and readable by its owner only until complete, so a link planted under any name beside
// FILE is never written through and two writers of one file never share a temporary. A link at FILE
// itself is replaced, not followed, unless it leads to something that is not a regular file. A
// replaced file keeps its permissions. Temporaries left by writers of ours that were killed are
// removed by the next write of the same file.
class FileWriter {
  public:
    // A private file (the player's own) is always a regular file readable by its owner only: a
    // link at its name is replaced whatever it leads to.
    enum class Kind { Shared, Private };

    static bool replace(const std::filesystem::path& file, std::string_view text,
                        std::string& error, Kind kind = Kind::Shared);
    // The same, keeping the written file open for more: the descriptor (open for writing), or -1
    // with the reason.
    static int replaceAndKeep(const std::filesystem::path& file, std::string_view text,
                              std::string& error);
    // A device, pipe or socket (reached directly or through links), written in place.
    static bool isStream(const std::filesystem::path& file);
    // All of `text` to an open descriptor, through short and interrupted writes.
    static bool writeAll(int fd, std::string_view text, std::string& error);
    // The prefix every temporary of `file` starts with.
    static std::string temporaryPrefix(const std::filesystem::path& file);
};

}  // namespace engine
