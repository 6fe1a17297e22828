/*
 * Exercises whole-file reads and writes, link resolution and lock files against a real temporary
 * folder. Content written by WriteFileAtomic is read back with ReadWholeText or ReadWholeFile, so
 * the tests cover both sides together. Refusals surface as FileError, while an absent file or a
 * lock already held comes back as an empty optional from the Try calls.
 */
#include <fstream>
#include <optional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileIo.hpp"
#include "support/TempFolder.hpp"

using namespace Platform::Files;

TEST(FileIo, AtomicReplaceWritesNewContentAndLeavesNoTemporaryFile) {
    TempFolder temp;
    // The folder sub does not exist yet, so the first write has to create it.
    auto file = temp.Path / "sub" / "save.bin";
    WriteFileAtomic(file, std::string_view("first"));
    WriteFileAtomic(file, std::string_view("second, longer"));
    EXPECT_EQ(ReadWholeText(file), "second, longer");
    int entries = 0;
    // Counting entries catches a leftover temporary file under whatever name it was given.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path / "sub")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(FileIo, FailedReplaceKeepsThePreviousFile) {
    TempFolder temp;
    auto file = temp.Path / "save.bin";
    WriteFileAtomic(file, std::string_view("kept"));
    // A folder where the temporary file's target lives makes the rename fail.
    auto blocked = temp.Path / "blocked";
    // The child lets the last check show that the blocked folder kept its contents.
    std::filesystem::create_directories(blocked / "child");
    EXPECT_THROW(WriteFileAtomic(blocked, std::string_view("x")), FileError);
    EXPECT_EQ(ReadWholeText(file), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "child"));
}

TEST(FileIo, ReadsAreBoundedAndMissingFilesAreReported) {
    TempFolder temp;
    auto file = temp.Path / "big.bin";
    WriteFileAtomic(file, std::string(1000, 'a'));
    // The limit is inclusive: 1000 bytes pass with a limit of 1000 and throw with 999, rather than
    // being cut short.
    EXPECT_EQ(ReadWholeFile(file, 1000).size(), 1000u);
    EXPECT_THROW(ReadWholeFile(file, 999), FileError);
    EXPECT_FALSE(TryReadWholeFile(temp.Path / "missing").has_value());
    EXPECT_THROW(ReadWholeFile(temp.Path / "missing"), FileError);
}

// A FIFO read or written as a file would block for ever: reads refuse it at once, writes through it
// need a reader there.
TEST(FileIo, AFifoIsNeitherReadAsAFileNorWaitedOnWithoutAReader) {
    TempFolder temp;
    const auto fifo = temp.Path / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(ReadWholeFile(fifo), FileError);
    // The Try form returns empty only for a missing file; something present but unreadable as a
    // file still throws.
    EXPECT_THROW(TryReadWholeFile(fifo), FileError);
    EXPECT_THROW(WriteThrough(fifo, "x"), FileError);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(FileIo, LinksAreFollowedToWhereAWriteLandsAndFoldersContainWhatLiesBelowThem) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path / "inner");
    std::filesystem::create_symlink(temp.Path / "inner" / "target", temp.Path / "link");
    // A relative link is resolved against its own folder: chain leads to link, then to
    // inner/target. That target is never created, so following must work for a file yet to be
    // written. The expected path uses canonical because the temporary folder may itself lie behind
    // a link.
    std::filesystem::create_symlink("link", temp.Path / "chain");
    EXPECT_EQ(FollowLinks(temp.Path / "chain"), std::filesystem::canonical(temp.Path) / "inner" / "target");
    EXPECT_TRUE(IsWithin(FollowLinks(temp.Path / "chain"), temp.Path / "inner"));
    EXPECT_TRUE(IsWithin(temp.Path / "inner" / "x", temp.Path / "inner/"));
    // A shared name prefix is not containment: inner-not begins with inner but is its sibling.
    EXPECT_FALSE(IsWithin(temp.Path / "inner-not", temp.Path / "inner"));
    std::filesystem::create_symlink("loop", temp.Path / "loop");
    EXPECT_THROW(FollowLinks(temp.Path / "loop"), FileError);
}

TEST(FileIo, ALockIsHeldByOneOpenAtATimeAndNamesItsHolder) {
    TempFolder temp;
    const auto path = temp.Path / "village.lock";
    // No process has the id -1, so the later check proves that the refused TryTake filled in the
    // holder.
    long holder = -1;
    std::optional<FileLock> first = FileLock::TryTake(path, holder);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(ReadWholeText(path), std::to_string(::getpid()) + "\n");
    // The same process is refused too, so the lock belongs to one open and not to the process.
    EXPECT_FALSE(FileLock::TryTake(path, holder).has_value());
    EXPECT_EQ(holder, ::getpid());
    // Destroying the FileLock releases it, which lets the next TryTake succeed although the file
    // was there before.
    first.reset();
    EXPECT_TRUE(FileLock::TryTake(path, holder).has_value());
    // Never through a link.
    std::filesystem::create_symlink(path, temp.Path / "linked.lock");
    EXPECT_THROW(FileLock::TryTake(temp.Path / "linked.lock", holder), FileError);
}
