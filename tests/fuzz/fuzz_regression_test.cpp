#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

// "FILE: /pointer: message", where the pointer may be long but the file has no spaces.
bool isProblemOfAFile(const std::string& problem) {
    const auto pointer = problem.find(": /");
    return pointer != std::string::npos && pointer > 0 && problem.find(' ') == pointer + 1 &&
           problem.rfind(": ") > pointer + 1;
}

// Inputs the fuzzers once crashed or hung on, kept per harness under fuzz/regressions/<name>/
// and replayed through the same harness: each must now end with its problems reported in the
// one form every reader uses.
TEST(FuzzRegressionTest, KeptInputsAreReportedAsProblemsOfTheirFile) {
    const fs::path root = fs::path(STACKFORT_SOURCE_DIR) / "fuzz" / "regressions";
    for (const fuzz::FuzzTarget& target : fuzz::fuzzTargets()) {
        const fs::path dir = root / target.name;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            for (const std::string& problem :
                 target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
                EXPECT_TRUE(isProblemOfAFile(problem)) << problem.substr(0, 500);
        }
    }
}

}  // namespace
