#pragma once
// A feature that hears a context's world from the moment it exists: the context calls Subscribe
// once, in its constructor, with its world. TContext names the context whose list it joins.

#include "app/ecs/EcsTypes.hpp"

namespace Ecs {

template <class TContext>
class IContextSubscribeFeature {
public:
    virtual ~IContextSubscribeFeature() = default;
    virtual void Subscribe(World& game) = 0;
};

}  // namespace Ecs
