#pragma once
// The "Player" record: the player's health (whole units), whether it is alive, and where it stands.
// Loading puts the player back there with the camera cut over, not eased: the follow camera is
// switched off for one frame around the teleport.
//
// The saved health is the amount only; the maximum comes from the characteristic sheet, which the
// "Characteristics" record recomputes later in the same load (and clips the amount to).

#include <cstdint>

#include "app/game/GameContext.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "persistence/SaveContracts.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game::Save {

class PlayerSave final : public ISaveHandler, public ILoadHandler {
public:
    static constexpr const char* Key = "Player";
    static constexpr std::uint8_t Version = 0;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        // Written as 0 and ignored when read: the level lives in the experience item.
        std::uint8_t Level = 0;
        std::uint32_t Health = 0;
        bool Alive = false;
        Platform::Vector3 Position{};

        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A failing read leaves the record as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    PlayerSave(World& game, PlayerCharacteristics& characteristics);

    void Save(IData& data) override;
    // Completes one frame after the player was moved.
    Platform::Task<> Load(IData& data) override;

    // The health amount as stored: cut to a whole number, 0 for a negative or NaN amount.
    static std::uint32_t ToStored(double amount);

private:
    World& _game;
    PlayerCharacteristics& _characteristics;
};

}  // namespace Ecs::Game::Save
