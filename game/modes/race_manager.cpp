/*
 * Runs a race from the grid to the result panel as a three-state machine: Countdown holds every
 * car, Racing applies the rules and looks for finishers, and Finished keeps timing the rivals
 * while the panel is open. Start gathers the cars' RaceProgress into m_field, and standings,
 * places and result rows all refer to cars by their index in that list. Each frame Update advances
 * the clock, marks finishers, ranks the field and ends with hud(), which compares values with the
 * m_shown fields and rewrites only what changed. The player's finish is found inside finishes(),
 * which hands over to playerFinished() to close the driving, fill the panel and pay the prize.
 */
#include "game/modes/race_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/scene_catalogue.h"
#include "game/localization/localization_keys.h"
#include "game/localization/localization_service.h"
#include "game/missions/collision_detect.h"
#include "game/missions/mission_failed.h"
#include "game/modes/extra_reward_button.h"
#include "game/modes/free_menu.h"
#include "game/modes/level_manager_steps.h"
#include "game/race/race_types.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

namespace oto {

namespace {
// This and setText leave an object alone when it already has the wanted state, which lets
// per-frame callers use them freely; null is ignored.
void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on)
        o->SetActive(on);
}
void setText(Text* t, const std::string& s) {
    if (t && t->text != s)
        t->text = s;
}
}  // namespace

// Runs after every car's Awake, so the drivers and the progress of each car exist; the drivers'
// own Start may come before or after this one, and they start held either way.
void Manager_Race::Start() {
    state = RaceState::Countdown;
    countdown = countdownSeconds;
    clock = 0;
    place = finishPlace = prize = finishers = shortCuts = 0;
    paid = false;
    againstFor = warningFor = 0;
    // Nothing left from a level played before counts here.
    mission_failed::m_failed = false;
    CollisionDetect::gameOver = false;
    // With no car wired up, the one carrying the input bridge is taken. This comes before the
    // field is built because the player's progress is read from it.
    if (!car)
        if (const VehicleStandardInput* bridge = FindObjectOfType<VehicleStandardInput>())
            car = bridge->gameObject();
    m_field.clear();
    m_drivers.clear();
    if (GameObject* c = car.get())
        playerProgress = c->GetComponent<RaceProgress>();
    // The player goes in first: finishes() tests index 0 for the player, and walks the list in
    // this order when several cars cross in one frame.
    if (playerProgress)
        m_field.push_back(playerProgress);
    for (RaceDriver* d : FindObjectsOfType<RaceDriver>()) {
        d->hold = true;
        m_drivers.emplace_back(d);
        if (RaceProgress* p = d->GetComponent<RaceProgress>())
            m_field.emplace_back(p);
    }
    // Switched off as a component, yet still used: rules() calls its Against() directly and keeps
    // its own timer.
    if (wrongWay)
        wrongWay->setEnabled(false);
    holdPlayer(true);
    show(resultPanel.get(), false);
    show(warningGroup.get(), false);
    show(countdownGroup.get(), true);
    // Values that no first frame can produce, so the hud() call below writes every label. The bend
    // needs -2 because -1 already means "no bend".
    m_shownCount = m_shownPlace = m_shownLap = m_shownRacers = m_shownWarning = -1;
    m_shownBend = -2;
    hud();
}

// Holding switches the bridge off before writing the inputs. With no car this does nothing.
void Manager_Race::holdPlayer(bool held) {
    GameObject* c = car.get();
    if (!c)
        return;
    if (VehicleStandardInput* bridge = c->GetComponent<VehicleStandardInput>())
        bridge->setEnabled(!held);
    if (held)
        if (VehicleController* vc = c->GetComponent<VehicleController>()) {
            // The bridge is off: these stay until GO, whatever the pedals do.
            vc->throttleInput = 0;
            vc->brakeInput = 1;
            vc->handbrakeInput = 1;
            vc->steerInput = 0;
        }
}

// The state check makes a second call harmless. The clock restarts here, so all finish times are
// measured from GO.
void Manager_Race::StartRace() {
    if (state != RaceState::Countdown)
        return;
    state = RaceState::Racing;
    countdown = 0;
    clock = 0;
    holdPlayer(false);
    for (const Ref<RaceDriver>& d : m_drivers)
        if (RaceDriver* driver = d.get())
            driver->hold = false;
}

std::string Manager_Race::RaceTime(float seconds) {
    // Rounded to tenths once, before splitting, so the carry comes out right: 59.96 s becomes 600
    // tenths and reads "1:00.0", not "0:60.0". 83.4 s reads "1:23.4", and a negative time
    // "0:00.0".
    const int tenths = int(std::lround(std::max(0.0f, seconds) * 10.0f));
    const int s = tenths / 10;
    return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60) + "." +
           std::to_string(tenths % 10);
}

std::string Manager_Race::ResultGap(bool finished, float finishTime, int lapsDone, int laps) {
    // In a race of 3 laps, a car with 2 done gives 0 (on the last lap), with 1 done gives 1 lap
    // down and with none done 2. A negative count is taken as 0.
    if (finished)
        return RaceTime(finishTime);
    // The finished cars have done every lap; one on its last lap is on the same lap as they were.
    const int down = std::max(0, laps - 1 - std::max(0, lapsDone));
    if (down == 0)
        return localizedFormat(LocalizationKeys::raceLastLap, {});
    if (down == 1)
        return localizedFormat(LocalizationKeys::raceLapDown, {});
    return localizedFormat(LocalizationKeys::raceLapsDown, {std::to_string(down)});
}

void Manager_Race::order() {
    const std::vector<int> ranks = RaceOrder(Standings());
    for (size_t k = 0; k < orderRows.size(); ++k) {
        RaceResultRow* row = orderRows[k].get();
        if (!row)
            continue;
        // The ranks hold indices into m_field, best first, so row k shows the car in place k + 1.
        // Rows beyond the field are hidden, as is a row whose car has lost its progress.
        const RaceProgress* p = k < ranks.size() ? m_field[size_t(ranks[k])].get() : nullptr;
        show(row->gameObject(), p != nullptr);
        if (!p)
            continue;
        const bool mine = p == playerProgress.get();
        setText(row->placeLabel.get(), std::to_string(k + 1));
        setText(row->nameLabel.get(),
                p->nameKey.empty() ? p->gameObject()->name : localizedFormat(p->nameKey, {}));
        // A rival still driving shows its gap in laps here and its time once it finishes, because
        // order() runs again each frame after the player's finish.
        setText(row->timeLabel.get(), ResultGap(p->finished, p->finishTime, p->LapsDone(), laps));
        for (Text* t : {row->placeLabel.get(), row->nameLabel.get(), row->timeLabel.get()})
            if (t)
                t->color = mine ? playerNameColour : nameColour;
        if (Image* back = row->back.get())
            back->color = mine ? playerRowColour : rowColour;
        if (Image* swatch = row->swatch.get())
            swatch->color = p->colour;
    }
}

// Places past the end of the list earn its last prize: with prizes 500, 300, 100, second place
// gets 300 and fifth gets 100. An empty list or a place below 1 pays nothing.
int Manager_Race::PrizeFor(int finishedPlace) const {
    if (prizes.empty() || finishedPlace < 1)
        return 0;
    return prizes[size_t(std::min<int>(finishedPlace, int(prizes.size())) - 1)];
}

std::vector<RaceStanding> Manager_Race::Standings() const {
    std::vector<RaceStanding> out;
    for (const Ref<RaceProgress>& r : m_field) {
        const RaceProgress* p = r.get();
        // A car whose progress is gone still gets an entry, with a distance far behind the rest.
        // Skipping it would shift the later indices away from those of m_field.
        out.push_back(p ? RaceStanding{p->distance, p->finished, p->finishTime}
                        : RaceStanding{-1e9f, false, 0});
    }
    return out;
}

void Manager_Race::Update() {
    const float dt = Time::deltaTime();
    // In a race a knock is part of racing: the crash flag that other modes end a level on is let go.
    CollisionDetect::gameOver = false;
    switch (state) {
        case RaceState::Countdown:
            // Applied again on every countdown frame, so inputs written by something else in
            // between do not last.
            holdPlayer(true);
            countdown -= dt;
            if (countdown <= 0)
                StartRace();
            finishes();  // the places on the grid
            break;
        case RaceState::Racing:
            clock += dt;
            // Goes before the finish test, so a car that cut the track is put back before its
            // distance is checked.
            rules(dt);
            finishes();
            break;
        case RaceState::Finished:
            // The clock keeps running after the player's finish, or the rivals still driving would
            // all be given the player's time.
            clock += dt;
            finishes();  // the others still cross the line
            order();
            break;
    }
    hud();
}

void Manager_Race::finishes() {
    for (size_t i = 0; i < m_field.size(); ++i) {
        RaceProgress* p = m_field[i].get();
        // The finish distance is laps times lap length: 3 laps of 800 m end at 2400. A length of 0
        // is refused, since a car at distance 0 would otherwise have finished already.
        if (!p || p->finished || p->LapLength() <= 0 || p->distance < float(laps) * p->LapLength())
            continue;
        p->finished = true;
        p->finishTime = clock;
        ++finishers;
        // Called inside the loop, while `finishers` counts only the cars up to and including the
        // player. Moving it below the loop would also count rivals that crossed in this same
        // frame.
        if (i == 0 && p == playerProgress.get())
            playerFinished();
    }
    // Taken again after the marking above, so the places include this frame's finishers. Ranks
    // count from 0 and places from 1.
    const std::vector<RaceStanding> field = Standings();
    const std::vector<int> order = RaceOrder(field);
    for (size_t k = 0; k < order.size(); ++k)
        if (RaceProgress* p = m_field[size_t(order[k])].get())
            p->place = int(k) + 1;
    if (playerProgress)
        place = playerProgress->place;
}

void Manager_Race::playerFinished() {
    if (state == RaceState::Finished)
        return;
    // Set first, so the check above turns away any later call. From the next frame Update no
    // longer runs the rules, so no new warning or short cut can follow the finish.
    state = RaceState::Finished;
    // With two rivals already home the count stands at 3, which is the player's place.
    finishPlace = finishers;  // the player is the latest over the line
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    show(warningGroup.get(), false);
    show(guideGroup.get(), false);
    for (const Ref<GameObject>& o : resultHides)
        show(o.get(), false);
    static const char* const placeKeys[] = {LocalizationKeys::racePlace1, LocalizationKeys::racePlace2,
                                            LocalizationKeys::racePlace3, LocalizationKeys::racePlace4};
    // Only four texts exist, so the place is held to 1..4 before it indexes the table.
    setText(placeLabel.get(), localizedFormat(placeKeys[std::clamp(finishPlace, 1, 4) - 1], {}));
    if (playerProgress)
        setText(timeLabel.get(),
                localizedFormat(LocalizationKeys::raceTime, {RaceTime(playerProgress->finishTime)}));
    // The rows are filled before the panel opens, so it never appears with old text.
    order();
    show(resultPanel.get(), true);
    // Guards the money separately from the state: PayReward adds to the player's balance on every
    // call.
    if (!paid) {
        paid = true;
        prize = PrizeFor(finishPlace);
        LevelManagerSteps::PayReward(prize, giveMoney.get());
        // What the panel's count-up of the prize runs to (a race offers no extra reward on top).
        ExtraRewardButton::paidThisFinish = prize;
    }
}

void Manager_Race::rules(float dt) {
    RaceProgress* me = playerProgress.get();
    GameObject* c = car.get();
    if (!me || !c)
        return;
    // A short cut: the infield's band raised the fail flag. The car goes back to where it left the
    // track, standing; the time lost is the penalty.
    if (mission_failed::m_failed) {
        // Lowered as soon as it is read, so one raising of the flag costs one return to the track
        // and adds one to shortCuts.
        mission_failed::m_failed = false;
        me->PutOnLine(shortCutBack);
        ++shortCuts;
        warningFor = warningSeconds;
        // Makes hud() write the warning afresh even if the same one is already up.
        m_shownWarning = -1;
    }
    warningFor = std::max(0.0f, warningFor - dt);
    bool against = false;
    if (const LapWrongWay* check = wrongWay.get())
        if (const Rigidbody* rb = c->GetComponent<Rigidbody>())
            against = check->Against(rb->position(), rb->rotation() * Vec3::forward(), rb->velocity());
    // Counts unbroken time only: a single frame in the right direction sets it back to 0, so a
    // brief spin stays below wrongWaySeconds.
    againstFor = against ? againstFor + dt : 0.0f;
}

bool Manager_Race::NextBend(float& metres, int& side) const {
    const RaceProgress* me = playerProgress.get();
    const RaceLine* l = me ? me->line.get() : nullptr;
    if (!l || !l->valid())
        return false;
    // Samples the line's curvature every 4 m from the car onwards and stops at the first point
    // bent enough, so `metres` is a multiple of 4 and 0 when the car is already in the bend. With
    // a range of 30 the last sample is at 28. A positive curvature is a bend to the right.
    for (float d = 0; d <= guideRange; d += 4.0f) {
        const float k = l->CurvatureAt(me->along + d);
        if (std::abs(k) >= guideCurvature) {
            metres = d;
            side = k > 0 ? 1 : -1;
            return true;
        }
    }
    return false;
}

void Manager_Race::hud() {
    // The countdown: 3, 2, 1, then GO for a moment.
    int count = -1;  // -1 hidden, 0 GO
    // Rounded up, so 2.3 s left shows 3 and 0.4 shows 1. The floor of 1 keeps a countdown of 0
    // from being taken for GO.
    if (state == RaceState::Countdown)
        count = std::max(1, int(std::ceil(countdown)));
    else if (clock < goSeconds && state == RaceState::Racing)
        count = 0;
    // Passing only on a change also means that each number, and GO, is sounded once.
    if (count != m_shownCount) {
        m_shownCount = count;
        show(countdownGroup.get(), count >= 0);
        if (count >= 0) {
            setText(countdownLabel.get(),
                    count ? std::to_string(count) : localizedFormat(LocalizationKeys::raceGo, {}));
            if (AudioSource* s = source.get())
                if (const std::shared_ptr<AudioClip>& clip = count ? countClip : goClip)
                    s->PlayOneShot(clip);
        }
    }
    const int racers = Racers();
    // The place is still 0 when Start draws the HUD, before the first ranking; the label then
    // reads 1.
    const int placeNow = std::max(place, 1);
    if (placeNow != m_shownPlace || racers != m_shownRacers) {
        m_shownPlace = placeNow;
        m_shownRacers = racers;
        setText(positionLabel.get(), localizedFormat(LocalizationKeys::racePosition,
                                                     {std::to_string(placeNow), std::to_string(racers)}));
    }
    const RaceProgress* me = playerProgress.get();
    // The lap being driven is one more than those done. The upper limit keeps the label at 3 of 3
    // once the third lap is complete, and the lower one shows lap 1 to a car that has not yet
    // reached the line.
    const int lap = me ? std::clamp(me->LapsDone() + 1, 1, laps) : 1;
    if (lap != m_shownLap) {
        m_shownLap = lap;
        setText(lapLabel.get(),
                localizedFormat(LocalizationKeys::raceLap, {std::to_string(lap), std::to_string(laps)}));
    }
    // One warning at a time: a short cut just now, else the wrong way.
    int warning = 0;
    if (state == RaceState::Racing) {
        if (warningFor > 0)
            warning = 1;
        else if (againstFor >= wrongWaySeconds)
            warning = 2;
    }
    // Both warnings share one label, so the change from one to the other has to pass here too, not
    // just showing and hiding.
    if (warning != m_shownWarning) {
        m_shownWarning = warning;
        show(warningGroup.get(), warning != 0);
        if (warning)
            setText(warningLabel.get(),
                    localizedFormat(
                        warning == 1 ? LocalizationKeys::raceShortCut : LocalizationKeys::raceWrongWay, {}));
    }
    float metres = 0;
    int side = 0;
    // Not while the opening line is up (the guide takes its place when it has gone).
    const bool bend =
        state == RaceState::Racing && clock >= guideAfter && warning == 0 && NextBend(metres, side);
    // Packs distance and side into one number to compare: the metres rounded to tens and doubled,
    // plus 1 for a right turn. A right-hand bend at 47 m gives 50 * 2 + 1 = 101, the same to the
    // left 100. The text is therefore rewritten only when the rounded distance or the side
    // changes.
    const int packed = bend ? int(std::round(metres / 10.0f)) * 10 * 2 + (side > 0 ? 1 : 0) : -1;
    if (packed != m_shownBend) {
        m_shownBend = packed;
        show(guideGroup.get(), bend);
        if (bend)
            setText(
                guideLabel.get(),
                localizedFormat(side > 0 ? LocalizationKeys::raceTurnRight : LocalizationKeys::raceTurnLeft,
                                {std::to_string(int(std::round(metres / 10.0f)) * 10)}));
    }
}

void Manager_Race::Menu() {
    OpenMapSteps::LoadBuildIndex(Scenes::menu);
}

void Manager_Race::Restart() {
    OpenMapSteps::ReloadActiveScene();
}

void registerRaceManagerType() {
    Registry& r = Registry::get();
    // The manager's name stands for everything registered below it, so a second call returns
    // before repeating any of it.
    if (r.has("Manager_Race"))
        return;
    registerRaceTypes();
    registerLapWrongWayType();
    r.component<RaceResultRow>("RaceResultRow")
        .field("placeLabel", &RaceResultRow::placeLabel)
        .field("nameLabel", &RaceResultRow::nameLabel)
        .field("timeLabel", &RaceResultRow::timeLabel)
        .field("swatch", &RaceResultRow::swatch)
        .field("back", &RaceResultRow::back);
    // The names follow the order in which the states succeed each other in a race; the manager's
    // `state` field below is of this type.
    r.enumeration<RaceState>("RaceState", {"Countdown", "Racing", "Finished"});
    r.component<Manager_Race>("Manager_Race")
        .field("car", &Manager_Race::car)
        .field("Control", &Manager_Race::Control)
        .field("cam_Mirror", &Manager_Race::cam_Mirror)
        .field("image_Mirror", &Manager_Race::image_Mirror)
        .field("laps", &Manager_Race::laps)
        .field("countdownSeconds", &Manager_Race::countdownSeconds)
        .field("goSeconds", &Manager_Race::goSeconds)
        .field("prizes", &Manager_Race::prizes)
        .field("positionLabel", &Manager_Race::positionLabel)
        .field("lapLabel", &Manager_Race::lapLabel)
        .field("countdownLabel", &Manager_Race::countdownLabel)
        .field("countdownGroup", &Manager_Race::countdownGroup)
        .field("warningLabel", &Manager_Race::warningLabel)
        .field("warningGroup", &Manager_Race::warningGroup)
        .field("guideLabel", &Manager_Race::guideLabel)
        .field("guideGroup", &Manager_Race::guideGroup)
        .field("source", &Manager_Race::source)
        .field("countClip", &Manager_Race::countClip)
        .field("goClip", &Manager_Race::goClip)
        .field("resultPanel", &Manager_Race::resultPanel)
        .field("placeLabel", &Manager_Race::placeLabel)
        .field("timeLabel", &Manager_Race::timeLabel)
        .field("giveMoney", &Manager_Race::giveMoney)
        .field("orderRows", &Manager_Race::orderRows)
        .field("resultHides", &Manager_Race::resultHides)
        .field("rowColour", &Manager_Race::rowColour)
        .field("playerRowColour", &Manager_Race::playerRowColour)
        .field("nameColour", &Manager_Race::nameColour)
        .field("playerNameColour", &Manager_Race::playerNameColour)
        .field("wrongWay", &Manager_Race::wrongWay)
        .field("wrongWaySeconds", &Manager_Race::wrongWaySeconds)
        .field("warningSeconds", &Manager_Race::warningSeconds)
        .field("guideRange", &Manager_Race::guideRange)
        .field("guideCurvature", &Manager_Race::guideCurvature)
        .field("shortCutBack", &Manager_Race::shortCutBack)
        .field("guideAfter", &Manager_Race::guideAfter)
        .field("state", &Manager_Race::state)
        .field("countdown", &Manager_Race::countdown)
        .field("clock", &Manager_Race::clock)
        .field("place", &Manager_Race::place)
        .field("finishPlace", &Manager_Race::finishPlace)
        .field("prize", &Manager_Race::prize)
        .field("paid", &Manager_Race::paid)
        .field("finishers", &Manager_Race::finishers)
        .field("againstFor", &Manager_Race::againstFor)
        .field("warningFor", &Manager_Race::warningFor)
        .field("shortCuts", &Manager_Race::shortCuts)
        .field("playerProgress", &Manager_Race::playerProgress)
        .method("Menu", &Manager_Race::Menu)
        .method("Restart", &Manager_Race::Restart);
}

}  // namespace oto
