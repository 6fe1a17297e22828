// The document types of the voxel developer tools (fields in docs/formats/scene-document.md): the level
// constructor with its fly camera, palette strip, icon maker and level file; the block database editor
// and its controls ("DatabaseEditor.*"); the chunk generators, the chunk streamer, the mesh converter
// and the grid walk gizmo. RegisterVoxelComponents registers them with the world's own types.
#pragma once

#include "platform/scene/ComponentRegistry.hpp"

namespace Voxels {

void RegisterVoxelToolComponents(Platform::ComponentRegistry& registry);

}  // namespace Voxels
