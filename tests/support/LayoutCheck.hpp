// Finds in the run report's "layout" what a player would see as broken: text or a picture outside its panel, a
// panel or a button outside the safe area, a button's label off its centre, two tappable buttons over each other,
// a glyph the font lacks, an image that falls back to a plain square, an identifier shown as text, and a
// typewriter "=>" where the shipped texts use the arrow glyph.
// Each finding is one line naming the check and the widget's path.
#pragma once

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace LayoutCheck {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    static Box Of(const nlohmann::json& j) {
        return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    }
    float Right() const { return x + w; }
    float Top() const { return y + h; }
    // Within `outer`, `slack` pixels of rounding allowed.
    bool Inside(const Box& outer, float slack = 1.0f) const {
        return x >= outer.x - slack && y >= outer.y - slack && Right() <= outer.Right() + slack &&
               Top() <= outer.Top() + slack;
    }
    bool Overlaps(const Box& o) const {
        return std::min(Right(), o.Right()) - std::max(x, o.x) > 1.0f &&
               std::min(Top(), o.Top()) - std::max(y, o.y) > 1.0f;
    }
};

// Names a player should never read: "HealthMaximum", "Resource.Wood.Block", "Ui.Close".
inline bool LooksLikeIdentifier(const std::string& text) {
    static const std::regex camel(R"((^|[\s>])[A-Z][a-z]+(?:[A-Z][a-z]+)+($|[\s<]))");
    static const std::regex dotted(R"([A-Za-z]+\.[A-Z][A-Za-z]*(\.[A-Za-z0-9]+)*)");
    return std::regex_search(text, camel) || std::regex_search(text, dotted);
}

struct Options {
    Box safeArea;
    // The sprite sheet's names: an image naming another draws as a plain square.
    std::set<std::string> sprites;
    // Views whose widgets stand on the screen rather than in a panel (the HUD's).
    std::set<std::string> panelless;
    // The icons database's pictures: an item looks the same wherever it is shown, so none is tinted.
    std::set<std::string> itemIcons;
    // The developer's views, whose captions are the cheats' own names ("OpenAdsWindow").
    std::set<std::string> developer;
};

inline std::string Name(const nlohmann::json& row) { return row.at("path").get<std::string>(); }

inline std::vector<std::string> Findings(const nlohmann::json& layout, const Options& options) {
    std::vector<std::string> out;
    std::set<std::string> panels;
    std::vector<std::pair<std::string, Box>> buttons;
    for (const auto& row : layout) {
        const std::string kind = row.at("kind");
        const std::string view = row.value("view", "");
        const bool hasPanel = !row.at("panel").is_null();
        const Box rect = Box::Of(row.at("rect"));
        if (hasPanel) {
            const std::string key = row.at("panel").dump();
            if (panels.insert(key).second && !Box::Of(row.at("panel")).Inside(options.safeArea))
                out.push_back("panel outside the safe area: " + Name(row) + " " + key);
        }
        if (kind == "button") {
            if (!rect.Inside(options.safeArea)) out.push_back("button outside the safe area: " + Name(row));
            if (row.value("tappable", false)) buttons.emplace_back(Name(row), rect);
            continue;
        }
        if (kind == "image") {
            const std::string sprite = row.value("sprite", "");
            const std::string leaf = Name(row).substr(Name(row).rfind('/') + 1);
            if (hasPanel && !rect.Inside(Box::Of(row.at("panel"))))
                out.push_back("image outside its panel: " + Name(row));
            if (!sprite.empty() && !options.sprites.count(sprite))
                out.push_back("placeholder for sprite \"" + sprite + "\": " + Name(row));
            else if (sprite.empty() &&
                     (leaf.find("Icon") != std::string::npos || leaf.find("Mark") != std::string::npos))
                out.push_back("placeholder for an icon without a sprite: " + Name(row));
            if (options.itemIcons.count(sprite) && row.contains("tint")) {
                const auto& tint = row.at("tint");
                if (tint[0].get<float>() < 0.99f || tint[1].get<float>() < 0.99f || tint[2].get<float>() < 0.99f)
                    out.push_back("item icon tinted away from its picture: " + Name(row) + " \"" + sprite + "\"");
            }
            continue;
        }
        const std::string text = row.value("text", "");
        const Box drawn = Box::Of(row.at("textRect"));
        if (hasPanel) {
            if (drawn.w > 0 && !drawn.Inside(Box::Of(row.at("panel"))))
                out.push_back("text outside its panel: " + Name(row) + " \"" + text + "\"");
        } else if (!options.panelless.count(view)) {
            out.push_back("text without a panel: " + Name(row) + " \"" + text + "\"");
        }
        if (drawn.w > 0 && !drawn.Inside(options.safeArea))
            out.push_back("text outside the safe area: " + Name(row) + " \"" + text + "\"");
        if (!row.at("missingGlyphs").empty())
            out.push_back("glyph missing from the font: " + Name(row) + " \"" + text + "\"");
        if (LooksLikeIdentifier(text) && !options.developer.count(view))
            out.push_back("identifier shown as text: " + Name(row) + " \"" + text + "\"");
        if (text.find("=>") != std::string::npos)
            out.push_back("an arrow typed as characters: " + Name(row) + " \"" + text + "\"");
    }
    // A button's one label is centred on it (a caption beside an icon is placed on purpose).
    for (const auto& [path, box] : buttons) {
        std::vector<const nlohmann::json*> labels;
        bool icon = false;
        for (const auto& row : layout) {
            const std::string p = Name(row);
            if (p == path && row.at("kind") == "image" && row.value("sprite", "").rfind("Icons/", 0) == 0) icon = true;
            if (p.rfind(path + "/", 0) != 0 || p.find('/', path.size() + 1) != std::string::npos) continue;
            if (row.at("kind") == "label") labels.push_back(&row);
            if (row.at("kind") == "image") icon = true;
        }
        if (labels.size() != 1 || icon) continue;
        const Box drawn = Box::Of(labels.front()->at("textRect"));
        if (drawn.w <= 0) continue;
        const float dx = (drawn.x + drawn.w / 2) - (box.x + box.w / 2),
                    dy = (drawn.y + drawn.h / 2) - (box.y + box.h / 2);
        if (std::abs(dx) > std::max(3.0f, box.w * 0.05f) || std::abs(dy) > std::max(3.0f, box.h * 0.12f))
            out.push_back("label not centred in its button: " + Name(*labels.front()) + " \"" +
                          labels.front()->value("text", "") + "\"");
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (buttons[i].second.Overlaps(buttons[j].second))
                out.push_back("tappable buttons overlap: " + buttons[i].first + " and " + buttons[j].first);
    return out;
}

}  // namespace LayoutCheck
