#pragma once
// Every key the game keeps in the preferences store, in one place. Key families are a prefix and a
// level or item index in plain decimal ("p_" + 3 → "p_3", index -1 → "p_-1").
#include <string>

namespace oto::PrefKeys {

// Fixed keys, with the default used where they are read.
inline constexpr const char* money = "money";  // int, 17500
inline constexpr int moneyDefault = 17500;
inline constexpr const char* plaka = "plaka";  // string, licence-plate text
inline constexpr const char* plakaMenuDefault = "MELU GAMES";
inline constexpr const char* plakaFieldDefault = "TEP GAMES";
inline constexpr const char* plakaLevelCarDefault = "Melu GAMES";
inline constexpr const char* jant = "jant";              // int 0..20, rim set (0 stock)
inline constexpr const char* renk = "renk";              // int 0..20, body colour
inline constexpr const char* renkCam = "renkCam";        // int 0..20, window tint
inline constexpr const char* neon = "neon";              // int 0..20, neon (0 none)
inline constexpr const char* cover = "cover";            // int, body cover texture (0 none)
inline constexpr const char* spoyler = "spoyler";        // int, spoiler
inline constexpr const char* decal = "decal";            // int
inline constexpr const char* detail = "detail";          // int
inline constexpr const char* detailon = "detailon";      // int
inline constexpr const char* egzoz = "egzoz";            // int, exhaust model
inline constexpr const char* egzozSound = "egzozSound";  // int, always equal to "egzoz"
inline constexpr const char* driver = "driver";          // int 0..10, driver figure
inline constexpr const char* sus_on = "sus_on";          // float, front suspension distance, 0.15
inline constexpr const char* sus_arka = "sus_arka";      // float, rear suspension distance, 0.15
inline constexpr float suspensionDefault = 0.15f;
inline constexpr const char* camber_on = "camber_on";      // float degrees, 0
inline constexpr const char* camber_arka = "camber_arka";  // float degrees, 0
inline constexpr const char* sound = "sound";              // float 0..1 master volume, 0.5
inline constexpr float soundDefault = 0.5f;
inline constexpr const char* control = "control";        // int: 0 wheel left, 1 wheel right, 2 arrows, 3 tilt
inline constexpr const char* manuelGear = "manuelGear";  // int: 0 automatic, 1 manual
inline constexpr const char* language = "language";      // int: 0 English, 1 Turkish
inline constexpr const char* localization = "localization";  // string: language name

// Level result families (index 0..39).
inline constexpr const char* parkingResult = "p_";  // stars 1..3 of the latest finish, 0 none
inline constexpr const char* careerResult = "career_";
inline constexpr const char* checkpointResult = "cp_";
inline constexpr const char* lapResult = "lap_";
inline constexpr const char* rampsResult = "ramps_";

// Bought-flag families by garage category, in category order.
inline constexpr const char* boughtRim = "j_";
inline constexpr const char* boughtColour = "c_";
inline constexpr const char* boughtWindowTint = "w_";
inline constexpr const char* boughtExhaust = "e_";
inline constexpr const char* boughtSpoiler = "s_";
inline constexpr const char* boughtDecal = "d_";
inline constexpr const char* boughtDetail = "z_";
inline constexpr const char* boughtDetailOn = "q_";
inline constexpr const char* boughtCover = "v_";
inline constexpr const char* boughtNeon = "n_";
inline constexpr const char* boughtDriver = "a_";

// prefix + index in plain decimal, a minus sign for negative indices.
inline std::string indexed(const char* prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

// True when `key` is one of the game's own keys or families; tutorial and cross-promotion keys
// from content or the network must not be one of these.
bool isReservedKey(const std::string& key);

// Stricter, for keys named by outside data (the cross-promotion list): one of the fixed keys, or
// anything that begins with a family's prefix ("p_x" too), so no later family index can meet it.
bool collidesWithGameKeys(const std::string& key);

}  // namespace oto::PrefKeys
