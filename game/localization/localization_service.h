#pragma once
// The UI text service: holds the table of the current language and tells every localised text when
// the language changes. One instance, kept across scene loads (found in the scene or made on first
// use); texts reach it through Instance() and leave it alone once IsLive() is false.
//
//   LocalizationService::Instance()->setLocalization("Turkish");  // every live text follows at once
//   std::string title = LocalizationService::Instance()->GetTextByKey("finish.title");
//
// The current language is remembered under "localization"; the first start takes the device's
// language, and a language without a table falls back to English.
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/player_data/mono_singleton.h"

namespace oto {

// The change notification: callbacks added and removed by the text components, run after every
// language change. A callback removed while the list runs is still called this time round.
class LocalizationChange {
  public:
    using Callback = std::function<void()>;
    using Id = size_t;

    Id add(Callback callback);
    void remove(Id id);
    void invoke() const;
    size_t size() const { return m_callbacks.size(); }

  private:
    std::vector<std::pair<Id, Callback>> m_callbacks;
    Id m_next = 1;
};

class LocalizationService : public MonoSingleton<LocalizationService> {
  public:
    // Resource folder of the tables; a language's table is this folder, its name and ".csv".
    static constexpr const char* LocalizationPath = "Localization/";
    static constexpr const char* DefaultLocalizationName = "English";
    static constexpr const char* kTableExtension = ".csv";

    // The current language name, shared by the whole program.
    static inline std::string _localization = DefaultLocalizationName;

    std::unordered_map<std::string, std::string> localizationLibrary;  // key -> text of _localization
    LocalizationChange OnChangeLocalization;

    // Reads the stored language (or the device's) and switches to it.
    void Awake() override;

    const std::string& Localization() const { return _localization; }
    // Switches the language: loads its table (English when it has none), stores the name under
    // "localization" and runs every OnChangeLocalization callback.
    void setLocalization(const std::string& name);

    // "[EMPTY]" for an empty key, the table's text for a known one, "[ERROR KEY <key>]" otherwise.
    std::string GetTextByKey(const std::string& key) const;
    // The table's text of `key`; false when the table has none.
    bool tryGetText(const std::string& key, std::string& out) const;

    // The table file of a language ("Localization/Turkish.csv"); empty for a name that cannot be
    // one (anything but letters), so a stored name never reaches outside the tables' folder.
    static std::string tablePath(const std::string& languageName);

    // A new engine is a new run of the game: the service of an earlier engine went with it, so the
    // latch opens again and the language starts from English. Does nothing while a service is live.
    static void beginRun();

  private:
    // The table of `name`; false when there is none.
    bool loadTable(const std::string& name, std::unordered_map<std::string, std::string>& out) const;
};

// Translates `key` and fills its numbered placeholders {0}, {1}, ... with `args`, for texts the code
// builds at run time ("Collected {0}"). Without the service (during shut-down) the key itself is the
// pattern. A pattern that asks for more arguments than given is logged and shown untranslated.
std::string localizedFormat(const std::string& key, std::initializer_list<std::string> args);

// Formats `pattern` as a {0}-numbered pattern with `args`; false (with `out` untouched) when the
// pattern is malformed or a placeholder has no argument.
bool formatNumbered(const std::string& pattern, const std::vector<std::string>& args, std::string& out,
                    std::string& error);

// `text` with every backslash-n pair turned into a line break, as the tables write them.
std::string withLineBreaks(std::string text);

// The thousands separator of the current language (the table's "format.thousands": "," in English,
// "." in Turkish); "," without the service or the key.
std::string thousandsSeparator();

}  // namespace oto
