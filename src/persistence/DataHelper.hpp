#pragma once
// The in-memory store of every save record (IData): key -> the record's bytes in one arena of 65535
// bytes (MemoryAllocator), keys in the order they were first set since the last Clear. Its written form
// is the payload of one Bytes block of the save file: u16 key count, then per key a u8-counted UTF-8
// key, a u16 record length and the record's bytes (docs/formats/save-file.md).
//
// Records are serialized into the shared writer and read from the shared reader (SharedDataStream), so
// no operation of the store may run inside a record's Serialize or Deserialize. Nothing allocates for
// record bytes after construction; keys are held outside the arena.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persistence/FileDataService.hpp"
#include "persistence/IData.hpp"
#include "persistence/MemoryAllocator.hpp"

namespace Tolvar::DataService {

class DataHelper final : public IData {
public:
    explicit DataHelper(std::shared_ptr<SharedDataStream> stream);

    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void Set(std::string_view key, IBinarySerializableObject& binaryObject) override;
    bool Fill(std::string_view key, IBinarySerializableObject& existsValue) override;

    // Forgets every key and frees the whole arena.
    void Clear();
    // The store as one Bytes block of the open file.
    void Write(FileDataService& files);
    // The next block of the open file becomes the store. "Wrong type!" for a block that is not Bytes;
    // a broken or truncated store fails with SaveFileException. Any failure leaves the store as it was.
    void Read(FileDataService& files);
    std::uint16_t AvailableBytes() const { return _allocator.AvailableSpace(); }

    const MemoryAllocator& Allocator() const { return _allocator; }
    // Null when the key is not stored.
    const Pointer* Find(std::string_view key) const;
    std::size_t Count() const { return _keys.size(); }
    // The keys in the written order.
    std::vector<std::string> Keys() const;

private:
    void WritePayload(Serialization::NetDataWriter& writer);
    void ReadPayload(Serialization::NetDataReader& reader);
    void Put(std::string key, Pointer pointer);

    std::vector<std::uint8_t> _bytes;
    // Keys in insertion order with their pointers; `_index` finds a key's slot.
    std::vector<std::pair<std::string, Pointer>> _keys;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
    };
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> _index;
    MemoryAllocator _allocator;
    std::shared_ptr<SharedDataStream> _stream;
};

}  // namespace Tolvar::DataService
