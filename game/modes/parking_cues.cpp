/*
 * Drives the parking level's visual cues from state that others own: the manager's finish flag,
 * the main camera's direction, the selected level number and the panels' active flags. The
 * components do not call each other; each polls its source every frame and compares it with what
 * it last applied, so materials, rotations and active flags are touched only on a change. What
 * Start records (the bay's own colour, a sign's placed heading) is the base that later changes are
 * worked out from, so it has to be read before anything is repainted or turned.
 */
#include "game/modes/parking_cues.h"

#include <algorithm>
#include <cmath>

#include "game/controls/mobile_drag.h"
#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/modes/game_manager.h"
#include "game/modes/level_end_cues.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace oto {

// ---- the bay ---------------------------------------------------------------------------------------

void ParkingBay::Start() {
    // The level template is built by the set-up before any Start: its markings sit beside the spot.
    if (!markings) {
        if (GameObject* spot = GameObject::Find("finish"))
            if (Transform* level = spot->transform()->parent())
                for (Transform* child : level->children())
                    if (child->gameObject()->name == "Markings")
                        markings = child->gameObject()->GetComponent<MeshRenderer>();
    }
    m_lit.clear();
    if (MeshRenderer* r = markings.get()) {
        // Taken by value before materials() is called, so `glow` below is the shared material as
        // it stood before that call, fit for comparing with the signs' shared lists.
        const std::vector<std::shared_ptr<Material>> shared = r->sharedMaterials;
        std::vector<Material*> own = r->materials();
        // A slot outside the list, or an empty one, leaves m_lit empty: the tick and the fade
        // still run, but nothing is painted.
        if (glowSlot >= 0 && glowSlot < int(own.size()) && own[size_t(glowSlot)]) {
            levelColor = own[size_t(glowSlot)]->GetColor("_Color");
            m_lit.push_back({r, size_t(glowSlot)});
            // The signs under the markings light up with them where they wear the same material.
            const std::shared_ptr<Material> glow = shared[size_t(glowSlot)];
            for (MeshRenderer* sign : r->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
                if (sign == r)
                    continue;
                const std::vector<std::shared_ptr<Material>> theirs = sign->sharedMaterials;
                std::vector<Material*> copies = sign->materials();
                // Bounded by both lists, since a slot is matched in one and painted in the other.
                // An equal name counts as well as the same pointer, so a separate material of that
                // name lights up too.
                for (size_t i = 0; i < theirs.size() && i < copies.size(); ++i)
                    if (copies[i] && theirs[i] && glow &&
                        (theirs[i] == glow || theirs[i]->name == glow->name))
                        m_lit.push_back({sign, i});
            }
        }
    }
}

void ParkingBay::Update() {
    // The manager's finish test; once the level is over it is no longer run and its last answer
    // stands (a car that finished stays in a green bay).
    const bool now = manager.get() && GameManager::EndGameState;
    // Only the change from outside to inside counts, so standing in the bay does not repeat the
    // tick. `ticks` goes up even when there is no source or clip to play.
    if (now && !inside) {
        ++ticks;
        if (AudioSource* s = tickSource.get(); s && tick)
            s->PlayOneShot(tick, tickVolume);
    }
    inside = now;

    const float target = inside ? 1.0f : 0.0f;
    // At rate 12 and a frame of 1/60 s the step is 0.2, so `lit` goes 0, 0.2, 0.36 and so on. A
    // frame of 0.1 s would give 1.2; the clamp makes it land on the target instead of
    // overshooting.
    const float step = std::clamp(fadeRate * Time::deltaTime(), 0.0f, 1.0f);
    const float before = lit;
    lit += (target - lit) * step;
    // Moving by a share of the remaining gap only creeps towards the target. The snap ends the
    // fade, and the return below then spares the repainting.
    if (std::fabs(target - lit) < 1e-3f)
        lit = target;
    if (lit == before)
        return;
    for (const LitSlot& l : m_lit)
        if (MeshRenderer* r = l.renderer.get()) {
            std::vector<Material*> own = r->materials();
            if (l.slot < own.size() && own[l.slot])
                own[l.slot]->SetColor("_Color", Color::Lerp(levelColor, insideColor, lit));
        }
}

// ---- signs on the ground ---------------------------------------------------------------------------

bool GroundSign::TurnedFor(const Vector3& screenUp, float signHeading, bool turnedNow) {
    // With heading 0 the sign's up is (0, 1); a screen up of (0, 0, -1) gives `along` = -1, so the
    // sign turns. From then on it turns back only once `along` reaches 0.2, and an unturned sign
    // waits until it drops below -0.2.
    const Vector2 up(screenUp.x, screenUp.z);
    const float len = glm::length(up);
    if (len < 1e-4f)
        return turnedNow;  // looking straight along the ground's normal with no up: keep as it is
    const float h = signHeading * Mathf::Deg2Rad;
    const float along = glm::dot(up / len, Vector2(std::sin(h), std::cos(h)));
    // A little play around side-on views, so the sign does not flap as the camera swings past.
    constexpr float kPlay = 0.2f;
    if (turnedNow)
        return along < kPlay;
    return along < -kPlay;
}

void GroundSign::Start() {
    heading = transform()->eulerAngles().y;
    turned = false;
}

void GroundSign::LateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam)
        return;
    // The picture's up, along the ground: a camera looking along the ground reads the sign from its
    // forward; one looking straight down from its up.
    const Transform* view = cam->transform();
    const Vector3 up = view->up() + view->forward();
    const bool want = TurnedFor(up, heading, turned);
    if (want == turned)
        return;
    turned = want;
    const Vector3 e = transform()->eulerAngles();
    // Built from the stored heading, not the current y angle, so repeated turns cannot add up.
    transform()->setEulerAngles({e.x, heading + (turned ? 180.0f : 0.0f), e.z});
}

// ---- the objective ---------------------------------------------------------------------------------

std::string ParkingObjective::LineFor(int number, const std::string& kind) const {
    // Any kind other than "reverse" and "parallel" reads as forward.
    const std::string& key = kind == "reverse" ? reverseKey : kind == "parallel" ? parallelKey : forwardKey;
    return localizedFormat(key, {std::to_string(number)});
}

void ParkingObjective::Start() {
    const ParkingLevelInfo* info = FindObjectOfType<ParkingLevelInfo>();
    // The stored index counts from 0: 8 gives level 9, and a negative one gives level 1.
    const int number = std::max(Level_Park::selectedLeveL_park, 0) + 1;
    if (Text* t = label.get())
        t->text = LineFor(number, info ? info->kind : std::string("forward"));
    if (GameObject* g = group.get())
        g->SetActive(true);
    shownFor = 0;
}

void ParkingObjective::Update() {
    GameObject* g = group.get();
    // Once the group is hidden the timer stops; without a group the label is still passed on for
    // fading.
    if (g && !g->activeSelf())
        return;
    fadeOpeningLine(g, label.get(), shownFor, seconds, fadeSeconds);
}

// ---- the mirror under the panels -------------------------------------------------------------------

void MirrorUnderPanels::LateUpdate() {
    bool panelUp = std::any_of(panels.begin(), panels.end(),
                               [](const Ref<GameObject>& p) { return p && p->activeSelf(); });
    if (const MobileDrag* d = view.get())
        panelUp = panelUp || d->nextCamIndex == MobileDrag::kTopView;
    // A second panel opening over the first changes nothing here, so the list made for the first
    // is not overwritten by an empty one.
    if (panelUp == hidden)
        return;
    hidden = panelUp;
    if (hidden) {
        hiddenByUs.clear();
        for (Ref<GameObject>& go : mirror)
            if (go && go->activeSelf()) {
                // Objects that were already off are not recorded and so stay off when the panels
                // close.
                hiddenByUs.push_back(go);
                go->SetActive(false);
            }
    } else {
        for (Ref<GameObject>& go : hiddenByUs)
            if (go)
                go->SetActive(true);
        hiddenByUs.clear();
    }
}

void registerParkingCueTypes() {
    registerLevelEndCueTypes();
    Registry& r = Registry::get();
    // ParkingBay stands for the whole set below; the end cues above are requested on every call
    // and guard themselves.
    if (r.has("ParkingBay"))
        return;
    r.component<ParkingLevelInfo>("ParkingLevelInfo").field("kind", &ParkingLevelInfo::kind);
    r.component<ParkingBay>("ParkingBay")
        .field("manager", &ParkingBay::manager)
        .field("insideColor", &ParkingBay::insideColor)
        .field("fadeRate", &ParkingBay::fadeRate)
        .field("glowSlot", &ParkingBay::glowSlot)
        .field("tickSource", &ParkingBay::tickSource)
        .field("tick", &ParkingBay::tick)
        .field("tickVolume", &ParkingBay::tickVolume)
        .field("inside", &ParkingBay::inside)
        .field("ticks", &ParkingBay::ticks)
        .field("lit", &ParkingBay::lit)
        .field("levelColor", &ParkingBay::levelColor)
        .field("markings", &ParkingBay::markings);
    r.component<GroundSign>("GroundSign")
        .field("heading", &GroundSign::heading)
        .field("turned", &GroundSign::turned);
    r.component<ParkingObjective>("ParkingObjective")
        .field("label", &ParkingObjective::label)
        .field("group", &ParkingObjective::group)
        .field("forwardKey", &ParkingObjective::forwardKey)
        .field("reverseKey", &ParkingObjective::reverseKey)
        .field("parallelKey", &ParkingObjective::parallelKey)
        .field("seconds", &ParkingObjective::seconds)
        .field("fadeSeconds", &ParkingObjective::fadeSeconds)
        .field("shownFor", &ParkingObjective::shownFor);
    r.component<MirrorUnderPanels>("MirrorUnderPanels")
        .field("mirror", &MirrorUnderPanels::mirror)
        .field("panels", &MirrorUnderPanels::panels)
        .field("view", &MirrorUnderPanels::view)
        .field("hidden", &MirrorUnderPanels::hidden);
}

}  // namespace oto
