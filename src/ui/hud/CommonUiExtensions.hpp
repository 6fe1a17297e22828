// Helpers of the game's labels: a label bound to a text property, countdown texts that change only when
// the shown second (or minute) changes, and developer texts of the base storage and of prices.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "game/world/QuestData.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/ReactiveProperties.hpp"

namespace Ui::Common {

// A countdown text to write, or (default) no change. `Data` is a shared array of exactly `Length`
// characters: write it at once.
struct TextTime {
    bool Valid = false;
    const char* Data = nullptr;
    int Length = 0;

    TextTime() = default;
    TextTime(const char* data, int length) : Valid(true), Data(data), Length(length) {}
};

class CommonUiExtensions {
public:
    // Each later text of `property` goes into the widget entity's LabelText (as a string) and refreshes
    // the widget; the current value is not written. The binding lasts as long as the token.
    static Platform::Subscription SubscribeLabel(Ecs::Entity entity,
                                                 Tolvar::Quendle::IMutableProperty<std::string>& property);
    // `time` seconds left; `timeInt` remembers the shown second (under an hour) or minute (from an hour).
    static TextTime UpdateTime(float time, int& timeInt);
    // "Empty" without a base storage, else "<id>: <quantity F1> " per non-empty cell.
    static std::string GetCurrencies();
    static std::string FormatPrice(std::span<const Ecs::Game::Price> price);
};

// A caption/value line with a mark that is either on or off.
struct LineElementData {
    bool Mark = false;
    std::string Caption;
    std::string Value;
};

class ListElementBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ListElementBehaviour"; }
    void Set(const LineElementData& data);
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::GameObject> ActiveMark;
    Platform::Weak<Platform::GameObject> InactiveMark;
    Platform::Weak<Platform::Ui::Label> Caption;
    Platform::Weak<Platform::Ui::Label> Value;
};

// Authored lines in display order; lines beyond the data are hidden, data beyond the lines ignored.
class ListElementsBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ListElementsBehaviour"; }
    void Set(const std::vector<LineElementData>& data);
    void RemapClonedReferences(const CloneMap& map) override;

    std::vector<Platform::Weak<ListElementBehaviour>> _lines;
};

}  // namespace Ui::Common
