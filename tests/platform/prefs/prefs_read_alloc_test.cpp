// Reads come from memory and must not allocate: a key look-up is on the path of every frame that
// shows money or settings. This program counts every allocation made through operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/prefs/prefs_store.h"
#include "prefs_test_support.h"

namespace {
std::atomic<long> g_allocations{0};
}

// GCC takes free() on memory from operator new for a mismatch, also where these are inlined into the
// test below; here operator new is malloc, so the pair matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace oto {
namespace {

TEST(PrefsReadAllocation, CachedReadsDoNotAllocate) {
    test::TempDir dir;
    auto memory = makeMemoryPrefsStore();
    auto file = openSqlitePrefsStore(dir.path());
    // Keys longer than the small-string buffer, so that a copy of the key would show up as an allocation.
    const std::string intKey = "a key that is far too long for the small string buffer: int";
    const std::string floatKey = "a key that is far too long for the small string buffer: float";
    const std::string stringKey = "a key that is far too long for the small string buffer: string";
    const std::string missing = "a key that is far too long for the small string buffer: missing";
    const std::string shortDefault = "d";
    for (PrefsStore* s : {memory.get(), file.get()}) {
        s->SetInt(intKey, 1);
        s->SetFloat(floatKey, 2.0f);
        s->SetString(stringKey, "short");
        for (int i = 0; i < 500; ++i)
            s->SetInt("filler" + std::to_string(i), i);
    }
    for (PrefsStore* s : {memory.get(), file.get()}) {
        long sum = 0;
        const long before = g_allocations.load();
        for (int i = 0; i < 1000; ++i) {
            sum += s->GetInt(intKey, 0) + s->GetInt(missing, 0) + s->GetInt(floatKey, 0);
            sum += long(s->GetFloat(floatKey, 0.0f) + s->GetFloat(missing, 0.0f));
            sum += s->HasKey(intKey) + s->HasKey(missing);
            sum += long(s->GetString(stringKey, shortDefault).size() +
                        s->GetString(missing, shortDefault).size());
        }
        const long made = g_allocations.load() - before;
        EXPECT_EQ(made, 0) << (s == memory.get() ? "memory store" : "SQLite store");
        EXPECT_EQ(sum, 1000 * (1 + 2 + 1 + 5 + 1));
    }
}

}  // namespace
}  // namespace oto
