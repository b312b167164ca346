#pragma once
// The race: the player against the computer drivers on the circuit, a number of laps from a standing
// start. The cars stand on the grid through a 3-2-1 countdown and go at "GO"; the HUD shows the
// player's place and lap and a word about the next bend. The race ends for the player on crossing
// the line after the last lap: the result panel shows the place and the whole finishing order (the
// rivals still racing drive on to the line and their lines fill in), and the prize of that place is
// paid once through the shared reward step. Nothing fails a race: touching a car or a wall is part of it,
// driving the wrong way brings up a warning, and a short cut across the infield's band puts the car
// back on the track where it left it. The pause panel's and the result panel's Menu and Restart
// leave or start again, as on the open maps.
#include <memory>
#include <string>
#include <vector>

#include "game/modes/lap_wrong_way.h"
#include "game/modes/level_outcome.h"
#include "game/race/race_driver.h"
#include "game/race/race_progress.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace oto {

enum class RaceState { Countdown, Racing, Finished };

// One line of the result panel's finishing order: place, the car's paint, its driver and its time
// (or how far behind it still is). Every reference is optional.
class RaceResultRow : public Component {
  public:
    Ref<Text> placeLabel, nameLabel, timeLabel;
    Ref<Image> swatch;  // the car's paint
    Ref<Image> back;    // the row's strip: brighter on the player's own line
};

class Manager_Race : public LevelOutcome {
  public:
    Ref<GameObject> car;  // the player's car (carries a RaceProgress)
    Ref<GameObject> Control;
    Ref<GameObject> cam_Mirror, image_Mirror;
    int laps = 3;
    float countdownSeconds = 3;  // s of "3", "2", "1" before the start
    float goSeconds = 1;         // s "GO" stays up after it
    // Money for each place, first place first; a place past the end pays the last entry.
    std::vector<int> prizes{2500, 1500, 900, 400};
    // The HUD.
    Ref<Text> positionLabel;  // "2 / 4"
    Ref<Text> lapLabel;       // "Lap 2 / 3"
    Ref<Text> countdownLabel;
    Ref<GameObject> countdownGroup;
    Ref<Text> warningLabel;  // wrong way, short cut
    Ref<GameObject> warningGroup;
    Ref<Text> guideLabel;  // the next bend
    Ref<GameObject> guideGroup;
    // The countdown heard: a beep for each number, another at GO (optional).
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> countClip, goClip;
    // The result panel.
    Ref<GameObject> resultPanel;
    Ref<Text> placeLabel;
    Ref<Text> timeLabel;  // the player's race time, "Time 2:45.3"
    Ref<Text> giveMoney;
    // The finishing order, first place first; the rivals still on the track when the player crosses
    // the line drive on to it, and their lines fill in as they finish.
    std::vector<Ref<RaceResultRow>> orderRows;
    // What of the HUD makes way for the result panel besides the controls (the pause button, the
    // signals and wipers): nothing there does anything once the race is over. Shown through the
    // countdown and the race, so the player sees every control before GO.
    std::vector<Ref<GameObject>> resultHides;
    Color rowColour = Color(1, 1, 1, 0.08f);                   // a line's strip
    Color playerRowColour = Color(0.99f, 0.64f, 0.07f, 0.3f);  // the player's own line's strip
    Color nameColour = Color::white();
    Color playerNameColour = Color(0.99f, 0.64f, 0.07f, 1);
    // The lap mode's heading check along the circuit; switched off in the scene, the manager asks it
    // (a wrong way in a race warns rather than ends it).
    Ref<LapWrongWay> wrongWay;
    float wrongWaySeconds = 1.0f;   // s against the way before the warning
    float warningSeconds = 3.0f;    // s a short-cut warning stays up
    float guideRange = 150.0f;      // m ahead the guide looks for the next bend
    float guideCurvature = 0.012f;  // 1/m: a bend sharper than this (radius ~80 m) is worth a word
    float shortCutBack = 10.0f;     // m behind where it left the track that a short-cutter goes back
    float guideAfter = 3.0f;        // s after GO before the guide shows (the opening line has gone)

    // Run-time state.
    RaceState state = RaceState::Countdown;
    float countdown = 0;  // s left before GO
    float clock = 0;      // s since GO
    int place = 0;        // the player's place now, 1-based
    int finishPlace = 0;  // the place the player finished in (0 before the finish)
    int prize = 0;        // money paid for it
    bool paid = false;
    int finishers = 0;     // cars over the line at the end of the race so far
    float againstFor = 0;  // s the player has been driving against the way
    float warningFor = 0;  // s left of the short-cut warning
    int shortCuts = 0;     // times the player was put back after a short cut
    Ref<RaceProgress> playerProgress;

    void Start() override;
    void Update() override;

    // GO: the cars are let go and the clock runs.
    void StartRace();
    // A race time as minutes, seconds and tenths: 165.34 s -> "2:45.3".
    static std::string RaceTime(float seconds);
    // What the finishing order says of a car beside its name: its race time once it crossed the
    // line, else how far behind the finished cars it is: "+1 lap", "+2 laps", or on its last lap.
    static std::string ResultGap(bool finished, float finishTime, int lapsDone, int laps);
    // The prize of a 1-based place.
    int PrizeFor(int finishedPlace) const;
    // The field's standings now, the player's car first.
    std::vector<RaceStanding> Standings() const;
    int Racers() const { return int(m_field.size()); }
    // Metres to the next bend ahead of the player (and its side: +1 right, -1 left); false when none
    // lies within guideRange.
    bool NextBend(float& metres, int& side) const;

    void Menu();
    void Restart();

    bool LevelRunning() const override { return state != RaceState::Finished; }
    GameObject* FinishPanel() const override { return resultPanel.get(); }
    Text* RewardLabel() const override { return giveMoney.get(); }

  private:
    void holdPlayer(bool held);
    void finishes();
    void playerFinished();
    void rules(float dt);
    void hud();
    void order();
    std::vector<Ref<RaceProgress>> m_field;  // [0] the player's car, then the opponents
    std::vector<Ref<RaceDriver>> m_drivers;
    int m_shownCount = -1;  // the countdown number on the label
    int m_shownPlace = -1, m_shownLap = -1, m_shownRacers = -1;
    int m_shownBend = -2;  // metres (rounded to 10) and side of the guide, packed
    int m_shownWarning = -1;
};

void registerRaceManagerType();

}  // namespace oto
