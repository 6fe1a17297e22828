/*
 * Checks that ResourceStore finds files under its roots by a relative path without extension,
 * returning their bytes or an empty optional, and throws FileError for malformed paths.
 */
#include <gtest/gtest.h>

#include "platform/files/FileIo.hpp"
#include "platform/files/ResourceStore.hpp"
#include "support/TempFolder.hpp"

using namespace Platform::Files;

namespace {
// Turns an absent resource into a visible marker, so it cannot be confused with an empty file.
std::string Text(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}
}  // namespace

TEST(ResourceStore, FindsByPathWithoutExtensionAcrossRootsInOrder) {
    TempFolder first, second;
    WriteFileAtomic(first.Path / "Localization" / "keys.txt", std::string_view("first keys"));
    WriteFileAtomic(second.Path / "Localization" / "keys.txt", std::string_view("second keys"));
    WriteFileAtomic(second.Path / "Localization" / "English.txt", std::string_view("english"));
    WriteFileAtomic(second.Path / "Localization" / "Raw", std::string_view("exact"));
    // Root order decides: both roots hold keys.txt and the first wins, while English is found only
    // in the second.
    ResourceStore store({first.Path, second.Path});
    EXPECT_EQ(Text(store.Load("Localization/keys")), "first keys");
    EXPECT_EQ(Text(store.Load("Localization/English")), "english");
    EXPECT_EQ(Text(store.Load("Localization/Raw")), "exact");
    EXPECT_EQ(Text(store.Load("Localization/Russian")), "<none>");
    EXPECT_EQ(Text(store.Load("Missing/keys")), "<none>");
}

TEST(ResourceStore, RejectsPathsThatLeaveTheRoots) {
    TempFolder temp;
    // The root is never created, yet these paths throw instead of returning empty as a missing
    // resource does.
    ResourceStore store({temp.Path / "root"});
    for (const char* path : {"../secret", "/etc/passwd", "a/../b", "a//b", "", "a\\b", "./a", "a/"}) {
        EXPECT_THROW(store.Load(path), FileError) << path;
    }
}
