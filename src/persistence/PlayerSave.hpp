#pragma once
// The "Player" record: the player's health, whether it is alive, and where it stands.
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
    // 1 keeps the health as a float; 0 (read too) kept it in whole units, so 92.5 came back as 92.
    static constexpr std::uint8_t Version = 1;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        // Written as 0 and ignored when read: the level lives in the experience item.
        std::uint8_t Level = 0;
        float Health = 0.0f;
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

    // A finite position inside the level's walkable box (a sane range without a level); any other
    // saved position loads as the start marker's, with a warning.
    static bool InLevel(Platform::Vector3 position);
    static constexpr float FarAway = 100000.0f;

    // The health amount as stored: 0 for a negative or NaN amount, at most the largest float.
    static float ToStored(double amount);

private:
    World& _game;
    PlayerCharacteristics& _characteristics;
};

}  // namespace Ecs::Game::Save
