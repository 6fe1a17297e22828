#pragma once
// Files made of padded blocks (docs/formats/save-file.md): each block is a u16 size in 16-byte units,
// a type byte, a u16 element count (Bytes and Strings blocks), the payload and pseudo-random padding;
// an 18-byte end block closes the file and readers never look behind it.
//
// Writing: SaveFile opens the file, Write adds blocks, Eof adds the end block and finishes the file.
// The blocks go to a temporary sibling that replaces the file only when Eof has written everything, so a
// save that fails or is cut short (Discard, an exception, a crash) leaves the previous file as it was.
// Reading: LoadFile opens an existing file, Read hands over one block at a time, Close closes it. A
// reader of a block is bounded by that block's body.
//
// Failures are exceptions: SaveFileException for a broken or truncated file and for what the format
// cannot hold; Platform::Files::FileError for the file system. Main thread only; the shared stream
// (SharedDataStream) carries each block, so no block is built while a record is being serialized.
// Writing a block allocates nothing once the shared writer has grown to it; reading reuses one buffer
// and grows it only for a larger body.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "persistence/EFileDataType.hpp"
#include "persistence/SharedDataStream.hpp"
#include "platform/files/FileStream.hpp"

namespace Tolvar::DataService {

class SaveFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileDataService {
public:
    // The most blocks that the dictionary readers read from one file.
    static constexpr int MaximumChunks = 128;
    // The largest block body, in 16-byte units (the u16 size field).
    static constexpr int MaximumBlockUnits = 65535;
    static constexpr int EndBlockLength = 18;

    using WriteCallback = std::function<void(Serialization::NetDataWriter&)>;
    using ReadCallback = std::function<void(EFileDataType, Serialization::NetDataReader&)>;
    // Returns true to stop reading.
    using BlockCallback = std::function<bool(EFileDataType, Serialization::NetDataReader&)>;
    using Dictionary = std::map<std::string, std::vector<std::uint8_t>>;
    // Free space, in whole MiB, of the file system that holds the path.
    using SpaceQuery = std::function<std::uint64_t(const std::filesystem::path&)>;

    explicit FileDataService(std::shared_ptr<SharedDataStream> stream);
    ~FileDataService();
    FileDataService(const FileDataService&) = delete;
    FileDataService& operator=(const FileDataService&) = delete;

    SharedDataStream& Stream() { return *_stream; }
    // Tests and other platforms ask their own free-space source.
    void SetSpaceQuery(SpaceQuery query) { _spaceQuery = std::move(query); }

    // Fails with "[FileDataService] Not enough memory space!" when the space check fails; nothing is
    // opened then. A file still open from an earlier save or load is dropped first.
    void SaveFile(const std::filesystem::path& path);
    // One Bytes block whose payload the callback writes into the shared writer; element count 1.
    void Write(const WriteCallback& writeCallback);
    // One Bytes block holding a u32 length and the bytes; a length of -1 means from offset to the end.
    void Write(std::span<const std::uint8_t> bytes, int offset = 0, int length = -1);
    // Strings blocks holding the strings in order, as many as needed; an empty list writes nothing.
    void Write(std::span<const std::string> strings);
    // The end block; then the file replaces the previous one and is closed.
    void Eof();
    // Drops an unfinished save: the temporary file goes, the previous file stays.
    void Discard() noexcept;

    // False (and nothing opened) when there is nothing at `path`; SaveFileException when something
    // other than a file is there (a folder is no missing save).
    bool LoadFile(const std::filesystem::path& path);
    // Reads the next block of the open file; the reader stands at the payload (the element count of a
    // Bytes or Strings block has been read).
    void Read(const ReadCallback& readCallback);
    void Close() noexcept;

    bool IsWriting() const { return _writing.has_value(); }
    bool IsReading() const { return _reading.has_value(); }

    void DeleteFile(const std::filesystem::path& path);
    // More than 10 MiB free where the path lives.
    bool HasAvailableSpace(const std::filesystem::path& path);

    // A whole file of dictionary blocks and the end block, in the dictionary's order.
    void SaveDictionary(const std::filesystem::path& path, const Dictionary& dictionary);
    // Reads the dictionary blocks of an existing file into `dictionary` (a key read again keeps the
    // last value); a missing file changes nothing. At most MaximumChunks blocks are read.
    void Load(const std::filesystem::path& path, Dictionary& dictionary);
    // Hands each block (the reader at its element count) to the callback until it returns true, the
    // end block, or MaximumChunks blocks.
    void Load(const std::filesystem::path& path, const BlockCallback& blockCallback);

private:
    void CheckSpace(const std::filesystem::path& path);
    void Reserve(EFileDataType type);
    void Flush(EFileDataType type, int count);
    void WriteEndBlock();
    // Reads one block into the read buffer; the reader stands after the type byte.
    EFileDataType ReadBlock();
    void RequireWriting() const;

    std::shared_ptr<SharedDataStream> _stream;
    SpaceQuery _spaceQuery;
    std::optional<Platform::Files::AtomicFileWriteStream> _writing;
    std::optional<Platform::Files::FileReadStream> _reading;
    std::vector<std::uint8_t> _readBuffer;
};

}  // namespace Tolvar::DataService
