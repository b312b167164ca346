// The in-level menu, the loading panel and the music fade as a scene file sets them up and wires
// its buttons to them, by their registered names.
#include "game/level_flow/in_level/manager_audio.h"
#include "in_level_test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace oto::test {
namespace {

// Builds the JSON of one scene object with a RectTransform. It writes no "active" key, so a caller
// that wants the object hidden adds the key to the result.
Json uiElement(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    return {{"name", name},
            {"transform", {{"type", "RectTransform"}}},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

// Describes a button whose click calls a method of the GameUImanagement on UIManager by name. A
// null arg leaves the "arg" key out, as for newPause; "Cp" for NextLevel is written as "arg":
// "Cp".
Json buttonCalling(const std::string& name, const std::string& method, Json arg = nullptr) {
    Json call = {{"target", "UIManager"}, {"component", "GameUImanagement"}, {"method", method}};
    if (!arg.is_null())
        call["arg"] = std::move(arg);
    // The explicit Json::array calls matter: a bare brace list whose items are all pairs starting
    // with a string would become a JSON object instead of a list.
    return uiElement(name, Json::array({{{"type", "Button"}, {"onClickCalls", Json::array({call})}}}));
}

// UIManager comes first in the list although its fields name objects under Canvas, so those paths
// can be resolved only once the whole scene has been built.
Json levelScene() {
    Json loading = uiElement("Loading", Json::array({{{"type", "loadingmanager"}}}));
    // Set before the panel is placed in the tree below, because the tree takes a copy and a later
    // change here would not reach it.
    loading["active"] = false;
    Json pause = uiElement("Pause");
    pause["active"] = false;
    return {{"name", "Free_0"},
            {"objects",
             Json::array({
                 {{"name", "UIManager"},
                  {"components", Json::array({{{"type", "GameUImanagement"},
                                               {"pauseObje", "Canvas/Pause"},
                                               {"control", "Canvas/Control"},
                                               {"loading", "Canvas/Loading"}},
                                              {{"type", "Manager_Audio"},
                                               {"Audios", "Music"},
                                               {"audioMusicSlider", "Canvas/MusicSlider"},
                                               {"vol", 0.0},
                                               {"BackGroundAudios", 0.25}}})}},
                 {{"name", "Music"}, {"components", Json::array({{{"type", "AudioSource"}}})}},
                 uiElement("Canvas", Json::array({{{"type", "Canvas"}}}),
                           Json::array({
                               uiElement("Control"),
                               pause,
                               loading,
                               uiElement("MusicSlider", Json::array({{{"type", "Slider"}, {"value", 0.5}}})),
                               uiElement("Buttons", Json::array(),
                                         Json::array({
                                             buttonCalling("PauseButton", "newPause"),
                                             buttonCalling("Continue", "newPauseToCont"),
                                             buttonCalling("Next", "NextLevel", "Cp"),
                                             buttonCalling("Skip", "SkipLevel", "Career"),
                                         })),
                           })),
             })}};
}

TEST(InLevelTypes, ASceneFileSetsUpTheMenuAndItsButtonsCallItByName) {
    LevelScene f({.start = false});
    ASSERT_TRUE(f.engine.loadSceneFromJson(levelScene(), "free_0.json"));
    auto* ui = FindObjectOfType<GameUImanagement>();
    auto* fade = FindObjectOfType<Manager_Audio>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(fade, nullptr);
    // Pause and Loading start hidden, so they are looked up with the flag that includes inactive
    // objects. Control is active and a plain Find is enough.
    EXPECT_EQ(ui->pauseObje.get(), Engine::get().find("Canvas/Pause", true));
    EXPECT_EQ(ui->control.get(), GameObject::Find("Canvas/Control"));
    EXPECT_EQ(ui->loading.get(), Engine::get().find("Canvas/Loading", true));
    EXPECT_NE(ui->loading->GetComponent<loadingmanager>(), nullptr);
    EXPECT_EQ(fade->Audios.get(), GameObject::Find("Music"));
    EXPECT_EQ(fade->audioMusicSlider.get(), GameObject::Find("Canvas/MusicSlider")->GetComponent<Slider>());
    EXPECT_FLOAT_EQ(fade->BackGroundAudios, 0.25f);

    // Lets the loaded components start before a button uses them.
    f.engine.frame();
    // Pressing the button, not calling the menu directly, takes the path from the scene file's
    // method name and argument to the method itself.
    auto press = [](const char* path) { GameObject::Find(path)->GetComponent<Button>()->Press(); };
    press("Canvas/Buttons/PauseButton");
    EXPECT_TRUE(ui->pauseObje->activeSelf());
    EXPECT_TRUE(f.paused());
    press("Canvas/Buttons/Continue");
    EXPECT_FALSE(ui->pauseObje->activeSelf());
    EXPECT_TRUE(f.running());

    // From index 1 the next level is index 2, and an even index is played in Free_1. The loaded
    // scene is called Free_0, so the name shows that a load took place. Without "Cp" as the
    // argument the checkpoint index would stay at 1.
    Level_Cp::selectedLeveL_cp = 1;
    press("Canvas/Buttons/Next");
    // The press only requests the load; the scene changes during this frame.
    f.engine.frame();
    EXPECT_EQ(f.sceneName(), "Free_1");
    EXPECT_EQ(Level_Cp::selectedLeveL_cp, 2);
}

// Checks the registry alone, without a scene. It registers the types itself, so it passes
// whichever tests ran before it.
TEST(InLevelTypes, EveryButtonOperationIsRegisteredWithItsArgument) {
    registerInLevelTypes();
    const TypeInfo* t = Registry::get().find("GameUImanagement");
    ASSERT_NE(t, nullptr);
    struct M {
        const char* name;
        ArgKind arg;
    };
    // Only the last two take a string, the mode name. The argument kind is checked as well as the
    // name because a scene file's "arg" has to match what the method accepts.
    for (M m : {M{"Menu", ArgKind::None}, M{"NormalRestart", ArgKind::None}, M{"newPause", ArgKind::None},
                M{"newPauseToCont", ArgKind::None}, M{"Restart", ArgKind::None},
                M{"NextLevelCP", ArgKind::None}, M{"NextLevel_Career", ArgKind::None},
                M{"NextLevel", ArgKind::String}, M{"SkipLevel", ArgKind::String}}) {
        const MethodInfo* info = t->findMethod(m.name);
        // Stops the test on a missing name, since the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << m.name;
        EXPECT_EQ(info->arg, m.arg) << m.name;
    }
    EXPECT_TRUE(Registry::get().has("loadingmanager"));
    const TypeInfo* audio = Registry::get().find("Manager_Audio");
    ASSERT_NE(audio, nullptr);
    // These are the keys that levelScene writes for Manager_Audio, so renaming a registered field
    // would break scene files that use the old key.
    for (const char* field : {"Audios", "audioMusicSlider", "vol", "BackGroundAudios"})
        EXPECT_NE(audio->findField(field), nullptr) << field;
}

}  // namespace
}  // namespace oto::test
