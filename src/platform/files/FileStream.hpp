// Streams over one open file, for formats written or read piece by piece (model files, save blocks).
//
// Semantics and costs:
// - A stream owns its file descriptor and closes it when destroyed (every path, exceptions included);
//   `Close` closes early and reports a failing close. Using a closed stream throws FileError.
// - FileWriteStream writes straight through (no user-space buffer): `Write` loops until every byte is
//   out; `Flush` forces the bytes to the disk (fsync). `WriteMode::Truncate` creates or empties the file,
//   `WriteMode::Keep` opens it without truncation at offset 0 (writes then overwrite in place), and
//   `WriteMode::Append` writes after its end. Missing parent folders are an error (no folder is made).
// - FileReadStream::Read reads up to `buffer.size()` bytes and returns the count: fewer only at the end
//   of the file, 0 at or past it. Seeking past the end is allowed (reads give 0); before the start it
//   throws FileError and the position stays.
// - Every failure is a FileError naming the file and the system's reason. Main thread or one owner
//   thread per stream; no allocation except the path kept for messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/files/FileIo.hpp"

namespace Platform::Files {

enum class SeekOrigin { Begin, Current, End };
enum class WriteMode { Truncate, Keep, Append };

class FileStreamBase {
public:
    FileStreamBase(const FileStreamBase&) = delete;
    FileStreamBase& operator=(const FileStreamBase&) = delete;
    FileStreamBase(FileStreamBase&& other) noexcept;
    FileStreamBase& operator=(FileStreamBase&& other) noexcept;
    ~FileStreamBase();

    bool IsOpen() const { return _fd >= 0; }
    const std::filesystem::path& Path() const { return _path; }
    std::uint64_t Position() const;
    std::uint64_t Length() const;
    // Moves the position; returns the new one.
    std::uint64_t Seek(std::int64_t offset, SeekOrigin origin = SeekOrigin::Begin);
    void Close();

protected:
    FileStreamBase(std::filesystem::path path, int flags);
    int Descriptor() const;

private:
    std::filesystem::path _path;
    int _fd = -1;
};

class FileReadStream : public FileStreamBase {
public:
    explicit FileReadStream(std::filesystem::path path);
    // Reads up to buffer.size() bytes at the position; returns how many were read.
    std::size_t Read(std::span<std::uint8_t> buffer);
};

class FileWriteStream : public FileStreamBase {
public:
    explicit FileWriteStream(std::filesystem::path path, WriteMode mode = WriteMode::Truncate);
    void Write(std::span<const std::uint8_t> bytes);
    void Write(std::string_view text);
    void Flush();
};

// Writes a sibling temporary file ("<target>.tmp<pid>.<n>") that replaces the target only at Commit:
// flushed, synced, closed and renamed over it, then the folder synced, so readers see the old file or
// the new one, never a torn one, and a power cut after Commit keeps the new one. Destroyed (or Discard-ed) without Commit, or failing in Commit, it removes the temporary file and
// the target stays as it was.
class AtomicFileWriteStream {
public:
    explicit AtomicFileWriteStream(std::filesystem::path target);
    ~AtomicFileWriteStream();
    AtomicFileWriteStream(const AtomicFileWriteStream&) = delete;
    AtomicFileWriteStream& operator=(const AtomicFileWriteStream&) = delete;

    const std::filesystem::path& Target() const { return _target; }
    const std::filesystem::path& TemporaryPath() const { return _temporary; }
    bool IsOpen() const { return _stream.IsOpen(); }
    void Write(std::span<const std::uint8_t> bytes) { _stream.Write(bytes); }
    void Commit();
    void Discard() noexcept;

private:
    std::filesystem::path _target;
    std::filesystem::path _temporary;
    FileWriteStream _stream;
};

bool FileExists(const std::filesystem::path& path);
// True when something other than a file (or a link to one) is at `path`: a folder, a device, a pipe. A
// dangling link counts as nothing there.
bool IsOtherThanFile(const std::filesystem::path& path);
// Removes a file; false when there was none. A folder or a failing removal throws FileError.
bool DeleteFile(const std::filesystem::path& path);

}  // namespace Platform::Files
