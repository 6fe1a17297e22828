#include "platform/scene/Object.hpp"

#include <atomic>

namespace Platform {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : _instanceId(nextInstanceId.fetch_add(1)) {}

Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(other), _instanceId(nextInstanceId.fetch_add(1)) {}

std::string Object::ToString() const { return GetName() + " (" + TypeName() + ")"; }

}  // namespace Platform
