#pragma once
// Components of brain and state entities. A game entity's link to its brain, `FsmReference`, is a
// game-world component (game/world/WorldComponents.hpp).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ecs/Destroyed.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/InstanceId.hpp"
#include "fsm/Graph.hpp"

namespace Ecs::Fsm {

class IFsmTransition;
class Blackboard;

struct TransitionChangedAt {
    float Timestamp = 0.0f;  // real time since start-up when the state was last entered
    std::string ToString() const;
};
struct StateId {
    std::uint32_t Value = 0;
    std::string ToString() const { return "StateId[" + std::to_string(Value) + "]"; }
};
struct StateName {
    std::string Value;
    std::string ToString() const { return "StateName[" + Value + "]"; }
};
struct CurrentState {
    InstanceId Id = InstanceId::None;
};
struct PreviousState {
    InstanceId Id = InstanceId::None;
    std::string ToString() const { return "PreviousState[" + Id.ToString() + "]"; }
};
struct HeadFsm {
    bool IsTrue = true;
    bool Not() const { return !IsTrue; }
    std::string ToString() const { return std::string("HeadFsm[") + (IsTrue ? "True" : "False") + "]"; }
};
struct StartTimestamp {
    float Timestamp = 0.0f;
    std::string ToString() const;
};
// Release this brain at the end of the next tick.
using Ecs::Destroyed;
struct Active {
    bool IsTrue = true;
    bool Not() const { return !IsTrue; }
    std::string ToString() const { return std::string("Active[") + (IsTrue ? "True" : "False") + "]"; }
};
struct StateCooldown {
    float Value = 0.0f;  // seconds left
    std::string ToString() const;
};

// The managed objects brains and states reach through handles (FsmResources).
using TriggerList = std::vector<std::string>;
using RememberList = std::vector<BlackboardReference>;
using TransitionList = std::vector<std::shared_ptr<IFsmTransition>>;
using TriggerMap = std::unordered_map<std::string, std::shared_ptr<IFsmTransition>>;
using StateBlueprint = std::shared_ptr<INode>;

}  // namespace Ecs::Fsm
