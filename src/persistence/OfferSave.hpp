#pragma once
// The "Offers" record: the current bundle offer's id and the moment it started. Loading hands them to
// the bundle-offer processor; a missing record, like a new game, starts the offers afresh. The small
// advertise offers are not saved.

#include <cstdint>
#include <memory>

#include "foundation/serialization/IBinarySerializableObject.hpp"
#include "persistence/SaveContracts.hpp"
#include "trade/BundleOffers.hpp"

namespace Ecs::Game::Save {

class OfferSave final : public ISaveHandler,
                        public ILoadHandler,
                        public IFreshHandler,
                        public Tolvar::Trade::IBundleOfferSave {
public:
    static constexpr const char* Key = "Offers";
    static constexpr std::uint8_t Version = 0;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        Tolvar::Trade::OfferId Current = Tolvar::Trade::OfferId::None();
        double Timestamp = 0.0;

        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    explicit OfferSave(std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> processor);

    void Save(IData& data) override;
    Platform::Task<> Load(IData& data) override;
    void Start() override;

    const Tolvar::Trade::OfferId& Current() const override { return _data.Current; }
    double Timestamp() const override { return _data.Timestamp; }

private:
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> _processor;
    Data _data;
};

}  // namespace Ecs::Game::Save
