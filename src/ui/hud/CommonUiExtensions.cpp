/*
 * Turns game values into label text and fills authored list lines. A label subscription stores a
 * small binding in the game state and hands its address to the property, which calls it back with
 * each new text. The text helpers share one string builder that is cleared before use and emptied
 * when the string is taken. The list behaviours push data into weakly held widgets and skip those
 * that are missing.
 */
#include "ui/hud/CommonUiExtensions.hpp"

#include <deque>
#include <memory>

#include <fmt/format.h>

#include "app/game/GameState.hpp"
#include "foundation/dateandtime/TimeFormatExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/scene/Clone.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ui::Common {

using Tolvar::DateAndTime::ETimeFormat;
using Tolvar::DateAndTime::TimeFormatExtensions;
using Tolvar::Text::StringFast;

namespace {
// One label binding; kept for the game scope (its listener ends with the token, a panel's).
struct LabelBinding {
    Ecs::Entity Entity;
    void OnText(const std::string& text) {
        Ecs::World* world = Ecs::Quendle::QuendleContext::Static();
        // The binding stays in the game state after its widget is gone, so a late text for a dead
        // entity, or one without a world, is dropped here.
        if (world == nullptr || !world->IsAlive(Entity)) return;
        // The length is left as it was; the text is a string from now on.
        if (auto* label = world->TryGet<Ecs::Quendle::LabelText>(Entity)) {
            label->Value = text;
            label->Chars.clear();
            label->HasChars = false;
        } else {
            world->Add(Entity, Ecs::Quendle::LabelText(text));
        }
        Ecs::Quendle::QuendleResources::Refresh(Entity);
    }
};

// A deque because `emplace_back` leaves existing elements where they are: the callbacks hold raw
// pointers to them, which a growing vector would leave dangling. Bindings are only added here, one
// for each subscription.
struct LabelBindings {
    std::deque<LabelBinding> Kept;
};
std::deque<LabelBinding>& Bindings() { return Ecs::Game::GameState::Of<LabelBindings>().Kept; }

// Developer text: the quantity in fixed point with one decimal ("12.0").
void AppendQuantity(StringFast& builder, const Ecs::Game::ItemId& id, double quantity) {
    // The closing space separates entries, so a list also ends in one: quantities 12 and 3.5 of
    // items a and b give "a: 12.0 b: 3.5 ".
    builder.Append(id.ToString()).Append(": ").Append(fmt::format("{:.1f}", quantity)).Append(' ');
}
}  // namespace

Platform::Subscription CommonUiExtensions::SubscribeLabel(Ecs::Entity entity,
                                                          Tolvar::Quendle::IMutableProperty<std::string>& property) {
    // Stored before subscribing, since the callback is bound to the stored element's address and
    // not to a local copy.
    LabelBinding& binding = Bindings().emplace_back(LabelBinding{entity});
    return property.Subscribe(
        Tolvar::Quendle::Callback<void(const std::string&)>::Bind<&LabelBinding::OnText>(&binding));
}

// Compares the time, cut to the unit on show, with the last one and returns an invalid `TextTime`
// when they are equal. Start `timeInt` at a value no time can give, such as -1; from 0, a first
// call with 0.4 seconds would count as already shown.
TextTime CommonUiExtensions::UpdateTime(float time, int& timeInt) {
    ETimeFormat format;
    if (time < 3600.0f) {
        const int seconds = static_cast<int>(time);
        if (seconds == timeInt) return {};
        timeInt = seconds;
        format = time < 60.0f ? ETimeFormat::Text : ETimeFormat::Digital;
    } else {
        // From an hour up only whole minutes count: 3725 seconds and 3779 seconds both give 62, so
        // the text is built once for that minute.
        const int minutes = static_cast<int>(time / 60.0f);
        if (minutes == timeInt) return {};
        timeInt = minutes;
        format = ETimeFormat::FullDigitalNoSeconds;
    }
    int length = 0;
    const std::span<char> text = TimeFormatExtensions::AsTime(static_cast<int>(time), format, length);
    return TextTime(text.data(), length);
}

std::string CommonUiExtensions::GetCurrencies() {
    const auto& base = Ecs::Game::GameResources::BaseContainer();
    if (!base) return "Empty";
    // The builder is shared with `FormatPrice`, so nothing that runs between `Clear` and
    // `ToStringAndClear` may use it for a text of its own.
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    for (const auto& cell : base->Cells)
        if (cell && !cell->IsEmpty()) AppendQuantity(builder, cell->Item()->ItemId, cell->Quantity());
    return builder.ToStringAndClear();
}

std::string CommonUiExtensions::FormatPrice(std::span<const Ecs::Game::Price> price) {
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    for (const auto& entry : price) AppendQuantity(builder, entry.Id, entry.Quantity);
    return builder.ToStringAndClear();
}

void ListElementBehaviour::Set(const LineElementData& data) {
    if (Platform::GameObject* on = ActiveMark.Get()) on->SetActive(data.Mark);
    if (Platform::GameObject* off = InactiveMark.Get()) off->SetActive(!data.Mark);
    if (Platform::Ui::Label* caption = Caption.Get()) caption->SetText(data.Caption);
    if (Platform::Ui::Label* value = Value.Get()) value->SetText(data.Value);
}

// A clone starts with references to the template's objects; without the remap, setting the clone's
// line would write into the template's.
void ListElementBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(ActiveMark, map);
    Platform::RemapReference(InactiveMark, map);
    Platform::RemapReference(Caption, map);
    Platform::RemapReference(Value, map);
}

void ListElementsBehaviour::Set(const std::vector<LineElementData>& data) {
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        ListElementBehaviour* line = _lines[i].Get();
        // A missing line still uses up its index: with the second of three lines gone, `data[1]`
        // is not shown and `data[2]` stays on the third line.
        if (line == nullptr) continue;
        const bool shown = i < data.size();
        line->GetGameObject().SetActive(shown);
        if (shown) line->Set(data[i]);
    }
}

void ListElementsBehaviour::RemapClonedReferences(const CloneMap& map) {
    for (auto& line : _lines) Platform::RemapReference(line, map);
}

}  // namespace Ui::Common
