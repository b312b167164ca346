#pragma once
// One seeded generator for the whole game (--seed), so a run with the same inputs repeats exactly.
#include <cstdint>

namespace oto {

class RandomGenerator {
  public:
    explicit RandomGenerator(uint64_t seed = 0) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();      // xoshiro256**: fast, and the same on every platform
    double nextDouble();  // 0..1, exclusive of 1

  private:
    uint64_t m_s[4];
};

struct Random {
    // min..max-1; min when max <= min.
    static int Range(int min, int max);
    // min..max inclusive.
    static float Range(float min, float max);
    static float value();  // 0..1 inclusive
    static void InitState(uint64_t seed);
};

}  // namespace oto
