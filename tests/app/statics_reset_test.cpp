// The one reset point between tests: whatever a run of the whole game did to the process-wide
// statics of every module, the registry's reset puts each one back, so no fixture inherits the
// last one's state through a static.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/menu/menu.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += n + " ";
    return out;
}

TEST(GameStatics, EveryRegisteredStaticIsBackAtItsStartAfterTheResetWhateverTheGameDid) {
    registerAllTypes();
    EngineConfig cfg;
    cfg.assetsDir = OTOPARK_ASSETS_DIR;
    auto engine = test::makeEngine(std::move(cfg));
    ASSERT_TRUE(Registry::get().staticsAwayFromInitial().empty())
        << "a new engine starts from the start values: " << joined(Registry::get().staticsAwayFromInitial());

    // The menu, then a parking level driven for a while, as a player gets there.
    Log::setStderr(false);
    ASSERT_TRUE(engine->loadSceneNow(0));
    engine->runFrames(30);
    ASSERT_NE(Menu::instance.get(), nullptr);
    const std::vector<std::string> inMenu = Registry::get().staticsAwayFromInitial();
    EXPECT_TRUE(has(inMenu, "Menu.instance")) << joined(inMenu);
    EXPECT_TRUE(has(inMenu, "LocalizationService.s_Instance")) << joined(inMenu);
    Level_Park::selectedLeveL_park = 0;
    ASSERT_TRUE(engine->loadSceneNow("Parking"));
    engine->runFrames(120);
    Tween::defaultTime = 0.25f;
    const std::vector<std::string> away = Registry::get().staticsAwayFromInitial();
    for (const char* name : {"Level_Park.selectedLeveL_park", "Tween.defaultTime", "Admanager.instance",
                             "button_ic.instance", "LocalizationService.s_Instance"})
        EXPECT_TRUE(has(away, name)) << name << " should read as changed; changed: " << joined(away);

    // While the engine runs, the reset puts back every static but the live counts.
    Registry::get().resetStatics();
    for (const std::string& name : Registry::get().staticsAwayFromInitial())
        EXPECT_NE(name.find("s_live"), std::string::npos) << name << " is not back at its start value";

    // With the engine gone (its objects' destruction hooks ran), everything is back.
    test::endEngine(engine);
    Log::setStderr(true);
    EXPECT_TRUE(Registry::get().staticsAwayFromInitial().empty())
        << "left changed: " << joined(Registry::get().staticsAwayFromInitial());
}

}  // namespace
}  // namespace oto
