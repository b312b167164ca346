// OpenGL stays inside the render module: no source file outside platform/render reaches a GL
// header, directly or through the project's headers it includes (the runner, the game and the
// other tests compile without GL, and a change to the GL side rebuilds only the renderer).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace oto {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(OTOPARK_FIXTURES_DIR).parent_path().parent_path();

struct Includes {
    std::vector<std::string> project;  // "platform/render/renderer.h"
    std::vector<std::string> system;   // "epoxy/gl.h"
};

Includes includesOf(const fs::path& file) {
    static const std::regex line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    Includes out;
    std::ifstream in(file);
    std::string s;
    std::smatch m;
    while (std::getline(in, s))
        if (std::regex_search(s, m, line))
            (m[1] == "<" ? out.system : out.project).push_back(m[2]);
    return out;
}

bool isGlHeader(const std::string& h) {
    return h.rfind("epoxy/", 0) == 0 || h.rfind("GL/", 0) == 0 || h.rfind("GLES", 0) == 0 ||
           h == "SDL2/SDL_opengl.h";
}

// The GL header `header` (a project path) reaches, through the chain that leads to it; empty if none.
std::string glChain(const std::string& header, std::map<std::string, std::string>& memo,
                    std::set<std::string>& visiting) {
    if (auto it = memo.find(header); it != memo.end())
        return it->second;
    if (!visiting.insert(header).second)
        return "";
    const fs::path file = kRoot / header;
    std::string found;
    if (fs::exists(file)) {
        Includes inc = includesOf(file);
        for (const std::string& s : inc.system)
            if (isGlHeader(s))
                found = header + " → <" + s + ">";
        for (size_t i = 0; found.empty() && i < inc.project.size(); ++i) {
            std::string below = glChain(inc.project[i], memo, visiting);
            if (!below.empty())
                found = header + " → " + below;
        }
    }
    memo[header] = found;
    return found;
}

TEST(GlBoundary, NothingOutsideTheRenderModuleReachesAGlHeader) {
    ASSERT_TRUE(fs::exists(kRoot / "platform/render/renderer.cpp")) << kRoot;
    std::map<std::string, std::string> memo;
    size_t checked = 0;
    for (const char* dir : {"app", "game", "platform", "tests", "bench"}) {
        for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string rel = fs::relative(e.path(), kRoot).string();
            if (rel.rfind("platform/render/", 0) == 0)
                continue;
            ++checked;
            std::set<std::string> visiting;
            const std::string chain = glChain(rel, memo, visiting);
            EXPECT_TRUE(chain.empty()) << chain;
        }
    }
    EXPECT_GT(checked, 100u) << "the walk found the sources";
}

TEST(GlBoundary, TheRenderersPublicHeaderNamesNoGlType) {
    std::map<std::string, std::string> memo;
    std::set<std::string> visiting;
    for (const char* h :
         {"platform/render/renderer.h", "platform/render/window.h", "platform/render/render.h"}) {
        EXPECT_EQ(glChain(h, memo, visiting), "") << h;
        visiting.clear();
    }
    // The check itself sees the private side.
    visiting.clear();
    EXPECT_NE(glChain("platform/render/renderer_impl.h", memo, visiting), "");
}

}  // namespace
}  // namespace oto
