/*
 * Keeps one language's texts in memory and builds run-time texts from them. Awake picks a starting
 * language and passes it to setLocalization, which loads the table, swaps it in, stores the name
 * and then runs the change callbacks, so a callback that looks up a text already gets the new
 * language. The free helpers at the end read the same table, fill in placeholders and turn escaped
 * line breaks into real ones, with fallbacks for when no service is there.
 */
#include "game/localization/localization_service.h"

#include <cctype>
#include <optional>

#include "game/localization/localization_keys.h"
#include "game/localization/localization_table.h"
#include "game/player_data/pref_keys.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"
#include "platform/device/device.h"
#include "platform/sdk/ads_system.h"

namespace oto {

// --- change notification

LocalizationChange::Id LocalizationChange::add(Callback callback) {
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // later callback.
    const Id id = m_next++;
    m_callbacks.emplace_back(id, std::move(callback));
    return id;
}

void LocalizationChange::remove(Id id) {
    // Ids are unique, so the search stops at the first match; an unknown id changes nothing.
    // Erasing keeps the others in the order they were added, which is the order invoke runs them
    // in.
    for (size_t i = 0; i < m_callbacks.size(); ++i)
        if (m_callbacks[i].first == id) {
            m_callbacks.erase(m_callbacks.begin() + std::ptrdiff_t(i));
            return;
        }
}

void LocalizationChange::invoke() const {
    // A copy, so a callback that adds or removes one does not disturb this round.
    const auto callbacks = m_callbacks;
    for (const auto& entry : callbacks)
        entry.second();
}

// --- the service

void LocalizationService::beginRun() {
    if (s_Instance)
        return;
    // _localization is static and outlives the service, so it has to be reset here along with the
    // latch.
    s_IsDestroyed = false;
    _localization = DefaultLocalizationName;
}

void LocalizationService::Awake() {
    // The test ads speak the player's language too: their words come from the game's tables (the
    // stand-in keeps its English for a key the tables lack, or once there is no text service).
    if (ads::AdsSystem* adsSystem = Engine::get().system<ads::AdsSystem>())
        adsSystem->overlay().setTextSource([](const std::string& key, const std::string&) {
            std::string text;
            // The live service only: the ads' own hooks never make one.
            if (const LocalizationService* service = s_Instance.get())
                service->tryGetText(key, text);
            return text;
        });
    // A stored choice wins over the device's language. Either may name a language without a table;
    // setLocalization deals with that.
    const std::string start = Prefs::HasKey(PrefKeys::localization) ? Prefs::GetString(PrefKeys::localization)
                                                                    : Application::systemLanguage();
    setLocalization(start);
}

std::string LocalizationService::tablePath(const std::string& languageName) {
    // Callers take the empty result as "no such table". The letters-only test below also turns
    // down dots and slashes, so a name cannot form a path of its own.
    if (languageName.empty() || languageName.size() > 64)
        return {};
    for (char c : languageName)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return {};
    return LocalizationPath + languageName + kTableExtension;
}

bool LocalizationService::loadTable(const std::string& name,
                                    std::unordered_map<std::string, std::string>& out) const {
    const std::string path = tablePath(name);
    if (path.empty()) {
        Log::warning("LocalizationService: \"" + name + "\" is not a language name (letters only); no table");
        return false;
    }
    const std::optional<std::string> text = Resources::ReadFile(path);
    if (!text) {
        Log::warning("LocalizationService: no table for " + name + " (" + path + ")");
        return false;
    }
    LocalizationTable table = readLocalizationTable(*text);
    // Issues in the table are logged but do not reject it: the texts that were read are still
    // used. `out` is written only on success.
    for (const LocalizationTableIssue& issue : table.issues)
        Log::error(issue.message + " (" + path + ", line " + std::to_string(issue.line) + ")");
    out = std::move(table.texts);
    return true;
}

void LocalizationService::setLocalization(const std::string& name) {
    _localization = name;
    std::unordered_map<std::string, std::string> library;
    if (!loadTable(name, library)) {
        // The fallback runs the whole switch again for English, so "English" is what gets stored
        // and the callbacks run once. The name test ends the recursion when English itself fails
        // to load.
        if (name != DefaultLocalizationName) {
            setLocalization(DefaultLocalizationName);
            return;
        }
        // With no English table either, the service carries on with an empty library, and
        // GetTextByKey then returns its error marker for every non-empty key.
        library.clear();
    }
    localizationLibrary = std::move(library);
    Prefs::SetString(PrefKeys::localization, name);
    OnChangeLocalization.invoke();
}

std::string LocalizationService::GetTextByKey(const std::string& key) const {
    if (key.empty())
        return "[EMPTY]";
    auto it = localizationLibrary.find(key);
    if (it != localizationLibrary.end())
        return it->second;
    // The marker makes a missing key visible on screen; callers that have their own fallback use
    // tryGetText instead.
    return "[ERROR KEY " + key + "]";
}

bool LocalizationService::tryGetText(const std::string& key, std::string& out) const {
    auto it = localizationLibrary.find(key);
    if (it == localizationLibrary.end())
        return false;
    out = it->second;
    return true;
}

// --- helpers for texts built at run time

std::string withLineBreaks(std::string text) {
    // Compacts in place: `out` never runs ahead of `i`, so no unread character is overwritten. The
    // two characters of an escape become one, and resize cuts off the leftover tail.
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            text[out++] = '\n';
            ++i;
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
    return text;
}

bool formatNumbered(const std::string& pattern, const std::vector<std::string>& args, std::string& out,
                    std::string& error) {
    // Built in a local so that `out` stays untouched on failure. "{0} / {1}" with "3" and "8"
    // gives "3 / 8"; doubled braces stand for single ones, so "{{0}}" gives "{0}".
    std::string result;
    result.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                result.push_back('}');
                ++i;
                continue;
            }
            error = "a lone '}' at " + std::to_string(i);
            return false;
        }
        if (c != '{') {
            result.push_back(c);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            result.push_back('{');
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t index = 0;
        // Takes at most six digits, which keeps `index` from overflowing; a seventh is left where
        // '}' is expected and fails the check below.
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) && j - i <= 6)
            index = index * 10 + size_t(pattern[j++] - '0');
        if (j == i + 1 || j >= pattern.size() || pattern[j] != '}') {
            error = "a placeholder at " + std::to_string(i) + " is not {number}";
            return false;
        }
        if (index >= args.size()) {
            error = "placeholder {" + std::to_string(index) + "} has no argument (" +
                    std::to_string(args.size()) + " given)";
            return false;
        }
        result += args[index];
        // Lands on the closing brace, and the loop's own step moves past it. Inserted arguments
        // are not scanned, so braces inside them are harmless.
        i = j;
    }
    out = std::move(result);
    return true;
}

std::string localizedFormat(const std::string& key, std::initializer_list<std::string> args) {
    LocalizationService* service = LocalizationService::Instance();
    const std::string pattern = service ? service->GetTextByKey(key) : key;
    std::string out;
    std::string error;
    if (!formatNumbered(pattern, std::vector<std::string>(args), out, error)) {
        Log::error("text \"" + key + "\": " + error);
        // The pattern is shown with its placeholders unfilled, so a faulty table entry still gives
        // some text.
        return withLineBreaks(pattern);
    }
    return withLineBreaks(out);
}

std::string thousandsSeparator() {
    // Asked before Instance(), which could otherwise make a service during shut-down just to
    // format a number.
    if (!LocalizationService::IsLive())
        return ",";
    const LocalizationService* service = LocalizationService::Instance();
    if (!service)
        return ",";
    // Looked up directly because GetTextByKey would put its error marker between the digits when
    // the key is missing.
    auto it = service->localizationLibrary.find(LocalizationKeys::thousands);
    return it == service->localizationLibrary.end() ? std::string(",") : it->second;
}

}  // namespace oto
