#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The player's own small files (progress, settings) in the user-data folder. A save is whole or
// not at all: the text goes to a fresh file of the process's own beside the target (created
// exclusively, readable by the owner only), is flushed to the disk and only then renamed over it,
// so a kill at any moment leaves the old text or the new one. Neither call follows a link at the
// file's name: a link planted there is replaced by a save and refused by a load.
class UserFile {
  public:
    static std::filesystem::path pathOf(std::string_view name);
    // False with the reason when any step fails; the saved file is then as it was.
    static bool save(std::string_view name, std::string_view text, std::string& error);
    // The file's text; nullopt with `error` empty when there is none, with the reason when it
    // cannot be read (a link, not a regular file, larger than any file of ours).
    static std::optional<std::string> load(std::string_view name, std::string& error);
};

}  // namespace engine
