#include "game/missions/mission_types.h"

#include <string>

#include "game/missions/add_prefab_to_game_object.h"
#include "game/missions/collision_detect.h"
#include "game/missions/destroy_pin.h"
#include "game/missions/finish_collision.h"
#include "game/missions/finish_spawner.h"
#include "game/missions/mission_failed.h"
#include "game/missions/road_rule_types.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace oto {

namespace {
// A time limit read from a level file keeps the file's context, so a limit of zero or below (which
// would end the level the moment it starts) fails the load naming the file, the field and the pin.
struct CheckedSeconds {
    float value = 0;
    LoadContext* ctx = nullptr;
};
}  // namespace

template <>
struct FieldCodec<CheckedSeconds> {
    static void read(const Json& j, CheckedSeconds& out, LoadContext& ctx) {
        FieldCodec<float>::read(j, out.value, ctx);
        out.ctx = &ctx;
    }
    static Json write(const CheckedSeconds& v, SaveContext& ctx) {
        return FieldCodec<float>::write(v.value, ctx);
    }
};

void registerMissionTypes() {
    Registry& r = Registry::get();
    if (r.has("Finish_Collision"))
        return;

    r.component<Finish_Collision>("Finish_Collision");
    r.component<mission_failed>("mission_failed");
    r.component<CollisionDetect>("CollisionDetect");
    r.component<DestroyPin>("DestroyPin")
        .property<CheckedSeconds>(
            "timer",
            [](const DestroyPin& p) {
                return CheckedSeconds{p.timeLimit, nullptr};
            },
            [](DestroyPin& p, const CheckedSeconds& v) {
                if (v.ctx && !(v.value > 0))
                    v.ctx->fail("DestroyPin on \"" + p.gameObject()->path() +
                                "\": timer must be above 0 seconds, is " + std::to_string(v.value));
                p.timeLimit = v.value;
            });
    r.component<FinishSpawner>("FinishSpawner");
    r.component<AddPrefabToGameObject>("AddPrefabToGameObject");

    r.addStatic("Finish_Collision.Finish", &Finish_Collision::Finish);
    r.addStatic("mission_failed.m_failed", &mission_failed::m_failed);
    r.addStatic("CollisionDetect.gameOver", &CollisionDetect::gameOver);
    r.addStatic("DestroyPin.timer", &DestroyPin::timer);

    registerRoadRuleTypes();
}

}  // namespace oto
