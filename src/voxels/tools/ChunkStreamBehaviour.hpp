// Streams chunks around the main camera in a developer scene, as the game's chunk visibility does in
// the game scene: on the world driver's object, each frame the chunk columns within `Radius` columns of
// the camera's ground point are filled by the driver's chunk source as they come into reach, columns
// more than one column beyond it are marked dead and released together every 20th frame (a dead
// column filled again in between is taken off the list). The alive and dead sets are handed to the
// source for its grid drawing. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "voxels/ChunkSource.hpp"

namespace Voxels {

class ChunkStreamBehaviour : public Platform::Behaviour {
public:
    static constexpr int32_t ReleaseEveryFrames = 20;

    std::string TypeName() const override { return "ChunkStreamBehaviour"; }

    int32_t Radius = 2;

    void Update() override;
    void OnDestroy() override;

    const ChunkCoordinates& Alive() const { return _alive; }
    const ChunkCoordinates& Dead() const { return _dead; }
    // Columns the source was asked to fill since the start.
    int32_t Generated() const { return _generated; }

private:
    ChunkCoordinates _alive;
    ChunkCoordinates _dead;
    std::vector<int3> _leaving;  // kept: a frame allocates nothing once it has grown
    int32_t _frames = 0;
    int32_t _generated = 0;
};

}  // namespace Voxels
