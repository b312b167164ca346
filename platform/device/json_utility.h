#pragma once
// JSON text to a registered record and back, for data that comes from outside (the cross-promotion
// list). Fields are matched by name through the registry (Registry::record<T>("T").field(...)):
// fields missing from the text keep the record's current values, fields the record does not know
// are ignored (the remote list may grow), and a value of the wrong type fails the whole read.
#include <string>
#include <typeindex>

#include "platform/core/registry.h"

namespace oto {

struct JsonUtility {
    // Arrays and objects inside each other that a text may have (deeper: refused, nothing read).
    static constexpr int kMaxDepth = 64;

    // True when `text` is a JSON object whose known fields all have the right types; `out` then holds
    // them. On any failure `out` is left exactly as it was, false is returned and one warning line
    // says what is wrong and where (the record, the field, the reason).
    template <class T>
    static bool FromJson(const std::string& text, T& out) {
        const TypeInfo* info = Registry::get().find(std::type_index(typeid(T)));
        if (!info) {
            reportUnregistered(typeid(T).name());
            return false;
        }
        T copy = out;
        if (!readInto(*info, &copy, text))
            return false;
        out = std::move(copy);
        return true;
    }

    // The record's registered fields as a JSON object (references, if any, come out as null).
    template <class T>
    static std::string ToJson(const T& value, bool pretty = false) {
        const TypeInfo* info = Registry::get().find(std::type_index(typeid(T)));
        if (!info) {
            reportUnregistered(typeid(T).name());
            return "{}";
        }
        return writeFrom(*info, &value, pretty);
    }

    static bool readInto(const TypeInfo& info, void* record, const std::string& text);
    static std::string writeFrom(const TypeInfo& info, const void* record, bool pretty);

  private:
    static void reportUnregistered(const char* typeName);
};

}  // namespace oto
