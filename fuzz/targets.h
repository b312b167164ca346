#pragma once
// One function per reader of data that comes from outside the game: the content files a modder or a
// broken download could hand it, the scripts the runner plays, the save file, pictures, sounds,
// meshes and JSON from the network. Each takes arbitrary bytes and must neither crash nor hang nor
// leak, whatever they are. libFuzzer drives them (fuzz/fuzz_main.cpp, `make fuzz`); the inputs that
// once broke one are replayed by tests/fuzz/fuzz_regression_test.cpp in every `make test`.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oto::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name;
    Target run;
};

// Every target, by the name `make fuzz` and the regression folders use.
const std::vector<NamedTarget>& targets();
Target find(const std::string& name);

}  // namespace oto::fuzz
