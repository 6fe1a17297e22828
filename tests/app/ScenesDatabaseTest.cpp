// The authored scene list: entries in order, and every broken document refused with its reason.
#include <gtest/gtest.h>

#include "app/scenes/ScenesDatabase.hpp"
#include "foundation/database/DatabaseErrors.hpp"

namespace {

using namespace Ecs::Scenes;

// B is written first and stays first although A has isFirst: the flag does not sort the list.
TEST(ScenesDatabaseTest, KeepsAuthoredOrderAndKeysEntriesByContentAddress) {
    const auto asset = ScenesDatabaseAsset::Parse(
        R"({"format": "vv-scenes", "version": 1, "scenes": [
             {"scene": "B", "manager": "BM"}, {"isFirst": true, "scene": "A", "manager": "AM"}]})",
        "scenes.json");
    ScenesDatabase database(asset);
    ASSERT_EQ(database.Entries().size(), 2u);
    EXPECT_EQ(database.Entries()[0].Scene.ToString(), "B");
    // B's entry has no isFirst, which reads as false.
    EXPECT_FALSE(database.Entries()[0].IsFirst);
    // The index is the content address, not the manager's name or a position.
    EXPECT_TRUE(database["A"].IsFirst);
    EXPECT_EQ(database["A"].Manager, "AM");
}

TEST(ScenesDatabaseTest, RepeatedContentAddressFailsTheStore) {
    const auto asset = ScenesDatabaseAsset::Parse(
        R"({"format": "vv-scenes", "version": 1, "scenes": [
             {"scene": "A", "manager": "M1"}, {"scene": "A", "manager": "M2"}]})",
        "scenes.json");
    // Parse accepts the repeated scene; the keys are checked when the database is built. The
    // braces matter: with parentheses the statement would declare a new variable called asset.
    EXPECT_THROW(ScenesDatabase{asset}, Tolvar::Database::DuplicateKeyException);
}

// Message is the reason alone; the test puts the document's name in front of it.
struct BadDocument {
    const char* Name;
    const char* Text;
    const char* Message;
};

class ScenesDatabaseBadInput : public ::testing::TestWithParam<BadDocument> {};

TEST_P(ScenesDatabaseBadInput, IsRefusedWithItsReason) {
    try {
        // The second argument is only a name for error texts, and each reason must begin with it.
        ScenesDatabaseAsset::Parse(GetParam().Text, "scenes.json");
        FAIL() << "accepted";
    } catch (const Platform::Assets::AssetError& e) {
        // The whole text is compared, so a document refused for a different reason fails the case
        // too.
        EXPECT_EQ(std::string(e.what()), std::string("scenes.json: ") + GetParam().Message);
    }
}

// Each document breaks one rule, from the outside in: syntax, top-level type, format, version,
// list, entry. Entries are counted from 0, so the first bad one is "scene 0". An empty text is
// refused like a missing one, and a number is no boolean: isFirst must be true or false, not 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenesDatabaseBadInput,
    ::testing::Values(
        BadDocument{"Truncated", R"({"format": "vv-scenes", "version": 1, "scenes": [)", "not valid JSON"},
        BadDocument{"NotAnObject", "[]", "not a JSON object"},
        BadDocument{"WrongFormat", R"({"format": "vv-scene", "version": 1, "scenes": []})",
                    "\"format\" is not \"vv-scenes\""},
        BadDocument{"WrongVersion", R"({"format": "vv-scenes", "version": 2, "scenes": []})", "\"version\" is not 1"},
        BadDocument{"ScenesNotAList", R"({"format": "vv-scenes", "version": 1, "scenes": {}})",
                    "\"scenes\" is not a list"},
        BadDocument{"EntryNotAnObject", R"({"format": "vv-scenes", "version": 1, "scenes": [3]})",
                    "scene 0 is not an object"},
        BadDocument{"EmptyScene", R"({"format": "vv-scenes", "version": 1, "scenes": [{"scene": "", "manager": "M"}]})",
                    "scene 0 needs a non-empty text \"scene\""},
        BadDocument{"NoManager", R"({"format": "vv-scenes", "version": 1, "scenes": [{"scene": "A"}]})",
                    "scene 0 needs a non-empty text \"manager\""},
        BadDocument{
            "FlagNotBoolean",
            R"({"format": "vv-scenes", "version": 1, "scenes": [{"isFirst": 1, "scene": "A", "manager": "M"}]})",
            "scene 0: \"isFirst\" is not a boolean"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
