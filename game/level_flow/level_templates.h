#pragma once
// Shared by the level set-up components: create the template of the chosen level at the origin.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace oto {

// Creates list[index] at the world origin with no rotation. An index outside the list (content that
// lacks a level, a stale index) creates nothing and logs which list and index, instead of crashing.
GameObject* createLevel(const std::vector<Ref<GameObject>>& list, int index, const std::string& what);

}  // namespace oto
