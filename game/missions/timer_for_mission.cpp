/*
 * Adds up frame time from zero and rewrites the label every frame with the rounded, comma-grouped
 * count.
 */
#include "game/missions/timer_for_mission.h"

#include <cmath>

#include "platform/core/time.h"

namespace oto {

void TimerForMission::Start() {
    time = 0;
}

void TimerForMission::Update() {
    time += Time::deltaTime();
    if (Text* t = timerText.get())
        t->text = Format(time);
}

std::string TimerForMission::Format(float seconds) {
    const long long whole = std::llround(double(seconds));
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when a multiple of three digits remains: for 1234, at i = 1 three are
        // left, giving 1,234.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return whole < 0 ? "-" + out : out;
}

}  // namespace oto
