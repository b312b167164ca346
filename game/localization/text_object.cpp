/*
 * Finds the text component of an object once, in the constructor, and from then on reads and
 * writes its text through the kind recorded in m_type. The reference is resolved on each call, so
 * a component destroyed in between gives an empty string on reading and is passed over on writing.
 */
#include "game/localization/text_object.h"

#include "platform/core/game_object.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"

namespace oto {

TextObject::TextObject(GameObject* object) {
    if (!object)
        return;
    if (Text* label = object->GetComponent<Text>()) {
        UiText = label;
        m_type = TextType::UiText;
    }
    // Not an else branch: an object with both components keeps UiText set as well, but m_type ends
    // as MeshText, so text() and setText() reach only the mesh.
    if (TextMesh* mesh = object->GetComponent<TextMesh>()) {
        MeshText = mesh;
        m_type = TextType::MeshText;
    }
    // The rich-text kind would be looked for here, by its module's type names; there is no such
    // module in this game.
}

std::string TextObject::text() const {
    switch (m_type) {
        case TextType::UiText:
            if (const Text* t = UiText.get())
                return t->text;
            break;
        case TextType::MeshText:
            if (const TextMesh* t = MeshText.get())
                return t->text;
            break;
        case TextType::None:
        case TextType::RichText:
            break;
    }
    return {};
}

void TextObject::setText(const std::string& value) {
    switch (m_type) {
        case TextType::UiText:
            if (Text* t = UiText.get())
                t->text = value;
            break;
        case TextType::MeshText:
            if (TextMesh* t = MeshText.get())
                t->text = value;
            break;
        case TextType::None:
        case TextType::RichText:
            break;
    }
}

}  // namespace oto
