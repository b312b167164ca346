#pragma once
// The text-bearing part of one object, whatever kind it is: a UI label or a 3D text mesh. The
// localised text components write through it and need not care which one an object carries.
#include <string>

#include "platform/core/object.h"

namespace oto {

class GameObject;
class Text;
class TextMesh;

enum class TextType {
    None = 0,
    UiText = 1,    // a UI label (Text)
    MeshText = 2,  // a 3D text mesh (TextMesh)
    // A rich-text label of an optional text module. Our UI toolkit has no such module, so no object
    // is ever found to be of this kind: one that would be reports None (or the plain kind it also has).
    RichText = 3,
};

class TextObject {
  public:
    // Looks at the object's components; the last kind found wins (a mesh text over a UI label).
    explicit TextObject(GameObject* object);

    TextType type() const { return m_type; }
    // The current text; empty for None or once the component is gone.
    std::string text() const;
    // Does nothing for None or once the component is gone.
    void setText(const std::string& value);

    Ref<Text> UiText;
    Ref<TextMesh> MeshText;

  private:
    TextType m_type = TextType::None;
};

}  // namespace oto
