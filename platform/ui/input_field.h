#pragma once
// A one-line (or multi-line) text entry: the licence-plate field. Pressing it takes the keyboard;
// typed characters are added at the end, Backspace removes the last character, Return (single-line)
// or Escape ends the edit, and so does pressing anywhere else. characterLimit counts characters, not
// bytes (Turkish letters are two bytes). onValueChanged runs on every change of the text, onEndEdit
// once when an edit ends, both with the text. Setting the text from code runs onValueChanged too;
// SetTextWithoutNotify does not.
//
// textComponent shows the text; placeholder (a hint) is shown only while the text is empty.
#include <string>
#include <vector>

#include "platform/core/field_codec_fwd.h"
#include "platform/core/method_call.h"
#include "platform/input/input.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace oto {

class InputField : public Selectable, public IPointerClickHandler {
  public:
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    int characterLimit = 0;  // characters; 0 means no limit
    LineType lineType = LineType::SingleLine;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    std::vector<MethodCall> onValueChangedCalls;  // a call without "arg" to a string method gets the text
    std::vector<MethodCall> onEndEditCalls;

    const std::string& text() const { return m_text; }
    void setText(const std::string& t) { set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { set(t, false); }

    bool isFocused() const { return m_focused; }
    void ActivateInputField();    // takes the keyboard
    void DeactivateInputField();  // ends the edit (onEndEdit) if one was going on

    // What the event system hands the focused field.
    void appendTyped(const std::string& utf8);
    void keyDown(KeyCode key);

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void set(std::string t, bool notify);
    void updateLabel();
    bool multiLine() const { return lineType != LineType::SingleLine; }
    std::string m_text;
    bool m_focused = false;
};

template <>
struct FieldCodec<InputField::LineType> {
    static void read(const Json& j, InputField::LineType& out, LoadContext& ctx);
    static Json write(InputField::LineType v, SaveContext&);
};

}  // namespace oto
