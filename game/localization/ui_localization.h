#pragma once
// A localised text: the object's label (or 3D text) shows the current language's text of `Key`, and
// follows every language change until the object is destroyed.
//
//   {"type": "Text", "fontSize": 48},
//   {"type": "UILocalization", "Key": "finish.title"}
//
// The text is put on the first time the object is enabled, so a panel shown for the first time is in
// the right language in the very frame it appears, and again when the component starts.
#include <memory>
#include <string>

#include "game/localization/localization_service.h"
#include "game/localization/text_object.h"
#include "platform/core/component.h"

namespace oto {

class UILocalization : public Component {
  public:
    std::string Key;  // the table key of this object's text
    std::unique_ptr<TextObject> _textObject;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Joins the service's change notification and finds the object's text.
    virtual void Initialize();
    // Puts the current language's text of Key on the object.
    virtual void Localize();
    // Puts `value` on the object, backslash-n pairs turned into line breaks.
    virtual void SetTextValue(const std::string& value);

    // How many times this text was refreshed (language changes and its own start), for tests.
    int refreshCount() const { return m_refreshes; }

  private:
    void initializeOnce();
    void leave();

    bool m_initialized = false;
    LocalizationChange::Id m_subscription = 0;
    int m_refreshes = 0;
};

}  // namespace oto
