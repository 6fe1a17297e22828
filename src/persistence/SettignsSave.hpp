#pragma once
// The "Settings" record: the language, and the sound, music and notification switches. Loading sets the
// language, the sound switches and the settings values the settings window shows; without a record they
// all keep their current values.
//
// The name keeps the save participant's spelling, as the game's registrations list it.

#include <cstdint>
#include <memory>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "persistence/SaveContracts.hpp"
#include "persistence/SettingsPresenter.hpp"

namespace Ecs::Game::Save {

class SettignsSave final : public ISaveHandler, public ILoadHandler {
public:
    static constexpr const char* Key = "Settings";
    static constexpr std::uint8_t Version = 0;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        bool SoundEnabled = false;
        bool MusicEnabled = false;
        bool NotificationsEnabled = false;
        std::uint8_t Language = 0;

        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A failing read leaves the record as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    // Without a sound context (a run without sound) the sound switches come from the settings values.
    SettignsSave(std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                 std::shared_ptr<Tolvar::Localization::ILocalizationLanguageSettings> language,
                 std::shared_ptr<SettingsPresenter> presenter);

    void Save(IData& data) override;
    // A stored language the game does not have fails with the language settings' message.
    Platform::Task<> Load(IData& data) override;

private:
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<Tolvar::Localization::ILocalizationLanguageSettings> _language;
    std::shared_ptr<SettingsPresenter> _presenter;
};

}  // namespace Ecs::Game::Save
