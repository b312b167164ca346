/*
 * Builds a career lesson's opening line and keeps the HUD pointed at its spot. Start looks up the
 * spot and the lesson data once and writes the line; LateUpdate then fades that line and hands the
 * positions of car and spot to the shared compass routine. The spot and the CareerLesson must
 * therefore exist before Start runs, since neither is searched for again.
 */
#include "game/modes/career_lesson.h"

#include <algorithm>
#include <cmath>

#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/modes/level_end_cues.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace oto {

// Joins lesson number, optional showcase title and goal: lesson 3 with a showcase reads as the
// lesson text, a dash, the title, a colon, then the goal. An empty goal key falls back to the
// general route text.
std::string CareerGuide::GoalLine(int number, const std::string& goalKey,
                                  const std::string& showcaseKey) const {
    std::string line = localizedFormat(lessonKey, {std::to_string(number)}) + " — ";
    if (!showcaseKey.empty())
        line += localizedFormat(showcaseKey, {}) + ": ";
    return line + localizedFormat(goalKey.empty() ? std::string("career.goal_route") : goalKey, {});
}

void CareerGuide::Start() {
    finish = GameObject::Find("finish");
    const CareerLesson* lesson = FindObjectOfType<CareerLesson>();
    // The selection counts from 0 and the text from 1: 2 becomes lesson 3, and a negative
    // selection becomes lesson 1.
    const int number = std::max(Level_Career::selectedLeveL_career, 0) + 1;
    if (Text* t = goalLabel.get())
        t->text = GoalLine(number, lesson ? lesson->goal : std::string(),
                           lesson ? lesson->showcase : std::string());
    if (GameObject* g = goalGroup.get())
        g->SetActive(true);
    shownFor = 0;
    shownMetres = -1;
}

void CareerGuide::LateUpdate() {
    // Comes before the car and spot checks, so the line still fades when either is missing.
    if (GameObject* g = goalGroup.get(); g && g->activeSelf())
        fadeOpeningLine(g, goalLabel.get(), shownFor, seconds, fadeSeconds);
    GameObject* c = car.get();
    GameObject* spot = finish.get();
    if (!c || !spot)
        return;
    pointCompass(*c->transform(), spot->transform()->position(), pointer.get(), distanceLabel.get(),
                 distanceKey, shownMetres);
}

void registerCareerLessonTypes() {
    Registry& r = Registry::get();
    if (r.has("CareerLesson"))
        return;
    r.component<CareerLesson>("CareerLesson")
        .field("goal", &CareerLesson::goal)
        .field("showcase", &CareerLesson::showcase)
        .field("traffic", &CareerLesson::traffic);
    r.component<CareerGuide>("CareerGuide")
        .field("car", &CareerGuide::car)
        .field("goalLabel", &CareerGuide::goalLabel)
        .field("goalGroup", &CareerGuide::goalGroup)
        .field("distanceLabel", &CareerGuide::distanceLabel)
        .field("pointer", &CareerGuide::pointer)
        .field("distanceKey", &CareerGuide::distanceKey)
        .field("lessonKey", &CareerGuide::lessonKey)
        .field("seconds", &CareerGuide::seconds)
        .field("fadeSeconds", &CareerGuide::fadeSeconds)
        .field("finish", &CareerGuide::finish)
        .field("shownFor", &CareerGuide::shownFor)
        .field("shownMetres", &CareerGuide::shownMetres);
}

}  // namespace oto
