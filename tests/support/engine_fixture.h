#pragma once
// The engine every test runs on, made one way: each registered static back at its initial value,
// then an engine with its systems installed in frame order by the same function the game uses.
// Statics are reset here and nowhere else: a static registered with the registry (addStatic,
// addHiddenStatic) cannot leak from one fixture into the next, and tests keep no lists of their own.
//
//   class MyTest : public test::EngineTest {};        // fixtures folder, in-memory store
//   TEST_F(MyTest, …) { engine->frame(); tempDir() / "save.db"; }
//
// A fixture that keeps its own engine member puts `test::InstalledSystems systems{engine};` right
// after it; one that keeps a unique_ptr makes it with makeEngine() and ends it with endEngine().
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/systems/engine_systems.h"

namespace oto::test {

// Resets the statics and installs the engine systems when constructed (a member declared after the
// engine's, so nothing has run on the engine yet).
struct InstalledSystems {
    explicit InstalledSystems(Engine& engine) {
        Registry::get().resetStatics();
        installEngineSystems(engine);
    }
};

// Statics reset, then a new engine with its systems.
inline std::unique_ptr<Engine> makeEngine(EngineConfig config = {}) {
    Registry::get().resetStatics();
    auto engine = std::make_unique<Engine>(std::move(config));
    installEngineSystems(*engine);
    return engine;
}

// The engine gone (its objects' destruction hooks may still write statics), then the statics reset.
inline void endEngine(std::unique_ptr<Engine>& engine) {
    engine.reset();
    Registry::get().resetStatics();
}

class EngineTest : public ::testing::Test {
  protected:
    explicit EngineTest(std::string assetsDir = OTOPARK_FIXTURES_DIR, double frameStep = 1.0 / 60.0)
        : m_assetsDir(std::move(assetsDir)), m_frameStep(frameStep) {}
    void SetUp() override {
        Log::clear();
        restart();
    }
    void TearDown() override {
        endEngine(engine);
        if (!m_tempDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_tempDir, ec);
        }
    }
    // A new engine (and an empty store) with every static back at its start value.
    void restart() {
        engine.reset();
        EngineConfig cfg;
        cfg.assetsDir = m_assetsDir;
        cfg.frameStep = m_frameStep;
        engine = makeEngine(std::move(cfg));
        prepareEngine();
    }
    // What a fixture adds to each new engine (types to register, overrides), after the systems.
    virtual void prepareEngine() {}
    // A folder of this test's own, removed when the test ends.
    const std::filesystem::path& tempDir() {
        if (m_tempDir.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            for (char& ch : name)
                if (ch == '/')
                    ch = '_';
            m_tempDir = std::filesystem::temp_directory_path() / ("otopark-test-" + name);
            std::filesystem::remove_all(m_tempDir);
            std::filesystem::create_directories(m_tempDir);
        }
        return m_tempDir;
    }

    std::unique_ptr<Engine> engine;

  private:
    std::string m_assetsDir;
    double m_frameStep;
    std::filesystem::path m_tempDir;
};

}  // namespace oto::test
