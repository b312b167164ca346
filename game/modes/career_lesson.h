#pragma once
// What a career lesson tells the player besides the road rules: its goal line at the start, and a
// guide that never lets the spot out of sight (a compass needle on the HUD that points at it and the metres
// left on the HUD). The lesson template carries its CareerLesson; the town scene carries the guide.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace oto {

// Data of one lesson, on its template.
class CareerLesson : public Component {
  public:
    std::string goal;      // text key of the goal line ("career.goal_turn")
    std::string showcase;  // text key of a showcase lesson's title, empty for the others
    int traffic = 0;       // cars driving round the town during the lesson, >= 0
};

class CareerGuide : public Component {
  public:
    Ref<GameObject> car;
    Ref<Text> goalLabel;  // the goal line, shown at the start and faded out
    Ref<GameObject> goalGroup;
    Ref<Text> distanceLabel;  // "120 m" to the spot
    // The HUD's compass needle: a picture pointing right at no rotation, turned to point up the
    // screen when the spot lies dead ahead of the car and to the side it lies on otherwise.
    Ref<GameObject> pointer;
    std::string distanceKey = "career.distance";
    std::string lessonKey = "career.lesson";  // "Lesson {0}", before the goal
    float seconds = 5.0f;                     // the goal line stays this long, then fades
    float fadeSeconds = 0.8f;

    // Run-time state.
    Ref<GameObject> finish;
    float shownFor = 0;
    int shownMetres = -1;

    void Start() override;
    void LateUpdate() override;
    // The goal line of lesson `number` (1-based).
    std::string GoalLine(int number, const std::string& goalKey, const std::string& showcaseKey) const;
};

void registerCareerLessonTypes();

}  // namespace oto
