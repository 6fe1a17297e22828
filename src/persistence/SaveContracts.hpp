#pragma once
// How the game's domains take part in saving and loading:
// - ISave: any system asks for a save (force: at the save feature's next tick, without the pause);
// - ISaveHandler: writes the domain's records into the store at every save;
// - ILoadHandler: restores the domain from the store when a save file exists (awaited in turn);
// - IFreshHandler: sets up the domain's new game when no save file exists;
// - ISaveInternal: the developer tools' switch and delete.
// Each list runs in registration order; participants write and read only through IData.

#include "persistence/IData.hpp"
#include "platform/core/Task.hpp"

namespace Ecs::Game::Save {

using Tolvar::DataService::IData;

class ISave {
public:
    virtual ~ISave() = default;
    virtual void Save(bool force) = 0;
};

class ISaveHandler {
public:
    virtual ~ISaveHandler() = default;
    virtual void Save(IData& data) = 0;
};

class ILoadHandler {
public:
    virtual ~ILoadHandler() = default;
    virtual Platform::Task<> Load(IData& data) = 0;
};

class IFreshHandler {
public:
    virtual ~IFreshHandler() = default;
    virtual void Start() = 0;
};

class ISaveInternal {
public:
    virtual ~ISaveInternal() = default;
    // Deletes the save file.
    virtual void Delete() = 0;
    // Switches saving off or on; true when saving is now on.
    virtual bool Toggle() = 0;
};

}  // namespace Ecs::Game::Save
