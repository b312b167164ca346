// Limits on what content files and the log take in: nesting that would run the loader out of stack,
// prefabs that contain themselves, JSON errors that say where, files that cannot be opened for a reason
// other than being missing, and a log that stays bounded whatever is written to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/json_text.h"
#include "platform/core/scene_loader.h"
#include "test_components.h"
#include "tests/support/fault_fs.h"

namespace oto::test {
namespace {

namespace fs = std::filesystem;

// Content that is too deep, contains itself, is malformed or can't be opened must end in an error
// that explains itself, and these tests produce each case. ScratchDir owns a fresh temporary
// directory and deletes it with its contents when it goes out of scope, so files last exactly as
// long as their test. Scenes built as values go through loadSceneFromJson and meet the limit of
// 100 nested objects, while file text goes through readAssetJson, which limits bracket depth to
// 256. The last test fills the log, which is static and shared, so it clears the log and restores
// its stderr output.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/otopark-limits-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~ScratchDir() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string p = path + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is returned. Binary mode keeps line ends unchanged, which the column
        // checks need.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

// A scene whose objects are children of children `depth` times over, built as a value (no text).
Json nestedScene(int depth) {
    Json scene = {{"objects", Json::array()}};
    scene["objects"].push_back(Json{{"name", "n"}});
    Json* object = &scene["objects"][0];
    // Starts at 1 because the top object already counts as one level: depth 6 adds five children
    // and gives six objects in a chain.
    for (int i = 1; i < depth; ++i) {
        (*object)["children"] = Json::array();
        (*object)["children"].push_back(Json{{"name", "n"}});
        // The pointer stays valid because nothing more is pushed into an array once the loop has
        // stepped into it.
        object = &(*object)["children"][0];
    }
    return scene;
}

TEST(ContentLimits, DeepHierarchiesAreAContentErrorNotACrash) {
    struct Case {
        int depth;
        bool loads;
    };
    // 100 is the last depth allowed and 101 the first refused; 20000 stands for input far past the
    // limit.
    for (const Case c : {Case{6, true}, Case{100, true}, Case{101, false}, Case{20000, false}}) {
        SCOPED_TRACE(c.depth);
        // A new engine for each case lets the object counts below start from nothing.
        EngineFixture f;
        EXPECT_EQ(f.engine.loadSceneFromJson(nestedScene(c.depth), "deep.json"), c.loads);
        if (!c.loads) {
            EXPECT_TRUE(Log::contains("deep.json", LogLevel::Error));
            EXPECT_TRUE(Log::contains("nested more than 100 deep", LogLevel::Error));
            EXPECT_EQ(f.engine.activeScene().objectCount(), 0u) << "nothing half-built stays";
        } else {
            // The chain has one object per level, so the count equals the depth.
            EXPECT_EQ(f.engine.activeScene().objectCount(), size_t(c.depth));
        }
    }
}

TEST(ContentLimits, APrefabThatContainsItselfIsAContentError) {
    ScratchDir dir;
    const std::string self = dir.path + "/self.json";
    // The only child names this same file by its absolute path, so each expansion asks for another
    // one. The nesting limit is what ends it, hence the same message as for a deep scene.
    dir.write("self.json", R"({"name": "Loop", "children": [{"prefab": ")" + self + R"("}]})");
    EngineFixture f;
    Json scene = {{"objects", Json::array({Json{{"prefab", self}}})}};
    EXPECT_FALSE(f.engine.loadSceneFromJson(scene, "loop.json"));
    EXPECT_TRUE(Log::contains("nested more than 100 deep", LogLevel::Error));
    EXPECT_EQ(f.engine.activeScene().objectCount(), 0u);
}

TEST(ContentLimits, FileTextIsCheckedForDepthAndSyntaxWithALineAndColumn) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"a million brackets", std::string(1000000, '['), "line 1, column 257: nested more than 256 deep"},
        {"a million children",
         [] {
             std::string t = "{\"objects\": [";
             for (int i = 0; i < 100000; ++i)
                 t += "{\"children\": [";
             return t;
         }(),
         "nested more than 256 deep"},
        {"a missing comma on line 3",
         "{\n  \"objects\": [\n    {\"name\": \"a\"} {\"name\": \"b\"}\n  ]\n}\n", "line 3, column 19"},
        {"text cut short", "{\"objects\": [\n", "line 2, column 1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.write("scene_" + std::to_string(n++) + ".json", c.text);
        EngineFixture f;
        try {
            SceneLoader::readAssetJson(f.engine, file);
            // Reached only when nothing was thrown. It records the failure without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "read without an error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ContentLimits, AFileThatCannotBeOpenedSaysWhyInsteadOfNotFound) {
    ScratchDir dir;
    const std::string file = dir.write("present.json", "{\"objects\": []}");
    EngineFixture f;
    std::string message;
    {
        // While this object lives the process can open no further descriptors. The file and the
        // engine are set up before it, and the block ends before the checks, so only the read is
        // affected.
        DescriptorLimit none(0);
        try {
            SceneLoader::readAssetJson(f.engine, file);
        } catch (const ContentError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message.find("not found"), std::string::npos) << message;
    // If the read did not throw, the message would still be empty and this check would fail.
    EXPECT_NE(message.find("Too many open files"), std::string::npos) << message;
}

TEST(JsonText, NestingIsCountedOutsideStringsOnly) {
    // The real nesting is brace, bracket, brace, which makes 3. The six brackets in the first
    // string don't count, and the escaped quote does not end the second string.
    EXPECT_EQ(jsonNestingDepth(R"({"a": "[[[[[[", "b": [1, {"c": "\"]]"}]})", 10), 3);
    // The result is the deepest point, not the total: the second group only gets back to 2.
    EXPECT_EQ(jsonNestingDepth("[[[]]][[]]", 10), 3);
    size_t where = 0;
    // With a limit of 3 the fourth bracket is the first one over. It is at offset 4, counting the
    // space, and the depth returned is 4.
    EXPECT_EQ(jsonNestingDepth("[[ [[", 3, &where), 4);
    EXPECT_EQ(where, 4u);
    std::string error;
    JsonTextLimits tight;
    tight.maxBytes = 8;
    // The text is 12 bytes long against a limit of 8.
    EXPECT_FALSE(parseJsonText("[1, 2, 3, 4]", tight, error));
    EXPECT_NE(error.find("more than the 8 allowed"), std::string::npos) << error;
    EXPECT_TRUE(parseJsonText("[1, [2]]", JsonTextLimits{}, error));
    // Well-formed text with a number no double holds: an error, not an exception.
    EXPECT_FALSE(parseJsonText("{\"t\": 1e999}", JsonTextLimits{}, error));
    EXPECT_NE(error.find("1e999"), std::string::npos) << error;
}

TEST(LogLimits, LongLinesAreCutAtACharacterAndTheCountIsBounded) {
    Log::clear();
    Log::setStderr(false);
    // "ş" is two bytes: an odd cut would split one.
    std::string huge = "x";
    // The shift binds before the comparison, so this adds 5,242,880 two-byte letters, about 10 MB.
    for (int i = 0; i < 5 << 20; ++i)
        huge += "ş";
    Log::error(huge);
    ASSERT_EQ(Log::lines().size(), 1u);
    const std::string& kept = Log::lines()[0].message;
    // The extra 100 bytes leave room for the note that gives the full length.
    EXPECT_LT(kept.size(), Log::kMaxLineBytes + 100);
    EXPECT_NE(kept.find(std::to_string(huge.size()) + " bytes in all"), std::string::npos);
    const size_t cut = kept.find("...");
    ASSERT_NE(cut, std::string::npos);
    // The single-byte "x" shifts each letter to an odd offset, so a clean cut lies an even number
    // of bytes after it.
    EXPECT_EQ((cut - 1) % 2, 0u) << "whole two-byte letters only";
    EXPECT_NO_THROW((void)Json(kept).dump()) << "the dump of the log stays valid UTF-8";

    Log::clear();
    // Three times the limit forces lines to be dropped, and the extra 7 keeps the total from being
    // an exact multiple.
    const size_t written = Log::kMaxLines * 3 + 7;
    for (size_t i = 0; i < written; ++i)
        Log::info("line " + std::to_string(i));
    const auto& lines = Log::lines();
    EXPECT_LE(lines.size(), Log::kMaxLines);
    EXPECT_EQ(lines.back().message, "line " + std::to_string(written - 1)) << "the newest lines stay";
    EXPECT_EQ(lines[0].message, std::to_string(Log::droppedLines()) + " earlier log lines were dropped");
    EXPECT_EQ(lines[1].message, "line " + std::to_string(Log::droppedLines()));
    // The notice takes a place in the log but was not written by the loop, so it is subtracted.
    EXPECT_EQ(Log::droppedLines() + lines.size() - 1, written);
    Log::clear();
    EXPECT_EQ(Log::droppedLines(), 0u);
    Log::setStderr(true);
}

}  // namespace
}  // namespace oto::test
