#pragma once
// The engine every test runs on, made one way: each registered static back at its initial value,
// then an engine with its systems installed in frame order by the same function the game uses.
//
//   class MyTest : public test::EngineTest {};        // fixtures folder, in-memory store
//   TEST_F(MyTest, …) { engine->frame(); tempDir() / "save.db"; }
//
// A fixture that keeps its own engine member puts `test::InstalledSystems systems{engine};` right
// after it.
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

// Installs the engine systems when constructed (a member declared after the engine's).
struct InstalledSystems {
    explicit InstalledSystems(Engine& engine) { installEngineSystems(engine); }
};

// Statics reset, then a new engine with its systems.
inline std::unique_ptr<Engine> makeEngine(EngineConfig config = {}) {
    Registry::get().resetStatics();
    auto engine = std::make_unique<Engine>(std::move(config));
    installEngineSystems(*engine);
    return engine;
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
        engine.reset();
        Registry::get().resetStatics();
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
    }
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
