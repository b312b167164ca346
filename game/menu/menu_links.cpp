/*
 * Turns a JSON configuration text into the menu's four link strings. Loading reads the resource
 * and hands its text to the parser, which passes each field through one checking helper. Problems
 * are logged rather than thrown, and a refused field stays empty without affecting the other
 * three.
 */
#include "game/menu/menu_links.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/device/links.h"

namespace oto {

namespace {
void contentError(const std::string& file, const std::string& what) {
    Log::error("content error in " + file + ": " + what);
}

std::string readLink(const nlohmann::json& j, const char* field, const std::string& file) {
    auto it = j.find(field);
    if (it == j.end()) {
        contentError(file, std::string("\"") + field + "\" is missing; its menu button does nothing");
        return {};
    }
    if (!it->is_string()) {
        contentError(file,
                     std::string("\"") + field + "\" must be a link text; its menu button does nothing");
        return {};
    }
    std::string url = it->get<std::string>();
    // Checked here as well as when it is opened, so a bad address shows up at start, named by its field.
    std::string why = linkRefusal(url);
    if (!why.empty()) {
        contentError(file, std::string("\"") + field + "\" (\"" + printableLink(url) +
                               "\") cannot be opened: " + why + "; its menu button does nothing");
        return {};
    }
    return url;
}
}  // namespace

MenuLinks parseMenuLinks(const std::string& text, const std::string& file) {
    // With exceptions turned off, malformed JSON yields a discarded value, which has to be tested
    // before any field is looked up. Valid JSON such as an array is turned away by the object
    // test.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        contentError(
            file,
            "expected {\"face\": …, \"tube\": …, \"star\": …, \"more\": …}; the menu's links do nothing");
        return {};
    }
    MenuLinks links;
    links.face = readLink(j, "face", file);
    links.tube = readLink(j, "tube", file);
    links.star = readLink(j, "star", file);
    links.more = readLink(j, "more", file);
    return links;
}

MenuLinks loadMenuLinks() {
    std::optional<std::string> text = Resources::LoadText(kMenuLinksFile);
    if (!text) {
        contentError(kMenuLinksFile, "the file is missing; the menu's links do nothing");
        return {};
    }
    return parseMenuLinks(*text, kMenuLinksFile);
}

}  // namespace oto
