#pragma once
// The table keys the code itself asks for (every other key is named by a scene's UILocalization).
// The content test holds both tables to this list and to the scenes: every key used exists in both,
// and no table key goes unused.
#include <array>

namespace oto::LocalizationKeys {

inline constexpr const char* thousands = "format.thousands";    // "," or ".": money's group separator
inline constexpr const char* driftPoints = "hud.drift_points";  // "POINT: {0}": the drift score

// The parking level's objective line at the start, "Level {0} — ..." with the level's number, one
// per manoeuvre, and the seconds left beside the time bar, "{0} s".
inline constexpr const char* objectiveForward = "objective.forward";
inline constexpr const char* objectiveReverse = "objective.reverse";
inline constexpr const char* objectiveParallel = "objective.parallel";
inline constexpr const char* secondsLeft = "hud.seconds_left";
// The lap level's objective line: a whole lap, or a sprint from out on the circuit to the line.
inline constexpr const char* lapObjectiveLap = "lap.objective_lap";
inline constexpr const char* lapObjectiveSprint = "lap.objective_sprint";
// The lap finish panel's "{0} s to spare".
inline constexpr const char* lapTimeToSpare = "lap.time_spare";

// Career lessons: "Lesson {0}" and the metres to the spot on the HUD (CareerGuide), and the goal
// lines and showcase titles that the lesson templates name for it (CareerLesson, written by
// tools/scenes/career_lessons.py).
inline constexpr const char* careerLesson = "career.lesson";
inline constexpr const char* careerDistance = "career.distance";

// Checkpoint runs: the finish panel's "Collected {0}", the HUD's "{0} / {1}" points passed and the
// opening line (checkpoint_menu, CheckpointGuide), and the showcase runs' titles that their
// templates name for it (CheckpointShowcase, written by tools/scenes/checkpoint_courses.py).
inline constexpr const char* cpCollected = "cp.collected";
inline constexpr const char* cpCount = "cp.count";
inline constexpr const char* cpObjective = "cp.objective";
inline constexpr const char* cpObjectiveTime = "cp.objective_time";  // a run with a time pickup

// The race's HUD (Manager_Race): the place "{0} / {1}", the lap "Lap {0} / {1}", "GO" after the
// countdown, the warnings, the next bend "{0} m" and the place finished in on the result panel.
inline constexpr const char* racePosition = "race.position";
inline constexpr const char* raceLap = "race.lap";
inline constexpr const char* raceGo = "race.go";
inline constexpr const char* raceWrongWay = "race.wrong_way";
inline constexpr const char* raceShortCut = "race.short_cut";
inline constexpr const char* raceTurnLeft = "race.turn_left";
inline constexpr const char* raceTurnRight = "race.turn_right";
inline constexpr const char* racePlace1 = "race.place_1";
inline constexpr const char* racePlace2 = "race.place_2";
inline constexpr const char* racePlace3 = "race.place_3";
inline constexpr const char* racePlace4 = "race.place_4";
inline constexpr const char* raceTime = "race.time";
// The result panel's finishing order: a car behind on its last lap, one lap down, {0} laps down;
// the drivers' names (the player's car and the rivals' carry one of these in RaceProgress::nameKey).
inline constexpr const char* raceLastLap = "race.last_lap";
inline constexpr const char* raceLapDown = "race.lap_down";
inline constexpr const char* raceLapsDown = "race.laps_down";

inline constexpr std::array kUsedByCode{thousands,
                                        driftPoints,
                                        objectiveForward,
                                        objectiveReverse,
                                        objectiveParallel,
                                        secondsLeft,
                                        lapObjectiveLap,
                                        lapObjectiveSprint,
                                        lapTimeToSpare,
                                        careerLesson,
                                        careerDistance,
                                        "career.goal_turn",
                                        "career.goal_redlight",
                                        "career.goal_route",
                                        "career.goal_roundabout",
                                        "career.goal_overtake",
                                        "career.goal_reverse",
                                        "career.goal_parallel",
                                        "career.show_town",
                                        "career.show_rush",
                                        "career.show_evening",
                                        "career.show_final",
                                        cpCollected,
                                        cpCount,
                                        cpObjective,
                                        cpObjectiveTime,
                                        "cp.show_tour",
                                        "cp.show_rush",
                                        "cp.show_long",
                                        "cp.show_final",
                                        racePosition,
                                        raceLap,
                                        raceGo,
                                        raceWrongWay,
                                        raceShortCut,
                                        raceTurnLeft,
                                        raceTurnRight,
                                        racePlace1,
                                        racePlace2,
                                        racePlace3,
                                        racePlace4,
                                        raceTime,
                                        raceLastLap,
                                        raceLapDown,
                                        raceLapsDown,
                                        "race.you",
                                        "race.blue",
                                        "race.green",
                                        "race.yellow"};

}  // namespace oto::LocalizationKeys
