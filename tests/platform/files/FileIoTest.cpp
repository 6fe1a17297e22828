#include <fstream>

#include <gtest/gtest.h>

#include "platform/files/FileIo.hpp"
#include "support/TempFolder.hpp"

using namespace Platform::Files;

TEST(FileIo, AtomicReplaceWritesNewContentAndLeavesNoTemporaryFile) {
    TempFolder temp;
    auto file = temp.Path / "sub" / "save.bin";
    WriteFileAtomic(file, std::string_view("first"));
    WriteFileAtomic(file, std::string_view("second, longer"));
    EXPECT_EQ(ReadWholeText(file), "second, longer");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path / "sub")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(FileIo, FailedReplaceKeepsThePreviousFile) {
    TempFolder temp;
    auto file = temp.Path / "save.bin";
    WriteFileAtomic(file, std::string_view("kept"));
    // A folder where the temporary file's target lives makes the rename fail.
    auto blocked = temp.Path / "blocked";
    std::filesystem::create_directories(blocked / "child");
    EXPECT_THROW(WriteFileAtomic(blocked, std::string_view("x")), FileError);
    EXPECT_EQ(ReadWholeText(file), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "child"));
}

TEST(FileIo, ReadsAreBoundedAndMissingFilesAreReported) {
    TempFolder temp;
    auto file = temp.Path / "big.bin";
    WriteFileAtomic(file, std::string(1000, 'a'));
    EXPECT_EQ(ReadWholeFile(file, 1000).size(), 1000u);
    EXPECT_THROW(ReadWholeFile(file, 999), FileError);
    EXPECT_FALSE(TryReadWholeFile(temp.Path / "missing").has_value());
    EXPECT_THROW(ReadWholeFile(temp.Path / "missing"), FileError);
}
