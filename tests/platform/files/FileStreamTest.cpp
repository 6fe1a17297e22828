/*
 * Exercises the read, write and atomic write streams, with the helpers for existence, deletion and
 * free space, on real files. Most tests prepare a file with WriteFileAtomic, drive a stream over
 * it and compare position, bytes or folder contents. Streams own their descriptor: closing, moving
 * from or destroying one gives it up, and later use of a closed or moved-from stream throws
 * FileError. An atomic stream's data reaches its target only through Commit.
 */
#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/FileStream.hpp"
#include "support/TempFolder.hpp"

using namespace Platform::Files;

namespace {

// Reads from the current position until Read returns 0. The three-byte chunk forces several reads,
// so "6789" arrives as 3 bytes, then 1, then 0; only the bytes got are appended, as the chunk's
// tail is stale after a short read.
std::string ReadAll(FileReadStream& stream) {
    std::string text;
    std::array<std::uint8_t, 3> chunk{};
    while (std::size_t got = stream.Read(chunk)) text.append(chunk.begin(), chunk.begin() + got);
    return text;
}

// Linux lists a process's open descriptors here. The iterator's own descriptor is counted too, but
// equally in each call, so only differences between two counts mean anything.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

}  // namespace

TEST(FileStream, SequentialWritesReadBackInPiecesWithShortCountAtTheEnd) {
    TempFolder temp;
    auto file = temp.Path / "model.bin";
    {
        FileWriteStream out(file);
        out.Write(std::string_view("head"));
        // The 0 and 255 show that bytes pass through unchanged and that a zero does not end the
        // data. With "head" the length is 4 + 5 = 9.
        const std::uint8_t body[] = {1, 2, 3, 0, 255};
        out.Write(body);
        EXPECT_EQ(out.Position(), 9u);
        out.Flush();
        out.Close();
        EXPECT_FALSE(out.IsOpen());
    }
    FileReadStream in(file);
    EXPECT_EQ(in.Length(), 9u);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(in.Read(buffer), 4u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "head");
    std::array<std::uint8_t, 8> rest{};
    ASSERT_EQ(in.Read(rest), 5u);  // fewer than asked: the caller compares the count
    EXPECT_EQ(rest[4], 255);
    EXPECT_EQ(in.Read(rest), 0u);
}

TEST(FileStream, WriteModesTruncateKeepOrAppend) {
    struct Case {
        WriteMode mode;
        const char* expected;
    };
    // Truncate drops the old "abcdef", Keep overwrites from the start and leaves the tail, Append
    // starts after the last byte.
    const Case cases[] = {
        {WriteMode::Truncate, "XY"},
        {WriteMode::Keep, "XYcdef"},
        {WriteMode::Append, "abcdefXY"},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        auto file = temp.Path / "save.bin";
        // Each case needs the six original bytes back, since the previous one changed the same
        // file.
        WriteFileAtomic(file, std::string_view("abcdef"));
        {
            FileWriteStream out(file, c.mode);
            out.Write(std::string_view("XY"));
        }
        EXPECT_EQ(ReadWholeText(file), c.expected) << int(c.mode);
    }
    // Keep and Append create a missing file as Truncate does.
    FileWriteStream(temp.Path / "new.bin", WriteMode::Keep).Write(std::string_view("n"));
    EXPECT_EQ(ReadWholeText(temp.Path / "new.bin"), "n");
}

TEST(FileStream, SeeksFromEachOriginAndRefusesBeforeTheStart) {
    TempFolder temp;
    auto file = temp.Path / "data.bin";
    WriteFileAtomic(file, std::string_view("0123456789"));
    FileReadStream in(file);
    struct Case {
        std::int64_t offset;
        SeekOrigin origin;
        std::uint64_t at;
        std::string rest;
    };
    // The file holds 10 bytes, so -4 from the end lands at 6. Seeking past the end to 20 is
    // allowed and simply reads nothing.
    const Case cases[] = {
        {7, SeekOrigin::Begin, 7, "789"},
        {-4, SeekOrigin::End, 6, "6789"},
        {2, SeekOrigin::Begin, 2, "23456789"},
        {20, SeekOrigin::Begin, 20, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(in.Seek(c.offset, c.origin), c.at);
        EXPECT_EQ(ReadAll(in), c.rest) << c.offset;
    }
    // The loop left the stream at 20, so a known position is set first: 3 - 1 gives 2. From there
    // -5 would reach -3 and is refused, and the refused seeks leave the position at 2.
    in.Seek(3);
    EXPECT_EQ(in.Seek(-1, SeekOrigin::Current), 2u);
    EXPECT_THROW(in.Seek(-1, SeekOrigin::Begin), FileError);
    EXPECT_THROW(in.Seek(-5, SeekOrigin::Current), FileError);
    EXPECT_EQ(in.Position(), 2u);
}

TEST(FileStream, FailuresNameTheFileAndClosedStreamsRefuseUse) {
    TempFolder temp;
    auto missing = temp.Path / "missing.bin";
    try {
        FileReadStream in(missing);
        FAIL() << "opened a missing file";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    // Unlike WriteFileAtomic, the stream does not create missing parent folders.
    EXPECT_THROW(FileWriteStream(temp.Path / "no-folder" / "x.bin"), FileError);
    EXPECT_THROW(FileReadStream{temp.Path}, FileError);
    EXPECT_THROW(FileWriteStream{temp.Path}, FileError);

    FileWriteStream out(temp.Path / "x.bin");
    out.Close();
    out.Close();  // a second close does nothing
    std::array<std::uint8_t, 1> byte{};
    EXPECT_THROW(out.Write(byte), FileError);
    EXPECT_THROW(out.Seek(0), FileError);
    FileReadStream in(temp.Path / "x.bin");
    FileReadStream moved = std::move(in);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_THROW(in.Read(byte), FileError);
    // The moved-to stream still works; it returns 0 because x.bin was truncated on opening and
    // never written.
    EXPECT_EQ(moved.Read(byte), 0u);
}

TEST(FileStream, DescriptorsAreReleasedOnEveryPath) {
    TempFolder temp;
    auto file = temp.Path / "f.bin";
    WriteFileAtomic(file, std::string_view("abc"));
    int before = OpenDescriptors();
    // Repeating the round makes even one descriptor lost per pass add up in the final count.
    for (int i = 0; i < 20; ++i) {
        try {
            FileReadStream in(file);
            FileWriteStream out(file, WriteMode::Append);
            // The throw unwinds in and out while both are open, so their destructors must close
            // them.
            FileWriteStream other(temp.Path);  // throws: a folder
        } catch (const FileError&) {}
        FileReadStream a(file);
        FileReadStream b(file);
        a = std::move(b);  // the assigned-over stream's file is closed
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(FileStream, ExistsAndDeleteFiles) {
    TempFolder temp;
    auto file = temp.Path / "gone.bin";
    EXPECT_FALSE(FileExists(file));
    // Deleting a missing file reports false, whereas a folder throws and is left in place.
    EXPECT_FALSE(DeleteFile(file));
    WriteFileAtomic(file, std::string_view("x"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(temp.Path));  // a folder is not a file
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_THROW(DeleteFile(temp.Path), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path));
}

TEST(FileStream, AnAtomicWriteReplacesTheTargetOnlyAtCommit) {
    TempFolder temp;
    const auto target = temp.Path / "save.sqlite";
    // Sorted because directory iteration has no fixed order.
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path))
            found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    };
    auto text = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    {
        AtomicFileWriteStream first(target);
        const std::string old = "old";
        first.Write(std::span(reinterpret_cast<const std::uint8_t*>(old.data()), old.size()));
        EXPECT_FALSE(std::filesystem::exists(target));
        first.Commit();
    }
    EXPECT_EQ(text(target), "old");
    {
        AtomicFileWriteStream dropped(target);
        const std::string half = "half";
        dropped.Write(std::span(reinterpret_cast<const std::uint8_t*>(half.data()), half.size()));
        // Before the stream goes, the folder holds the target and the temporary file; leaving the
        // scope without Commit removes the latter and keeps "old".
        EXPECT_EQ(names().size(), 2u);
    }
    EXPECT_EQ(text(target), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"save.sqlite"});
    // A target that cannot be replaced (a folder) fails and leaves no temporary file.
    const auto folder = temp.Path / "folder";
    std::filesystem::create_directories(folder / "inside");
    AtomicFileWriteStream blocked(folder);
    // Opening on a folder succeeds and only Commit fails. The stream is still alive at the next
    // check, so the failed Commit itself must have removed the temporary file.
    EXPECT_THROW(blocked.Commit(), FileError);
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "save.sqlite"}));
}

TEST(FileStream, FreeSpaceIsAskedOfTheNearestExistingFolder) {
    TempFolder temp;
    EXPECT_GT(AvailableSpaceMegabytes(temp.Path), 0u);
    EXPECT_EQ(AvailableSpaceMegabytes(temp.Path / "not" / "made" / "yet"), AvailableSpaceMegabytes(temp.Path));
}
