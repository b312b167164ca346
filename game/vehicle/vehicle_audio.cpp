// VehicleAudio: lifecycle, the frame and step order, the exhaust choice, the drift display and the
// sound helpers shared by every noise of the car.
#include "game/vehicle/vehicle_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/audio/audio_high_pass_filter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace oto {

namespace {
// Runs the car's sound component: each frame Update checks for a controller, works out the engine,
// then feeds the extras, scrapes, wind and tyres, and last records the gear and throttle that the
// next frame compares against. The physics step handles only wheel bumps, and impacts arrive
// through a listener held from enable to disable. Start reads the preferences once and applies the
// chosen exhaust. The helpers at the end set pitch and volume on looping sources or spawn
// short-lived objects for one-shots, and tolerate a null source or clip.
constexpr const char* kDriftScene = "Drift";
constexpr const char* kObstacleTag = "engel";
}  // namespace

// ---- lifecycle --------------------------------------------------------------------------------------------

void VehicleAudio::OnEnable() {
    m_vehicle = GetComponent<VehicleController>();
    if (VehicleController* v = m_vehicle.get()) {
        // Impacts, scrapes and combined slip are only worked out for a car that is listened to.
        v->processContacts = true;
        v->computeExtendedTireData = true;
        // A stored id of 0 means no listener is registered, so enabling again without a disable in
        // between doesn't hear the same impact twice.
        if (m_impactListener == 0)
            m_impactListener = v->onImpact.AddListener([this] { DoImpactAudio(); });
    }
    // SimulateGear gives its top gear the band numbered gears - 2, so fewer than two gears would
    // make that count negative.
    engine.gears = std::max(engine.gears, 2);
    // Until the first gear change picks a rate, finishEngine smooths with this one.
    m_engineRpmDamp = engine.gearUpRpmRate;
    m_wheelsRpm = 0;
}

void VehicleAudio::OnDisable() {
    if (AudioSource* s = engine.audioSource.get())
        s->Stop();
    // The controller may be gone by now, so it is looked up again; the id is cleared either way,
    // which lets the next OnEnable register afresh.
    if (VehicleController* v = m_vehicle.get(); v && m_impactListener != 0)
        v->onImpact.RemoveListener(m_impactListener);
    m_impactListener = 0;
}

void VehicleAudio::Start() {
    // Taken once: the drift score and the collision reset go by this stored name, while the label
    // size asks for the active scene each frame.
    scene = ::oto::Engine::get().activeScene().name;
    isManuel = Prefs::GetInt("manuelGear", 0) == 1;
    SetEgzozSound();
}

void VehicleAudio::Update() {
    if (!m_vehicle.get())
        return;
    if (isManuel)
        DoEngineAudioManuel();
    else
        DoEngineAudio();
    // Must follow the engine call, because the turbo, blow-off and whine use the rpm and gear it
    // has just set.
    DoEngineExtraAudio();
    DoBodyDragAudio();
    DoWindAudio();
    DoTireAudio();
    // Stored only after the sounds are done: finishEngine and the blow-off find a gear change or a
    // throttle release by comparing with the previous frame's values.
    m_lastGear = m_gear;
    m_lastThrottleInput = m_vehicle->throttleInput;
    UpdateDriftLabelSize();
}

void VehicleAudio::FixedUpdate() {
    VehicleController* v = m_vehicle.get();
    if (!v)
        return;
    // Entry i belongs to wheel i, so a changed wheel count drops every remembered load and bump
    // time instead of matching them to the wrong wheels.
    if (m_audioData.size() != v->wheelData.size())
        m_audioData.assign(v->wheelData.size(), WheelAudioData{});
    DoWheelBumpAudio();
}

// ---- exhaust ----------------------------------------------------------------------------------------------

float VehicleAudio::egzozVolumeBoost(int choice) {
    // The garage's exhaust catalogue, item 1..20: how much louder each one makes the engine.
    static constexpr float kBoost[21] = {0,     0.15f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f,
                                         0.45f, 0.50f, 0.55f, 0.60f, 0.65f, 0.70f, 0.75f,
                                         0.80f, 0.85f, 0.70f, 0.80f, 0.60f, 0.80f, 0.85f};
    // The range test keeps an unexpected stored preference from reading outside the table; entry 0
    // is only padding so that choices index it directly.
    return choice >= 1 && choice <= 20 ? kBoost[choice] : 0.0f;
}

std::string VehicleAudio::egzozClipPath(int choice) {
    if (choice < 1 || choice > kEgzozCount)
        return {};
    // The number is padded to two digits: choice 7 gives sounds/exhaust_07.wav.
    char name[32];
    std::snprintf(name, sizeof name, "sounds/exhaust_%02d.wav", choice);
    return name;
}

void VehicleAudio::SetEgzozSound() {
    const int choice = Prefs::GetInt("egzozSound", 0);
    // Adds to the current maximum instead of setting it, so this should run once per car. Choice 3
    // adds 0.25; a second call would add another 0.25.
    engine.maxVolume += egzozVolumeBoost(choice);
    // Every bought exhaust has its own engine note; the stock one keeps the note the car came with.
    // A missing clip (reported by the loader) leaves the car's own note playing.
    const std::string path = egzozClipPath(choice);
    AudioSource* s = engine.audioSource.get();
    if (path.empty() || !s)
        return;
    if (std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(path)) {
        // Read before the clip is swapped: a source that was playing is started again on the new
        // clip, while an idle one is left for finishEngine to start.
        const bool wasPlaying = s->isPlaying();
        s->clip = std::move(clip);
        if (wasPlaying)
            s->Play();
    }
}

void VehicleAudio::AbarthExhaustOn() {
    AudioSource* s = engine.audioSource.get();
    if (!s)
        return;
    // A filter already on the object is only switched back on and keeps its own settings; the
    // cutoff and resonance below apply just to a newly added one.
    if (auto* f = s->gameObject()->GetComponent<AudioHighPassFilter>()) {
        f->setEnabled(true);
        return;
    }
    auto* f = s->gameObject()->AddComponent<AudioHighPassFilter>();
    f->cutoffFrequency = 400;
    f->highpassResonanceQ = 10;
}

void VehicleAudio::AbarthExhaustOff() {
    AudioSource* s = engine.audioSource.get();
    if (!s)
        return;
    if (auto* f = s->gameObject()->GetComponent<AudioHighPassFilter>())
        f->setEnabled(false);
}

// ---- drift display ----------------------------------------------------------------------------------------

void VehicleAudio::ResetDrift() {
    // Sliding has to build up again from zero, so the label stays hidden for another
    // kDriftMinFrames frames.
    tempDrift = 0;
    if (Text* t = DriftText.get()) {
        t->gameObject()->SetActive(false);
        t->fontSize = kDriftFontSize;
    }
}

// Runs after DoTireAudio, so a label shown this frame already grows in it. At one point per frame,
// going from 18 to 38 takes 20 frames, whatever their length.
void VehicleAudio::UpdateDriftLabelSize() {
    if (::oto::Engine::get().activeScene().name != kDriftScene)
        return;
    Text* t = DriftText.get();
    if (!t)
        return;
    // The score pops in small and swells to full size over the first frames it shows.
    if (t->gameObject()->activeSelf())
        t->fontSize = std::min(t->fontSize + 1, kDriftFontSizeMax);
    else
        t->fontSize = kDriftFontSize;
}

void VehicleAudio::OnCollisionEnter(const Collision& collision) {
    if (scene != kDriftScene || !collision.gameObject)
        return;
    // Only objects with this tag cost the player the score; touching anything else leaves it
    // running.
    if (collision.gameObject->CompareTag(kObstacleTag))
        ResetDrift();
}

// ---- sound helpers ----------------------------------------------------------------------------------------

namespace {
// The callers run every frame, so Play is called only on a source that has stopped.
void keepLooping(AudioSource* audio) {
    if (!audio->isPlaying())
        audio->Play();
    audio->loop = true;
}
// (v - a) / (b - a) clamped to 0..1, 0 when the range is empty.
float rangeRatio(float v, float a, float b) {
    return a == b ? 0.0f : Mathf::Clamp01((v - a) / (b - a));
}
}  // namespace

// Never stops the source: at ratio 0 it keeps looping at minVolume, so a caller that wants silence
// there passes 0 as minVolume. Ratios above 1 are held at the maximum.
void VehicleAudio::ProcessContinuousAudio(AudioSource* audio, float ratio, float minPitch, float maxPitch,
                                          float minVolume, float maxVolume) {
    if (!audio)
        return;
    const float r = Mathf::Clamp01(ratio);
    audio->pitch = Mathf::Lerp(minPitch, maxPitch, r);
    audio->volume = Mathf::Lerp(minVolume, maxVolume, r);
    keepLooping(audio);
}

// Works in three zones: stopped below cutoutSpeed, fading in up to minSpeed, then the normal range
// up to maxSpeed. With a cutout of 0.02 and a minSpeed of 1, a speed of 0.51 gives r = 0.5: half
// of minVolume and a pitch midway between cutoutPitch and minPitch. Both formulas give minPitch
// and minVolume at minSpeed, so there is no jump between them.
void VehicleAudio::ProcessSpeedBasedAudio(AudioSource* audio, float speed, float cutoutSpeed, float minSpeed,
                                          float maxSpeed, float cutoutPitch, float minPitch, float maxPitch,
                                          float minVolume, float maxVolume) {
    if (!audio)
        return;
    if (speed < cutoutSpeed) {
        if (audio->isPlaying())
            audio->Stop();
        return;
    }
    if (speed < minSpeed) {
        const float r = rangeRatio(speed, cutoutSpeed, minSpeed);
        audio->pitch = cutoutPitch + (minPitch - cutoutPitch) * r;
        audio->volume = minVolume * r;
    } else {
        const float r = rangeRatio(speed, minSpeed, maxSpeed);
        audio->pitch = Mathf::Lerp(minPitch, maxPitch, r);
        audio->volume = Mathf::Lerp(minVolume, maxVolume, r);
    }
    keepLooping(audio);
}

// Closes a share of the remaining gap each frame: at rate 5 and a 0.02 s frame that is a tenth.
// The clamp stops a long frame from overshooting the target.
void VehicleAudio::ProcessVolume(AudioSource* audio, float volume, float changeRateUp, float changeRateDown) {
    if (!audio)
        return;
    const float rate = audio->volume < volume ? changeRateUp : changeRateDown;
    audio->volume = Mathf::Lerp(audio->volume, volume, Mathf::Clamp01(Time::deltaTime() * rate));
}

GameObject* VehicleAudio::PlayOneTime(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                                      float volume, float pitch) {
    // The pitch limit also protects the division that sets the object's lifetime below, and a
    // negative volume or pitch ends here too.
    if (!clip || volume < 0.01f || pitch < 0.01f)
        return nullptr;
    GameObject* go = nullptr;
    AudioSource* source = nullptr;
    // A copy of the template keeps the template's parent and rotation; without one, the new object
    // hangs under the car and moves along with it.
    if (AudioSource* tpl = audioClipTemplate.get()) {
        go = Instantiate(tpl->gameObject(), position, tpl->transform()->rotation(),
                         tpl->transform()->parent());
        source = go ? go->GetComponent<AudioSource>() : nullptr;
    } else {
        go = GameObject::Create("One shot audio");
        go->transform()->SetParent(transform(), false);
        go->transform()->setPosition(position);
        source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = 1;
    }
    if (!source) {
        if (go)
            Destroy(go);
        return nullptr;
    }
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->dopplerLevel = 0;
    source->loop = false;
    source->Play();
    // Playback time scales with pitch, so a 2 s clip at pitch 0.5 needs 4 s. The returned object
    // goes away by itself after that, and callers shouldn't hold on to it.
    Destroy(go, clip->length() / pitch);
    return go;
}

}  // namespace oto
