/*
 * Creates the level template at a given index, or logs an error and returns null when there is
 * none to create.
 */
#include "game/level_flow/level_templates.h"

namespace oto {

GameObject* createLevel(const std::vector<Ref<GameObject>>& list, int index, const std::string& what) {
    if (index < 0 || index >= int(list.size())) {
        Log::error(what + ": no level template for index " + std::to_string(index) + " (the list holds " +
                   std::to_string(list.size()) + ")");
        return nullptr;
    }
    GameObject* tmpl = list[size_t(index)].get();
    // An index within range can still hold an empty reference, hence a separate check and message.
    if (!tmpl) {
        Log::error(what + ": the level template at index " + std::to_string(index) + " is missing");
        return nullptr;
    }
    return Instantiate(tmpl, Vector3(0, 0, 0), Quat::identity());
}

}  // namespace oto
