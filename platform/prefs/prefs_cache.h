#pragma once
// The in-memory map behind both stores: the memory store is only this, the SQLite store keeps it as a
// write-through cache so that every read is a hash look-up and never reaches the database.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/prefs/prefs_store.h"

namespace oto {

// Hashes std::string and std::string_view alike, so a look-up by a view of the key finds the entry
// without building a std::string (the read path must not allocate).
struct PrefKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

class PrefsCache {
  public:
    // Null when the key is absent; the pointer stays valid until that key is written or deleted.
    const PrefValue* find(std::string_view key) const {
        auto it = m_values.find(key);
        return it == m_values.end() ? nullptr : &it->second;
    }

    int32_t getInt(std::string_view key, int32_t defaultValue) const {
        const PrefValue* v = find(key);
        const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
        return i ? *i : defaultValue;
    }
    float getFloat(std::string_view key, float defaultValue) const {
        const PrefValue* v = find(key);
        const float* f = v ? std::get_if<float>(v) : nullptr;
        return f ? *f : defaultValue;
    }
    std::string getString(std::string_view key, const std::string& defaultValue) const {
        const PrefValue* v = find(key);
        const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : defaultValue;
    }
    bool has(std::string_view key) const { return find(key) != nullptr; }

    void set(const std::string& key, PrefValue value) { m_values.insert_or_assign(key, std::move(value)); }
    void erase(const std::string& key) { m_values.erase(key); }
    size_t size() const { return m_values.size(); }

    // Entries in ascending byte order of the key. `fn` sees a copy, so it may write to the store.
    void forEachSorted(const std::function<void(const std::string&, const PrefValue&)>& fn) const;

  private:
    std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>> m_values;
};

}  // namespace oto
