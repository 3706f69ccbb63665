/*
 * Collects failed file names in a set shared by the process; `report` prints only when the insert
 * is new, so repeats stay silent until `clear`.
 */
#include "engine/platform/write_failures.h"

#include <iostream>
#include <set>

namespace engine {

namespace {
std::set<std::string>& failedFiles() {
    static std::set<std::string> files;
    return files;
}
}  // namespace

void WriteFailures::report(const std::string& file, const std::string& reason) {
    if (failedFiles().insert(file).second)
        std::cerr << "stackfort: cannot write " << file << ": " << reason << '\n';
}

bool WriteFailures::any() { return !failedFiles().empty(); }

void WriteFailures::clear() { failedFiles().clear(); }

}  // namespace engine
