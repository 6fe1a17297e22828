/*
 * Looks up icons by id in a plain list, and holds the tools that fill and order that list. A
 * lookup walks the entries in order and stops at the first match, so the order of the list decides
 * between duplicates. Generation combines a base name, grade names and level numbers into dotted
 * ids and pairs them with sprites; a preview returns the result, and adding appends that same
 * result. Sorting compares numbers by value where both ids end in one, and otherwise falls back on
 * text, grade and level.
 */
#include "game/world/IconsDatabase.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace Ecs::Game {

namespace {

// The decimal number of the id's last part, or -1 when it is not one.
int TrailingNumber(std::string_view text) {
    // "axe.iron.12" gives 12 and "7" without a dot gives 7. "axe." and "axe.x1" give -1, as does a
    // number too large for int, which from_chars reports as an error.
    const auto dot = text.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? text : text.substr(dot + 1);
    if (last.empty() || !std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    int number = -1;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), number);
    return error == std::errc() && end == last.data() + last.size() ? number : -1;
}

// The part must not be empty, since an empty match would be found at the same place forever. The
// callers pass the text of a number, which has at least one digit.
void RemoveAll(std::string& text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// Negative when a sorts first.
int Compare(const Icon& a, const Icon& b) {
    std::string ta = a.Id.ToString(), tb = b.Id.ToString();
    const int na = TrailingNumber(ta), nb = TrailingNumber(tb);
    const bool numbered = na >= 0 && nb >= 0;
    // Taking the number out lets ids of one family tie on text and be ordered by value: "axe.2"
    // and "axe.10" both become "axe.", then 2 sorts before 10, where plain text would put "10"
    // first.
    if (numbered) {
        RemoveAll(ta, std::to_string(na));
        RemoveAll(tb, std::to_string(nb));
    }
    if (const int text = ta.compare(tb); text != 0) return text < 0 ? -1 : 1;
    if (numbered) return na < nb ? -1 : (na > nb ? 1 : 0);
    // Reached only when both ids have the same text and no usable trailing number. Unless both
    // icons carry a rarity they count as equal, and the stable sort keeps their present order.
    const auto* ra = dynamic_cast<const IconWithRarity*>(&a);
    const auto* rb = dynamic_cast<const IconWithRarity*>(&b);
    if (ra == nullptr || rb == nullptr) return 0;
    if (ra->Grade != rb->Grade) return ra->Grade < rb->Grade ? -1 : 1;
    return ra->Level < rb->Level ? -1 : (ra->Level > rb->Level ? 1 : 0);
}

}  // namespace

// The returned reference points into an entry owned by the list, so it should not be kept past
// that entry's removal.
const Icon& IconsDatabase::GetIcon(const IconId& iconId) const {
    const Icon* icon = nullptr;
    if (TryGetIcon(iconId, icon)) return *icon;
    throw std::runtime_error("Can't find icon with id '" + iconId.ToString() + "'!");
}

bool IconsDatabase::TryGetIcon(const IconId& iconId, const Icon*& icon) const {
    for (const auto& entry : Icons) {
        // Empty entries are skipped, so a hole in the list does not break a lookup.
        if (entry && entry->Id == iconId) {
            icon = entry.get();
            return true;
        }
    }
    icon = nullptr;
    return false;
}

// Each entry must be non-null here, because the comparison dereferences both sides.
void IconsDatabase::Sort() {
    // Stable: the comparison is not a strict order over every mix of entries, which an unstable sort
    // may not survive.
    std::stable_sort(Icons.begin(), Icons.end(), [](const auto& a, const auto& b) { return Compare(*a, *b) < 0; });
}

std::vector<std::shared_ptr<Icon>> IconsDatabase::PreviewIds() const {
    std::vector<std::shared_ptr<Icon>> made;
    const auto make = [&](const std::string& text, const std::string& sprite, int level) {
        std::shared_ptr<Icon> icon;
        if (HasGrade) {
            auto rarity = std::make_shared<IconWithRarity>();
            rarity->Level = level;
            rarity->Grade = Grade;
            icon = rarity;
        } else {
            icon = std::make_shared<Icon>();
        }
        icon->Id = IconId::Parse(text);
        icon->Image = sprite;
        made.push_back(std::move(icon));
    };
    // Without level numbers exactly one sprite is expected; with none or several the result is
    // empty. LevelPerGrade then serves as the level itself instead of a count.
    if (StartsFrom < 0) {
        if (IconsSprites.size() != 1) return made;
        std::string text = IconName;
        if (HasGrade && !GradeName.empty()) text += "." + GradeName.front();
        make(text, IconsSprites.front(), LevelPerGrade);
        return made;
    }
    // Sprite i belongs to grade name i. Name "axe", grades "wood" and "iron", two sprites,
    // StartsFrom 1 and LevelPerGrade 2 give axe.wood.1, axe.wood.2, axe.iron.1 and axe.iron.2. A
    // LevelPerGrade of 0 still yields one icon for each sprite, with no number in its id.
    for (std::size_t i = 0; i < IconsSprites.size(); ++i) {
        for (int j = 0; j < std::max(LevelPerGrade, 1); ++j) {
            std::string text = IconName;
            // at() throws std::out_of_range when grade names are given but there are fewer of them
            // than sprites.
            if (!GradeName.empty()) text += "." + GradeName.at(i);
            if (LevelPerGrade >= 1) text += "." + std::to_string(j + StartsFrom);
            make(text, IconsSprites[i], j);
        }
    }
    return made;
}

// Existing ids are not checked: a second run with the same inputs appends duplicates, which
// lookups never reach because the earlier entry wins.
void IconsDatabase::AddIcons() {
    auto made = PreviewIds();
    Icons.insert(Icons.end(), made.begin(), made.end());
}

void IconsDatabase::ResetEditor() {
    IconsSprites.clear();
    IconName.clear();
    StartsFrom = -1;
    Grade = Tolvar::Hoardwell::EGrade::None;
    LevelPerGrade = 0;
    HasGrade = false;
}

}  // namespace Ecs::Game
