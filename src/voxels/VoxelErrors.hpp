// Typed errors of the voxel library; messages are fixed English texts.
#pragma once

#include <stdexcept>
#include <string>

namespace Voxels {

// Base of every failure the voxel library reports.
class VoxelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value outside its enumeration or range; ParamName names the offending argument ("block.Mesh").
class ArgumentOutOfRangeError : public VoxelError {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& detail)
        : VoxelError("Specified argument was out of the range of valid values. (Parameter '" + paramName + "')" +
                     (detail.empty() ? std::string() : " Actual value was " + detail + ".")),
          ParamName(std::move(paramName)) {}
    std::string ParamName;
};

class IndexOutOfRangeError : public VoxelError {
public:
    using VoxelError::VoxelError;
};

class InvalidCastError : public VoxelError {
public:
    using VoxelError::VoxelError;
};

class KeyNotFoundError : public VoxelError {
public:
    using VoxelError::VoxelError;
};

// A chunk's local palette already holds its 254 block variants.
class ChunkPalleteFullError : public VoxelError {
public:
    using VoxelError::VoxelError;
};

// A voxel model file that cannot be read or written.
class VoxelFileError : public VoxelError {
public:
    using VoxelError::VoxelError;
};

}  // namespace Voxels
