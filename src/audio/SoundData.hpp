// The sound document (data/Audio/Sounds.json; format in docs/formats/sounds.md): pool settings, events
// and the clip catalogue. Identifiers are dotted words of the game's word list; a word missing from it,
// an unknown field value, a wrong type, or a duplicate id fails with SoundDataError naming the document,
// the record and the field.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "audio/SoundRecords.hpp"

namespace Ecs::Sounds {

class SoundDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SoundData {
    std::shared_ptr<SoundDatabaseAsset> Asset = std::make_shared<SoundDatabaseAsset>();
    SoundPrefabs Prefabs;
};

// Reads the document's text; `document` names it in errors. Needs the sound and clip id factories.
SoundData ReadSoundData(std::string_view text, const std::string& document);

}  // namespace Ecs::Sounds
