#pragma once
// The four outside links of the main menu, kept in a configuration file rather than in the scene so
// the publisher can change them without touching the menu:
//   assets/config/links.json: {"face": "https://…", "tube": "https://…", "star": "https://…", "more":
//   "https://…"}
#include <string>

namespace oto {

struct MenuLinks {
    std::string face;  // the maker's page on a social network
    std::string tube;  // the maker's video channel
    std::string star;  // this game's page in the app store
    std::string more;  // the maker's developer page in the app store
};

inline constexpr const char* kMenuLinksFile = "config/links.json";

// Reads the links from the file's text. A broken file (not JSON, not an object) gives no links; a
// field that is missing, not a string or not a link the device may open stays empty. Each problem is
// logged as a content error naming `file` and the field.
MenuLinks parseMenuLinks(const std::string& text, const std::string& file);

// The links from kMenuLinksFile under assets/; none (and a content error) when the file is missing.
MenuLinks loadMenuLinks();

}  // namespace oto
