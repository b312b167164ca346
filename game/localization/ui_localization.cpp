/*
 * Keeps an object's text in step with the current language. The first enable subscribes to the
 * service, wraps the object's text component and writes the text; after that a language change
 * calls Localize through the subscription. Localize is virtual, so the pattern variant at the end
 * changes only how the string is built and shares the subscription, SetTextValue and the clean-up.
 */
#include "game/localization/ui_localization.h"

#include "game/localization/ui_localization_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace oto {

void UILocalization::OnEnable() {
    initializeOnce();
}

void UILocalization::Start() {
    // Once more at the start: code that adds the component sets its key only after the add.
    initializeOnce();
    Localize();
}

void UILocalization::initializeOnce() {
    if (m_initialized)
        return;
    m_initialized = true;
    Initialize();
    Localize();
}

void UILocalization::OnDestroy() {
    leave();
}

void UILocalization::leave() {
    _textObject.reset();
    if (m_subscription == 0)
        return;
    // The stored callback captures this component's bare pointer, so it has to leave the service's
    // list before the component is gone.
    if (LocalizationService::IsLive())
        if (LocalizationService* service = LocalizationService::s_Instance.get())
            service->OnChangeLocalization.remove(m_subscription);
    m_subscription = 0;
}

void UILocalization::Initialize() {
    if (LocalizationService* service = LocalizationService::Instance()) {
        // An id of 0 means not subscribed; the check keeps a repeated Initialize from adding a
        // second callback.
        if (m_subscription == 0)
            m_subscription = service->OnChangeLocalization.add([this] { Localize(); });
    }
    _textObject = std::make_unique<TextObject>(gameObject());
}

void UILocalization::Localize() {
    if (!LocalizationService::IsLive() || !_textObject)
        return;
    LocalizationService* service = LocalizationService::Instance();
    if (!service)
        return;
    SetTextValue(service->GetTextByKey(Key));
}

void UILocalization::SetTextValue(const std::string& value) {
    ++m_refreshes;
    if (_textObject)
        _textObject->setText(withLineBreaks(value));
}

void UILocalizationKeys::Localize() {
    if (!LocalizationService::IsLive() || !_textObject)
        return;
    LocalizationService* service = LocalizationService::Instance();
    if (!service)
        return;
    std::vector<std::string> texts;
    texts.reserve(Keys.size());
    // Texts are gathered in the order of Keys, because placeholder {n} is filled from entry n.
    for (const std::string& key : Keys)
        texts.push_back(service->GetTextByKey(key));
    std::string out;
    std::string error;
    if (!formatNumbered(Key, texts, out, error)) {
        Log::error("UILocalizationKeys on " + gameObject()->path() + ": pattern \"" + Key + "\": " + error);
        out = Key;
    }
    SetTextValue(out);
}

}  // namespace oto
