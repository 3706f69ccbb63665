#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/growing_file.h"

namespace app {

// The dumps of a run as the one JSON list --dump writes, each written to the file as it is taken
// rather than held until the run ends: a long run's dumps need no memory, and a run killed midway
// leaves the list of those taken so far, whole. The file is replaced whole at the first dump (or,
// with none, by finish()), so a first dump that cannot be written leaves the file as it was; the
// text is the same as the whole list written at once.
class DumpFile {
  public:
    explicit DumpFile(std::filesystem::path file) : file_(std::move(file)) {}

    bool add(const nlohmann::json& dump, std::string& error);
    bool finish(std::string& error);
    const std::filesystem::path& path() const { return file_; }

  private:
    std::filesystem::path file_;
    engine::GrowingFile out_;
    bool opened_ = false;
};

}  // namespace app
