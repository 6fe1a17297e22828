/*
 * Converts localization tables into keys and values, and reads and writes them as resource files.
 * Keys and values are tied together by position alone: the text at index n belongs to the key at
 * index n, so both sides must keep the same order and count. Word and language files share one
 * layout, a header and then texts that each end in a zero byte, handled by ReadTexts and
 * WriteTextFile. Key files are plain pairs of 64-bit numbers. Reading goes through the resource
 * store, while writing goes to the authoring folder.
 */
#include "foundation/localization/LocalizationDataManipulator.hpp"

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"

namespace Tolvar::Localization {
namespace {

// Written in front of the header; ReadTexts drops it together with the header, as both stand
// before the first zero byte.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string ValuesPath(Language language) { return "Localization/" + std::string(Platform::LanguageName(language)); }

// Calls `text` for each zero-terminated text after the header (everything up to the first zero byte).
template <class F>
void ReadTexts(const std::vector<std::uint8_t>& bytes, const std::string& resource, F&& text) {
    // Even a file without texts holds its header and its zero byte; an empty file is a broken one.
    if (bytes.empty())
        throw LocalizationFormatException(
            fmt::format("Localization resource \"{0}\" is empty: it has no header", resource));
    Serialization::NetDataReader reader(bytes);
    // The header's content is not checked, only skipped. A file that ends right after it is valid
    // and holds no texts.
    reader.GetStringUntilZero();
    while (reader.AvailableBytes() > 0) {
        std::string next = reader.GetStringUntilZero();
        // The scan ran past the data end: the last text has no closing zero byte.
        if (reader.AvailableBytes() < 0)
            throw LocalizationFormatException(
                fmt::format("Localization resource \"{0}\" ends inside a text", resource));
        // Texts are handed over as they are found, before the rest of the file is checked, so a
        // callback may already have run when a later text turns out to be broken.
        text(std::move(next));
    }
    // Reached with a negative count only when the header itself had no zero byte: the loop is then
    // skipped, and a broken text would have thrown inside it.
    if (reader.AvailableBytes() < 0)
        throw LocalizationFormatException(fmt::format("Localization resource \"{0}\" has no header end", resource));
}

void WriteTextFile(const std::filesystem::path& file, std::string_view header, const std::vector<std::string>& texts) {
    std::string content(ByteOrderMark);
    content += header;
    // Appended as a char, because a string literal holding just a zero would count as empty and
    // add nothing.
    content += '\0';
    for (const auto& text : texts) {
        // A zero inside a text would read back as two texts and shift every later index. The check
        // runs before the file is written, so a refused list leaves the existing file as it was.
        if (text.find('\0') != std::string::npos)
            throw LocalizationFormatException(
                fmt::format("A localization text for {0} holds a zero byte", file.string()));
        content += text;
        content += '\0';
    }
    Platform::Files::WriteFileAtomic(file, content);
}

}  // namespace

LocalizationDataManipulator::LocalizationDataManipulator()
    : LocalizationDataManipulator(Platform::Files::ResourceStore::Default(),
                                  Platform::Files::DataFolders::Application() / "Resources" / "Localization") {}

LocalizationDataManipulator::LocalizationDataManipulator(Platform::Files::ResourceStore resources,
                                                         std::filesystem::path authoringFolder)
    : _resources(std::move(resources)), _authoringFolder(std::move(authoringFolder)) {}

// Cuts between dots, and the piece after the last dot ends the loop. "menu..play" gives "menu", ""
// and "play"; an empty key gives one empty piece, so the result is never empty.
std::vector<std::string> LocalizationDataManipulator::SplitKey(const std::string& key) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = key.find('.', start);
        words.push_back(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return words;
        start = dot + 1;
    }
}

void LocalizationDataManipulator::Parse(const std::vector<LocalizationTableEntry>& localization,
                                        const std::vector<Language>& languages, std::vector<LocalizationId>& keys,
                                        std::map<Language, std::vector<std::string>>& values,
                                        bool clearLocalizationIdList) {
    // Must happen before ids are created below, since ids hold indexes into this list. Ids made
    // before the clear no longer match their words.
    if (clearLocalizationIdList) LocalizationIds::ClearList();
    keys.clear();
    values.clear();
    // Each language gets one slot per row up front, so that a value's index equals its key's
    // index.
    for (Language language : languages) values[language] = std::vector<std::string>(localization.size());
    for (std::size_t row = 0; row < localization.size(); ++row) {
        const auto& entry = localization[row];
        keys.push_back(LocalizationId::Create(SplitKey(entry.Key)));
        for (std::size_t j = 0; j < languages.size(); ++j) {
            // Columns match `languages` by position. A row with too few texts fails, leaving the
            // outputs partly filled; surplus texts are ignored.
            if (j >= entry.Languages.size())
                throw LocalizationFormatException(fmt::format("Localization row \"{0}\" has no {1} text", entry.Key,
                                                              Platform::LanguageName(languages[j])));
            values[languages[j]][row] = entry.Languages[j];
        }
    }
}

void LocalizationDataManipulator::Parse(const std::vector<std::pair<std::string, std::string>>& localization,
                                        std::vector<LocalizationId>& keys, std::vector<std::string>& values) {
    LocalizationIds::ClearList();
    keys.clear();
    values.clear();
    for (const auto& [key, value] : localization) {
        keys.push_back(LocalizationId::Create(SplitKey(key)));
        values.push_back(value);
    }
}

// Writes 16 bytes for each key, A before B; ReadKeys depends on this order.
void LocalizationDataManipulator::WriteKeys(const std::vector<LocalizationId>& keys) {
    Serialization::NetDataWriter writer;
    for (const auto& key : keys) {
        writer.Put(key.A);
        writer.Put(key.B);
    }
    // Only the first Length() bytes of the buffer are saved, so the file size stays a multiple of
    // 16.
    Platform::Files::WriteFileAtomic(_authoringFolder / "keys.txt",
                                     writer.Data().subspan(0, static_cast<std::size_t>(writer.Length())));
}

void LocalizationDataManipulator::ReadKeys(std::vector<LocalizationId>& keys) {
    // Cleared before loading, so a missing resource gives an empty list, whereas ReadWords leaves
    // its list untouched in that case.
    keys.clear();
    auto bytes = _resources.Load("Localization/keys");
    if (!bytes) return;
    Serialization::NetDataReader reader(*bytes);
    // Stops when less than a whole key is left. A file of 40 bytes yields two keys, and the 8
    // bytes left over raise the error below with those two keys already in the list.
    while (reader.AvailableBytes() >= 16) {
        LocalizationId key;
        key.A = reader.GetULong();
        key.B = reader.GetULong();
        keys.push_back(key);
    }
    if (!reader.EndOfData())
        throw LocalizationFormatException(fmt::format(
            "Localization resource \"Localization/keys\" is {0} bytes long, not a multiple of 16", bytes->size()));
}

void LocalizationDataManipulator::WriteWords(const std::vector<std::string>& localizationIdList) {
    WriteTextFile(_authoringFolder / "words.txt", "W", localizationIdList);
}

void LocalizationDataManipulator::ReadWords(std::vector<std::string>& words) {
    auto bytes = _resources.Load("Localization/words");
    if (!bytes) return;
    // Collected separately, so a broken file leaves `words` unchanged. The new words are added
    // after those already there, so a caller wanting a fresh list must empty it first.
    std::vector<std::string> read;
    ReadTexts(*bytes, "Localization/words", [&](std::string text) { read.push_back(std::move(text)); });
    for (auto& word : read) words.push_back(std::move(word));
}

// The values are stored without their keys, so they must come in the order of the key list.
void LocalizationDataManipulator::WriteLanguage(Language language, const std::vector<std::string>& values) {
    WriteTextFile(_authoringFolder / (std::string(Platform::LanguageName(language)) + ".txt"), "L", values);
}

std::size_t LocalizationDataManipulator::ReadLanguage(Language language, std::vector<std::string>& values) {
    std::string resource = ValuesPath(language);
    auto bytes = _resources.Load(resource);
    if (!bytes) throw LocalizationFormatException(fmt::format("Localization resource \"{0}\" was not found", resource));
    std::size_t count = 0;
    ReadTexts(*bytes, resource, [&](std::string text) {
        // The caller sizes `values` beforehand, and this method never grows it. With three slots,
        // a fourth text throws after the first three slots have been overwritten.
        if (count >= values.size())
            throw LocalizationFormatException(
                fmt::format("Localization resource \"{0}\" holds more than {1} values", resource, values.size()));
        values[count++] = std::move(text);
    });
    return count;
}

}  // namespace Tolvar::Localization
