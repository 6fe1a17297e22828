/*
 * Saves chunks as a run-length encoded model file and loads such files into chunk data, without
 * placing anything in the world. Save first checks the world and gathers names and chunks in a
 * plan, then builds the header, the blocks of chunk records and an end marker in memory, and
 * writes the file last. The Load overloads all end in ModelReader, which takes in one block at a
 * time; the bytes read with each block end with the length of the next. Field order must match
 * between the writing and reading halves. The writer and the read buffer are shared by all calls,
 * so two saves or two loads must not overlap.
 */
#include "voxels/VoxelSaveController.hpp"

#include <algorithm>
#include <streambuf>
#include <unordered_map>

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "platform/files/FileIo.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelWorld.hpp"

namespace Voxels {

namespace {

using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataReaderException;
using Tolvar::Serialization::NetDataSpanWriter;
using Tolvar::Serialization::NetDataWriter;

constexpr int32_t MaxBlockLength = 32767;  // a block length is a signed 16-bit field
constexpr int32_t FlushBelowFree = 8192;
// Bounds a run list while reading: one that needs more runs stops short of the volume and is
// refused. A chunk of 16 x 16 x 16 cells needs at most 4096 runs, since each covers at least one
// voxel.
constexpr int32_t MaxRuns = 10000;
// Counted out: 1 flag byte, 3 size bytes, 2 each for the name, palette and chunk counts, and 2 for
// the block length make 12.
constexpr int32_t MinHeaderLength = 12;  // the fixed header fields plus the first block's length
// Masking with this keeps saved visibility values at 63 or less, so none can be mistaken for the
// run marker 255.
constexpr uint8_t VisibilityBits = 0x3F;

struct SharedState {
    NetDataWriter Writer{false, VoxelSaveController::BufferSize};
    std::vector<uint8_t> ReadBuffer = std::vector<uint8_t>(VoxelSaveController::BufferSize);
};

// The state is built on first use and kept until the program ends. Initialising it is thread-safe
// by the language, but using it is not synchronised.
SharedState& Shared() {
    static SharedState state;
    return state;
}

std::string SizeText(int x, int y, int z) { return fmt::format("int3({0}, {1}, {2})", x, y, z); }

// Writes each run as a value and a count of 1 to 255, except that 255 zeros in a row become the
// single byte 255. For example, 300 zeros followed by two voxels of id 3 give 255, 0, 45, 3, 2.
// The short form relies on values staying below 255, because a reader takes a leading 255 as the
// marker.
template <class Put>
void EncodeRuns(std::span<const Voxel> voxels, bool visibility, uint8_t mask, Put&& put) {
    auto value = [&](size_t i) {
        return visibility ? static_cast<uint8_t>(voxels[i].Visibility & mask) : voxels[i].Id;
    };
    size_t i = 0;
    while (i < voxels.size()) {
        const uint8_t v = value(i);
        size_t count = 1;
        while (i + count < voxels.size() && count < 255 && value(i + count) == v) ++count;
        if (v == 0 && count == 255) {
            put(uint8_t{255});
        } else {
            put(v);
            put(static_cast<uint8_t>(count));
        }
        i += count;
    }
}

// ---- writing -------------------------------------------------------------------------------------

struct SavePlan {
    // These point into the world's chunks, so the world must not change between planning and
    // writing.
    std::vector<const Chunk*> Chunks;
    std::vector<std::string> Names;
    // Maps a name to its position in Names, so a block used by many chunks is stored once and
    // palette entries refer to it by number.
    std::unordered_map<std::string, uint16_t> NameIndex;
};

// Everything that could make the file disagree with itself is refused here, before any byte is written.
SavePlan PlanSave(VoxelWorld& world) {
    SavePlan plan;
    for (auto [key, chunk] : world.ChunkMap()) {
        if (chunk->IsEmpty()) continue;
        // PalleteLength counts the empty slot 0, so a length of 255 means 254 stored entries. This
        // check has to precede the palette loop below, whose 8-bit counter would wrap around
        // before reaching a greater length.
        if (chunk->PalleteLength > Chunk::MaxPalleteLength)
            throw VoxelFileError(fmt::format("Chunk {0} has {1} palette entries; a model file stores at most 254",
                                             SizeText(key.x, key.y, key.z), chunk->PalleteLength - 1));
        // Only x and z are checked because a record stores no y; reading sets it to 0.
        if (chunk->Position.x < INT16_MIN || chunk->Position.x > INT16_MAX || chunk->Position.z < INT16_MIN ||
            chunk->Position.z > INT16_MAX)
            throw VoxelFileError(fmt::format("Chunk {0} lies outside the 16-bit coordinates of a model file",
                                             SizeText(chunk->Position.x, chunk->Position.y, chunk->Position.z)));
        // An id must name an existing palette slot, as the reader refuses a run whose value is
        // greater than its palette's entry count.
        for (const Voxel& voxel : chunk->Blocks) {
            if (voxel.Id >= chunk->PalleteLength)
                throw VoxelFileError(fmt::format("Chunk {0} has a voxel with palette index {1} beyond its {2} entries",
                                                 SizeText(key.x, key.y, key.z), voxel.Id, chunk->PalleteLength - 1));
        }
        for (uint8_t i = 1; i < chunk->PalleteLength; ++i) {
            const BlockCache* entry = chunk->Pallete[i];
            if (!entry)
                throw VoxelFileError(
                    fmt::format("Chunk {0} has an empty palette entry {1}", SizeText(key.x, key.y, key.z), i));
            // Entries that share a name but differ in variant use one name here; the variant is
            // written with the palette entry.
            if (plan.NameIndex.contains(entry->Name)) continue;
            if (entry->Name.size() >= 256)
                throw VoxelFileError("Block name '" + entry->Name +
                                     "' takes 256 or more bytes; a model file stores at most 255");
            // The count is written as a signed 16-bit number, so one more name would read back as
            // negative.
            if (plan.Names.size() >= static_cast<size_t>(INT16_MAX))
                throw VoxelFileError("A model file stores at most 32767 block names");
            plan.NameIndex.emplace(entry->Name, static_cast<uint16_t>(plan.Names.size()));
            plan.Names.push_back(entry->Name);
        }
        if (plan.Chunks.size() >= static_cast<size_t>(INT16_MAX))
            throw VoxelFileError("A model file stores at most 32767 chunks");
        plan.Chunks.push_back(chunk);
    }
    return plan;
}

int32_t WriteHeader(NetDataWriter& writer, const SavePlan& plan, const VoxelIndexCalculator& index) {
    // With 256 names the highest index is 255 and still fits one byte; the 257th name switches
    // every palette entry to two bytes.
    const bool wide = plan.Names.size() > 256;
    writer.Reset();
    writer.Put(VoxelSaveController::Version);
    // Holds the place of the header length, which is known only once everything after it has been
    // written.
    writer.Put(uint16_t{0});
    writer.Put(static_cast<uint8_t>(wide ? 1 : 0));
    writer.Put(static_cast<uint8_t>(index.Size.x));
    writer.Put(static_cast<uint8_t>(index.Size.y));
    writer.Put(static_cast<uint8_t>(index.Size.z));
    writer.Put(static_cast<int16_t>(plan.Names.size()));
    for (const auto& name : plan.Names) writer.PutStringByte(name);
    // This first count is the number of palettes. One is written per chunk, in plan order, so a
    // chunk's ordinal is also its palette index.
    writer.Put(static_cast<int16_t>(plan.Chunks.size()));
    for (const Chunk* chunk : plan.Chunks) {
        writer.Put(static_cast<uint8_t>(chunk->PalleteLength - 1));
        for (uint8_t i = 1; i < chunk->PalleteLength; ++i) {
            const uint16_t name = plan.NameIndex.at(chunk->Pallete[i]->Name);
            if (wide)
                writer.Put(name);
            else
                writer.Put(static_cast<uint8_t>(name));
            writer.Put(chunk->Pallete[i]->Variant);
        }
    }
    // The number of chunk records, which the reader takes separately from the palette count even
    // though both are equal here.
    writer.Put(static_cast<int16_t>(plan.Chunks.size()));
    // The length is taken before the position returns to the start to fill in the first three
    // bytes. After that Length() would give 3, so the caller needs the returned value.
    const int32_t length = writer.Length();
    writer.Reset();
    writer.Put(VoxelSaveController::Version);
    // The stored length leaves out the version and itself, 3 bytes, but includes the 2-byte length
    // of the first block: a header of 13 bytes without names or chunks stores 12.
    writer.Put(static_cast<uint16_t>(length - 1));
    return length;
}

// The length is passed in because callers have already moved the writer back to fill in a length
// field, so its own Length() no longer covers the data.
void WriteOut(std::vector<uint8_t>& out, const NetDataWriter& writer, int32_t length) {
    const auto data = writer.Data();
    out.insert(out.end(), data.begin(), data.begin() + length);
}

// Expects two reserved bytes at the front of the writer, and fills them with the block length,
// which counts those bytes too. Afterwards the position stands just behind the field, so the next
// record starts a new block without further setup. With 100 bytes of records the field holds 102.
void FlushBlock(std::vector<uint8_t>& out, NetDataWriter& writer) {
    const int32_t length = writer.Length();
    writer.Reset();
    writer.Put(static_cast<int16_t>(length));
    WriteOut(out, writer, length);
}

void WriteRecord(NetDataWriter& writer, const Chunk& chunk, uint16_t ordinal, uint8_t mask) {
    // A record is hundreds of one-byte puts: a span writer keeps the position out of memory meanwhile.
    NetDataSpanWriter out(writer);
    out.Put(static_cast<int16_t>(chunk.Position.x));
    out.Put(static_cast<int16_t>(chunk.Position.z));
    out.Put(chunk.UpOffset);
    // Tells the reader which palette of the header belongs to this record.
    out.Put(ordinal);
    auto put = [&out](uint8_t b) { out.Put(b); };
    EncodeRuns(chunk.Blocks, false, mask, put);
    EncodeRuns(chunk.Blocks, true, mask, put);
}

// Bytes of a chunk record: coordinates, up offset, palette index and both run lists.
int64_t RecordSize(const Chunk& chunk, uint8_t mask) {
    // Two bytes each for x, z and the palette index plus one for the up offset make 7; this must
    // follow any change to the fields in WriteRecord.
    int64_t size = 7;
    // Runs the real encoder with a sink that only counts, so the size agrees with what WriteRecord
    // will produce under the same mask.
    auto count = [&size](uint8_t) { ++size; };
    EncodeRuns(chunk.Blocks, false, mask, count);
    EncodeRuns(chunk.Blocks, true, mask, count);
    return size;
}

void WriteFile(std::vector<uint8_t>& out, const SavePlan& plan, const VoxelIndexCalculator& index, uint8_t mask) {
    NetDataWriter& writer = Shared().Writer;
    // The writer reports a lack of room by exception; both kinds are turned into the error type
    // that callers of Save expect.
    try {
        WriteOut(out, writer, WriteHeader(writer, plan, index));
    } catch (const std::out_of_range&) {
        throw VoxelFileError(
            fmt::format("The voxel model header does not fit {0} bytes", VoxelSaveController::BufferSize));
    } catch (const Tolvar::Serialization::StringTooLongException&) {
        throw VoxelFileError("A block name takes 256 or more bytes in UTF-8");
    }
    writer.Reset();
    writer.Put(int16_t{0});  // reserved length field of the first block
    for (size_t k = 0; k < plan.Chunks.size(); ++k) {
        // Blocks are cut after a record once fewer than 8192 bytes are free. Only a record that would
        // not fit what is left of the block (where a writer without this test fails) starts a new
        // block early; the files are otherwise byte for byte the same.
        const int64_t record = RecordSize(*plan.Chunks[k], mask);
        // A length above 2 means the block already holds a record, so no block is flushed with
        // just its length field.
        if (writer.Length() > 2 && writer.Length() + record > MaxBlockLength) FlushBlock(out, writer);
        // Here the record stands alone after the length field and still does not fit. The reader
        // expects a record within one block, so it cannot be split.
        if (writer.Length() + record > MaxBlockLength)
            throw VoxelFileError(
                fmt::format("Chunk record {0} does not fit one block of {1} bytes", k, MaxBlockLength));
        WriteRecord(writer, *plan.Chunks[k], static_cast<uint16_t>(k), mask);
        if (VoxelSaveController::BufferSize - writer.Length() < FlushBelowFree) FlushBlock(out, writer);
    }
    // After an early or regular flush only the 2 reserved bytes are left, and then there is
    // nothing more to write.
    if (writer.Length() > 2) FlushBlock(out, writer);
    out.push_back(0);  // the terminator: a block length of 0
    out.push_back(0);
}

// ---- reading -------------------------------------------------------------------------------------

class SpanStreamBuf : public std::streambuf {
public:
    // Exposes the bytes as the stream's read area without copying, so they must outlive the
    // buffer. The const cast serves setg, which takes plain char pointers; reading does not write
    // through them. Past the end the base class reports end of file, which ReadExact notices as a
    // short read.
    explicit SpanStreamBuf(std::span<const uint8_t> bytes) {
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        setg(begin, begin, begin + bytes.size());
    }
};

class ModelReader {
public:
    ModelReader(const VoxelIndexCalculator& coordinates, const Pallete& pallete, std::istream& stream,
                std::vector<std::string>& names)
        : _coordinates(coordinates), _pallete(pallete), _stream(stream), _names(names), _buffer(Shared().ReadBuffer) {}

    ChunkDataMap Read() {
        uint8_t version = 0;
        ReadExact(&version, 1, "the version");
        if (version >= 4)
            throw VoxelFileError(
                fmt::format("Version mismatch. Expected {0} but got {1}!", VoxelSaveController::Version, version));
        // Kept for ReadRecord: the up offset is read from version 2 on and the visibility runs
        // from version 3 on.
        _version = version;
        uint8_t lengthBytes[2];
        ReadExact(lengthBytes, 2, "the header length");
        // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300.
        const int32_t headerLength = lengthBytes[0] | (lengthBytes[1] << 8);
        // Checked before reading, because the header goes into a buffer of fixed size.
        if (headerLength < MinHeaderLength || headerLength > VoxelSaveController::BufferSize)
            throw VoxelFileError(fmt::format("Voxel model header length {0} is outside {1}..{2}", headerLength,
                                             MinHeaderLength, VoxelSaveController::BufferSize));
        ReadExact(_buffer.data(), static_cast<size_t>(headerLength), "the header");
        Point(headerLength);
        try {
            ReadHeaderFields();
        } catch (const NetDataReaderException&) {
            throw VoxelFileError(
                fmt::format("Voxel model header is shorter than its fields (header length {0})", headerLength));
        }
        // Leftover bytes mean the stored length and the fields disagree, so the position of the
        // first block's length cannot be relied on either.
        if (_reader.AvailableBytes() != 0)
            throw VoxelFileError(fmt::format("Voxel model header length {0} leaves {1} bytes after its fields",
                                             headerLength, _reader.AvailableBytes()));
        if (_next == 0) throw VoxelFileError(fmt::format("Strange. Position: {0}", _position));

        ChunkDataMap result;
        // A negative count is raised to 0 first, since converting it to size_t would ask for an
        // enormous reservation.
        result.reserve(static_cast<size_t>(std::max<int16_t>(_chunkCount, 0)));
        ReadBlock(_next);
        for (int32_t k = 0; k < _chunkCount; ++k) {
            // A loop, because a block of length 2 carries no records, just the length of the one
            // after it.
            while (_reader.AvailableBytes() == 0) {
                if (_next == 0)
                    throw VoxelFileError(
                        fmt::format("Voxel model file ends after {0} of {1} chunk records", k, _chunkCount));
                ReadBlock(_next);
            }
            ChunkData chunk;
            try {
                chunk = ReadRecord(k);
            } catch (const NetDataReaderException&) {
                throw VoxelFileError(fmt::format("Chunk record {0} is truncated or spans two blocks", k));
            }
            // Copied out first so that the key does not refer into the chunk being moved from.
            const int3 key = chunk.Position;
            // If two records have the same position, the later one replaces the earlier.
            result.insert_or_assign(key, std::move(chunk));
        }
        if (_reader.AvailableBytes() != 0)
            throw VoxelFileError(fmt::format("{0} bytes follow the last chunk record", _reader.AvailableBytes()));
        if (_next != 0) throw VoxelFileError("A block follows the last chunk record instead of the end marker");
        return result;
    }

private:
    void ReadExact(uint8_t* destination, size_t count, const char* what) {
        // A short read shows in gcount, which also keeps the position in the error message correct
        // at the end of the file.
        _stream.read(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(count));
        const auto got = static_cast<size_t>(_stream.gcount());
        _position += static_cast<int64_t>(got);
        if (got != count)
            throw VoxelFileError(
                fmt::format("Voxel model file is truncated: {0} needs {1} bytes at position {2}, {3} are left", what,
                            count, _position - static_cast<int64_t>(got), got));
    }

    // The buffer holds length bytes: the payload, then the next block's length field.
    void Point(int32_t length) {
        // For a length of 102 the reader sees bytes 0 to 99, and bytes 100 and 101 form the next
        // length. A stored length above 32767 turns negative in the cast and is refused by
        // ReadBlock.
        _reader.SetSource(std::span<const uint8_t>(_buffer.data(), static_cast<size_t>(length - 2)));
        _next = static_cast<int16_t>(_buffer[static_cast<size_t>(length - 2)] |
                                     (_buffer[static_cast<size_t>(length - 1)] << 8));
    }

    void ReadBlock(int16_t length) {
        if (length < 2)
            throw VoxelFileError(fmt::format("Voxel model block length {0} is outside 2..{1}", length, MaxBlockLength));
        // Overwrites the bytes that the current reader points at, so a new block may be loaded
        // only once the previous one is used up.
        ReadExact(_buffer.data(), static_cast<size_t>(length), "a block");
        Point(length);
    }

    void ReadHeaderFields() {
        _wideNames = (_reader.GetByte() & 1) != 0;
        const int sx = _reader.GetByte(), sy = _reader.GetByte(), sz = _reader.GetByte();
        const int3& size = _coordinates.Size;
        // Runs cover a whole chunk in cell order, so they make sense only for the same chunk size.
        if (sx != size.x || sy != size.y || sz != size.z)
            throw VoxelFileError(fmt::format("World size mismatch! Expected {0} but got {1}!",
                                             SizeText(size.x, size.y, size.z), SizeText(sx, sy, sz)));
        _nameCount = _reader.GetShort();
        if (_nameCount < 0) throw VoxelFileError(fmt::format("Voxel model name count {0} is negative", _nameCount));
        for (int32_t i = 0; i < _nameCount; ++i) {
            std::string name = _reader.GetStringByte();
            if (!_pallete.Has(name)) throw VoxelFileError("Can't find block in pallete: '" + name + "'");
            // Names are appended to the caller's list. Palette entries count from the file's first
            // name, so they match positions in the list only if it was empty. After a failed load
            // the names read so far remain in it.
            _names.push_back(std::move(name));
        }
        const int16_t paletteCount = _reader.GetShort();
        // Each palette takes at least its own count byte, so a count above the bytes left cannot
        // be right and is refused before memory is set aside for it.
        if (paletteCount < 0 || paletteCount > _reader.AvailableBytes())
            throw VoxelFileError(fmt::format("Voxel model palette count {0} does not fit its header", paletteCount));
        _palettes.assign(static_cast<size_t>(paletteCount), {});
        for (auto& palette : _palettes) {
            const uint8_t entries = _reader.GetByte();
            if (entries >= Chunk::MaxPalleteLength)
                throw VoxelFileError(
                    fmt::format("A chunk palette of {0} entries exceeds the 254 a chunk holds", entries));
            palette.reserve(entries);
            for (uint8_t e = 0; e < entries; ++e) {
                const int32_t name = _wideNames ? _reader.GetUShort() : _reader.GetByte();
                if (name >= _nameCount)
                    throw VoxelFileError(fmt::format("Palette entry names block {0} of {1}", name, _nameCount));
                palette.push_back(PalleteBlock{static_cast<int16_t>(name), _reader.GetByte()});
            }
        }
        _chunkCount = _reader.GetShort();
    }

    ChunkData ReadRecord(int32_t k) {
        ChunkData chunk;
        const auto [x, z] = _reader.GetFields<int16_t, int16_t>();
        chunk.Position = int3{x, 0, z};
        // Older files have no such byte; reading one anyway would shift all later fields of the
        // record.
        chunk.UpOffset = _version >= 2 ? _reader.GetByte() : uint8_t{0};
        const uint16_t palette = _reader.GetUShort();
        if (palette >= _palettes.size())
            throw VoxelFileError(fmt::format("Chunk record {0} uses palette {1} of {2}", k, palette, _palettes.size()));
        // Copied rather than moved, as several records may name the same palette.
        chunk.Pallete = _palettes[palette];
        // Ids run from 1 to the palette size with 0 for empty, so the size itself is still a valid
        // value.
        ReadRuns(k, chunk.Voxels, static_cast<int32_t>(chunk.Pallete.size()));
        if (_version >= 3) ReadRuns(k, chunk.Visibility, -1);
        return chunk;
    }

    // maxValue < 0: any value byte is accepted (visibility bits). The runs are read through a local
    // copy of the reader, so its position stays in a register while the runs are stored; any failure
    // ends the whole read, so the member reader is brought up to date only at the end.
    // They go into a list kept from record to record, which has grown to the longest list already, and
    // are then copied to the chunk in one allocation of the right size.
    void ReadRuns(int32_t k, std::vector<LengthEncodedVoxel>& out, int32_t maxValue) {
        std::vector<LengthEncodedVoxel>& runs = _runs;
        runs.clear();
        NetDataReader reader = _reader;
        const int32_t volume = _coordinates.Volume;
        int32_t total = 0;
        int32_t count = 0;
        while (total < volume && count < MaxRuns) {
            const uint8_t value = reader.GetByte();
            // The marker stands alone without a count byte. An empty chunk of 4096 voxels takes 16
            // markers for 4080 voxels and then the pair 0, 16.
            if (value == 255) {
                runs.push_back({0, 255});
                total += 255;
            } else {
                const uint8_t length = reader.GetByte();
                // A run of length 0 covers nothing, and the encoder does not produce one.
                if (length == 0) throw VoxelFileError(fmt::format("Chunk record {0} has a run of length 0", k));
                if (maxValue >= 0 && value > maxValue)
                    throw VoxelFileError(
                        fmt::format("Chunk record {0} uses block {1} of a palette of {2}", k, value, maxValue));
                runs.push_back({value, length});
                total += length;
            }
            ++count;
        }
        _reader = reader;
        // Catches both a last run that reaches past the volume and a list cut off by the run
        // limit.
        if (total != volume)
            throw VoxelFileError(
                fmt::format("Chunk record {0} runs cover {1} voxels, the chunk volume is {2}", k, total, volume));
        out.assign(runs.begin(), runs.end());
    }

    const VoxelIndexCalculator& _coordinates;
    const Pallete& _pallete;
    std::istream& _stream;
    std::vector<std::string>& _names;
    // The shared read buffer, which _reader views without owning.
    std::vector<uint8_t>& _buffer;
    NetDataReader _reader;
    int64_t _position = 0;
    uint8_t _version = 0;
    bool _wideNames = false;
    int16_t _nameCount = 0;
    int16_t _chunkCount = 0;
    // Length of the block that follows the one in the buffer; 0 once the end marker has been
    // reached.
    int16_t _next = 0;
    std::vector<std::vector<PalleteBlock>> _palettes;
    std::vector<LengthEncodedVoxel> _runs;
};

}  // namespace

void VoxelSaveController::WriteRuns(std::vector<uint8_t>& out, std::span<const Voxel> voxels, bool visibility) {
    // The full mask leaves visibility bytes as they are, whereas Save reduces them to the six low
    // bits.
    EncodeRuns(voxels, visibility, 0xFF, [&out](uint8_t b) { out.push_back(b); });
}

void VoxelSaveController::Save(VoxelWorld& world, const std::filesystem::path& path, uint8_t mask) {
    // Checks and encoding finish before the path is touched, so a world that cannot be stored
    // leaves an existing file as it was.
    const SavePlan plan = PlanSave(world);
    std::vector<uint8_t> bytes;
    WriteFile(bytes, plan, world.Index(), static_cast<uint8_t>(mask & VisibilityBits));
    try {
        Platform::Files::WriteFileAtomic(path, bytes);
    } catch (const std::exception& error) {
        throw VoxelFileError("Can't write the voxel model file '" + path.string() + "': " + error.what());
    }
}

ChunkDataMap VoxelSaveController::Load(VoxelWorld& world, const std::filesystem::path& path,
                                       std::vector<std::string>& blockNames) {
    std::vector<uint8_t> bytes;
    try {
        bytes = Platform::Files::ReadWholeFile(path);
    } catch (const std::exception& error) {
        throw VoxelFileError("Can't read the voxel model file '" + path.string() + "': " + error.what());
    }
    return Load(world, std::span<const uint8_t>(bytes), blockNames);
}

ChunkDataMap VoxelSaveController::Load(VoxelWorld& world, std::istream& stream, std::vector<std::string>& blockNames) {
    return Load(world.Index(), world.Pallete(), stream, blockNames);
}

ChunkDataMap VoxelSaveController::Load(VoxelWorld& world, std::span<const uint8_t> bytes,
                                       std::vector<std::string>& blockNames) {
    // The buffer and stream live on this stack frame, which is enough because the result holds its
    // own copies of the data.
    SpanStreamBuf buffer(bytes);
    std::istream stream(&buffer);
    return Load(world.Index(), world.Pallete(), stream, blockNames);
}

// Needs just a chunk size and a palette, so a model can be read without a world.
ChunkDataMap VoxelSaveController::Load(const VoxelIndexCalculator& coordinates, const Pallete& worldPallete,
                                       std::istream& stream, std::vector<std::string>& blockNames) {
    return ModelReader(coordinates, worldPallete, stream, blockNames).Read();
}

}  // namespace Voxels
