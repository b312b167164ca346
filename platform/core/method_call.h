#pragma once
// A call wired in a scene file, as buttons carry them:
//   {"target": "Canvas/GameManager", "component": "GameManager", "method": "Restart", "arg": null}
#include <string>

#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"

namespace oto {

struct MethodCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    Json arg;             // null, or the one int/float/string/bool argument
    bool invoke() const;  // false (and a log line) when the target, component or method is missing
};

template <>
struct FieldCodec<Json> {
    static void read(const Json& j, Json& out, LoadContext&) { out = j; }
    static Json write(const Json& v, SaveContext&) { return v; }
};

}  // namespace oto
