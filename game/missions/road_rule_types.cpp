/*
 * Makes the road-rule components and their shared static flags known to the registry by name, in
 * one pass that takes effect once.
 */
#include "game/missions/road_rule_types.h"

#include "game/missions/ok_manager.h"
#include "game/missions/t_light_red.h"
#include "game/missions/yon_ileri.h"
#include "game/missions/yon_sag.h"
#include "game/missions/yon_sign.h"
#include "game/missions/yon_sol.h"
#include "platform/core/registry.h"

namespace oto {

void registerRoadRuleTypes() {
    Registry& r = Registry::get();
    // One name stands for the whole set: if it is present, a repeat call leaves before registering
    // anything twice.
    if (r.has("OkManager"))
        return;
    r.component<OkManager>("OkManager")
        .field("sag", &OkManager::sag)
        .field("sol", &OkManager::sol)
        .field("ileri", &OkManager::ileri)
        .field("yon_sign", &OkManager::yon_sign);
    r.component<yon_sag>("yon_sag");
    r.component<yon_sol>("yon_sol");
    r.component<yon_ileri>("yon_ileri");
    r.component<yon_sign>("yon_sign");
    r.component<t_light_red>("t_light_red");
    // These flags belong to the class rather than to an instance, so they go in as statics instead
    // of component fields.
    r.addStatic("OkManager.saga_don", &OkManager::saga_don);
    r.addStatic("OkManager.sola_don", &OkManager::sola_don);
    r.addStatic("OkManager.ileri_git", &OkManager::ileri_git);
    r.addStatic("OkManager.sign", &OkManager::sign);
    r.addStatic("t_light_red.kirmizi", &t_light_red::kirmizi);
}

}  // namespace oto
