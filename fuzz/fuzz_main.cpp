// The libFuzzer entry of one harness; FUZZ_TARGET names it (one program per harness).
#include <cstdlib>
#include <iostream>

#include "fuzz/fuzz_targets.h"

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
