// The layout check finds each fault a player saw in the windows, on a layout shaped as the report
// gives it, and nothing on a window laid out well.
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/LayoutCheck.hpp"

namespace {

using Json = nlohmann::json;

Json Row(const std::string& path, const char* kind, Json rect, Json panel) {
    return {{"path", path}, {"kind", kind}, {"rect", rect}, {"panel", panel}, {"view", "Storage"}};
}
Json Text(const std::string& path, const std::string& text, Json rect, Json panel, Json missing = Json::array()) {
    Json row = Row(path, "label", rect, panel);
    row["text"] = text;
    row["textRect"] = rect;
    row["missingGlyphs"] = missing;
    return row;
}
Json Picture(const std::string& path, const std::string& sprite, Json rect, Json panel, Json tint = {1, 1, 1}) {
    Json row = Row(path, "image", rect, panel);
    row["sprite"] = sprite;
    row["tint"] = tint;
    return row;
}
Json Tappable(const std::string& path, Json rect, Json panel) {
    Json row = Row(path, "button", rect, panel);
    row["tappable"] = true;
    return row;
}

const Json Panel = {100, 100, 600, 400};

// A window laid out well: a title, an item cell with its icon and count, and a button with its label.
Json Good() {
    return Json::array({Picture("V/Panel", "PanelWindow", Panel, Panel),
                        Text("V/Panel/Title", "Storage", {300, 440, 200, 40}, Panel),
                        Picture("V/Panel/Cell/Icon", "Icons/Resource.Wood.Block", {140, 300, 64, 64}, Panel),
                        Text("V/Panel/Cell/Count", "36/10", {150, 280, 44, 20}, Panel),
                        Tappable("V/Panel/Close", {300, 120, 200, 60}, Panel),
                        Text("V/Panel/Close/Label", "Close", {370, 138, 60, 24}, Panel)});
}

struct Fault {
    const char* finding;
    std::function<void(Json&)> make;
};

TEST(LayoutCheck, AWellLaidOutWindowHasNoFindings) {
    LayoutCheck::Options options{
        {0, 0, 1280, 720}, {"PanelWindow", "Icons/Resource.Wood.Block"}, {}, {"Icons/Resource.Wood.Block"}, {}};
    EXPECT_TRUE(LayoutCheck::Findings(Good(), options).empty());
}

TEST(LayoutCheck, EachFaultAPlayerSawIsFound) {
    const Fault faults[] = {
        // The missing item's cell 10 pixels out of the warning's panel.
        {"text outside its panel",
         [](Json& l) {
             l[3]["textRect"] = {150, 90, 44, 20};
         }},
        // The missing item's picture half out of the warning's panel.
        {"image outside its panel",
         [](Json& l) {
             l[2]["rect"] = {90, 300, 64, 64};
         }},
        // A title drawn at x = 0 with no panel behind it.
        {"text without a panel", [](Json& l) { l[1]["panel"] = nullptr; }},
        // The bag's panel from the screen's left edge, inside a phone's left inset.
        {"panel outside the safe area",
         [](Json& l) {
             for (auto& r : l) r["panel"] = {0, 100, 700, 400};
         }},
        // "Build" in the top-left corner of its green box.
        {"label not centred in its button",
         [](Json& l) {
             l[5]["textRect"] = {300, 156, 60, 24};
         }},
        // The Close button drawn over a row's button.
        {"tappable buttons overlap",
         [](Json& l) {
             l.push_back(Tappable("V/Panel/Row/Take", {450, 150, 120, 50}, Panel));
         }},
        // The HUD column's ninth button past the bottom of a 1280x720 screen.
        {"button outside the safe area",
         [](Json& l) {
             l.push_back(Tappable("V/Column/DailyReward", {1208, -40, 64, 64}, nullptr));
         }},
        {"glyph missing from the font", [](Json& l) { l[3]["missingGlyphs"] = {0x21D2}; }},
        // "Quick hands" naming an icon the sheet lacks, and the death window's red squares.
        {"placeholder for sprite", [](Json& l) { l[2]["sprite"] = "Icons/Upgrade.QuickHands"; }},
        {"placeholder for an icon without a sprite", [](Json& l) { l[2]["sprite"] = ""; }},
        // The crystal a blue cube on the shop's prices and a pink one in daily rewards.
        {"item icon tinted away from its picture",
         [](Json& l) {
             l[2]["tint"] = {0.55, 0.75, 1.0};
         }},
        {"identifier shown as text", [](Json& l) { l[3]["text"] = "HealthMaximum"; }},
        {"identifier shown as text", [](Json& l) { l[3]["text"] = "Axe -> Tool.Axe.0"; }},
        // The workshop's recipe rows between what they need and what they make.
        {"an arrow typed as characters", [](Json& l) { l[3]["text"] = "4 => 2"; }},
    };
    LayoutCheck::Options options{
        {50, 0, 1230, 720}, {"PanelWindow", "Icons/Resource.Wood.Block"}, {}, {"Icons/Resource.Wood.Block"}, {}};
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.finding);
        Json layout = Good();
        fault.make(layout);
        const auto findings = LayoutCheck::Findings(layout, options);
        ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "" : findings.front());
        EXPECT_EQ(findings.front().rfind(fault.finding, 0), 0u) << findings.front();
    }
}

TEST(LayoutCheck, ReadableTextIsNoIdentifier) {
    for (const char* text :
         {"Close", "Level up! Wooden sword 1", "Day 1", "36/10", "Health 100 → 120", "e.g. Wood", "<b>TOOLS</b>"})
        EXPECT_FALSE(LayoutCheck::LooksLikeIdentifier(text)) << text;
    for (const char* text : {"DamageMultiplier", "Resource.Wood.Block", "  - CriticalChance", "Ui.Close"})
        EXPECT_TRUE(LayoutCheck::LooksLikeIdentifier(text)) << text;
}

}  // namespace
