#pragma once
// Free drive on the open map ("FreeMap", and the same map at night): no goal, no clock, no failure and
// no reward. At start the car is put on one of four spawn points of the map, chosen at random; the
// player leaves through the pause panel (menu, restart). `FreeModeLine` (free_mode_line.h) fades the
// opening line of the open-map scenes.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"

namespace oto {

class Free_menu : public Component {
  public:
    Ref<GameObject> car;  // the player's car
    Ref<GameObject> Control;
    Ref<GameObject> cam_Mirror, image_Mirror;
    int ran = 0;  // the spawn point chosen at start, 0..3

    // The spawn points, metres on the map; only the last one also turns the car (to face -X).
    static constexpr int spawnCount = 4;
    static inline const Vector3 spawnPoints[spawnCount] = {
        {-85.0f, 0.0f, 190.0f}, {65.0f, 0.0f, 115.0f}, {440.0f, 0.0f, 280.0f}, {295.0f, 0.0f, 290.0f}};
    static constexpr int turnedSpawn = 3;
    static constexpr float turnedHeading = -90.0f;  // degrees about +Y

    void Start() override;

    void Menu();
    void Restart();

    // Puts the car on spawn point `index` (0..3): the position always, the heading only for the
    // turned one; the others keep the heading the car has in the scene.
    void PlaceAt(int index);
};

// The leaving steps of the open-map managers. They may be pressed on the pause panel, where game
// time stands still and the sound is paused: both run again for the scene that loads.
namespace OpenMapSteps {
void LoadBuildIndex(int buildIndex);
void ReloadActiveScene();
}  // namespace OpenMapSteps

// Free_menu, Drift_Menu, Stunt_Menu, FreeModeLine and FreeNightLights.
void registerOpenMapModeTypes();

}  // namespace oto
