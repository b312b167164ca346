#include "platform/prefs/prefs_cache.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace oto {

void PrefsCache::forEachSorted(const std::function<void(const std::string&, const PrefValue&)>& fn) const {
    // A snapshot rather than pointers into the map: the dump is rare, and a callback that writes a key
    // must not pull the ground from under the walk.
    std::vector<std::pair<std::string, PrefValue>> entries(m_values.begin(), m_values.end());
    // std::string compares through char_traits<char>, which orders as unsigned char: byte order, so
    // "Z" < "a" < "\xc3\xa9" whatever the signedness of char on the device.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, value] : entries)
        fn(key, value);
}

}  // namespace oto
