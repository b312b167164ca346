/*
 * Registers the localisation components with the registry, so scene files can set their keys and a
 * dump can show their state. Each call first starts the service's run afresh, then adds the types
 * only when the registry does not know UILocalization yet. The kind of text a component found is
 * written by name through the codec below, while reading it back leaves the component unchanged.
 */
#include "game/localization/localization_types.h"

#include "game/localization/localization_service.h"
#include "game/localization/ui_localization.h"
#include "game/localization/ui_localization_keys.h"
#include "platform/core/registry.h"
#include "platform/ui/enum_codec.h"
#include "platform/ui/ui.h"

namespace oto {

namespace {
constexpr std::array<const char*, 4> kTextTypeNames{"None", "UiText", "MeshText", "RichText"};

// None covers the time before Initialize has made the text object and after OnDestroy has dropped
// it.
TextType textTypeOf(const UILocalization& c) {
    return c._textObject ? c._textObject->type() : TextType::None;
}
}  // namespace

template <>
struct FieldCodec<TextType> {
    static void read(const Json& j, TextType& out, LoadContext& ctx) {
        readNamedEnum(j, out, ctx, kTextTypeNames, "text type");
    }
    static Json write(TextType v, SaveContext&) { return writeNamedEnum(v, kTextTypeNames); }
};

void registerLocalizationTypes() {
    // Has to stay above the early return, or a repeated call would not start the service's run
    // afresh.
    LocalizationService::beginRun();
    Registry& r = Registry::get();
    if (r.has("UILocalization"))
        return;
    registerUiTypes();

    // _textObject is run-time state: the dump shows which kind of text it found; a scene file cannot
    // set it (what a file gives is ignored, the object's own components decide).
    r.component<UILocalization>("UILocalization")
        .field("Key", &UILocalization::Key)
        .property<TextType>(
            "_textObject", [](const UILocalization& c) { return textTypeOf(c); },
            [](UILocalization&, const TextType&) {});
    r.component<UILocalizationKeys>("UILocalizationKeys")
        .base<UILocalization>()
        .field("Keys", &UILocalizationKeys::Keys);
    r.component<LocalizationService>("LocalizationService");
    r.addStatic("LocalizationService._localization", &LocalizationService::_localization);
    r.addHiddenStatic("LocalizationService.s_Instance", &LocalizationService::s_Instance);
    r.addHiddenStatic("LocalizationService.s_IsDestroyed", &LocalizationService::s_IsDestroyed);
}

}  // namespace oto
