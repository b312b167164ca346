// The car's committed sounds (assets/sounds, made by tools/sounds/make_sounds.py): every loop joins
// without a click, one-shots are short and start and end in silence, the engine note is rich, and
// every exhaust the garage sells sounds unlike the stock engine and every other exhaust.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "tests/game/vehicle/vehicle_audio_test_support.h"

namespace oto::vehicle_audio_test {
namespace {

std::string exhaustName(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "exhaust_%02d", k);
    return name;
}

class CarSoundsTest : public VehicleAudioTest {
  protected:
    std::shared_ptr<AudioClip> load(const std::string& name) {
        auto clip = Resources::Load<AudioClip>("sounds/" + name + ".wav");
        EXPECT_TRUE(clip) << name;
        if (clip) {
            EXPECT_EQ(clip->frequency(), 44100) << name;
            EXPECT_EQ(clip->channels(), 1) << name;
        }
        return clip;
    }
};

TEST_F(CarSoundsTest, EveryLoopJoinsWithoutAClick) {
    std::vector<std::string> names = {"engine_loop",  "turbo_loop",       "transmission_loop", "skid_loop",
                                      "offroad_loop", "scrape_hard_loop", "scrape_soft_loop",  "wind_loop"};
    for (int k = 1; k <= VehicleAudio::kEgzozCount; ++k)
        names.push_back(exhaustName(k));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto clip = load(name);
        if (!clip)
            continue;
        EXPECT_GE(clip->length(), 0.99f);
        EXPECT_LE(clip->length(), 2.01f);
        const std::vector<float>& x = clip->data();
        float largestInside = 0;
        for (size_t i = 1; i < x.size(); ++i)
            largestInside = std::max(largestInside, std::fabs(x[i] - x[i - 1]));
        const float atLoop = std::fabs(x.front() - x.back());
        EXPECT_GT(largestInside, 0.01f) << "not silence";
        EXPECT_LE(atLoop, largestInside);
    }
}

TEST_F(CarSoundsTest, OneShotsAreShortAndStartAndEndInSilence) {
    for (const char* name : {"turbo_blowoff", "scratch", "wheel_bump", "impact_hard", "impact_soft"}) {
        SCOPED_TRACE(name);
        auto clip = load(name);
        if (!clip)
            continue;
        EXPECT_LT(clip->length(), 1.5f);
        const std::vector<float>& x = clip->data();
        EXPECT_LT(std::fabs(x.front()), 0.01f);
        EXPECT_LT(std::fabs(x.back()), 0.01f);
        float peak = 0;
        for (float v : x)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.5f);
    }
}

// Level of one frequency in the clip (Goertzel), relative to a full-scale sine.
double levelAt(const std::vector<float>& x, double hz) {
    const double w = 2 * 3.14159265358979 * hz / 44100;
    double s1 = 0, s2 = 0;
    for (float v : x) {
        const double s = v + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return std::sqrt(power) * 2 / double(x.size());
}

TEST_F(CarSoundsTest, TheEngineNoteIsRichInHarmonicsOfItsFiringNote) {
    auto clip = load("engine_loop");
    ASSERT_TRUE(clip);
    const double fundamental = levelAt(clip->data(), 132);
    EXPECT_GT(fundamental, 0.05);
    int strong = 0;
    for (int h = 2; h <= 9; ++h)
        if (levelAt(clip->data(), 132.0 * h) > fundamental * 0.05)
            ++strong;
    EXPECT_GE(strong, 6) << "harmonics 2..9 within 26 dB of the firing note";
    // Between the harmonics there is far less.
    EXPECT_LT(levelAt(clip->data(), 132 * 2.25), fundamental * 0.05);
}

// The sound's colour: the share of its energy in each of 18 bands a third of an octave wide and
// more (50 Hz to 10 kHz, evenly spaced in log frequency), in dB, from a Hann-windowed spectrum of
// its first 16384 samples (0.37 s, dozens of firings).
std::vector<double> bandProfile(const std::vector<float>& x) {
    constexpr size_t kN = 16384;
    std::vector<std::complex<double>> a(kN);
    for (size_t i = 0; i < kN; ++i)
        a[i] = (i < x.size() ? x[i] : 0.0f) * (0.5 - 0.5 * std::cos(2 * 3.14159265358979 * double(i) / kN));
    // In-place radix-2 FFT.
    for (size_t i = 1, j = 0; i < kN; ++i) {
        size_t bit = kN >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= kN; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * 3.14159265358979 / double(len));
        for (size_t i = 0; i < kN; i += len) {
            std::complex<double> t = 1;
            for (size_t k = 0; k < len / 2; ++k, t *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * t;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    constexpr int kBands = 18;
    std::vector<double> energy(kBands, 1e-12);
    double total = 0;
    for (size_t b = 1; b < kN / 2; ++b) {
        const double hz = double(b) * 44100 / kN;
        const int band = int(std::floor(std::log(hz / 50) / std::log(10000.0 / 50) * kBands));
        if (band < 0 || band >= kBands)
            continue;
        energy[size_t(band)] += std::norm(a[b]);
        total += std::norm(a[b]);
    }
    for (double& e : energy)
        e = 10 * std::log10(e / total);
    return energy;
}

TEST_F(CarSoundsTest, EveryExhaustSoundsUnlikeTheStockEngineAndEveryOther) {
    // The stock engine and the twenty exhausts: between any two, the band shares differ by at least
    // 2 dB in root mean square over the bands (one band moving 8.5 dB, or all of them 2 dB).
    std::vector<std::string> names = {"engine_loop"};
    for (int k = 1; k <= VehicleAudio::kEgzozCount; ++k)
        names.push_back(exhaustName(k));
    std::vector<std::vector<double>> profiles;
    for (const std::string& name : names) {
        auto clip = load(name);
        ASSERT_TRUE(clip);
        profiles.push_back(bandProfile(clip->data()));
    }
    double closest = 1e9;
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            double sum = 0;
            for (size_t b = 0; b < profiles[i].size(); ++b)
                sum += (profiles[i][b] - profiles[j][b]) * (profiles[i][b] - profiles[j][b]);
            const double distance = std::sqrt(sum / double(profiles[i].size()));
            closest = std::min(closest, distance);
            EXPECT_GE(distance, 2.0) << names[i] << " and " << names[j] << " sound alike";
        }
    std::printf("closest pair of exhaust notes: %.2f dB apart\n", closest);
}

TEST(VehicleAudioExhaust, EachBoughtExhaustNamesItsOwnClip) {
    struct Case {
        int choice;
        const char* path;
    };
    for (Case c : {Case{0, ""}, Case{1, "sounds/exhaust_01.wav"}, Case{9, "sounds/exhaust_09.wav"},
                   Case{20, "sounds/exhaust_20.wav"}, Case{21, ""}, Case{-1, ""}})
        EXPECT_EQ(VehicleAudio::egzozClipPath(c.choice), c.path) << c.choice;
}

}  // namespace
}  // namespace oto::vehicle_audio_test
