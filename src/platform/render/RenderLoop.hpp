// Wiring of the render facility: its component types for documents, and the debug passes in the loop.
#pragma once

#include "platform/core/PlayerLoop.hpp"
#include "platform/render/DebugGui.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/ComponentRegistry.hpp"

namespace Platform::Render {

// "Camera", "VirtualCamera", "CameraRig", "ParticleSystem" and "MeshRenderer" (the mesh is set in code).
void RegisterRenderComponents(ComponentRegistry& registry = ComponentRegistry::Global());

// Adds the GUI pass then the gizmo pass to the loop's Gui phase, for as long as the object lives.
// A null recorder leaves that pass out (the game's default: no debug drawing).
class DebugPasses {
public:
    DebugPasses(PlayerLoop& loop, SceneManager& scenes, GizmoRecorder* gizmos, DebugGuiRecorder* gui);
    ~DebugPasses();
    DebugPasses(const DebugPasses&) = delete;
    DebugPasses& operator=(const DebugPasses&) = delete;

private:
    Subscription _pass;
};

}  // namespace Platform::Render
