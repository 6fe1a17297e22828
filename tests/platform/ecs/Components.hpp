/*
 * Supplies the small component types that the tests store in a World: plain values, a text, a
 * move-only pointer, empty tags, an enum and two boxed values told apart by tags.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/ecs/World.hpp"

namespace EcsTest {
struct Position {
    float X = 0, Y = 0;
    std::string ToString() const {
        return std::to_string(static_cast<int>(X)) + "," + std::to_string(static_cast<int>(Y));
    }
};
struct Health {
    int Value = 0;
};
struct Name {
    std::string Value;
};
struct Owned {
    std::unique_ptr<int> Ptr;
};
struct Complete {};
struct Destroyed {};
enum class EState { Idle = 0, Busy = 3 };
using Delay = Platform::Ecs::Boxed<float, struct DelayTag>;
using Loop = Platform::Ecs::Boxed<bool, struct LoopTag>;
}  // namespace EcsTest
