#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// One way bytes from outside reach the game: written as a file of some kind into a scratch copy of
// the data folder and read the way the game reads that kind. The libFuzzer programs and the
// regression test that replays their findings call the same functions.
struct FuzzTarget {
    std::string name;
    // The problems reported for the input, "FILE: /pointer: message" each.
    std::vector<std::string> (*run)(const std::uint8_t* data, std::size_t size);
};

const std::vector<FuzzTarget>& fuzzTargets();
const FuzzTarget* findFuzzTarget(const std::string& name);

}  // namespace fuzz
