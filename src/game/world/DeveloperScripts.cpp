/*
 * Holds a set of independent helpers: memory clearing on a system notice, rendering switches,
 * debug drawings, small animation drivers and a sound generator. They share no state beyond the
 * platform's current player loop, random source and navigation mesh, so each can be changed alone.
 * The memory manager is driven by its subscription and spreads its work over time in a task, while
 * the others react to callbacks such as Update, OnDrawGizmos or the audio read. Where a drawing
 * needs computed data, its own object keeps it between calls, as with the compiled grid script and
 * the recent path corners.
 */
#include "game/world/DeveloperScripts.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/services/OsServices.hpp"

namespace Misc {

namespace {

const Platform::FrameTime* Time() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? &loop->Time() : nullptr;
}
// Falls back to zero when no player loop is running.
float GameTime() {
    const Platform::FrameTime* time = Time();
    return time ? static_cast<float>(time->Time) : 0.0f;
}

}  // namespace

// Low memory -------------------------------------------------------------------------------------

LowMemoryManager::~LowMemoryManager() { Dispose(); }

void LowMemoryManager::Initialize() {
    // A negative number means not subscribed, so repeated calls do not register the callback
    // twice.
    if (_subscription < 0) _subscription = Platform::Services::LowMemory::Subscribe([this] { LowMemory(); });
}

// Can run more than once, as the destructor calls it too: the number is reset after unsubscribing.
// Cancelling the token stops a sweep that is still waiting.
void LowMemoryManager::Dispose() {
    if (_subscription >= 0) Platform::Services::LowMemory::Unsubscribe(_subscription);
    _subscription = -1;
    _cancel.Cancel();
}

void LowMemoryManager::LowMemory() {
    // ClearAll sets _lastTime one second ahead when it finishes, which makes a quiet period: after
    // a sweep ending at 20.0, notices up to and including 21.0 are dropped.
    if (_lastTime >= GameTime()) return;
    _index = 0;
    ClearAll(_cancel.Token()).Forget();
}

// Spreads the steps over scaled game time instead of doing them in one frame: they fall about
// 0.25, 0.5 and 0.75 seconds after the notice, and the sweep ends at about 1.0. A wait that
// returns false ends it at once, without starting the quiet period.
Platform::Task<> LowMemoryManager::ClearAll(Platform::CancellationToken token) {
    const bool started = co_await Platform::DelayScaled(0.25, token);
    if (!started) co_return;
    for (int i = 0; i < 3; ++i) {
        Clear();
        const bool waited = co_await Platform::DelayScaled(0.25, token);
        if (!waited) co_return;
    }
    _lastTime = GameTime() + 1.0f;
}

void LowMemoryManager::Clear() {
    // Each call does one step and moves the index on, so assets are unloaded before garbage is
    // collected, a wait apart. The index has to be zero when a sweep begins.
    switch (_index++) {
        case 0:
            Unload();
            break;
        case 1:
            Platform::Services::LowMemory::CollectGarbage();
            break;
        // The platform runtime's own collection exists only on Android.
        default:
            break;
    }
}

void LowMemoryManager::Unload() { Platform::Services::LowMemory::UnloadUnusedAssets(); }

// Rendering switches -----------------------------------------------------------------------------

void CurvedWorldBehaviour::Update() {
    // The flag makes this a one-time switch, so later frames do not set the keyword again.
    if (_enabled) return;
    _enabled = true;
    // Always playing at run time; the authoring preview is where it would be switched off.
    Platform::Render::Shader::EnableKeyword(Keyword);
}

// Compares before writing, so the light is touched only when its value differs, and a change made
// elsewhere is undone on the next update. A light that is gone is skipped.
void SetShadowResolution::Update() {
    if (auto* light = _light.Get(); light != nullptr && light->shadowResolution != _resolution)
        light->shadowResolution = _resolution;
}

// Grid preview -----------------------------------------------------------------------------------

void GridDrawBehaviour::CreateInterpreter() {
    // Built on first use and then kept, so the callbacks are registered once. They capture this
    // object, which also owns the interpreter.
    if (_interpreter) return;
    _interpreter = std::make_unique<Platform::Script::ScriptInterpreter>();
    _interpreter->onPrint = [this](const std::string& text) { _lastPrint = text; };
    _interpreter->onError = [this](const std::string&) { _isOk = false; };
    // The script hands its value back by calling this host function; Convert then reads it from
    // _result.
    _interpreter->RegisterFunction(HostFunction, [this](double result) {
        _result = result;
        return true;
    });
}

void GridDrawBehaviour::Prepare(float cameraZ) {
    CreateInterpreter();
    // Compiles only when the text differs from the last one tried. The new text is remembered even
    // if it fails to compile, so a broken script is not compiled again on each drawing.
    if (_code != _codeIn) {
        _interpreter->Reset(_code);
        _isOk = _interpreter->Compile();
        _codeIn = _code;
    }
    // Set after a possible reset and on every drawing, because the camera and the offsets can
    // change while the code stays the same.
    _interpreter->SetGlobal("camera", cameraZ);
    _interpreter->SetGlobal("offset", _cameraOffset);
    _interpreter->SetGlobal("m", _cameraOffsetMultiplier);
}

Platform::Vector3 GridDrawBehaviour::Convert(Platform::Vector3 point) {
    // After a failed run the script rests until its text changes, so the error is logged once and
    // not for each point. Points are then bent by the last value received.
    if (_isOk) {
        _interpreter->SetGlobal("z", point.z);
        // The time limit matters because one drawing converts 408 points: 12 rows, each with 2
        // ends and 16 segments of 2 points. A script that does not finish must not hold the editor
        // for long.
        const auto status = _interpreter->Run(std::chrono::milliseconds(10));
        _isOk = status == Platform::Script::ScriptStatus::Completed;
        if (!_isOk) Platform::Log::Error("Script error: " + _interpreter->LastError());
    }
    const auto result = static_cast<float>(_result);
    // The height changes with the square of the script's value: a curvature of -0.01 and a value
    // of 10 lower the point by 1.
    return {point.x, point.y + _curvature * result * result, point.z};
}

void GridDrawBehaviour::OnDrawGizmos() {
    const Platform::Render::Camera* camera = Platform::Render::Camera::GetMain();
    if (camera == nullptr) return;
    Prepare(camera->GetTransform().GetPosition().z);
    Platform::Render::Gizmos::SetColor(_gridColor);
    const Platform::Vector3 at = GetTransform().GetPosition();
    // The script is given only z, so a line across x has the same bend all along and needs just
    // its two ends. Lines along z are cut into pieces of 4 units to follow the curve.
    for (int z = -32; z <= 12; z += 4) {
        const float rowZ = at.z + static_cast<float>(z);
        Platform::Render::Gizmos::DrawLine(Convert({at.x - 32.0f, at.y, rowZ}), Convert({at.x + 32.0f, at.y, rowZ}));
        for (int x = -32; x <= 28; x += 4) {
            const float columnX = at.x + static_cast<float>(x);
            Platform::Render::Gizmos::DrawLine(Convert({columnX, at.y, rowZ}), Convert({columnX, at.y, rowZ + 4.0f}));
        }
    }
}

// Navigation tester ------------------------------------------------------------------------------

void NavmeshTestBehaviour::GeneratePoints() {
    auto& random = Platform::Random::Shared();
    _points.resize(RingSize);
    for (auto& point : _points) {
        // The points lie in a flat disc at height 0 around the world origin, not around this
        // object.
        const Platform::Vector2 p = random.InsideUnitCircle() * _radius;
        point = {p.x, 0.0f, p.y};
    }
}

void NavmeshTestBehaviour::Update() {
    const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
    // With fewer than two points there is no pair to choose.
    if (mesh == nullptr || _points.size() < 2) return;
    auto& random = Platform::Random::Shared();
    const int count = static_cast<int>(_points.size());
    // The upper bound is exclusive, so the index stays within the list.
    Platform::Vector3 from = _points[static_cast<std::size_t>(random.Range(0, count))];
    Platform::Vector3 to = _points[static_cast<std::size_t>(random.Range(0, count))];
    // Bounded, so a set of coincident points cannot hold the frame.
    for (int tries = 0; (to - from).SqrMagnitude() < 0.1f && tries < 100; ++tries)
        to = _points[static_cast<std::size_t>(random.Range(0, count))];
    // The path object is kept and refilled on each update; the gizmo drawing reads the latest one.
    if (!_path) _path = std::make_unique<Platform::Nav::NavMeshPath>();
    mesh->CalculatePath(from, to, *_path);
}

void NavmeshTestBehaviour::OnDrawGizmos() {
    if (_path)
        for (const Platform::Vector3& corner : _path->corners) {
            // The corners go into a ring that overwrites its oldest entry, so corners of earlier
            // paths stay visible for a while.
            _corners[static_cast<std::size_t>(_last)] = corner;
            _last = (_last + 1) % RingSize;
        }
    for (const Platform::Vector3& corner : _corners) Platform::Render::Gizmos::DrawSphere(corner, 1.0f);
}

// Breathing scale --------------------------------------------------------------------------------

void NonUniformScaleAnimationBehaviour::Start() {
    auto& random = Platform::Random::Shared();
    // A random heading and starting time keep copies of the same object from looking alike and
    // moving in step.
    GetTransform().SetEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
    _time = random.Value();
}

Platform::Vector3 NonUniformScaleAnimationBehaviour::Scale() const {
    const auto axis = [this](float minimum, float maximum, float phase) {
        // The phase is added to the time before the division, so it counts in seconds, not in
        // cycles. Taking off the whole cycles below keeps the sine's argument within one turn
        // however long the object lives.
        const float cycle = (_time + phase) / _duration;
        // With 1.0 and 1.2 as the two values, the scale is 1.0 at the start of a cycle, 1.2 after
        // a quarter, 1.0 at half and 0.8 after three quarters.
        return minimum + (maximum - minimum) * std::sin(2.0f * 3.14159265f * (cycle - std::floor(cycle)));
    };
    return {axis(_scaleMinumum.x, _scaleMaximum.x, _random.x), axis(_scaleMinumum.y, _scaleMaximum.y, _random.y),
            axis(_scaleMinumum.z, _scaleMaximum.z, _random.z)};
}

void NonUniformScaleAnimationBehaviour::Update() {
    const Platform::FrameTime* time = Time();
    _time += time ? time->DeltaTime : 0.0f;
    GetTransform().SetLocalScale(Scale());
}

// Walk feeder ------------------------------------------------------------------------------------

const int PlayerWalkBehaviour::Walk = Platform::Render::Animator::StringToHash("Walk");

// Without this the first update would measure the distance from wherever the field started.
void PlayerWalkBehaviour::Start() { _previousPosition = GetTransform().GetPosition(); }

void PlayerWalkBehaviour::Update() {
    Platform::Render::Animator* animator = _animator.Get();
    const Platform::FrameTime* time = Time();
    // A frame without elapsed time is skipped because the speed below divides by it.
    if (animator == nullptr || !animator->GetGameObject().IsActiveInHierarchy() || time == nullptr ||
        time->DeltaTime <= 0.0f)
        return;
    const Platform::Vector3 position = GetTransform().GetPosition();
    const Platform::Vector3 moved = position - _previousPosition;
    const float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z);
    // The speed is passed on as a share of the maximum: 0.1 units in 0.02 seconds is 5 units per
    // second, which gives 0.5 for a maximum of 10. Vertical movement counts too.
    _speed.Add(distance / time->DeltaTime / _maximumSpeed);
    animator->SetFloat(Walk, _speed.Value());
    _previousPosition = position;
}

void PlayerWalkBehaviour::OnDrawGizmos() {
    Platform::Render::Animator* animator = _animator.Get();
    if (animator == nullptr) return;
    const Platform::Vector3 at = animator->GetTransform().GetPosition();
    Platform::Render::Gizmos::DrawWireSphere(at, 0.025f);
}

// State-exit message -----------------------------------------------------------------------------

void SendMethodOnStateExitAnimationBehaviour::OnStateExit(Platform::Render::Animator& animator,
                                                          const std::string& state) {
    if (state != _state) return;
    bool handled = false;
    // Every receiver on the object gets the message. The call stands left of the `||` so that an
    // earlier success does not skip it.
    for (const auto& component : animator.GetGameObject().GetComponentList())
        if (auto* receiver = dynamic_cast<IMessageReceiver*>(component.get()))
            handled = receiver->OnMessage(_method, _message) || handled;
    // One receiver returning true is enough; silence is an error only when the options demand a
    // receiver.
    if (!handled && _options == SendMessageOptions::RequireReceiver)
        Platform::Log::Error("SendMessage " + _method + " has no receiver!");
}

// Procedural sound -------------------------------------------------------------------------------

void SoundGenerationBehaviour::OnAudioFilterRead(std::span<float> data, int channels) {
    constexpr double TwoPi = 6.283185307179586;
    // Guards the division into frames. Samples of the channels are interleaved, so frame f starts
    // at f * channels.
    if (channels < 1) return;
    const auto frames = data.size() / static_cast<std::size_t>(channels);
    switch (_type) {
        case Type::None:
            for (float& sample : data) sample = 0.0f;
            return;
        case Type::Sinus:
            // The step is in radians per frame: 440 Hz at 48000 frames per second gives about
            // 0.0576. The phase is a member, so the tone carries on from one buffer to the next.
            increment = frequency * TwoPi / sampling_frequency;
            for (std::size_t f = 0; f < frames; ++f) {
                phase += increment;
                const std::size_t at = f * static_cast<std::size_t>(channels);
                data[at] = static_cast<float>(gain * std::sin(phase));
                // The first channel is copied to the second for stereo; with more channels, the
                // others keep what came in.
                if (channels == 2) data[at + 1] = data[at];
                if (phase > TwoPi) phase = 0.0;
            }
            return;
        case Type::Noise:
            // Noise is added to the incoming sound instead of replacing it, with a new random
            // value for each sample. With offset 0 and multiplier 0.1, a random value of 0.75 adds
            // 0.05.
            for (float& sample : data) sample += multiplier * (offset - 1.0f + 2.0f * RandomNumber.ValueExclusive());
            return;
        case Type::Curve:
            // Here the phase is a position on the curve from 0 to 1, not an angle, though it is
            // the same field the sine uses.
            increment = frequency * 2.0 / sampling_frequency;
            for (std::size_t f = 0; f < frames; ++f) {
                phase += increment;
                const std::size_t at = f * static_cast<std::size_t>(channels);
                data[at] = _curve.Evaluate(static_cast<float>(phase));
                if (channels == 2) data[at + 1] = data[at];
                // Keeps the part beyond 1, so a phase of 1.003 goes on at 0.003 and the pitch does
                // not drift.
                if (phase > 1.0) phase -= std::floor(phase);
            }
            return;
    }
    // Each case above returns, so this is reached only by a number outside the listed types.
    throw Platform::ArgumentOutOfRangeException("_type", std::to_string(static_cast<std::int32_t>(_type)));
}

}  // namespace Misc
