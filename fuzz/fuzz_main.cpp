// One libFuzzer program per target (OTOPARK_FUZZ_TARGET names it): see fuzz/targets.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const oto::fuzz::Target target = [] {
        oto::fuzz::Target t = oto::fuzz::find(OTOPARK_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "no fuzz target named %s\n", OTOPARK_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    return target(data, size);
}
