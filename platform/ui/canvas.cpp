/*
 * Works out how many screen pixels one canvas unit covers, and what the canvas groups above an
 * object do to it. Scale queries climb to the topmost canvas and use its fields. Enabling a canvas
 * registers it with the event system, whose layout pass then asks it whether its scale fields have
 * changed.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/enum_codec.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace oto {

float Canvas::scaleFor(float screenWidth, float screenHeight, const Vector2& reference, float match) {
    // Written as !(x > 0) so that NaN is turned away along with zero and negatives, before the
    // divisions and logarithms below.
    if (!(reference.x > 0) || !(reference.y > 0) || !(screenWidth > 0) || !(screenHeight > 0))
        return 1.0f;
    const float logW = std::log(screenWidth / reference.x);
    const float logH = std::log(screenHeight / reference.y);
    const float t = Mathf::Clamp01(std::isfinite(match) ? match : 0.5f);
    // Blending logarithms gives a weighted geometric mean. For 2400 × 1080 against 1920 × 1080 at
    // match 0.5, the ratios 1.25 and 1 give about 1.118, not the 1.125 of a plain average.
    return std::exp(logW + (logH - logW) * t);
}

float Canvas::expandScaleFor(float screenWidth, float screenHeight, const Vector2& reference) {
    if (!(reference.x > 0) || !(reference.y > 0) || !(screenWidth > 0) || !(screenHeight > 0))
        return 1.0f;
    return std::min(screenWidth / reference.x, screenHeight / reference.y);
}

namespace {
// Indexed by enumerator value, so the order must follow ScreenMatchMode.
constexpr std::array<const char*, 2> kMatchModeNames = {"MatchWidthOrHeight", "Expand"};
}

void FieldCodec<Canvas::ScreenMatchMode>::read(const Json& j, Canvas::ScreenMatchMode& out,
                                               LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kMatchModeNames, "screen match mode");
}
Json FieldCodec<Canvas::ScreenMatchMode>::write(Canvas::ScreenMatchMode v, SaveContext&) {
    return writeNamedEnum(v, kMatchModeNames);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>())
            return false;
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* found = this;
    // Keeps climbing after a match, so the topmost canvas wins over nearer ones.
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>())
            found = c;
    return found;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->screenMatchMode == ScreenMatchMode::Expand)
        return expandScaleFor(float(Screen::width()), float(Screen::height()), root->referenceResolution);
    return scaleFor(float(Screen::width()), float(Screen::height()), root->referenceResolution,
                    root->matchWidthOrHeight);
}

void Canvas::Awake() {
    if (!dynamic_cast<RectTransform*>(transform()))
        gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    eventSystem().addCanvas(this);
    if (auto* rt = dynamic_cast<RectTransform*>(transform()))
        rt->syncLayout();
}

void Canvas::OnDisable() {
    // Looked up as a pointer and tested, so disabling a canvas does not depend on the event system
    // being there.
    if (auto* es = Engine::get().system<EventSystem>())
        es->removeCanvas(this);
    m_laidOut = false;  // laid out whole again when it comes back
}

bool Canvas::takeScaleFieldsChange() {
    // Screen size is not compared here; EventSystem::layout tracks that itself. Reading the answer
    // also resets it, so a second caller would take the change away from the layout pass.
    const bool changed = !m_laidOut || referenceResolution != m_laidOutReference ||
                         screenMatchMode != m_laidOutMode || !(matchWidthOrHeight == m_laidOutMatch);
    m_laidOut = true;
    m_laidOutReference = referenceResolution;
    m_laidOutMode = screenMatchMode;
    m_laidOutMatch = matchWidthOrHeight;
    return changed;
}

GroupEffect groupEffectAt(const GameObject& object) {
    GroupEffect effect;
    if (CanvasGroup::liveCount() == 0)
        return effect;
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled())
                continue;
            // Alphas multiply: a 0.5 group inside another 0.5 group gives 0.25. The two flags can
            // only go from true to false.
            effect.alpha *= g->alpha;
            effect.interactable = effect.interactable && g->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so all enabled groups on the stopping object still count.
        if (stop)
            break;
    }
    return effect;
}

}  // namespace oto
