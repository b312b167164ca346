#pragma once
// Locale strings to the English language names the game's localisation files are named after.
#include <string>

namespace oto {

// "tr_TR.UTF-8" → "Turkish", "zh_CN" → "Chinese", "zh_TW" → "ChineseTraditional", "pt_BR" →
// "Portuguese", "C" / "" / unknown codes → "Unknown".
std::string languageFromLocale(const std::string& locale);

// The locale that names the language of messages: LC_ALL, then LC_MESSAGES, then LANG (the first set
// and not empty), as the C library picks it.
std::string messagesLocaleFromEnvironment();

}  // namespace oto
