#include "app/dump_file.h"

#include "engine/platform/file_writer.h"

namespace app {

namespace {

// One dump as it sits in the list written with an indent of one: " {\n  \"frame\": ...\n }".
std::string element(const nlohmann::json& dump) {
    const std::string list = nlohmann::json::array({dump}).dump(1);
    return list.substr(2, list.size() - 4);
}

}  // namespace

bool DumpFile::add(const nlohmann::json& dump, std::string& error) {
    if (!opened_) {
        opened_ = true;
        return out_.open(file_, "[\n" + element(dump), "\n]\n", error);
    }
    return out_.add(",\n" + element(dump), error);
}

bool DumpFile::finish(std::string& error) {
    if (opened_) return out_.finish(error);
    // No dump was taken (the run stopped first): the empty list.
    opened_ = true;
    return engine::FileWriter::replace(file_, "[]\n", error);
}

}  // namespace app
