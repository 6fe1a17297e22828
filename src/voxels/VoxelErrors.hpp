// Typed errors of the voxel library; messages are fixed English texts. The argument, key, index and cast
// errors are the shared types of platform/core/Errors.hpp under the names the voxel code uses.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/Errors.hpp"

namespace Voxels {

// Base of the failures only the voxel library reports.
class VoxelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value outside its enumeration or range; ParamName names the offending argument ("block.Mesh").
// The message omits the value when there is none to show.
class ArgumentOutOfRangeError : public Platform::ArgumentOutOfRangeException {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& detail)
        : Platform::ArgumentOutOfRangeException(
              paramName, detail,
              "Specified argument was out of the range of valid values. (Parameter '" + paramName + "')" +
                  (detail.empty() ? std::string() : " Actual value was " + detail + ".")),
          ParamName(std::move(paramName)) {}
    std::string ParamName;
};

using IndexOutOfRangeError = Platform::IndexOutOfRangeException;
using InvalidCastError = Platform::InvalidCastException;
using KeyNotFoundError = Platform::KeyNotFoundException;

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

// A shape mesh file that cannot be read.
class MeshFileError : public VoxelError {
public:
    using VoxelError::VoxelError;
};

}  // namespace Voxels
