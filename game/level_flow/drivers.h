#pragma once
// The driver figures the garage sells: a data asset (assets/…/drivers.json) listing one figure
// template per value of the "driver" key, index 0 the stock figure:
//   {"drivers": ["prefabs/drivers/driver_0.json", "prefabs/drivers/driver_1.json", …]}
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_codec_fwd.h"
#include "platform/core/game_object.h"

namespace oto {

struct Drivers {
    std::vector<Ref<GameObject>> drivers;
    std::string path;  // the asset file, for saving and dumps
    static std::shared_ptr<Drivers> loadAsset(const std::string& fullPath, std::string& error);
};

template <>
struct FieldCodec<std::shared_ptr<Drivers>> {
    static void read(const Json& j, std::shared_ptr<Drivers>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<Drivers>& d, SaveContext&);
};

}  // namespace oto
