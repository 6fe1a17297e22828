#pragma once
// Making and finding the entities of the input world: joysticks and buttons, window requests and
// tagged entities. Lists returned are pooled lists the caller disposes. The tag and current-window
// lookups keep versioned references per world, so a cached entity of another or an older world is
// never returned. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "app/ecs/EntityPooledList.hpp"
#include "app/input/InputComponents.hpp"

namespace Ecs::Input {

struct InputArchetypes {
    static const ComponentTypes& JoystickArchetype();
    static const ComponentTypes& JoystickCompensatedByCameraArchetype();
    static const ComponentTypes& ButtonArchetype();

    static Entity CreateJoystick(World& input, const std::string& tag, Tolvar::Identifier::Path path,
                                 bool compensateByCamera, float offsetAngle);
    static Entity CreateButton(World& input, const std::string& tag);
};

struct InputExtensions {
    using Callback = std::function<void()>;

    static Entity OpenPopUpWindow(World& input, std::string name);
    static Entity OpenDefferedWindow(World& input, std::type_index windowType);
    static Entity OpenDefferedWindow(World& input, std::string name);
    static Entity OpenDefferedWindow(World& input, std::string name, Callback callback);
    // The callback stored for a request, or null.
    static Callback* FindCallback(World& input, Entity request);

    static Entity FindSingleEntityWithTag(World& world, const std::string& name);
    static EntityPooledList& FindEntitiesWithTag(World& world, const std::string& name);
    static EntityPooledList& FindEntitiesWithDefferedWindow(World& world, const std::string& name);
    static Entity FindSingleEntityWithDefferedWindow(World& world, const std::string& name);
    static EntityPooledList& FindEntitiesWithTrigger(World& world, const std::string& name);
    static Entity FindCurrentWindow(World& world);
    static Entity FindCurrent(World& world);

    static void Back(Entity request);
    // Adds Complete (drops the stored callback without running it), destroys the request when asked,
    // and leaves `request` null. The null entity does nothing.
    static void Close(Entity& request, bool andDestroy = false);
};

}  // namespace Ecs::Input
