// The headless store: the same type rules as the file, nothing kept after the run. Tests and the
// fallback when the data folder cannot be used.
#include "platform/prefs/prefs_cache.h"
#include "platform/prefs/prefs_store.h"

namespace oto {
namespace {

// Forwards its calls to one PrefsCache, the object's only state, so a write shows in the next read
// and the values go when the store is destroyed.
class MemoryPrefsStore final : public PrefsStore {
  public:
    // The stored type must match, as nothing is converted: after SetFloat("a", 2.0f), GetInt("a",
    // 7) returns 7 although HasKey("a") is true.
    int32_t GetInt(const std::string& key, int32_t defaultValue) const override {
        return m_cache.getInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue) const override {
        return m_cache.getFloat(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return m_cache.getString(key, defaultValue);
    }
    bool HasKey(const std::string& key) const override { return m_cache.has(key); }

    // Replaces an earlier value together with its type, so a key holds only what the last setter
    // wrote.
    void SetInt(const std::string& key, int32_t value) override { m_cache.set(key, value); }
    void SetFloat(const std::string& key, float value) override { m_cache.set(key, value); }
    void SetString(const std::string& key, const std::string& value) override { m_cache.set(key, value); }
    void DeleteKey(const std::string& key) override { m_cache.erase(key); }
    // Applied in list order, so the later of two writes to one key wins.
    void SetMany(const std::vector<PrefWrite>& writes) override {
        for (const PrefWrite& w : writes)
            m_cache.set(w.key, w.value);
    }

    // A key that fn deletes during the walk is still visited, with its old value.
    void forEach(const std::function<void(const std::string&, const PrefValue&)>& fn) const override {
        m_cache.forEachSorted(fn);
    }

  private:
    PrefsCache m_cache;
};

}  // namespace

std::unique_ptr<PrefsStore> makeMemoryPrefsStore() {
    return std::make_unique<MemoryPrefsStore>();
}

}  // namespace oto
