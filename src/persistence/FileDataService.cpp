/*
 * Turns payloads into padded blocks on the way out and blocks back into payloads on the way in,
 * all through the one writer and reader of the shared stream. Each Write overload checks that a
 * save is open, lets Reserve leave room for the header, appends its payload and lets Flush size,
 * pad and write the block; SaveDictionary runs the same cycle from opening to commit in a single
 * call. ReadBlock fetches and checks every block for Read and both Load overloads. Opening a save
 * or a load drops whichever was open before, so the two are not used side by side.
 */
#include "persistence/FileDataService.hpp"

#include <fmt/format.h>

#include "foundation/text/Utf8.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"
#include "platform/files/FileIo.hpp"

namespace Tolvar::DataService {

namespace {
// Bytes before the payload of a Bytes or Strings block: size (2), type (1) and element count (2).
// Reserve must put exactly this many, since Flush skips this many when it writes the body.
constexpr int HeaderLength = 5;
constexpr std::uint64_t MinimumFreeMegabytes = 10;

[[noreturn]] void ThrowShortRead(std::size_t expected, std::size_t actual) {
    throw SaveFileException(fmt::format("Something wrong! Should read {0}, but read {1}", expected, actual));
}

[[noreturn]] void ThrowKeyTooLong(std::string_view text) {
    throw SaveFileException(fmt::format("Can't save keys larger than 255 elements! {}", text));
}

// Loops because one Read may return fewer bytes than asked for; a read of 0 ends the loop. The
// result can therefore be short, and the caller has to compare it with the size it wanted.
std::size_t ReadFully(Platform::Files::FileReadStream& stream, std::span<std::uint8_t> buffer) {
    std::size_t total = 0;
    while (total < buffer.size()) {
        const std::size_t got = stream.Read(buffer.subspan(total));
        if (got == 0) break;
        total += got;
    }
    return total;
}
}  // namespace

FileDataService::FileDataService(std::shared_ptr<SharedDataStream> stream)
    : _stream(std::move(stream)), _spaceQuery(&Platform::Files::AvailableSpaceMegabytes) {
    _readBuffer.resize(SharedDataStream::InitialSize);
}

// An instance destroyed before Eof drops its unfinished save instead of committing it. Both calls
// also leave the shared writer and reader empty for the other users of the stream.
FileDataService::~FileDataService() {
    Discard();
    Close();
}

bool FileDataService::HasAvailableSpace(const std::filesystem::path& path) {
    // A bare file name has no parent path, so the current folder is asked instead.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Strictly more than the minimum: 10 free MiB fail, 11 pass.
    return _spaceQuery(folder) > MinimumFreeMegabytes;
}

void FileDataService::CheckSpace(const std::filesystem::path& path) {
    if (!HasAvailableSpace(path)) throw SaveFileException("[FileDataService] Not enough memory space!");
}

void FileDataService::SaveFile(const std::filesystem::path& path) {
    // The check runs before Discard and Close, so a refused save leaves a file that is already
    // open as it was.
    CheckSpace(path);
    Discard();
    Close();
    _stream->Writer.Reset();
    _writing.emplace(path);
}

void FileDataService::RequireWriting() const {
    if (!_writing) throw std::logic_error("FileDataService: no file is open for writing (SaveFile first)");
}

// Starts a block by clearing the shared writer and putting placeholder header bytes, so the
// payload begins at offset 5. Whatever the writer held before is lost, so a pending block must be
// flushed first.
void FileDataService::Reserve(EFileDataType type) {
    auto& writer = _stream->Writer;
    writer.Reset();
    writer.Put(std::uint16_t{0});
    writer.Put(static_cast<std::uint8_t>(type));
    writer.Put(std::uint16_t{0});
}

// Finishes the block begun by Reserve: works out its size, checks both 16-bit fields, pads the
// body and writes it. The writer is empty afterwards, on failure too, so the next block needs a
// new Reserve.
void FileDataService::Flush(EFileDataType type, int count) {
    auto& writer = _stream->Writer;
    // The size field does not count its own 2 bytes, and adding 15 rounds up to whole units. With
    // 13 payload bytes the writer holds 18, and (18 - 2 + 15) / 16 gives 1 unit; with 14 it holds
    // 19 and gives 2.
    const long long units = (static_cast<long long>(writer.Length()) - 2 + 15) / 16;
    // The size and count fields are 16 bits: a block they cannot describe is never written.
    if (units > MaximumBlockUnits) {
        writer.Reset();
        throw SaveFileException(fmt::format("A block of {} bytes is larger than the {} bytes a block can hold",
                                            writer.Length(), MaximumBlockUnits * 16));
    }
    if (count < 0 || count > 0xFFFF) {
        writer.Reset();
        throw SaveFileException(fmt::format("A block cannot hold {} elements (at most 65535)", count));
    }
    // Total block length with the size field: 1 unit ends at 18 bytes, 2 units at 34.
    const int end = 2 + 16 * static_cast<int>(units);
    Platform::Random& random = Platform::Random::Shared();
    while (writer.Length() < end) writer.Put(static_cast<std::uint8_t>(random.Range(0, 255)));
    // The real header is built here, low byte first, because size and count are known only now.
    // The placeholders in the writer never reach the file, which is why the body below starts at
    // HeaderLength.
    const std::uint8_t header[HeaderLength] = {static_cast<std::uint8_t>(units & 0xFF),
                                               static_cast<std::uint8_t>((units >> 8) & 0xFF),
                                               static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(count & 0xFF),
                                               static_cast<std::uint8_t>((count >> 8) & 0xFF)};
    try {
        _writing->Write(header);
        _writing->Write(writer.Data().subspan(HeaderLength, static_cast<std::size_t>(end - HeaderLength)));
    } catch (...) {
        writer.Reset();
        throw;
    }
    writer.Reset();
}

// The callback fills the shared writer behind the reserved header, so it must only append and must
// not start another block on this service. If it throws, nothing of this block has been written
// and the save stays open with its earlier blocks; the caller decides between going on and
// Discard.
void FileDataService::Write(const WriteCallback& writeCallback) {
    RequireWriting();
    Reserve(EFileDataType::Bytes);
    try {
        writeCallback(_stream->Writer);
    } catch (...) {
        _stream->Writer.Reset();
        throw;
    }
    Flush(EFileDataType::Bytes, 1);
}

void FileDataService::Write(std::span<const std::uint8_t> bytes, int offset, int length) {
    RequireWriting();
    // Checked first so that the subtractions below cannot wrap around. An offset equal to the size
    // is allowed and gives an empty payload of length 0.
    if (offset < 0 || static_cast<std::size_t>(offset) > bytes.size())
        throw std::out_of_range(fmt::format("offset {} is outside the {} bytes", offset, bytes.size()));
    const std::size_t count =
        length < 0 ? bytes.size() - static_cast<std::size_t>(offset) : static_cast<std::size_t>(length);
    if (count > bytes.size() - static_cast<std::size_t>(offset))
        throw std::out_of_range(
            fmt::format("{} bytes from offset {} are more than the {} bytes", count, offset, bytes.size()));
    Reserve(EFileDataType::Bytes);
    auto& writer = _stream->Writer;
    writer.Put(static_cast<std::uint32_t>(count));
    writer.Put(bytes, offset, static_cast<int>(count));
    Flush(EFileDataType::Bytes, 1);
}

void FileDataService::Write(std::span<const std::string> strings) {
    RequireWriting();
    auto& writer = _stream->Writer;
    Reserve(EFileDataType::Strings);
    int counter = 0;
    for (const std::string& text : strings) {
        // Measured on the sanitized text, because the length in front of each string is a single
        // byte and 255 is the most it can hold.
        const std::size_t bytes = Text::Utf8::SanitizedSize(text);
        if (bytes > 255) {
            // Blocks flushed earlier in this call remain in the open save, so a caller that wants
            // all strings or none has to call Discard.
            writer.Reset();
            ThrowKeyTooLong(text);
        }
        // The extra 1 is the string's length byte, and 2 bytes of the capacity are kept spare.
        // With a capacity of 1024 and 900 bytes used, a string of 121 bytes still joins the block
        // (1022 against 1022), while one of 122 starts a new one. The count field sets the second
        // limit.
        if (static_cast<long long>(writer.Capacity()) - 2 < static_cast<long long>(bytes) + writer.Length() + 1 ||
            counter == 0xFFFF) {
            // A first string larger than the buffer starts no empty block before it.
            if (counter != 0) {
                Flush(EFileDataType::Strings, counter);
                Reserve(EFileDataType::Strings);
            }
            counter = 0;
        }
        writer.PutStringByte(text);
        ++counter;
    }
    if (counter != 0) Flush(EFileDataType::Strings, counter);
    // For an empty list this drops the header that was reserved but never flushed.
    writer.Reset();
}

// The block is a size of 1 unit, the type byte and 15 padding bytes, 18 in all. It has no element
// count, so readers must not fetch one for this type.
void FileDataService::WriteEndBlock() {
    std::uint8_t block[EndBlockLength];
    block[0] = 1;
    block[1] = 0;
    block[2] = static_cast<std::uint8_t>(EFileDataType::Eof);
    Platform::Random& random = Platform::Random::Shared();
    for (int i = 3; i < EndBlockLength; ++i) block[i] = static_cast<std::uint8_t>(random.Range(0, 256));
    _writing->Write(block);
}

// A failure ends the save as well: the stream is dropped either way, so Eof cannot be tried again
// without a new SaveFile.
void FileDataService::Eof() {
    RequireWriting();
    try {
        WriteEndBlock();
        _stream->Writer.Reset();
        _writing->Commit();
    } catch (...) {
        _writing.reset();
        _stream->Writer.Reset();
        throw;
    }
    _writing.reset();
}

// Can be called at any time; with no save open it only empties the shared writer.
void FileDataService::Discard() noexcept {
    if (_writing) {
        _writing->Discard();
        _writing.reset();
    }
    _stream->Writer.Reset();
}

bool FileDataService::LoadFile(const std::filesystem::path& path) {
    // Both tests come before Discard and Close, so a wrong or missing path does not disturb a file
    // that is already open.
    if (Platform::Files::IsOtherThanFile(path)) throw SaveFileException(path.string() + " is not a file");
    if (!Platform::Files::FileExists(path)) return false;
    Discard();
    Close();
    _stream->Writer.Reset();
    _reading.emplace(path);
    return true;
}

void FileDataService::Close() noexcept {
    _reading.reset();
    _stream->Reader.Clear();
}

// Any block it finds short or of size 0 closes the file before throwing, since the position in the
// file no longer marks the start of a block. The type byte is cast unchecked, so callers must
// expect values outside the enum.
EFileDataType FileDataService::ReadBlock() {
    if (!_reading) throw std::logic_error("FileDataService: no file is open for reading (LoadFile first)");
    std::uint8_t sizeBytes[2];
    const std::size_t gotSize = ReadFully(*_reading, sizeBytes);
    if (gotSize != 2) {
        Close();
        ThrowShortRead(2, gotSize);
    }
    // Low byte first: the bytes 02 01 mean 258 units, a body of 4128 bytes.
    const std::size_t units = static_cast<std::size_t>(sizeBytes[0]) | (static_cast<std::size_t>(sizeBytes[1]) << 8);
    if (units == 0) {
        Close();
        throw SaveFileException("Something wrong! A block of size 0 has no type");
    }
    const std::size_t body = units * 16;
    if (_readBuffer.size() < body) _readBuffer.resize(body);
    const std::size_t got = ReadFully(*_reading, std::span(_readBuffer.data(), body));
    if (got != body) {
        Close();
        ThrowShortRead(body, got);
    }
    auto& reader = _stream->Reader;
    // The reader looks straight into the read buffer, so what it points at lasts only until the
    // next ReadBlock. Its end is the end of the body, padding included, so it cannot tell where
    // the payload stops.
    reader.SetSource(std::span<const std::uint8_t>(_readBuffer.data(), body), 0, static_cast<int>(body));
    return static_cast<EFileDataType>(reader.GetByte());
}

// The end block reaches the callback like any other, and it is the caller who must stop there. The
// reader is cleared on return, so the callback must copy what it wants to keep. If the callback
// throws, the file stays open at the next block.
void FileDataService::Read(const ReadCallback& readCallback) {
    const EFileDataType type = ReadBlock();
    auto& reader = _stream->Reader;
    if (type == EFileDataType::Bytes || type == EFileDataType::Strings) reader.GetUShort();
    try {
        readCallback(type, reader);
    } catch (...) {
        reader.Clear();
        throw;
    }
    reader.Clear();
}

void FileDataService::DeleteFile(const std::filesystem::path& path) {
    if (Platform::Files::FileExists(path)) Platform::Files::DeleteFile(path);
}

void FileDataService::SaveDictionary(const std::filesystem::path& path, const Dictionary& dictionary) {
    CheckSpace(path);
    Discard();
    Close();
    _writing.emplace(path);
    auto& writer = _stream->Writer;
    try {
        Reserve(EFileDataType::Bytes);
        int counter = 0;
        for (const auto& [key, value] : dictionary) {
            const std::size_t keyBytes = Text::Utf8::SanitizedSize(key);
            if (keyBytes > 255) ThrowKeyTooLong(key);
            if (value.size() > 0xFFFFFFFFu)
                throw SaveFileException(fmt::format("The value of \"{}\" is too large to save", key));
            if (static_cast<long long>(writer.Capacity()) - 2 <
                    static_cast<long long>(keyBytes) + writer.Length() + static_cast<long long>(value.size()) + 1 ||
                counter == 0xFFFF) {
                // An entry too large for the buffer when the block is still empty flushes nothing;
                // it goes in as the block's first entry.
                if (counter != 0) {
                    Flush(EFileDataType::Bytes, counter);
                    Reserve(EFileDataType::Bytes);
                }
                counter = 0;
            }
            writer.PutStringByte(key);
            writer.Put(static_cast<std::uint32_t>(value.size()));
            writer.Put(value, 0, static_cast<int>(value.size()));
            ++counter;
        }
        // An empty dictionary writes no Bytes block, and the file then consists of the end block
        // alone.
        if (counter != 0) Flush(EFileDataType::Bytes, counter);
        WriteEndBlock();
        writer.Reset();
        _writing->Commit();
    } catch (...) {
        // Unlike the Write overloads, a failure here abandons the whole save, because this method
        // opened it itself.
        Discard();
        throw;
    }
    _writing.reset();
}

// Merges into the dictionary: keys the file does not mention keep their present values.
void FileDataService::Load(const std::filesystem::path& path, Dictionary& dictionary) {
    if (!Platform::Files::FileExists(path)) return;
    Dictionary read;
    Load(path, [&read](EFileDataType type, Serialization::NetDataReader& reader) {
        if (type == EFileDataType::Eof) return true;
        if (type != EFileDataType::Bytes)
            throw Platform::ArgumentOutOfRangeException("type", std::to_string(static_cast<int>(type)));
        const std::int16_t count = reader.GetShort();
        for (int i = 0; i < count; ++i) {
            std::string key = reader.GetStringByte();
            const std::uint32_t length = reader.GetUInt();
            // Tested before the vector is made, so a damaged length cannot ask for up to 4 GiB of
            // memory.
            if (length > static_cast<std::uint32_t>(reader.AvailableBytes()))
                throw SaveFileException(
                    fmt::format("Something wrong! Should read {0}, but read {1}", length, reader.AvailableBytes()));
            std::vector<std::uint8_t> value(length);
            reader.GetBytes(value, 0, static_cast<int>(length));
            read[std::move(key)] = std::move(value);
        }
        return false;
    });
    // A broken file changes nothing: what was read goes in only once the whole file was read.
    for (auto& [key, value] : read) dictionary[key] = std::move(value);
}

// Unlike Read, this leaves the element count of a Bytes or Strings block for the callback to
// fetch. A missing file returns without a single call, and the file is closed at the end however
// the loop ends.
void FileDataService::Load(const std::filesystem::path& path, const BlockCallback& blockCallback) {
    if (!LoadFile(path)) return;
    try {
        for (int i = 0; i < MaximumChunks; ++i) {
            const EFileDataType type = ReadBlock();
            if (blockCallback(type, _stream->Reader)) break;
        }
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

}  // namespace Tolvar::DataService
