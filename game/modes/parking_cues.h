#pragma once
// What the parking level tells the player besides the manager's panels: the bay that lights up
// green while the car is inside the finish square (with a soft tick as it gets there), the level's
// one-line objective at the start and the seconds left beside the time bar (the sounds and the
// counting coins at the end are every mode's, level_end_cues.h). None of them changes how the level is
// decided; they read the manager (GameManager) and the car and only show or play.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"

namespace oto {

class GameManager;
class MobileDrag;

// On a level template: which manoeuvre the level asks for ("forward", "reverse" or "parallel").
class ParkingLevelInfo : public Component {
  public:
    std::string kind = "forward";
};

// The bay's lit markings (the level's "Markings" beside its "finish", and the signs under it) take
// `insideColor` while the manager's finish test holds (GameManager::EndGameState) and go back to
// the level's own colour when it no longer does; entering plays `tick` once.
class ParkingBay : public Component {
  public:
    Ref<GameManager> manager;
    Color insideColor{0.20f, 0.85f, 0.35f, 1.0f};
    float fadeRate = 12.0f;  // per second: how quickly the colour follows
    int glowSlot = 1;        // the markings' material that carries the bay's outline
    Ref<AudioSource> tickSource;
    std::shared_ptr<AudioClip> tick;
    float tickVolume = 0.5f;

    // Run-time state.
    bool inside = false;
    int ticks = 0;  // times the car has come into the square
    float lit = 0;  // 0 the level's colour .. 1 the inside colour
    Color levelColor{1, 1, 1, 1};
    Ref<MeshRenderer> markings;

    void Start() override;
    void Update() override;

  private:
    // The lit material slots: the markings' glow slot and the same material on the signs under them.
    struct LitSlot {
        Ref<MeshRenderer> renderer;
        size_t slot = 0;
    };
    std::vector<LitSlot> m_lit;
};

// A sign painted flat on the ground (a letter) that reads upright to whoever looks at it: when the
// main camera looks at it from the far side (its picture's "up" along the ground points against the
// sign's own up, its heading), the sign turns half round about its middle, and back again. Chase
// cameras look along the ground; the view from above looks down with the car's nose up the screen;
// both count by the same rule.
class GroundSign : public Component {
  public:
    // Run-time state.
    float heading = 0;    // degrees: the way the sign reads as placed
    bool turned = false;  // turned half round from that

    void Start() override;
    void LateUpdate() override;
    // Whether a camera whose picture's up, along the ground, is `screenUp` should see the sign
    // turned; `turnedNow` holds unless the view is clearly on the other side.
    static bool TurnedFor(const Vector3& screenUp, float signHeading, bool turnedNow);
};

// The objective line at the start: "Level 9 — back into the bay", shown for `seconds`, then faded.
// Each key's text (in the player's language) holds "{0}" where the level's number goes.
class ParkingObjective : public Component {
  public:
    Ref<Text> label;
    Ref<GameObject> group;  // shown with the line, hidden when it has faded
    std::string forwardKey = "objective.forward";
    std::string reverseKey = "objective.reverse";
    std::string parallelKey = "objective.parallel";
    float seconds = 3.5f;
    float fadeSeconds = 0.6f;

    // Run-time state.
    float shownFor = 0;

    void Start() override;
    void Update() override;
    // The line for level `number` (1-based) of the given kind.
    std::string LineFor(int number, const std::string& kind) const;
};

// The rear-view mirror steps aside for the panels: while any of `panels` (finish, failure, pause) is
// up, the mirror's objects (its picture, its frame, its camera) are hidden, so no empty frame sits
// over the panel; when the panels have all gone (Continue) the ones that were showing come back.
// The view from above (on `view`) hides it too: that view shows what is behind the car already, and
// the bay ahead would sit under the mirror at the top of the screen.
class MirrorUnderPanels : public Component {
  public:
    std::vector<Ref<GameObject>> mirror;
    std::vector<Ref<GameObject>> panels;
    Ref<MobileDrag> view;

    // Run-time state.
    bool hidden = false;
    std::vector<Ref<GameObject>> hiddenByUs;  // what was showing when a panel came up

    void LateUpdate() override;
};

void registerParkingCueTypes();

}  // namespace oto
