// The car's committed sounds (assets/sounds, made by tools/sounds/make_sounds.py): every loop joins
// without a click, one-shots are short and start and end in silence, the engine note is rich.
#include <cmath>
#include <string>

#include "platform/core/resources.h"
#include "tests/game/vehicle/vehicle_audio_test_support.h"

namespace oto::vehicle_audio_test {
namespace {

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
    for (const char* name : {"engine_loop", "turbo_loop", "transmission_loop", "skid_loop", "offroad_loop",
                             "scrape_hard_loop", "scrape_soft_loop", "wind_loop"}) {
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

}  // namespace
}  // namespace oto::vehicle_audio_test
