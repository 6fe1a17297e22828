/*
 * Checks that the folder for persistent data comes from the command line when given, and otherwise
 * from XDG_DATA_HOME. The choice is held statically, so a test that sets or needs the default
 * calls Reset.
 */
#include <gtest/gtest.h>

#include "platform/files/DataFolders.hpp"
#include "support/TempFolder.hpp"

using namespace Platform::Files;

TEST(DataFolders, CommandLineOverridesThePersistentFolderAndCreatesIt) {
    TempFolder temp;
    auto wanted = temp.Path / "save-here";
    std::string arg = wanted.string();
    const char* argv[] = {"village", "--headless", "--data-dir", arg.c_str()};
    DataFolders::ParseCommandLine(4, argv);
    EXPECT_EQ(DataFolders::Persistent(), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));

    // The option is also taken as one argument joined by an equals sign, and a later parse
    // replaces the earlier folder.
    std::string joined = "--data-dir=" + (temp.Path / "other").string();
    const char* argv2[] = {"village", joined.c_str()};
    DataFolders::ParseCommandLine(2, argv2);
    EXPECT_EQ(DataFolders::Persistent(), temp.Path / "other");
    DataFolders::Reset();
}

TEST(DataFolders, DefaultPersistentFolderFollowsXdgDataHome) {
    TempFolder temp;
    DataFolders::Reset();
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; old then serves only as a
    // was-it-set flag.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", temp.Path.c_str(), 1);
    EXPECT_EQ(DataFolders::Persistent(), temp.Path / "voxel-village");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
