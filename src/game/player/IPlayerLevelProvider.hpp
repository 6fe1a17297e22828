#pragma once
// Where trade reads the player's level from (the characteristic sheet serves it).

namespace Tolvar::Trade {

class IPlayerLevelProvider {
public:
    virtual ~IPlayerLevelProvider() = default;
    // Counted from 0, the first level.
    virtual int Level() const = 0;
};

}  // namespace Tolvar::Trade
