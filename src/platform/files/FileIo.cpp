/*
 * Reads and writes files through raw POSIX descriptors and turns failures into FileError, with the
 * path and usually the system's reason in the message. Reads go through ReadImpl, which checks the
 * file type and the size limit. Atomic writes combine TemporarySibling, WriteAll, a rename and
 * SyncDirectory, and RemoveStaleTemporaries later recognises leftovers by the name pattern
 * TemporarySibling makes. The rest resolves links, measures free space, feeds FIFOs and devices,
 * and holds a lock file between processes.
 */
#include "platform/files/FileIo.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Closes the descriptor on every way out, exceptions included. Code that closes by hand or hands
// the descriptor on must first set fd to -1, or it would be closed twice. Errors from this close
// are dropped, so writers close by hand.
struct FdGuard {
    int fd = -1;
    ~FdGuard() {
        if (fd >= 0) ::close(fd);
    }
};

std::optional<std::vector<std::uint8_t>> ReadImpl(const std::filesystem::path& path, std::size_t maxBytes,
                                                  bool missingIsError) {
    // A FIFO or a device would block the reader or never end: refused before it is opened, and again
    // after (non-blocking, so a FIFO put there meanwhile cannot hold the open).
    struct stat info {};
    // A failing stat is passed over here: the open below meets the same problem and decides
    // between std::nullopt and an error.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw FileError("Cannot read " + path.string() + ": not a regular file");
    FdGuard file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        if (errno == ENOENT && !missingIsError) return std::nullopt;
        throw FileError("Cannot open " + path.string() + ": " + ErrnoText());
    }
    // Asks the open descriptor rather than the path, so the answer holds for the very file that is
    // read.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw FileError("Cannot read " + path.string() + ": not a regular file");
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError("Cannot read " + path.string() + ": " + ErrnoText());
        }
        if (got == 0) break;
        // Checked before the chunk is added, so the vector never holds more than maxBytes. With a
        // limit of 100000, a first chunk of 65536 fits; 34464 more reach the limit exactly and
        // pass, while 34465 throw.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes)
            throw FileError("File " + path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

// One write may take only part of the data, so the pointer and the size move on by what was taken
// until nothing is left. An empty input makes no call. The path serves only the error message.
void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw FileError("Cannot write " + path.string() + ": " + ErrnoText());
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // The dereference holds because missingIsError is true: ReadImpl then throws for a missing
    // file instead of returning std::nullopt.
    return *ReadImpl(path, maxBytes, true);
}

std::optional<std::vector<std::uint8_t>> TryReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    return ReadImpl(path, maxBytes, false);
}

std::string ReadWholeText(const std::filesystem::path& path, std::size_t maxBytes) {
    auto bytes = ReadWholeFile(path, maxBytes);
    return std::string(bytes.begin(), bytes.end());
}

std::filesystem::path TemporarySibling(const std::filesystem::path& path) {
    static std::atomic<unsigned> serial{0};
    std::filesystem::path temp = path;
    // Appends to the file name itself, so the temporary lies in the target's folder and a rename
    // stays within one file system. In process 4211, "save.dat" first gives "save.dat.tmp4211.0".
    // The atomic serial keeps names from different threads apart. TemporaryWriter parses this
    // form, so the two must change together.
    temp += ".tmp" + std::to_string(::getpid()) + "." + std::to_string(serial++);
    return temp;
}

namespace {
// The writer's process id of a "<name>.tmp<pid>.<n>" sibling of `name`, or -1 for any other name.
long TemporaryWriter(const std::string& sibling, const std::string& name) {
    const std::string prefix = name + ".tmp";
    if (sibling.size() <= prefix.size() || sibling.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string rest = sibling.substr(prefix.size());
    const auto dot = rest.find('.');
    // Rejects an empty process id, an empty serial and ids of more than nine digits. The largest
    // id left, 999999999, fits a long for std::stol and a pid_t for kill.
    if (dot == 0 || dot == std::string::npos || dot > 9 || dot + 1 == rest.size()) return -1;
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(std::string_view(rest).substr(0, dot)) || !digits(std::string_view(rest).substr(dot + 1))) return -1;
    // For the name "save.dat" and the sibling "save.dat.tmp4211.3", rest is "4211.3", dot is 4 and
    // the result is 4211.
    return std::stol(rest.substr(0, dot));
}
}  // namespace

int RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string name = path.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const long writer = TemporaryWriter(entry.path().filename().string(), name);
        // Skips names that do not match (-1) and an id of 0, which kill would take as the caller's
        // whole process group. This process's own temporaries may still be in use by another
        // thread.
        if (writer <= 0 || writer == static_cast<long>(::getpid())) continue;
        // Still writing (or another user's, which we may not ask about): not ours to take.
        if (::kill(static_cast<pid_t>(writer), 0) == 0 || errno == EPERM) continue;
        if (!entry.is_regular_file(error)) continue;
        if (std::filesystem::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

void SyncDirectory(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    FdGuard handle{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (handle.fd < 0) throw FileError("Cannot open folder " + dir.string() + ": " + ErrnoText());
    // EINVAL and EROFS come from file systems that cannot sync a folder or are read-only, and they
    // count as success.
    if (::fsync(handle.fd) != 0 && errno != EINVAL && errno != EROFS)
        throw FileError("Cannot sync folder " + dir.string() + ": " + ErrnoText());
}

std::uint64_t AvailableSpaceMegabytes(const std::filesystem::path& path) {
    std::filesystem::path probe = path;
    std::error_code error;
    // Climbs towards the root until something exists, because a file system can only be asked
    // through an existing path. If "/data" exists but "/data/new" does not, "/data/new/save" is
    // measured at "/data".
    while (!probe.empty() && !std::filesystem::exists(probe, error)) {
        if (!probe.has_parent_path() || probe.parent_path() == probe) break;
        probe = probe.parent_path();
    }
    if (probe.empty()) probe = ".";
    const std::filesystem::space_info info = std::filesystem::space(probe, error);
    if (error || info.available == static_cast<std::uintmax_t>(-1)) return 0;
    // Rounds down: 5767168 bytes, or 5.5 MiB, give 5.
    return static_cast<std::uint64_t>(info.available / (1024u * 1024u));
}

// The order carries the guarantee: the content is synced before the rename, so the target's name
// never leads to data that has not reached the disk, and the folder is synced after it. The
// descriptor lives inside the try block, so it is closed before the handler removes the temporary.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (path.has_parent_path()) EnsureDirectory(path.parent_path());
    const std::filesystem::path temp = TemporarySibling(path);
    try {
        FdGuard file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) throw FileError("Cannot create " + temp.string() + ": " + ErrnoText());
        WriteAll(file.fd, bytes.data(), bytes.size(), temp);
        if (::fsync(file.fd) != 0) throw FileError("Cannot sync " + temp.string() + ": " + ErrnoText());
        // Closed by hand because a close can report a late write error, which must stop the
        // rename. The guard is disarmed first, so a throw does not close the descriptor again.
        int fd = file.fd;
        file.fd = -1;
        if (::close(fd) != 0) throw FileError("Cannot close " + temp.string() + ": " + ErrnoText());
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            throw FileError("Cannot replace " + path.string() + ": " + ErrnoText());
    } catch (...) {
        // A failing removal is ignored so that the caller gets the original exception.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw;
    }
    // Stands outside the try block because the temporary's name no longer exists after the rename.
    // For a bare file name the parent is empty, and SyncDirectory then takes the current folder.
    SyncDirectory(path.parent_path());
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
    WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void EnsureDirectory(const std::filesystem::path& path) {
    std::error_code error;
    // A folder that already exists is no error, so calling this repeatedly is fine.
    std::filesystem::create_directories(path, error);
    if (error) throw FileError("Cannot create folder " + path.string() + ": " + error.message());
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path at = std::filesystem::absolute(path, error);
    if (error) throw FileError("Cannot resolve " + path.string() + ": " + error.message());
    // The kernel's own limit of links in one path.
    for (int hops = 0;; ++hops) {
        if (hops == 40) throw FileError("Cannot resolve " + path.string() + ": too many symbolic links");
        // A missing path is not a link either, so a dangling link ends the loop at the place it
        // points to.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error) throw FileError("Cannot resolve " + at.string() + ": " + error.message());
        // A relative target counts from the link's own folder: "/a/link" pointing to "../b/x"
        // gives "/a/../b/x", which weakly_canonical below turns into a plain path.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    std::filesystem::path resolved = std::filesystem::weakly_canonical(at, error);
    if (error) throw FileError("Cannot resolve " + path.string() + ": " + error.message());
    return resolved;
}

bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path inner = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    if (error) return false;
    std::filesystem::path outer = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
    if (error) return false;
    // "dir/" names the same folder as "dir".
    if (!outer.has_filename()) outer = outer.parent_path();
    // Compares whole path components, not characters, so "/data/ab" is not within "/data/a".
    // Running out of inner components first means that the path lies above the folder, and equal
    // paths count as within.
    auto o = outer.begin();
    for (auto i = inner.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

void WriteThrough(const std::filesystem::path& path, std::string_view text) {
    // Non-blocking first, so a FIFO that nobody reads fails rather than waits for ever.
    FdGuard file{::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENXIO) throw FileError("Cannot write " + path.string() + ": a FIFO that nobody reads");
        throw FileError("Cannot open " + path.string() + ": " + ErrnoText());
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        throw FileError("Cannot write " + path.string() + " through: not a FIFO or a device");
    // A reader that is there gets every byte, at its own pace.
    const int flags = ::fcntl(file.fd, F_GETFL);
    // Blocking mode must be back before WriteAll, which retries only on EINTR: a full pipe would
    // otherwise give EAGAIN and throw midway through the text.
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw FileError("Cannot write " + path.string() + ": " + ErrnoText());
    WriteAll(file.fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
    int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) throw FileError("Cannot close " + path.string() + ": " + ErrnoText());
}

// The source is left with -1, so its destructor does not release the lock that moved here.
FileLock::FileLock(FileLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Drops the lock held so far before taking over the other. Without the self-check above,
        // this would close the very descriptor being kept.
        if (_fd >= 0) ::close(_fd);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    if (_fd >= 0) ::close(_fd);
}

std::optional<FileLock> FileLock::TryTake(const std::filesystem::path& path, long& holder) {
    holder = 0;
    // Never through a link or onto a FIFO: the lock is a plain file of its own.
    FdGuard file{::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644)};
    if (file.fd < 0) throw FileError("Cannot open " + path.string() + ": " + ErrnoText());
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw FileError("Cannot lock " + path.string() + ": not a regular file");
    // The lock belongs to this open of the file, so a second TryTake finds it taken even within
    // the same process. Every early exit below closes the descriptor through the guard, which also
    // releases a lock just taken.
    while (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) throw FileError("Cannot lock " + path.string() + ": " + ErrnoText());
        char text[32] = {};
        // Reads at most 31 bytes, so the zeroed buffer stays terminated for strtol. An empty file
        // leaves holder at 0, which can happen between the other side's lock and its write.
        const ssize_t got = ::pread(file.fd, text, sizeof text - 1, 0);
        if (got > 0) holder = std::strtol(text, nullptr, 10);
        return std::nullopt;
    }
    // Who holds it, for the one that finds it taken.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so that a shorter id does not keep the last digits of a longer one. This
    // comes after the lock is taken, so a running holder's id is never overwritten.
    if (::ftruncate(file.fd, 0) != 0 ||
        ::pwrite(file.fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        throw FileError("Cannot write " + path.string() + ": " + ErrnoText());
    FileLock lock;
    // Ownership passes from the guard to the lock object, and the file stays locked when the guard
    // goes.
    lock._fd = std::exchange(file.fd, -1);
    return lock;
}

}  // namespace Platform::Files
