#pragma once
// The "PremiumBuff" record and the premium potion's part in saving and loading: the processor's record
// (the potion on cooldown, its duration, the whole second of its use) is stored at every save; at load
// the stored record, or a new one, becomes the processor's state, which starts again what is left of a
// running buff.

#include <cstdint>
#include <memory>

#include "game/player/Buffs.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

class PremiumBuffSave final : public Tolvar::Serialization::IBinarySerializableObject {
public:
    static constexpr std::uint8_t Version = 0;

    // ItemId None when no potion is on cooldown.
    ItemId BuffItem{};
    float Timeout = 0.0f;
    std::int64_t LastUseTimestamp = 0;

    // u8 version, the id in its compact form, f32 Timeout, i64 LastUseTimestamp.
    void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
    // A record of another version or cut short fails and leaves this one as it was.
    void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
};

class PremiumBuffProcessorSave final : public ISaveHandler, public ILoadHandler {
public:
    explicit PremiumBuffProcessorSave(std::shared_ptr<PremiumBuffProcessor> processor)
        : _processor(std::move(processor)) {}

    void Save(IData& data) override;
    Platform::Task<> Load(IData& data) override;

private:
    std::shared_ptr<PremiumBuffProcessor> _processor;
};

}  // namespace Ecs::Game::Save
