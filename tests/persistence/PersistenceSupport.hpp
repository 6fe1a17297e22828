#pragma once
// Files and records for the persistence tests: whole-file reads and writes, and a record of raw bytes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/serialization/IBinarySerializableObject.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace PersistenceTest {

// Reads bytes into the record, which must throw; a message given is the error's text.
inline void ExpectReadFails(Tolvar::Serialization::IBinarySerializableObject& record, std::vector<std::uint8_t> bytes,
                            const char* message) {
    Tolvar::Serialization::NetDataReader reader(bytes);
    try {
        record.Deserialize(reader);
        ADD_FAILURE() << "read a bad record";
    } catch (const std::exception& e) {
        if (message) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every file name in the folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A record that writes its bytes as they are and reads a fixed count back.
class RawRecord final : public Tolvar::Serialization::IBinarySerializableObject {
public:
    RawRecord() = default;
    explicit RawRecord(std::vector<std::uint8_t> bytes)
        : Bytes(std::move(bytes)), ReadCount(static_cast<int>(Bytes.size())) {}
    static RawRecord OfLength(std::size_t length, std::uint8_t fill = 7) {
        return RawRecord(std::vector<std::uint8_t>(length, fill));
    }

    std::vector<std::uint8_t> Bytes;
    // How many bytes Deserialize reads (-1: up to the end of what the reader offers).
    int ReadCount = -1;

    void Serialize(Tolvar::Serialization::NetDataWriter& writer) override {
        writer.Put(Bytes, 0, static_cast<int>(Bytes.size()));
    }
    void Deserialize(Tolvar::Serialization::NetDataReader& reader) override {
        const int count = ReadCount < 0 ? reader.AvailableBytes() : ReadCount;
        std::vector<std::uint8_t> read(static_cast<std::size_t>(count));
        reader.GetBytes(read, 0, count);
        Bytes = std::move(read);
    }
};

}  // namespace PersistenceTest
