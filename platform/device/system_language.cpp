/*
 * Turns a locale string into an English language name and reads the locale for messages from the
 * environment. languageFromLocale cuts off codeset and modifier, splits language from territory or
 * script, handles Chinese by itself and looks the rest up in a table. The two functions are
 * independent: a caller passes the result of messagesLocaleFromEnvironment on, and its empty
 * string ends up as "Unknown".
 */
#include "platform/device/system_language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace oto {

namespace {

// Several codes may share one name, as "no", "nb" and "nn" do. Codes are in lower case because the
// lookup compares them with lowered text.
struct Language {
    const char* code;  // ISO 639-1 (and the older codes some systems still use)
    const char* name;
};

// The languages a phone's settings list, by the names the engine gives them.
constexpr Language kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hi", "Hindi"},         {"hu", "Hungarian"},
    {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"no", "Norwegian"},     {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},       {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string languageFromLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]; also "zh-Hant-TW" style tags.
    std::string_view s = locale;
    // find returns npos, the largest size_t, for a missing mark, so min gives the earlier of the
    // two, or keeps the whole string when neither is there.
    s = s.substr(0, std::min(s.find('.'), s.find('@')));
    size_t sep = s.find_first_of("_-");
    std::string language = lower(s.substr(0, sep));
    // Without the npos test, sep + 1 would wrap to 0 and rest would repeat the language.
    std::string rest = sep == std::string_view::npos ? std::string() : lower(s.substr(sep + 1));

    if (language == "zh") {
        // Script first (zh_Hant, zh-Hans-HK), then the places that write traditional characters.
        if (rest.rfind("hant", 0) == 0)
            return "ChineseTraditional";
        if (rest.rfind("hans", 0) == 0)
            return "Chinese";
        // Compared whole, unlike the script prefixes above: "zh_TW" matches here, while
        // "zh-Hant-TW" has already returned with rest "hant-tw".
        if (rest == "tw" || rest == "hk" || rest == "mo")
            return "ChineseTraditional";
        return "Chinese";
    }
    for (const Language& l : kLanguages)
        if (language == l.code)
            return l.name;
    return "Unknown";
}

std::string messagesLocaleFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty is passed over like an unset one.
        if (v && *v)
            return v;
    }
    return "";
}

}  // namespace oto
