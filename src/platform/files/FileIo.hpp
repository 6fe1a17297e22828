// Whole-file reads and atomic replaces: the only way game code touches files.
//
// Semantics and costs:
// - ReadWholeFile reads at most `maxBytes`; a longer file fails with FileError (nothing is allocated
//   beyond the limit). A missing file gives std::nullopt from TryReadWholeFile. Anything but a regular
//   file (a FIFO, a device, a folder) fails with FileError without waiting on it.
// - WriteFileAtomic writes a sibling temporary file, flushes and syncs it, renames it over the target
//   and syncs the folder, so the new name survives a power cut: readers see the old file or the new
//   one, never a torn one. On failure the old file stays and the temporary file is removed.
// - All calls block the calling thread; they allocate the returned buffer only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Files {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t DefaultReadLimit = 64u * 1024u * 1024u;

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = DefaultReadLimit);
std::optional<std::vector<std::uint8_t>> TryReadWholeFile(const std::filesystem::path& path,
                                                          std::size_t maxBytes = DefaultReadLimit);
std::string ReadWholeText(const std::filesystem::path& path, std::size_t maxBytes = DefaultReadLimit);

void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Free space for an unprivileged writer on the file system that holds `path` (or its nearest existing
// parent folder), in whole MiB; 0 when it cannot be asked.
std::uint64_t AvailableSpaceMegabytes(const std::filesystem::path& path);

// A sibling name for a temporary file of `path`, unique within the process: "<name>.tmp<pid>.<n>".
std::filesystem::path TemporarySibling(const std::filesystem::path& path);
// Removes the temporaries of `path` that a writer killed before it renamed them left behind: every
// "<name>.tmp<pid>.<n>" beside it whose process is gone (this process's own and a live one's stay).
// Returns how many went; a file that cannot be removed is left.
int RemoveStaleTemporaries(const std::filesystem::path& path);
// Makes a rename or creation in `folder` durable (fsync of the folder); FileError when it fails. File
// systems that cannot sync a folder are taken as synced.
void SyncDirectory(const std::filesystem::path& folder);

// Creates the folder chain when missing; fails with FileError when it cannot.
void EnsureDirectory(const std::filesystem::path& path);

// The absolute path a write to `path` lands on: symbolic links of the last piece followed (a dangling
// one to where it points), the folders made canonical; FileError for a loop of links.
std::filesystem::path FollowLinks(const std::filesystem::path& path);
// Whether `path` is `folder` or lies below it, both resolved through their links (either may be missing).
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);
// Writes `text` into an existing FIFO or device as it is (no temporary, no rename: nothing replaces
// it). A FIFO without a reader fails at once with FileError rather than wait for one.
void WriteThrough(const std::filesystem::path& path, std::string_view text);

// An advisory lock (flock) on a plain file, held while the object lives; the kernel drops it when the
// process ends, however it ends. The file is kept and holds the holder's process id as text.
class FileLock {
public:
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

    // Takes the lock without waiting, creating the file when missing; std::nullopt with `holder` set
    // to the process id the file names (0 when it names none) when another open holds it. FileError
    // when the file cannot be opened or is not a plain file.
    static std::optional<FileLock> TryTake(const std::filesystem::path& path, long& holder);

private:
    FileLock() = default;
    int _fd = -1;
};

}  // namespace Platform::Files
