/*
 * Makes fonts from paths and converts them to and from path strings in saved data. Loading checks
 * only that the file opens and begins with a known signature, and keeps the path without the
 * contents.
 */
#include "platform/ui/font.h"
#include "platform/core/json_text.h"

#include <fstream>

#include "platform/core/field_codec.h"
#include "platform/core/resources.h"

namespace oto {

std::shared_ptr<Font> Font::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = fileOpenError(fullPath);
        return nullptr;
    }
    char magic[4] = {};
    in.read(magic, 4);
    // A file shorter than four bytes gives a shorter string, which matches no signature and is
    // refused below.
    const std::string m(magic, size_t(in.gcount()));
    // The explicit length keeps the zero bytes; without it the string would be empty and an empty
    // file would match.
    if (m != std::string("\0\1\0\0", 4) && m != "OTTO" && m != "true" && m != "ttcf") {
        error = "not a TrueType or OpenType font";
        return nullptr;
    }
    auto f = std::make_shared<Font>();
    f->m_filePath = fullPath;
    return f;
}

std::shared_ptr<Font> Font::byPath(const std::string& path) {
    std::shared_ptr<Font> f = Resources::Load<Font>(path);
    // A font that already has a path keeps it, and that path is the one saved.
    if (f && f->m_path.empty())
        f->m_path = path;
    return f;
}

std::shared_ptr<Font> Font::defaultFont() {
    static const std::shared_ptr<Font> f = [] {
        auto font = std::make_shared<Font>();
        font->m_path = kDefaultFile;
        font->m_filePath = kDefaultFile;
        return font;
    }();
    return f;
}

void FieldCodec<std::shared_ptr<Font>>::read(const Json& j, std::shared_ptr<Font>& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null())
        return;
    if (!j.is_string())
        ctx.fail("a font is its file path (under assets/, or absolute) or null");
    const std::string path = j.get<std::string>();
    out = Font::byPath(path);
    if (!out)
        ctx.fail("font \"" + path + "\" could not be loaded (looked for " + Resources::fullPath(path) + ")");
}

Json FieldCodec<std::shared_ptr<Font>>::write(const std::shared_ptr<Font>& f, SaveContext&) {
    if (!f)
        return nullptr;
    return f->path().empty() ? f->filePath() : f->path();
}

}  // namespace oto
