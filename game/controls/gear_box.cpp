/*
 * Turns a lever position into settings on the car, its engine sound and the panel. Both shift
 * methods move the shared gear number one step and call ApplyGear, which looks up the gear's row
 * and writes it out. OnEnable must have found the car and its audio for those writes to reach
 * them.
 */
#include "game/controls/gear_box.h"

#include <algorithm>

#include "game/vehicle/vehicle_audio.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"

namespace oto {

GearBox::GearRow GearBox::gearRow(int gear) {
    // Top speeds are in the controller's unit, m/s: first gear allows 46 m/s.
    static constexpr GearRow kRows[] = {
        {true, 40, 0},   {false, 0, 1},   {false, 46, 2},  {false, 78, 3},
        {false, 126, 4}, {false, 172, 5}, {false, 200, 6},
    };
    // The table starts at reverse, so the index is the gear plus one: gear 3 reads row 4 (126
    // m/s), and gear 9 is cut to 5 and reads row 6.
    return kRows[std::clamp(gear, -1, 5) + 1];
}

void GearBox::OnEnable() {
    m_vehicle = GetComponent<VehicleController>();
    m_vehicleAudio = GetComponent<VehicleAudio>();
}

void GearBox::Start() {
    // The gear is static and outlives this component, so one left from an earlier level is cleared
    // before ApplyGear uses it.
    manuelGear = 0;
    ApplyGear();
    if (GameObject* knob = GameObject::FindWithTag("gearTopuz")) {
        if (auto* rt = dynamic_cast<RectTransform*>(knob->transform()))
            gearImage = rt;
    }
    if (Prefs::GetInt("control", 0) == 1) {
        // Steering wheel on the right: the lever sits on the left-hand slots.
        for (size_t i = 0; i < gearTransforms.size() && i < gearTransformsLeft.size(); ++i)
            gearTransforms[i] = gearTransformsLeft[i];
    }
}

void GearBox::ApplyGear() {
    const GearRow row = gearRow(manuelGear);
    const int gear = std::clamp(manuelGear, -1, 5);
    // Only one limit is written; the other keeps its last value.
    if (VehicleController* v = m_vehicle.get()) {
        if (row.reverse)
            v->maxSpeedReverse = row.topSpeed;
        else
            v->maxSpeedForward = row.topSpeed;
    }
    if (VehicleAudio* a = m_vehicleAudio.get()) {
        if (size_t(row.slot) < gearRatios.size())
            a->engine.wheelsToEngineRatio = differentialRatio * gearRatios[size_t(row.slot)];
        a->m_gear = gear;
    }
    if (RectTransform* knob = gearImage.get()) {
        if (size_t(row.slot) < gearTransforms.size())
            if (RectTransform* at = gearTransforms[size_t(row.slot)].get())
                knob->setAnchoredPosition(at->anchoredPosition());
    }
    if (GameObject* light = rearLight.get())
        light->SetActive(gear == -1);
}

void GearBox::ShiftUp() {
    manuelGear = std::min(manuelGear + 1, 5);
    ApplyGear();
}

void GearBox::ShiftDown() {
    manuelGear = std::max(manuelGear - 1, -1);
    ApplyGear();
    StartCoroutine(slowDown());
}

void GearBox::Denemeler() {
    StartCoroutine(slowDown());
}

Coroutine GearBox::slowDown() {
    if (VehicleController* v = m_vehicle.get()) {
        // There is no wait inside the loop: from 0.02 the resistance reaches about 0.22 in some 40
        // steps at once, and a value already that high is left alone.
        while (v->rollingResistance < kShiftDownResistance)
            v->rollingResistance += kResistanceStep;
    }
    co_await WaitForSeconds{1.0f};
    // Back to the fixed road value, not to whatever it was before: a second shift down inside the
    // second does not stretch the braking.
    if (VehicleController* v = m_vehicle.get())
        v->rollingResistance = kNormalResistance;
}

}  // namespace oto
