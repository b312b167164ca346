/*
 * Connects the UI controls to the rest of the engine: runs method calls wired in scene files,
 * describes the UI components' fields to the registry, and lets scripted runs operate controls.
 * The registered setters for a toggle's state, a slider's value and a field's text are the silent
 * ones, so restoring them does not notify; the automation hooks use the ordinary setters instead.
 * Wired calls find their method's argument kind through the same registry, so a type must be
 * registered before a control's value can be passed to it.
 */
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace oto {
// Passes value only to calls that lack their own arg and whose method accepts one. A Toggle
// turning on hands in true: a call with an arg keeps that arg, one to a bool method receives true,
// and one to a method without parameters runs plain.
void invokeCalls(const std::vector<MethodCall>& calls, const Json& value) {
    // A copy: a call may change the list it came from (a handler rewiring its own button).
    const std::vector<MethodCall> copy = calls;
    for (const MethodCall& call : copy) {
        if (!call.arg.is_null() || value.is_null()) {
            call.invoke();
            continue;
        }
        // Stays null when the target object is gone or has no such component; the call then falls
        // through to call.invoke().
        Component* target = nullptr;
        if (GameObject* go = call.target.get())
            for (const auto& c : go->components())
                if (c->typeName() == call.component) {
                    // With several components of one type, the first in the list receives the
                    // value.
                    target = c.get();
                    break;
                }
        const TypeInfo* info = target ? Registry::get().typeOf(*target) : nullptr;
        const MethodInfo* m = info ? info->findMethod(call.method) : nullptr;
        // Goes to the registry directly because call.invoke() has no parameter through which the
        // control's value could be handed over.
        if (m && m->arg != ArgKind::None)
            Registry::get().invoke(*target, call.method, value);
        else
            call.invoke();
    }
}

void registerUiTypes() {
    Registry& r = Registry::get();
    // RectTransform is the first component registered below and stands for the whole set, so a
    // repeated call returns here.
    if (r.has("RectTransform"))
        return;
    // Core types come first because RectTransform names Transform as its base.
    registerCoreTypes();

    r.record<Rect>("Rect")
        .field("x", &Rect::x)
        .field("y", &Rect::y)
        .field("width", &Rect::width)
        .field("height", &Rect::height);
    r.record<ColorBlock>("ColorBlock")
        .field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier)
        .field("fadeDuration", &ColorBlock::fadeDuration);

    // Anchors, pivot and size go through their setters, so assigning one from a file runs the same
    // code as a call from the game; anchoredPosition is bound straight to its member.
    r.component<RectTransform>("RectTransform")
        .base<Transform>()
        .property<Vector2>(
            "anchorMin", [](const RectTransform& t) { return t.anchorMin(); },
            [](RectTransform& t, const Vector2& v) { t.setAnchorMin(v); })
        .property<Vector2>(
            "anchorMax", [](const RectTransform& t) { return t.anchorMax(); },
            [](RectTransform& t, const Vector2& v) { t.setAnchorMax(v); })
        .property<Vector2>(
            "pivot", [](const RectTransform& t) { return t.pivot(); },
            [](RectTransform& t, const Vector2& v) { t.setPivot(v); })
        .property<Vector2>(
            "sizeDelta", [](const RectTransform& t) { return t.sizeDelta(); },
            [](RectTransform& t, const Vector2& v) { t.setSizeDelta(v); })
        .field("anchoredPosition", &RectTransform::m_anchoredSlot);

    r.component<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
    r.component<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.addLiveCount("CanvasGroup.s_live", &CanvasGroup::s_live);

    // Graphic, like Selectable further down, is a record and not a component: it lends its fields
    // to the types that name it as base.
    r.record<Graphic>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
    r.component<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        // "type" names the component in scene files, so the image's own type goes by another key.
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .property<float>(
            "fillAmount", [](const Image& i) { return i.fillAmount(); },
            [](Image& i, const float& v) { i.setFillAmount(v); })
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("border", &Image::border);
    r.component<RawImage>("RawImage")
        .base<Graphic>()
        .field("texture", &RawImage::texture)
        .field("uvRect", &RawImage::uvRect);
    r.component<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow);

    r.record<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("targetGraphic", &Selectable::targetGraphic);
    r.component<Button>("Button")
        .base<Selectable>()
        .field("onClickCalls", &Button::onClickCalls)
        .field("onPressCalls", &Button::onPressCalls)
        .field("onReleaseCalls", &Button::onReleaseCalls);
    // A file storing false changes the default true and fades the check mark without running
    // onValueChangedCalls. If graphic is not resolved at that moment, OnEnable applies the fade
    // later.
    r.component<Toggle>("Toggle")
        .base<Selectable>()
        .property<bool>(
            "isOn", [](const Toggle& t) { return t.isOn(); },
            [](Toggle& t, const bool& v) { t.SetIsOnWithoutNotify(v); })
        .field("graphic", &Toggle::graphic)
        .field("onValueChangedCalls", &Toggle::onValueChangedCalls);
    r.component<Slider>("Slider")
        .base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .property<float>(
            "value", [](const Slider& s) { return s.value(); },
            [](Slider& s, const float& v) { s.SetValueWithoutNotify(v); })
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChangedCalls", &Slider::onValueChangedCalls);
    r.component<InputField>("InputField")
        .base<Selectable>()
        .property<std::string>(
            "text", [](const InputField& f) { return f.text(); },
            [](InputField& f, const std::string& v) { f.SetTextWithoutNotify(v); })
        .field("characterLimit", &InputField::characterLimit)
        .field("lineType", &InputField::lineType)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChangedCalls", &InputField::onValueChangedCalls)
        .field("onEndEditCalls", &InputField::onEndEditCalls);
    r.component<EventTrigger>("EventTrigger")
        .field("pointerDownCalls", &EventTrigger::pointerDownCalls)
        .field("pointerUpCalls", &EventTrigger::pointerUpCalls)
        .field("pointerClickCalls", &EventTrigger::pointerClickCalls)
        .field("beginDragCalls", &EventTrigger::beginDragCalls)
        .field("dragCalls", &EventTrigger::dragCalls)
        .field("endDragCalls", &EventTrigger::endDragCalls);
}

// The runner's scripted `click`/`press`/`release` find the element's centre and put a pointer there,
// so overlap and interactable flags count; `slider` and `text` act as a player would, and refuse an
// element the player could not reach (inactive, or not interactable).
void installUiAutomation(Engine& engine) {
    // The hooks capture nothing and look components up when called, so they hold no pointers that
    // a scene change could leave dangling.
    AutomationHooks& hooks = engine.automation();
    hooks.screenCenter = [](GameObject& go) -> std::optional<Vector2> {
        auto* rt = dynamic_cast<RectTransform*>(go.transform());
        // An object without a RectTransform, or outside a canvas, has no centre to report.
        if (!rt || !rt->rootCanvas())
            return std::nullopt;
        // Layout has to run before the centre is read, or the pointer could be aimed at an
        // outdated position.
        if (Engine::get().lean())  // the lean run lays out only on demand
            if (EventSystem* events = Engine::get().system<EventSystem>())
                events->layout();
        return rt->screenCenter();
    };
    hooks.setSlider = [](GameObject& go, float value) {
        Slider* s = go.GetComponent<Slider>();
        // A true result means the value was handed to setValue, not that the slider ended on
        // exactly that number.
        if (!s || !s->isActiveAndEnabled() || !s->IsInteractable())
            return false;
        s->setValue(value);
        return true;
    };
    hooks.typeText = [](GameObject& go, const std::string& text) {
        InputField* f = go.GetComponent<InputField>();
        if (!f || !f->isActiveAndEnabled() || !f->IsInteractable())
            return false;
        // The order matters: selection and activation come before the text, which is set in one go
        // and not key by key, and deactivation comes last so the field is not left active for the
        // next scripted step.
        eventSystem().setSelected(&go);
        f->ActivateInputField();
        f->setText(text);
        f->DeactivateInputField();
        return true;
    };
}

}  // namespace oto
