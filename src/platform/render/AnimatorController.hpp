// What an animator plays: states with a length, looping and timed events, and the transitions between
// them on parameter conditions (any-state transitions first, then the current state's, in order).
//
// Each Animator update advances the current state by delta × animator speed × state speed (× its speed
// parameter when it names one), fires the
// events whose time it passed (each event's key to the object's animation-event receivers), takes at most
// one transition (a trigger it used is consumed; an any-state transition into the playing state only
// restarts it on a trigger, so a held bool does not), tells the state-exit receivers of the state it left,
// then calls the root-motion receivers. A state with `pivotCycle` swings the pivot weight between the
// feet (0 and 1) once per cycle, resting on each foot for over a quarter of the cycle. A state with a
// clip poses the parts its curves name at its time in the cycle; parts that some state's clip moves and
// the playing one does not go back to their own pose, and entering a state eases from the pose shown into
// the new one over `blendTime`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/AnimationClips.hpp"

namespace Platform::Render {

class Animator;

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = 0;  // name hash
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int from = AnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  // normalized time the state must have reached; below 0: none
};

struct AnimationEventKey {
    float time = 0.0f;  // normalized in the state, 0..1
    std::string key;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    float length = 1.0f;  // seconds at speed 1
    float speed = 1.0f;
    // A float parameter (name hash) the speed is multiplied by; 0: none. Unset, it counts as 1.
    int speedParameter = 0;
    bool loop = true;
    bool pivotCycle = false;
    std::vector<AnimationEventKey> events;
    std::shared_ptr<const AnimationClip> clip;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    float blendTime = 0.15f;  // seconds
    // Index of the state named so, or -1.
    int Find(const std::string& name) const;
};

// Behaviours on the animator's object that want to know when it leaves a state.
class IAnimatorStateExitReceiver {
public:
    virtual ~IAnimatorStateExitReceiver() = default;
    virtual void OnStateExit(Animator& animator, const std::string& state) = 0;
};

// Behaviours that take over the animator's root motion (the engine's root-motion callback).
class IAnimatorMoveReceiver {
public:
    virtual ~IAnimatorMoveReceiver() = default;
    virtual void OnAnimatorMove(Animator& animator) = 0;
};

}  // namespace Platform::Render
