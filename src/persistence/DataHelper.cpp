/*
 * Keeps named binary records in one fixed byte arena and moves the whole set to and from a save
 * file. The ordered key list holds each record's place, an index maps a key to its slot in that
 * list, and the allocator hands out ranges of the arena; the three have to change together. Set
 * and Fill pass objects through the reader and writer of the shared stream, which they leave reset
 * on success and on failure alike.
 */
#include "persistence/DataHelper.hpp"

#include <cstring>

#include <fmt/format.h>

#include "foundation/text/Utf8.hpp"
#include "platform/core/Log.hpp"

namespace Tolvar::DataService {

namespace {
constexpr std::size_t MaximumKeyBytes = 255;
}

DataHelper::DataHelper(std::shared_ptr<SharedDataStream> stream) : _stream(std::move(stream)) {
    // Sized once to the whole arena, so a position from the allocator can be used directly as an
    // offset here.
    _bytes.resize(MemoryAllocator::ArenaSize);
    _keys.reserve(32);
    _index.reserve(32);
}

// The pointer refers to an element of the key list, so it holds only until a Put of a new key, a
// Delete or a Clear.
const Pointer* DataHelper::Find(std::string_view key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_keys[it->second].second;
}

bool DataHelper::Has(std::string_view key) const { return Find(key) != nullptr; }

std::vector<std::string> DataHelper::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_keys.size());
    for (const auto& [key, pointer] : _keys) keys.push_back(key);
    return keys;
}

// Replaces the place of a known key without releasing the old one, so the caller has to settle
// that with the allocator first. A known key keeps its slot, and with it its position in the file.
void DataHelper::Put(std::string key, Pointer pointer) {
    auto it = _index.find(key);
    if (it != _index.end()) {
        _keys[it->second].second = pointer;
        return;
    }
    _index.emplace(key, _keys.size());
    _keys.emplace_back(std::move(key), pointer);
}

void DataHelper::Delete(std::string_view key) {
    auto it = _index.find(key);
    if (it == _index.end()) return;
    const std::size_t slot = it->second;
    _allocator.Release(_keys[slot].second);
    _index.erase(it);
    _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(slot));
    // Erasing moves the later entries down by one: deleting slot 1 of 4 turns slots 2 and 3 into 1
    // and 2. Without this step the index would lead to the wrong records.
    for (auto& [k, index] : _index)
        if (index > slot) --index;
}

void DataHelper::Set(std::string_view key, IBinarySerializableObject& binaryObject) {
    // Checked here rather than when the store is written, so a bad key names itself.
    if (Text::Utf8::SanitizedSize(key) > MaximumKeyBytes)
        throw SaveFileException(fmt::format("Can't save keys larger than 255 elements! {}", key));
    auto& writer = _stream->Writer;
    writer.Reset();
    // The object is serialized before the store is touched, so one that throws leaves the old
    // record in place; the half-filled writer is emptied for its next user.
    try {
        binaryObject.Serialize(writer);
    } catch (...) {
        writer.Reset();
        throw;
    }
    const std::size_t length = static_cast<std::size_t>(writer.Length());
    const Pointer* existing = Find(key);
    Pointer pointer;
    try {
        // A record of unchanged length is overwritten where it lies, with no call to the
        // allocator.
        if (existing && existing->Length == length) {
            pointer = *existing;
        } else if (existing) {
            // The old bytes are released only once the new ones have a place.
            _allocator.Save();
            // Giving up the old range first lets the new bytes use that space, which matters when
            // the arena is nearly full. If the allocation throws, Restore brings back the saved
            // state, and the old record is still intact because nothing has been copied yet.
            _allocator.Release(*existing);
            try {
                pointer = _allocator.Alloc(length);
            } catch (...) {
                _allocator.Restore();
                throw;
            }
        } else {
            pointer = _allocator.Alloc(length);
        }
    } catch (...) {
        writer.Reset();
        throw;
    }
    // The bytes are still in the writer, so it may be reset only after this copy. An empty record
    // skips the copy, as memcpy requires valid pointers even for zero bytes.
    if (length > 0) std::memcpy(_bytes.data() + pointer.Position, writer.Data().data(), length);
    writer.Reset();
    Put(std::string(key), pointer);
}

bool DataHelper::Fill(std::string_view key, IBinarySerializableObject& existsValue) {
    const Pointer* pointer = Find(key);
    if (!pointer) return false;
    auto& reader = _stream->Reader;
    // The last argument is an end position, not a length: a record of 20 bytes at 100 is read from
    // 100 to 120, which keeps the reader out of its neighbour.
    reader.SetSource(std::span<const std::uint8_t>(_bytes), pointer->Position,
                     static_cast<int>(pointer->Position) + pointer->Length);
    try {
        existsValue.Deserialize(reader);
    } catch (...) {
        // The reader is shared, so it must not go on pointing at the arena after a failed read.
        reader.Clear();
        throw;
    }
    reader.Clear();
    return true;
}

void DataHelper::Clear() {
    _keys.clear();
    _index.clear();
    _allocator.Clear();
}

// Writes a two-byte count, then for each record its key, its length and its raw bytes. ReadPayload
// expects just this order, and records go out in list order, so a reload keeps the order of the
// keys.
void DataHelper::WritePayload(Serialization::NetDataWriter& writer) {
    if (_keys.size() > 0xFFFF) throw SaveFileException(fmt::format("Can't save {} keys (at most 65535)", _keys.size()));
    writer.Put(static_cast<std::uint16_t>(_keys.size()));
    for (const auto& [key, pointer] : _keys) {
        writer.PutStringByte(key);
        writer.Put(pointer.Length);
        writer.Put(std::span<const std::uint8_t>(_bytes), pointer.Position, pointer.Length);
    }
}

void DataHelper::Write(FileDataService& files) {
    files.Write([this](Serialization::NetDataWriter& writer) { WritePayload(writer); });
}

void DataHelper::ReadPayload(Serialization::NetDataReader& reader) {
    // Everything is read and checked before the store changes.
    struct Entry {
        std::string Key;
        std::size_t Offset;
        std::uint16_t Length;
    };
    std::vector<Entry> entries;
    std::vector<std::uint8_t> staged;
    staged.reserve(MemoryAllocator::ArenaSize);
    const std::uint16_t count = reader.GetUShort();
    entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        std::string key = reader.GetStringByte();
        const std::uint16_t length = reader.GetUShort();
        // Compared before the staging buffer grows, so a length beyond the end of the file is
        // reported with the record's key.
        if (length > reader.AvailableBytes())
            throw SaveFileException(fmt::format("The save record \"{}\" of {} bytes is cut short: {} bytes remain",
                                                Platform::Printable(key), length, reader.AvailableBytes()));
        // Bounds the running total of all records, not just this one, so a set too large for the
        // arena fails while the current store is still whole.
        if (staged.size() + length > MemoryAllocator::ArenaSize)
            throw SaveFileException(fmt::format("Can't alloc memory. Length {0} bytes. AvailableSpace: {1}.", length,
                                                static_cast<long long>(MemoryAllocator::ArenaSize) -
                                                    static_cast<long long>(staged.size()) -
                                                    static_cast<long long>(length)));
        // An offset is kept rather than a pointer, as it stays right however the buffer grows.
        const std::size_t offset = staged.size();
        staged.resize(offset + length);
        if (length > 0) reader.GetBytes(staged, static_cast<int>(offset), length);
        entries.push_back({std::move(key), offset, length});
    }
    // The old records go only now, when the entire payload has been read and its total size is
    // known to be within the arena.
    Clear();
    for (Entry& entry : entries) {
        const Pointer pointer = _allocator.Alloc(entry.Length);
        if (entry.Length > 0) std::memcpy(_bytes.data() + pointer.Position, staged.data() + entry.Offset, entry.Length);
        Put(std::move(entry.Key), pointer);
    }
}

void DataHelper::Read(FileDataService& files) {
    files.Read([this](EFileDataType type, Serialization::NetDataReader& reader) {
        // Refused before anything is read, so a file of another type leaves the store unchanged.
        if (type != EFileDataType::Bytes) throw SaveFileException("Wrong type!");
        ReadPayload(reader);
    });
}

}  // namespace Tolvar::DataService
