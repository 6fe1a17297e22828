/*
 * Turns the player's characteristics sheet into a list of label and value lines and draws them
 * with reusable line objects. When the panel subscribes, the model reads the sheet, builds the
 * whole list and sets it as the presenter's property; the panel's callback on that property then
 * releases the old lines and adds the new ones. The list is a snapshot taken at opening, so
 * changing the sheet afterwards does not by itself alter the lines. The last part registers the
 * window's objects and the components whose references are read from stored fields.
 */
#include "ui/windows/CharacteristicsWindow.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "app/game/GameContext.hpp"
#include "foundation/extensions/EnumNames.hpp"
#include "game/world/GameExtensions.hpp"
#include "platform/core/Errors.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::CharacteristicsWindow {

using Ecs::Game::ECharacteristic;
using Ecs::Game::EInstrumentType;
using Ecs::Game::PlayerCharacteristics;
using Tolvar::Extensions::EnumToString;

namespace {

// Two decimals with a point in any locale: 3.14159 reads 3.14.
std::string F2(double value) { return fmt::format("{:.2f}", value); }

// The two operands and their multipliers of a player strike with the instrument, as the damage
// factory combines them: (player + tool) * (player multiplier + tool multiplier - 1).
struct PowerTerms {
    // Worked through: player 10, tool 5 and multipliers 1.2 and 1.5 give 15 * 1.7 = 25.5. The -1
    // lets each multiplier have 1 as its neutral value: 1 and 1 make 1, not 2.
    double Player = 0.0;
    double Tool = 0.0;
    double PlayerMultiplier = 0.0;
    double ToolMultiplier = 0.0;
    bool Weapon = false;
    double Power() const { return (Player + Tool) * (PlayerMultiplier + ToolMultiplier - 1.0); }
};

// Gathering tools draw the player's half from the production values, sword and bow from the damage
// values; the tool's half is its damage for both groups. OnOpen calls this for every entry of the
// tool table, so a new instrument needs a place in one of the groups, or opening the window
// throws.
PowerTerms Terms(const PlayerCharacteristics& sheet, EInstrumentType instrument) {
    PowerTerms terms;
    switch (instrument) {
        case EInstrumentType::Axe:
        case EInstrumentType::Pickaxe:
        case EInstrumentType::Shovel:
            terms.Player = sheet.Get(ECharacteristic::Production);
            terms.PlayerMultiplier = sheet.Get(ECharacteristic::ProductionMultiplier);
            break;
        case EInstrumentType::Sword:
        case EInstrumentType::Bow:
            terms.Player = sheet.Get(ECharacteristic::Damage);
            terms.PlayerMultiplier = sheet.Get(ECharacteristic::DamageMultiplier);
            terms.Weapon = true;
            break;
        default:
            throw Platform::ArgumentOutOfRangeException("instrument", std::to_string(static_cast<int>(instrument)));
    }
    terms.Tool = sheet.GetTool(instrument, ECharacteristic::Damage);
    terms.ToolMultiplier = sheet.GetTool(instrument, ECharacteristic::DamageMultiplier);
    return terms;
}

// Writes out the sum behind Power() with the short names the legend lines explain. A sword with
// the terms 10, 5, 1.2 and 1.5 reads (PD[10.00]+TD[5.00]) * (PDM[1.20]+TDM[1.50]-1); a gathering
// tool has PP and PPM instead.
std::string PowerString(const PowerTerms& t) {
    if (t.Weapon)
        return fmt::format("(PD[{0:.2f}]+TD[{1:.2f}]) * (PDM[{2:.2f}]+TDM[{3:.2f}]-1)", t.Player, t.Tool,
                           t.PlayerMultiplier, t.ToolMultiplier);
    return fmt::format("(PP[{0:.2f}]+TD[{1:.2f}]) * (PPM[{2:.2f}]+TDM[{3:.2f}]-1)", t.Player, t.Tool,
                       t.PlayerMultiplier, t.ToolMultiplier);
}

// The effective tool table in instrument order: the table itself keeps no order, and the sheet should
// read the same at every showing.
std::vector<std::pair<EInstrumentType, const Ecs::Game::ToolCharacteristics*>> Tools(const PlayerCharacteristics& s) {
    std::vector<std::pair<EInstrumentType, const Ecs::Game::ToolCharacteristics*>> tools;
    // The loop binds by reference, so the stored addresses are those of the sheet's own entries
    // and not of copies. They hold only while the tool table is left unchanged, which is why the
    // list is used within one OnOpen and not kept.
    for (const auto& [type, tool] : s.Characteristics.Tools) tools.emplace_back(type, &tool);
    std::sort(tools.begin(), tools.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return tools;
}

}  // namespace

CharacteristicsPresenter::CharacteristicsPresenter() {
    std::vector<Line> lines;
    lines.reserve(80);
    // Gives the property an empty list as its first value, which OnOpen later reads, clears and
    // fills.
    Properties.SetValue(std::move(lines));
}

// The localization may be null, as Register asks for it with TryResolve; every lookup checks it
// first. The other three are used without a check and must be present.
CharacteristicsModel::CharacteristicsModel(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                                           std::shared_ptr<CharacteristicsPresenter> presenter,
                                           std::shared_ptr<PlayerCharacteristics> characteristics,
                                           std::shared_ptr<Tolvar::Localization::ILocalization> localization)
    : _windows(std::move(windows)),
      _presenter(std::move(presenter)),
      _characteristics(std::move(characteristics)),
      _localization(std::move(localization)) {}

// Fills a local list section by section and sets it once at the end, so listeners get a complete
// sheet and not one change for each line. An exception on the way leaves the earlier list in the
// property.
void CharacteristicsModel::OnOpen() {
    const PlayerCharacteristics& sheet = *_characteristics;
    // A player reads a characteristic by its localized name ("Characteristic.<name>"), a tool by its
    // item's; the identifier stays where the table has no text for it.
    auto name = [this](ECharacteristic id) {
        std::string text;
        const std::string word(EnumToString(id));
        if (_localization &&
            _localization->TryGet(Tolvar::Localization::LocalizationId::Create("Characteristic", word), text))
            return text;
        return word;
    };
    auto toolName = [this](const Ecs::Game::ItemId& item) {
        std::string text;
        if (_localization && _localization->TryGet(Ecs::Game::GameExtensions::Localization(item, "Name"), text))
            return text;
        return item.ToString();
    };
    std::vector<Line> lines = _presenter->Properties.Value();
    // Without this the lines of the previous opening would stand before the new ones.
    lines.clear();
    // The cast relies on the characteristics being numbered from 0 without gaps up to
    // CharacteristicCount.
    for (std::size_t i = 0; i < Ecs::Game::CharacteristicCount; ++i) {
        const auto id = static_cast<ECharacteristic>(i);
        lines.emplace_back(name(id), F2(sheet.Get(id)));
    }
    // Sorted once and used for both the damage and the tools section, so the two list the
    // instruments in the same order.
    const auto tools = Tools(sheet);
    lines.emplace_back("<B>REAL DAMAGE</B>", "");
    for (const auto& [instrument, tool] : tools) {
        const PowerTerms terms = Terms(sheet, instrument);
        // Each instrument takes two lines with the same result: first its name, then the
        // written-out formula.
        lines.emplace_back(fmt::format("  - {0}", EnumToString(instrument)), F2(terms.Power()));
        lines.emplace_back(" " + PowerString(terms), F2(terms.Power()));
    }
    // The fallback is shown when there is no localization or the table lacks the key. It has to
    // use the same short names as PowerString, or the formulas lose their explanation.
    auto legend = [this](std::string_view key, std::string fallback) {
        std::string text;
        if (_localization &&
            _localization->TryGet(
                Tolvar::Localization::LocalizationId::Create("Window", "Characteristics", "Legend", key), text))
            return text;
        return fallback;
    };
    lines.emplace_back(legend("Production", "PP - PlayerProduction, TD - ToolDamage, PPM - PlayerProductionMultiplier"),
                       "");
    lines.emplace_back(legend("Damage", "TDM - ToolDamageMultiplier PD - PlayerDamage, PDM - DamageMultiplier"), "");

    // Sorted by id text for the same reason as the tools.
    std::vector<std::pair<std::string, int>> upgrades;
    for (const auto& [id, level] : sheet.Upgrades) upgrades.emplace_back(id.ToString(), level);
    // The ids are compared as text, so an id ending in 10 comes before one ending in 2.
    std::sort(upgrades.begin(), upgrades.end());
    lines.emplace_back("<B>UPGRADES</B>", std::to_string(upgrades.size()));
    for (const auto& [id, level] : upgrades)
        lines.emplace_back(fmt::format("  - {0}", id), fmt::format("{:.0f}", double(level)));

    lines.emplace_back("<B>TOOLS</B>", std::to_string(tools.size()));
    // Both reductions come from the player and not from a tool, so they are read once, ahead of
    // the loop.
    const double cooldown = sheet.Get(ECharacteristic::CooldownReduction);
    const double productionCooldown = sheet.Get(ECharacteristic::ProductionCooldownReduction);
    for (const auto& [instrument, tool] : tools) {
        lines.emplace_back(fmt::format("{0} -> {1}", EnumToString(instrument), toolName(tool->Id)), "");
        const double reduction = instrument == EInstrumentType::Bow ? cooldown : productionCooldown;
        lines.emplace_back("  - <b>DPS</b>", F2(tool->Dps(static_cast<float>(reduction))));
        for (const ECharacteristic id : Ecs::Game::ToolCharacteristics::Base)
            lines.emplace_back(fmt::format("  - {0}", name(id)), F2(tool->Get(id)));
    }
    // The list is moved out here, so nothing may be added to it after this call.
    _presenter->Properties.SetValue(std::move(lines));
}

// Closing goes through the windows controller; the lines stay in the property until the next
// OnOpen replaces them.
void CharacteristicsModel::OnClose() { Ecs::Game::GameScope::Run(_windows->Back()); }

// ---- drawers

void CharacteristicsLineDrawerBehaviour::SetLabel(const std::string& text) {
    // A line whose label reference is empty or gone skips the text without an error; SetValue does
    // the same.
    if (auto* label = _label.Get()) label->SetText(text);
}
void CharacteristicsLineDrawerBehaviour::SetValue(const std::string& text) {
    if (auto* label = _value.Get()) label->SetText(text);
}
// A cloned line has to write to its own two labels; without the remapping its references would
// still lead to those of the line it was copied from.
void CharacteristicsLineDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_label, map);
    Platform::RemapReference(_value, map);
}

// Lines appear in the order of the calls. Entering the line in _all is what lets ReleaseAll find
// it later.
void CharacteristicsDrawerBehaviour::AddLine(const std::string& label, const std::string& value) {
    CharacteristicsLineDrawerBehaviour& line = GetLine();
    line.SetLabel(label);
    line.SetValue(value);
    _all.push_back(Platform::Weak<CharacteristicsLineDrawerBehaviour>::From(&line));
}

CharacteristicsLineDrawerBehaviour& CharacteristicsDrawerBehaviour::GetLine() {
    CharacteristicsLineDrawerBehaviour* line = nullptr;
    // The pool holds weak references, so a line destroyed in the meantime yields null; it is
    // dropped and the next one tried. A new line is made only when the pool runs out.
    while (line == nullptr && !_pool.empty()) {
        line = _pool.back().Get();
        _pool.pop_back();
    }
    if (line != nullptr) {
        // A reused line still has its old place under the container; moving it to the end keeps
        // the rows in the order they are added.
        line->GetTransform().SetAsLastSibling();
    } else {
        Platform::GameObject& made = Platform::Instantiate(_prefab.Require(), &_container.Require());
        line = made.GetComponent<CharacteristicsLineDrawerBehaviour>();
        if (line == nullptr)
            throw Platform::MissingReferenceError("The characteristics line template has no line drawer.");
    }
    // Release switches lines off, so a reused one must be switched on again.
    line->GetGameObject().SetActive(true);
    return *line;
}

// Call it only for a line in use: a second call would put the line into the pool twice, and
// GetLine could then hand out one object for two rows.
void CharacteristicsDrawerBehaviour::Release(CharacteristicsLineDrawerBehaviour& line) {
    line.GetGameObject().SetActive(false);
    _pool.push_back(Platform::Weak<CharacteristicsLineDrawerBehaviour>::From(&line));
    std::erase_if(_all, [&line](const auto& weak) { return weak.Get() == &line; });
}

void CharacteristicsDrawerBehaviour::ReleaseAll() {
    // Release removes the line from _all, so each pass shortens the list, and no iterator is held
    // across the call. Going from the back also keeps the order: lines A, B, C enter the pool as
    // C, B, A, and GetLine, taking from the end, returns A first.
    while (!_all.empty()) {
        CharacteristicsLineDrawerBehaviour* line = _all.back().Get();
        // Release needs a live object, so the entry of a destroyed line is simply dropped.
        if (line == nullptr) {
            _all.pop_back();
            continue;
        }
        Release(*line);
    }
}

void CharacteristicsDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_prefab, map);
    Platform::RemapReference(_container, map);
}

// ---- panel

using Tolvar::Quendle::Callback;

// The sound context and the analytics may both be null, because Register asks for them with
// TryResolve.
CharacteristicsPanel::CharacteristicsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                           std::shared_ptr<CharacteristicsModel> model,
                                           std::shared_ptr<CharacteristicsPresenter> presenter,
                                           std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                           std::shared_ptr<Ecs::Game::Analytics::IUiAnalytics> analytics)
    : AFadingPanel("Characteristics", std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _analytics(std::move(analytics)) {}

void CharacteristicsPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    // The callback is bound to this panel without owning it, so the subscription must not outlive
    // the panel.
    Hold(_presenter->Properties.Subscribe(
        Callback<void(const std::vector<Line>&)>::Bind<&CharacteristicsPanel::OnPropertiesChanged>(this)));
}

void CharacteristicsPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // Runs at each subscription, so every opening shows the values of that moment.
    _model->OnOpen();
    // The action captures a plain pointer; the panel's own _model keeps the model alive while the
    // button is bound, and Unsubscribe takes the binding away.
    WindowPanels::Bind(*this, "Close", [model = _model.get()] { model->OnClose(); });
}

void CharacteristicsPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Close");
}

void CharacteristicsPanel::OnShowing() {
    if (_analytics) _analytics->StatisticsWindow();
}

void CharacteristicsPanel::OnPropertiesChanged(const std::vector<Line>& properties) {
    auto* drawer = WindowPanels::ChildBehaviour<CharacteristicsDrawerBehaviour>(*this, "Characteristics");
    if (drawer == nullptr)
        throw Platform::MissingReferenceError("The child 'Characteristics' has no CharacteristicsDrawerBehaviour.");
    // Must come before the adding: it clears the rows of the last list and fills the pool from
    // which the new rows are taken.
    drawer->ReleaseAll();
    for (const auto& [label, value] : properties) drawer->AddLine(label, value);
}

// ---- composition

void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    // Model and panel must receive the same presenter: the lines pass from one to the other only
    // through its property.
    builder.Register<CharacteristicsPresenter>().AsSelf();
    Ext::RegisterPanel<CharacteristicsPanel, CharacteristicsModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<CharacteristicsPanel>> loader, Resolver& r) {
            return std::make_shared<CharacteristicsPanel>(loader, r.Resolve<CharacteristicsModel>(),
                                                          r.Resolve<CharacteristicsPresenter>(),
                                                          r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                                                          r.Owner().TryResolve<Ecs::Game::Analytics::IUiAnalytics>());
        },
        [](Resolver& r) {
            // A missing localization is accepted here and leads to identifiers and built-in legend
            // texts; the other three use Resolve because the model cannot work without them.
            return std::make_shared<CharacteristicsModel>(
                r.Resolve<Ecs::Quendle::ArchWindowsController>(), r.Resolve<CharacteristicsPresenter>(),
                r.Resolve<PlayerCharacteristics>(), r.Owner().TryResolve<Tolvar::Localization::ILocalization>());
        });
    Ext::RegisterWindow<CharacteristicsWindow>(builder, "Characteristics");
}

void RegisterComponents(Platform::ComponentRegistry& registry) {
    namespace Fields = Platform::Fields;
    registry.Register<CharacteristicsLineDrawerBehaviour>(
        "CharacteristicsLineDrawerBehaviour",
        [](CharacteristicsLineDrawerBehaviour& b, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            // The quoted names are the keys under which the references are stored, so renaming one
            // here means changing the stored data too.
            Fields::ReadReference(fields, "label", b._label, ctx);
            Fields::ReadReference(fields, "value", b._value, ctx);
        });
    registry.Register<CharacteristicsDrawerBehaviour>(
        "CharacteristicsDrawerBehaviour",
        [](CharacteristicsDrawerBehaviour& b, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            // GetLine requires both references as soon as the pool is empty, and the object named
            // by prefab must carry a CharacteristicsLineDrawerBehaviour.
            Fields::ReadObject(fields, "prefab", b._prefab, ctx);
            Fields::ReadTransform(fields, "container", b._container, ctx);
        });
}

}  // namespace Ui::CharacteristicsWindow
