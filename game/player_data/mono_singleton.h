#pragma once
// A component of which the game keeps one instance, reached through Instance(). The first call finds
// one in the loaded scenes or makes one on an object of its own that survives scene loads. Once the
// instance has been destroyed, the latch stays set for the rest of the run: Instance() gives none and
// IsLive() false, so nothing resurrects a service during shut-down.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace oto {

template <class T>
class MonoSingleton : public Component {
  public:
    static T* Instance() {
        if (s_IsDestroyed)
            return nullptr;
        if (!s_Instance)
            s_Instance = FindObjectOfType<T>(true);  // found ones are not made to survive
        if (!s_Instance) {
            GameObject* go = GameObject::Create(typeName());
            DontDestroyOnLoad(go);
            s_Instance = go->AddComponent<T>();
        }
        return s_Instance.get();
    }
    static bool IsLive() { return !s_IsDestroyed; }

    // The destruction hook. Derived classes that override it call this one.
    void OnDestroy() override {
        s_Instance = nullptr;
        s_IsDestroyed = true;
    }

    // Tests start each case with no instance and the latch open.
    static void resetForTests() {
        s_Instance = nullptr;
        s_IsDestroyed = false;
    }

    static inline Ref<T> s_Instance;
    static inline bool s_IsDestroyed = false;

  private:
    static std::string typeName() {
        if (const TypeInfo* info = Registry::get().find(std::type_index(typeid(T))))
            return info->name;
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
};

}  // namespace oto
