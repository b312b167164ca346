/*
 * Draws random numbers from the engine's one generator, so each draw advances the sequence that
 * later callers continue.
 */
#include "platform/core/random.h"

#include "platform/core/engine.h"

namespace oto {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

// Splitmix spreads one seed over the four state words, so even seed 0 leaves a state that is not
// all zero; next() could never get out of that one.
void RandomGenerator::reseed(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& s : m_s)
        s = splitmix(x);
}

uint64_t RandomGenerator::next() {
    uint64_t result = rotl(m_s[1] * 5, 7) * 9;
    uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    return result;
}

double RandomGenerator::nextDouble() {
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min)
        return min;
    // The 64-bit subtraction keeps a wide range from overflowing int. Range(3, 7) has span 4 and
    // gives 3 to 6.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Engine::get().random().next() % span));
}

float Random::Range(float min, float max) {
    double u = double(Engine::get().random().next() >> 40) / double((1ULL << 24) - 1);  // 0..1 inclusive
    return float(min + (double(max) - min) * u);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

void Random::InitState(uint64_t seed) {
    Engine::get().random().reseed(seed);
}

}  // namespace oto
