/*
 * Carries the player's settings between the running game and the "Settings" record. Save gathers
 * the language and the three switches into a Data record; Load pushes a stored record back out to
 * the language settings, the sound context and the presenter. The sound context is optional, and
 * without it the presenter alone holds the sound and music switches. The record is three bytes:
 * version, language and one byte of switch bits.
 */
#include "persistence/SettignsSave.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Ecs::Game::Save {

namespace {
class SettingsSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One bit per switch in the saved byte: sound and notifications on with music off gives 1 | 4 = 5.
// Changing a bit would change the meaning of records already saved.
constexpr std::uint8_t SoundBit = 1;
constexpr std::uint8_t MusicBit = 2;
constexpr std::uint8_t NotificationsBit = 4;
}  // namespace

void SettignsSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    writer.Put(Version);
    writer.Put(Language);
    const std::uint8_t switches =
        (SoundEnabled ? SoundBit : 0) | (MusicEnabled ? MusicBit : 0) | (NotificationsEnabled ? NotificationsBit : 0);
    writer.Put(switches);
}

void SettignsSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version) throw SettingsSaveException(fmt::format("SettignsSave: Unsupported version: {0}", version));
    const std::uint8_t language = reader.GetByte();
    const std::uint8_t switches = reader.GetByte();
    Language = language;
    SoundEnabled = (switches & SoundBit) != 0;
    MusicEnabled = (switches & MusicBit) != 0;
    NotificationsEnabled = (switches & NotificationsBit) != 0;
}

SettignsSave::SettignsSave(std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                           std::shared_ptr<Tolvar::Localization::ILocalizationLanguageSettings> language,
                           std::shared_ptr<SettingsPresenter> presenter)
    : _sound(std::move(sound)), _language(std::move(language)), _presenter(std::move(presenter)) {}

void SettignsSave::Save(IData& data) {
    Data record;
    const int language = _language->CurrentLanguageIndex();
    // The record has one byte for the language: unchecked, 256 would be stored as 0 and -1 as 255.
    if (language < 0 || language > 0xFF)
        throw SettingsSaveException(fmt::format("SettignsSave: the language {} cannot be saved", language));
    record.Language = static_cast<std::uint8_t>(language);
    record.MusicEnabled = _sound ? _sound->MusicEnabled() : _presenter->Music.Value();
    record.SoundEnabled = _sound ? _sound->SoundEnabled() : _presenter->Sound.Value();
    record.NotificationsEnabled = _presenter->Notifications.Value();
    data.Set(Key, record);
}

Platform::Task<> SettignsSave::Load(IData& data) {
    Data record;
    if (!data.TryGet(Key, record)) return Platform::CompletedTask();
    // Comes first: if it throws, the switches and the presenter still have their old values.
    _language->SetLanguage(record.Language);
    if (_sound) {
        _sound->SetMusicEnabled(record.MusicEnabled);
        _sound->SetSoundEnabled(record.SoundEnabled);
    }
    // Set even without a sound context, since Save then reads them back from here.
    _presenter->Music.SetValue(record.MusicEnabled);
    _presenter->Sound.SetValue(record.SoundEnabled);
    _presenter->Notifications.SetValue(record.NotificationsEnabled);
    return Platform::CompletedTask();
}

}  // namespace Ecs::Game::Save
