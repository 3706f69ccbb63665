// The libFuzzer entry of one harness; FUZZ_TARGET names it (one program per harness).
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "fuzz/fuzz_targets.h"
#include "fuzz/json_mutator.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FuzzTarget* target = [] {
        const fuzz::FuzzTarget* t = fuzz::findFuzzTarget(FUZZ_TARGET);
        if (!t) {
            std::cerr << "no fuzz target " << FUZZ_TARGET << '\n';
            std::abort();
        }
        return t;
    }();
    target->run(data, size);
    return 0;
}

// Half the mutations change one value of the document within its type, the others are
// libFuzzer's own byte mutations (which also find what the reader makes of broken JSON).
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    if (seed % 2 == 0) {
        std::string text(reinterpret_cast<const char*>(data), size);
        if (fuzz::JsonMutator(seed).mutate(text) && text.size() <= maxSize) {
            std::memcpy(data, text.data(), text.size());
            return text.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
