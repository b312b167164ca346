#pragma once
// The game's view of the preferences store (see platform/prefs/prefs_store.h for the type rules).
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace oto {

struct Prefs {
    static int GetInt(const std::string& key, int defaultValue = 0) {
        return Engine::get().prefs().GetInt(key, defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
        return Engine::get().prefs().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Engine::get().prefs().GetString(key, defaultValue);
    }
    static bool HasKey(const std::string& key) { return Engine::get().prefs().HasKey(key); }
    static void SetInt(const std::string& key, int value) { Engine::get().prefs().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Engine::get().prefs().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) {
        Engine::get().prefs().SetString(key, value);
    }
    // Writes that must land together or not at all (see PrefsStore::SetMany).
    static void SetMany(const std::vector<PrefWrite>& writes) { Engine::get().prefs().SetMany(writes); }
};

}  // namespace oto
