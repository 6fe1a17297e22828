/*
 * Gives piecewise access to one open file, plus a writer that replaces its target only on Commit.
 * FileStreamBase owns the descriptor, and the read and write streams fetch it through Descriptor,
 * which throws once the stream is closed. AtomicFileWriteStream wraps a FileWriteStream on a
 * temporary sibling: writes go there, then Commit renames it over the target or Discard removes
 * it. Failing system calls mostly end in Fail, which reads errno and so must directly follow the
 * call that failed.
 */
#include "platform/files/FileStream.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path) {
    throw FileError(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

// Keep adds no flag of its own: the file is created when missing and its content stays, with the
// position at 0.
int WriteFlags(WriteMode mode) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    if (mode == WriteMode::Truncate) flags |= O_TRUNC;
    if (mode == WriteMode::Append) flags |= O_APPEND;
    return flags;
}

}  // namespace

FileStreamBase::FileStreamBase(std::filesystem::path path, int flags) : _path(std::move(path)) {
    do {
        _fd = ::open(_path.c_str(), flags, 0644);
    } while (_fd < 0 && errno == EINTR);
    if (_fd < 0) Fail("Cannot open", _path);
    struct stat info {};
    if (::fstat(_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(_fd);
        // Opening a folder read-only succeeds, so it is refused here. The destructor does not run
        // when a constructor throws, which is why the descriptor is closed by hand first.
        _fd = -1;
        throw FileError("Cannot open " + _path.string() + ": it is a folder");
    }
}

FileStreamBase::FileStreamBase(FileStreamBase&& other) noexcept
    : _path(std::move(other._path)), _fd(std::exchange(other._fd, -1)) {}

FileStreamBase& FileStreamBase::operator=(FileStreamBase&& other) noexcept {
    if (this != &other) {
        // The file open so far is closed without reporting an error; call Close first where that
        // result matters.
        if (_fd >= 0) ::close(_fd);
        _path = std::move(other._path);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

FileStreamBase::~FileStreamBase() {
    if (_fd >= 0) ::close(_fd);
}

int FileStreamBase::Descriptor() const {
    if (_fd < 0) throw FileError("File " + _path.string() + " is closed");
    return _fd;
}

std::uint64_t FileStreamBase::Position() const {
    // Moves by 0 from the current position, which only reports it. Something that cannot seek,
    // such as a pipe, throws.
    off_t at = ::lseek(Descriptor(), 0, SEEK_CUR);
    if (at < 0) Fail("Cannot read the position of", _path);
    return static_cast<std::uint64_t>(at);
}

std::uint64_t FileStreamBase::Length() const {
    struct stat info {};
    if (::fstat(Descriptor(), &info) != 0) Fail("Cannot read the size of", _path);
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t FileStreamBase::Seek(std::int64_t offset, SeekOrigin origin) {
    // The offset is signed and counts from the origin: in a file of 100 bytes, -4 from End gives
    // position 96.
    int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    off_t at = ::lseek(Descriptor(), static_cast<off_t>(offset), whence);
    if (at < 0) Fail("Cannot seek in", _path);
    return static_cast<std::uint64_t>(at);
}

void FileStreamBase::Close() {
    // Marked closed before the call, so a second Close does nothing and the destructor does not
    // close again, even when this one throws.
    int fd = std::exchange(_fd, -1);
    // The descriptor is released even when close reports an error: retrying could close another file.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) Fail("Cannot close", _path);
}

FileReadStream::FileReadStream(std::filesystem::path path) : FileStreamBase(std::move(path), O_RDONLY | O_CLOEXEC) {}

// Keeps reading until the buffer is full or the file ends. With 4 bytes left and a buffer of 8,
// the first read gives 4, the next gives 0, and 4 is returned.
std::size_t FileReadStream::Read(std::span<std::uint8_t> buffer) {
    int fd = Descriptor();
    std::size_t total = 0;
    while (total < buffer.size()) {
        ssize_t got = ::read(fd, buffer.data() + total, buffer.size() - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read", Path());
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

FileWriteStream::FileWriteStream(std::filesystem::path path, WriteMode mode)
    : FileStreamBase(std::move(path), WriteFlags(mode)) {}

void FileWriteStream::Write(std::span<const std::uint8_t> bytes) {
    int fd = Descriptor();
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", Path());
        }
        // A write may take only part of the bytes, so the rest goes out in the next round.
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void FileWriteStream::Write(std::string_view text) {
    Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void FileWriteStream::Flush() {
    if (::fsync(Descriptor()) != 0) Fail("Cannot flush", Path());
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    // Links are followed, and the error code overload makes a path that cannot be examined count
    // as absent instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

bool IsOtherThanFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found) return false;
    return status.type() != std::filesystem::file_type::regular;
}

bool DeleteFile(const std::filesystem::path& path) {
    // Removes the name itself: for a symbolic link the link goes and its target stays.
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    Fail("Cannot delete", path);
}

// The members are built in the order they are declared, so _temporary can be derived from _target,
// and _stream can open _temporary. The target is not touched here.
AtomicFileWriteStream::AtomicFileWriteStream(std::filesystem::path target)
    : _target(std::move(target)), _temporary(TemporarySibling(_target)), _stream(_temporary, WriteMode::Truncate) {}

AtomicFileWriteStream::~AtomicFileWriteStream() { Discard(); }

// Can succeed only once: the stream is closed afterwards, so another call throws from Flush. The
// content is synced and closed before the rename, so a failure in either step leaves the target
// untouched.
void AtomicFileWriteStream::Commit() {
    try {
        _stream.Flush();
        _stream.Close();
        if (std::rename(_temporary.c_str(), _target.c_str()) != 0) Fail("Cannot replace", _target);
        // The temporary has become the target, and the empty path tells Discard that there is
        // nothing to remove, whether it is called by the handler below or by the destructor.
        _temporary.clear();
        // The new name itself must reach the disk, or a power cut may bring the old file back.
        SyncDirectory(_target.parent_path());
    } catch (...) {
        Discard();
        throw;
    }
}

// May be called repeatedly, also after Commit: a closed stream is skipped and a file already gone
// is ignored. Close can throw, so its exception is swallowed to keep the noexcept promise on which
// the destructor relies.
void AtomicFileWriteStream::Discard() noexcept {
    if (_stream.IsOpen()) {
        try {
            _stream.Close();
        } catch (...) {}
    }
    std::error_code ignored;
    if (!_temporary.empty()) std::filesystem::remove(_temporary, ignored);
}

}  // namespace Platform::Files
