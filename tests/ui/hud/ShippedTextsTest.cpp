// Every text the game ships, in every language it ships, and the quest lines the HUD composes from
// them, laid out as the labels lay them out: no tag the renderer does not know, no glyph the font lacks.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/localization/LocalizationDataManipulator.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/Language.hpp"
#include "platform/text/RichText.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "support/TempFolder.hpp"
#include "ui/hud/QuestInfoPanel.hpp"

namespace {

using Platform::Language;
using Platform::Text::RichTextIssue;

// The problems of one text as a label shows it, described, or "" for none.
class TextChecker {
public:
    // One label serves every text of a test. The object has no parent canvas, so its width of 330
    // and height of 40 are set here by hand. The raw pointer kept in label points into scenes, a
    // member of the same checker.
    TextChecker() {
        Platform::GameObject& object = Platform::Ui::CreateUiObject("Line", nullptr, scenes);
        object.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({330, 40});
        label = &object.AddComponent<Platform::Ui::Label>();
        label->fontSize = 18;
    }
    // Returns the issues joined in order, each closed by "; ", so callers can compare with "" and
    // a failure prints the whole list. Any issue kind other than UnknownTag is worded as a missing
    // glyph.
    std::string Problems(const std::string& text) {
        label->SetText(text);
        std::string out;
        for (const RichTextIssue& issue : label->GetTextIssues())
            out += (issue.kind == RichTextIssue::Kind::UnknownTag ? "unknown tag " : "no glyph for ") +
                   Platform::Text::DescribeIssue(label->GetRichText(), issue) + "; ";
        // The layout itself is not inspected. The call makes the label run it on this text, so a
        // layout that throws fails the test even when no issue was listed.
        label->GetLayout();
        return out;
    }

private:
    Platform::SceneManager scenes;
    Platform::Ui::Label* label = nullptr;
};

std::vector<std::string> ReadShippedTexts(Language language) {
    // Declared before the manipulator that receives its path, so the folder is destroyed after it.
    TempFolder authoring;
    Tolvar::Localization::LocalizationDataManipulator data(Platform::Files::ResourceStore::Default(), authoring.Path);
    std::vector<Tolvar::Localization::LocalizationId> keys;
    data.ReadKeys(keys);
    // The keys are read first because their number sizes this buffer: 150 keys give 150 slots,
    // each an empty string until ReadLanguage fills it.
    std::vector<std::string> values(keys.size());
    data.ReadLanguage(language, values);
    return values;
}

// Every key answers the text it is given, so the real quest-line builder composes each line around it.
class OneText final : public Tolvar::Localization::ILocalization {
public:
    // Public so that the test can swap it between texts: the quest model shares this object and
    // meets the new text at its next lookup.
    std::string Text;
    bool Has(const Tolvar::Localization::LocalizationId&) const override { return true; }
    std::string Get(const Tolvar::Localization::LocalizationId&) const override { return Text; }
    // Reports success for any key, so the builder takes its path for a found text whichever key it
    // asks for.
    bool TryGet(const Tolvar::Localization::LocalizationId&, std::string& result) const override {
        result = Text;
        return true;
    }
};

class ShippedTexts : public ::testing::TestWithParam<Language> {};

TEST_P(ShippedTexts, LayOutWithoutUnknownTagsOrMissingGlyphs) {
    const std::vector<std::string> texts = ReadShippedTexts(GetParam());
    // Without this guard an empty list would pass: the loop would not run and the final check
    // would compare 0 with 0 * 6.
    ASSERT_GT(texts.size(), 100u) << "the shipped texts of " << Platform::LanguageNames()[static_cast<int>(GetParam())];
    TextChecker checker;
    auto localization = std::make_shared<OneText>();
    Ui::HudWindow::QuestInfoModel quests(std::make_shared<Ui::HudWindow::QuestInfoPresenter>(), localization, nullptr);
    using Type = Ecs::Game::EQuestInfoEntryType;
    int lines = 0;
    for (const std::string& text : texts) {
        // The bare text is checked first, so a failure here lies in the shipped text, while one
        // only in the composed lines points to the markup put around it.
        EXPECT_EQ(checker.Problems(text), "") << text;
        localization->Text = text;
        // Fresh for each text, so the index passed to AddQuest starts at 0 again.
        std::vector<std::vector<char>> built;
        // A header, a completion line and both condition kinds in both states, six lines a text.
        // Complete is set apart from the numbers: a finished value condition still carries 3 of
        // 10.
        for (const auto& [type, complete] : {std::pair{Type::Header, false},
                                             {Type::BoolCondition, false},
                                             {Type::BoolCondition, true},
                                             {Type::ValueCondition, false},
                                             {Type::ValueCondition, true},
                                             {Type::Complete, true}}) {
            Ecs::Game::QuestInfoEntry entry;
            entry.Type = type;
            entry.Complete = complete;
            entry.Value = 3;
            entry.Demand = 10;
            // The index is the current size, which places each line after the ones before it.
            quests.AddQuest(built, built.size(), entry);
        }
        for (const auto& line : built) {
            // A line is a vector of characters, so the string is built from its range and needs no
            // terminating zero.
            const std::string markup(line.begin(), line.end());
            EXPECT_EQ(checker.Problems(markup), "") << markup;
            ++lines;
        }
    }
    // Catches a builder that drops lines, which would otherwise just leave less to check: 150
    // texts must give 900 lines.
    EXPECT_EQ(lines, static_cast<int>(texts.size()) * 6);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTexts, ::testing::Values(Language::English, Language::Russian),
                         [](const auto& info) {
                             // GoogleTest makes this part of the test's name, so language names
                             // must be unique and hold only letters, digits and underscores.
                             return std::string(Platform::LanguageNames()[static_cast<int>(info.param)]);
                         });

// The style sheet names every style the game's texts open: the grades and the upgrade colour.
TEST(ShippedTextStyles, NameEveryGradeAndTheUpgradeColour) {
    const auto found = Platform::Files::ResourceStore::Default().Find("Text/Styles");
    ASSERT_TRUE(found);
    std::ifstream in(*found);
    const std::string document((std::istreambuf_iterator<char>(in)), {});
    Platform::Text::RichTextStyles sheet;
    sheet.Load(document);
    // "None" is looked up like the others: it is a style with a name, not the absence of one.
    for (const char* name : {"UpgradeGreen", "None", "Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical",
                             "Mathematical", "Chemical", "Astronomical"})
        EXPECT_NE(sheet.Find(name), nullptr) << name;
}

// Every sprite a view, the icons database or a quest line names is painted on the sheet, so nothing the
// game shows falls back to a plain square.
TEST(ShippedSprites, EverySpriteTheGameNamesIsOnTheSheet) {
    const Platform::Files::ResourceStore store = Platform::Files::ResourceStore::Default();
    // A missing resource is recorded as a failure, and the empty path then leaves the stream
    // unopened. Parsing runs with exceptions off, so unreadable input gives a discarded value
    // instead of throwing.
    auto read = [&](const std::string& resource) {
        const auto found = store.Find(resource);
        if (!found) ADD_FAILURE() << resource << " is missing";
        std::ifstream in(found ? *found : std::filesystem::path());
        return nlohmann::json::parse(in, nullptr, false);
    };
    const nlohmann::json sheet = read("Art/UiSprites.json")["sprites"];
    // A document without "sprites" yields null here, which is no object, so the test stops before
    // any lookup.
    ASSERT_TRUE(sheet.is_object());
    std::vector<std::string> named;
    const nlohmann::json icons = read("game/IconsDatabase.json");
    // contains answers false for anything but an object, so a failed parse also ends here, with
    // the start of what was read in the message.
    ASSERT_TRUE(icons.contains("Icons")) << icons.dump().substr(0, 200);
    for (const auto& icon : icons["Icons"]) named.push_back(icon["Image"].get<std::string>());
    for (const auto& entry : std::filesystem::directory_iterator(store.Roots().front() / "views")) {
        std::ifstream in(entry.path());
        const nlohmann::json view = nlohmann::json::parse(in);
        // Held in a std::function so that the lambda can call itself. It goes depth first, and a
        // node without components or children counts as having empty lists.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            for (const auto& c : node.value("components", nlohmann::json::array()))
                if (c.contains("fields") && c["fields"].contains("sprite"))
                    named.push_back(c["fields"]["sprite"].get<std::string>());
            for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
        };
        walk(view["root"]);
    }
    using Model = Ui::HudWindow::QuestInfoModel;
    // These constants are markup, not sprite names, so each is parsed and the names are taken from
    // its sprite items.
    for (const char* markup : {Model::BulletDone, Model::Bullet, Model::BulletWarning, Model::ConditionInProgress,
                               Model::ConditionComplete, Model::ConditionGoBack}) {
        Platform::Text::RichText text;
        Platform::Text::RichTextSettings settings;
        settings.faces = Platform::Text::Font::Faces(*Platform::Text::Font::Default());
        text.Parse(markup, settings);
        for (const auto& item : text.Items())
            if (item.kind == Platform::Text::RichItem::Kind::Sprite) named.emplace_back(text.SpriteName(item));
    }
    // Guards against a walk that finds nothing. Repeated names count each time, and 60 is still
    // too few.
    ASSERT_GT(named.size(), 60u);
    for (const std::string& name : named) EXPECT_TRUE(sheet.contains(name)) << name;
}

}  // namespace
