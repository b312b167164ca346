/*
 * Keeps an editable string and a focus flag. Typed text, Backspace, Return and the public setters
 * all pass through one routine that cleans and trims the new text, drops it if nothing changed,
 * and otherwise stores it, refreshes the label and then notifies. Selecting or clicking sets the
 * flag, without which typing and keys are ignored; Return, Escape, deselecting or disabling can
 * clear it and report the end of the edit.
 */
#include "platform/ui/input_field.h"

#include "platform/ui/enum_codec.h"
#include "platform/ui/event_system.h"
#include "platform/ui/utf8.h"

namespace oto {
namespace {
constexpr std::array<const char*, 3> kLineNames = {"SingleLine", "MultiLineSubmit", "MultiLineNewline"};
}

void InputField::set(std::string t, bool notify) {
    t = utf8::sanitize(t, multiLine());
    if (characterLimit > 0 && utf8::length(t) > size_t(characterLimit))
        t = utf8::prefix(t, size_t(characterLimit));
    // Compared after trimming, so with a limit of 3 and "abc" stored, typing "d" yields "abc"
    // again and no listener runs.
    if (t == m_text)
        return;
    m_text = std::move(t);
    updateLabel();
    if (notify) {
        const std::string copy = m_text;  // listeners may set the text again
        invokeCalls(onValueChangedCalls, Json(copy));
        onValueChanged.Invoke(copy);
    }
}

void InputField::updateLabel() {
    if (Text* t = textComponent.get())
        t->text = m_text;
    if (Graphic* p = placeholder.get())
        p->setEnabled(m_text.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused)
        return;
    // Cleared before the listeners run, so one that deselects or disables the field stops at the
    // check above instead of ending the edit twice.
    m_focused = false;
    const std::string copy = m_text;
    invokeCalls(onEndEditCalls, Json(copy));
    onEndEdit.Invoke(copy);
}

void InputField::appendTyped(const std::string& typed) {
    if (!m_focused)
        return;
    std::string add = utf8::sanitize(typed, true);
    if (!multiLine()) {
        // A line break typed into a one-line field ends the edit, as Return does.
        size_t nl = add.find('\n');
        // With "x" stored, "ab\ncd" leaves "xab", reports that change, then ends the edit; "cd" is
        // dropped.
        if (nl != std::string::npos) {
            set(m_text + add.substr(0, nl), true);
            DeactivateInputField();
            return;
        }
    }
    set(m_text + add, true);
}

void InputField::keyDown(KeyCode key) {
    if (!m_focused)
        return;
    switch (key) {
        case KeyCode::Backspace:
            set(utf8::dropLast(m_text), true);
            break;
        case KeyCode::Return:
            // MultiLineSubmit ends the edit here, just as SingleLine does.
            if (lineType == LineType::MultiLineNewline)
                set(m_text + "\n", true);
            else
                DeactivateInputField();
            break;
        case KeyCode::Escape:
            DeactivateInputField();
            break;
        default:
            break;
    }
}

void InputField::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);  // selects the field, which takes the keyboard
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // set() skips the label when the text is unchanged, so the initial text and placeholder are
    // shown from here.
    updateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void FieldCodec<InputField::LineType>::read(const Json& j, InputField::LineType& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kLineNames, "line type");
}
Json FieldCodec<InputField::LineType>::write(InputField::LineType v, SaveContext&) {
    return writeNamedEnum(v, kLineNames);
}

}  // namespace oto
