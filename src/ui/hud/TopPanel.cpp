/*
 * Keeps the HUD's top strip in step with the game along two separate paths. On the first, the
 * window bus calls OnUpdate, which compares storage, bag and level with what was last drawn and
 * passes changes to labels and to BarBehaviour; a bar then slides by itself in Update. On the
 * second, TopPanelModel refills one shared timer list on its tick and fires the presenter, and the
 * subscription made in Build hands the list to BuffLineBehaviour. Build must run first, since it
 * sets the UI world and the click handlers that Subscribe attaches.
 */
#include "ui/hud/TopPanel.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/game/GameState.hpp"
#include "app/game/UiButtons.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/EnumNames.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/hud/CommonUiExtensions.hpp"

namespace Ui::HudWindow {

using Ecs::Quendle::LabelText;
using Ecs::Quendle::QuendleResources;
using Tolvar::Text::StringFast;

namespace {
// Without a running player loop the clock reads 0, so slides and cooldowns still have a number to
// work with but do not advance.
float RealTime() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? static_cast<float>(loop->Time().RealtimeSinceStartup) : 0.0f;
}
}  // namespace

// ---------------------------------------------------------------- presenter and model

TopPanelPresenter::TopPanelPresenter() : Timers(std::make_shared<std::vector<BuffTime>>()) {
    // Room for the usual few entries is made once, since the vector is cleared and refilled, not
    // replaced. A longer list still fits; the vector just grows.
    Timers.Value()->reserve(3);
}

TopPanelModel::TopPanelModel(std::shared_ptr<Ecs::Input::InputContext> input,
                             std::shared_ptr<Ecs::Game::PlayerCharacteristics> player,
                             std::shared_ptr<Ecs::Game::BuffTimerProvider> buffTimer,
                             std::shared_ptr<TopPanelPresenter> presenter)
    : _input(std::move(input)),
      _player(std::move(player)),
      _buffTimer(std::move(buffTimer)),
      _presenter(std::move(presenter)) {}

void TopPanelModel::OnShop(const ItemId&) { Ecs::Input::InputExtensions::OpenDefferedWindow(_input->World, "Shop"); }

void TopPanelModel::OpenSettings() { Ecs::Input::InputExtensions::OpenDefferedWindow(_input->World, "Settings"); }

// Rebuilds the list from the player's buffs, keeping their order and dropping sources outside
// _visibleTypes. That order decides which drawer shows which buff.
void TopPanelModel::RefreshBuffList() {
    std::vector<BuffTime>& timers = *_presenter->Timers.Value();
    timers.clear();
    for (const Ecs::Game::Buff& buff : _player->Buffs) {
        if (std::find(_visibleTypes.begin(), _visibleTypes.end(), buff.Source) == _visibleTypes.end()) continue;
        BuffTime time;
        time.Characteristic = buff.Characteristic;
        time.Source = buff.Source;
        time.Duration = _buffTimer->GetDuration(buff);
        timers.push_back(time);
    }
    // The list was changed in place and the property still holds the same pointer, so subscribers
    // learn of the new contents through this explicit Fire.
    _presenter->Timers.Fire();
}

// ---------------------------------------------------------------- bar

BarBehaviour::BarBehaviour(const BarBehaviour& other)
    : Platform::Behaviour(other),
      _bar(other._bar),
      _image(other._image),
      _color(other._color),
      _label(other._label),
      _duration(other._duration),
      _inset(other._inset),
      _deltaChange(other._deltaChange),
      _showMaximum(other._showMaximum),
      _settings(other._settings) {}

// A copied bar starts with the source's references, so they are exchanged for the clone's own
// parts. The cached parent is dropped as well, and the next Redraw looks it up from the remapped
// bar.
void BarBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_bar, map);
    Platform::RemapReference(_image, map);
    Platform::RemapReference(_label, map);
    _hasParent = false;
    _parent = {};
}

namespace {
// A maximum of 0 (or less) draws an empty bar rather than a fraction of NaN.
float Fraction(double value, double maximum) { return maximum > 0.0 ? static_cast<float>(value / maximum) : 0.0f; }
}  // namespace

// Puts the bar at a value at once, without a slide. _maximum is left as it was, so on a new bar,
// where it is 0, the first SetValue with a maximum of 1 or more is not skipped.
void BarBehaviour::Clear(double value, double maximum) {
    // The upper bound is raised to at least 0 because std::clamp requires its low bound not to
    // exceed its high one. A negative maximum therefore gives the value 0.
    value = std::clamp(value, 0.0, std::max(maximum, 0.0));
    // The last change is dated before the clock's start, so Update treats it as long finished: at
    // clock time 10 the elapsed time is 11, above its limit.
    _timestamp = -1.0f;
    const float fraction = Fraction(value, maximum);
    _segment = {fraction, fraction, fraction};
    SetText(value, maximum);
    Redraw(0.0f);
}

// Starts a slide towards the new fraction; the number changes at once while Update moves the fill
// over the following frames.
void BarBehaviour::SetValue(double value, double maximum) {
    value = std::clamp(value, 0.0, std::max(maximum, 0.0));
    const float fraction = Fraction(value, maximum);
    // The test is against the fraction now drawn, not against Next, so a call in mid-slide begins
    // a new slide from where the bar stands. With the default threshold, going from 500 to 500.4
    // of 1000 changes the fraction by 0.0004 and is skipped. The maximum is compared as a whole
    // number, because that is how the label prints it.
    if (std::abs(fraction - _segment.Value) < _deltaChange && static_cast<int>(maximum) == _maximum) return;
    _segment.Previous = _segment.Value;
    _segment.Next = fraction;
    _maximum = static_cast<int>(maximum);
    _timestamp = RealTime();
    SetText(value, maximum);
}

void BarBehaviour::SetText(double value, double maximum) {
    Platform::Ui::Label* label = _label.Get();
    if (label == nullptr) return;
    // The builder is shared with WriteNumber and other users, so it is cleared first and its
    // characters are handed to the label before anyone else can write to it.
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    builder.Append(static_cast<float>(value), 0);
    if (_showMaximum) builder.Append('/').Append(static_cast<int>(maximum));
    int length = 0;
    const std::span<char> text = builder.ToCharArrayAndClear(length);
    label->SetCharArray(text.data(), length);
}

void BarBehaviour::Redraw(float progress) {
    // The parent is looked up once and the flag is set even if no parent is found. Moving the bar
    // under another parent later needs the flag reset, as RemapClonedReferences does.
    if (!_hasParent) {
        _hasParent = true;
        if (Platform::Ui::RectTransform* bar = _bar.Get())
            _parent = Platform::Weak<Platform::Ui::RectTransform>::From(bar->GetParentRect());
    }
    Platform::Ui::RectTransform* bar = _bar.Get();
    Platform::Ui::RectTransform* parent = _parent.Get();
    if (bar != nullptr && parent != nullptr)
        bar->SetInsetAndSizeFromParentEdge(Platform::Ui::Edge::Left, _inset, _segment.Value * parent->GetSize().x);
    // Linear step from Previous to Next. Sliding from 0.2 to 0.5 with progress 0.5 gives 0.2 + 0.5
    // * 0.3 = 0.35; the clamp holds the bar at Next once the duration is over.
    _segment.Value = _segment.Previous + std::clamp(progress, 0.0f, 1.0f) * (_segment.Next - _segment.Previous);
    if (Platform::Ui::Image* image = _image.Get()) image->SetColor(_color.Evaluate(_segment.Value));
}

void BarBehaviour::Update() {
    const float elapsed = RealTime() - _timestamp;
    // Past this limit the bar is at rest and nothing is redrawn, so _duration has to stay below
    // 1.05 seconds for a slide to reach its end.
    if (elapsed > 1.05f) return;
    // A duration of 0 or less jumps straight to the end and avoids a division by zero.
    Redraw(_duration > 0.0f ? elapsed / _duration : 1.0f);
}

void BarBehaviour::Shake() {
    auto* tweens = Platform::Tweening::TweenRunner::Current();
    if (tweens == nullptr) return;
    Platform::Transform& transform = GetTransform();
    // The tween may outlive the bar, so its callbacks hold only a weak reference: once the
    // transform is gone the getter gives a zero vector and the setter does nothing.
    auto target = Platform::Weak<Platform::Transform>::From(&transform);
    tweens
        ->Shake([target] { return target.Get() ? target.Get()->GetLocalPosition() : Platform::Vector3{}; },
                [target](Platform::Vector3 position) {
                    if (Platform::Transform* t = target.Get()) t->SetLocalPosition(position);
                },
                _settings.Strength, _settings.Duration, _settings.Frequency, _settings.FallOff)
        .SetTarget(&transform);
}

// ---------------------------------------------------------------- buff line

void BuffElementBehaviour::Set(const std::string& sprite, float time) {
    // This runs for every shown buff each time the list is fired, so the sprite is assigned only
    // when its name differs.
    if (Platform::Ui::Image* icon = _icon.Get())
        if (icon->GetSprite() != sprite) icon->SetSprite(sprite);
    _timeLeft = time;
}

// Writes the time last given to Set. Nothing here counts down; the value falls because the model
// supplies a fresh duration on its tick.
void BuffElementBehaviour::UpdateTime() {
    Platform::Ui::Label* timer = _timer.Get();
    if (timer == nullptr) return;
    // A buff without a time limit shows no countdown.
    if (!std::isfinite(_timeLeft)) {
        // -2 marks a label that has already been blanked, so an unlimited buff sets the empty text
        // once and not on every frame.
        if (_timeLeftInt != -2) {
            timer->SetText("");
            _timeLeftInt = -2;
        }
        return;
    }
    const Ui::Common::TextTime text = Ui::Common::CommonUiExtensions::UpdateTime(_timeLeft, _timeLeftInt);
    if (text.Valid) timer->SetCharArray(text.Data, text.Length);
}

void BuffElementBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_icon, map);
    Platform::RemapReference(_timer, map);
}

// The icon name does not always equal the characteristic's name: WeightMultiplier uses the icon
// "Weight".
Ecs::Game::IconId BuffLineBehaviour::GetIconId(ECharacteristic characteristic) {
    switch (characteristic) {
        case ECharacteristic::Speed:
            return Ecs::Game::IconId::Create("Boost", "Speed");
        case ECharacteristic::ProductionMultiplier:
            return Ecs::Game::IconId::Create("Boost", "ProductionMultiplier");
        case ECharacteristic::WeightMultiplier:
            return Ecs::Game::IconId::Create("Boost", "Weight");
        default:
            throw std::invalid_argument("Unknown type:[" + Tolvar::Extensions::EnumToString(characteristic) + "]");
    }
}

// Drawer i shows buff i, and drawers past the end of the list are switched off. With three drawers
// and two buffs, the third is hidden.
void BuffLineBehaviour::Set(const std::vector<BuffTime>& buffs) {
    for (std::size_t i = 0; i < _drawers.size(); ++i) {
        BuffElementBehaviour* drawer = _drawers[i].Get();
        if (drawer == nullptr) continue;
        const bool shown = i < buffs.size();
        drawer->GetGameObject().SetActive(shown);
        if (!shown) continue;
        // An assigned _icons wins over the lookup by address. The lookup happens only for a drawer
        // with a buff to show, so an empty line needs no database.
        const Ecs::Game::IIconsDatabase* icons =
            _icons != nullptr ? _icons : Ui::Common::AuthoredIcons::Find(_iconsAddress);
        if (icons == nullptr) throw std::logic_error("BuffLineBehaviour has no icons database '" + _iconsAddress + "'");
        // The line is set every frame: the three ids are made once per line.
        if (!_ids)
            _ids = {GetIconId(ECharacteristic::Speed), GetIconId(ECharacteristic::ProductionMultiplier),
                    GetIconId(ECharacteristic::WeightMultiplier)};
        const ECharacteristic type = buffs[i].Characteristic;
        // The order of indexes must match the order in which _ids was filled above. Any other
        // characteristic falls through to GetIconId, which throws.
        const Ecs::Game::IconId& id = type == ECharacteristic::Speed                  ? (*_ids)[0]
                                      : type == ECharacteristic::ProductionMultiplier ? (*_ids)[1]
                                      : type == ECharacteristic::WeightMultiplier     ? (*_ids)[2]
                                                                                      : GetIconId(type);
        drawer->Set(icons->GetIcon(id).Image, buffs[i].Duration);
    }
}

void BuffLineBehaviour::RemapClonedReferences(const CloneMap& map) {
    for (auto& drawer : _drawers) Platform::RemapReference(drawer, map);
}

// ---------------------------------------------------------------- panel

namespace {
// GameState::Of is told only a type, so this struct gives the set a type of its own instead of
// asking for a bare set of item ids.
struct PunchedItems {
    std::unordered_set<ItemId> Items;
};
}  // namespace

std::unordered_set<ItemId>& TopPanel::PunchItems() { return Ecs::Game::GameState::Of<PunchedItems>().Items; }

TopPanel::TopPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<Ecs::Game::GameContext> game,
                   std::shared_ptr<Ecs::Game::IIconsDatabase> icons,
                   std::shared_ptr<Ecs::Game::GameConstants> constants,
                   std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                   std::shared_ptr<Ecs::Game::IGameDatabase> database,
                   std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics,
                   std::shared_ptr<TopPanelModel> model, std::shared_ptr<TopPanelPresenter> presenter,
                   std::shared_ptr<Tolvar::ITime> time)
    : AArchPanel("Top", std::move(loader)),
      _game(std::move(game)),
      _icons(std::move(icons)),
      _constants(std::move(constants)),
      _stackManipulator(std::move(stackManipulator)),
      _characteristics(std::move(characteristics)),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _time(std::move(time)) {
    // Only a pointer into the database is kept, and the panel does not hold the database itself,
    // so the database must outlive the panel.
    _character = &database->GetCharacter(Ecs::Game::CharacterId::Create("Character", "Player"));
    _experience = ItemId::Create("Resource", "Experience");
}

// Finds a widget of this panel by name. A panel with no widget map and a name absent from the map
// throw different exceptions, so a call made before Build can be told from a misspelt name.
Ecs::Entity TopPanel::Child(const char* name) const {
    if (!Children) throw std::logic_error("The panel 'Top' has no widgets");
    auto it = Children->find(name);
    if (it == Children->end()) throw std::out_of_range(std::string("The panel 'Top' has no widget '") + name + "'");
    return it->second;
}

template <class T>
T& TopPanel::ChildBehaviour(const char* name) const {
    T* behaviour = QuendleResources::GetWidget(Child(name)).GetGameObject().GetComponent<T>();
    if (behaviour == nullptr)
        throw std::logic_error(std::string("The widget '") + name + "' has no " + typeid(T).name());
    return *behaviour;
}

// Levels outside the table use its nearest end: with 10 entries, level 12 reads entry 9 and level
// -1 reads entry 0. An empty table throws, since no entry could be returned.
const Ecs::Game::CharacterLevel& TopPanel::LevelEntry(int level) const {
    const auto& levels = _character->Levels;
    if (levels.empty()) throw std::out_of_range("The character 'Character.Player' has no levels");
    return levels[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(levels.size()) - 1))];
}

// The number is cut to a whole one towards zero, so 12.9 is written as 12. The characters are
// copied into the label because the shared builder will be reused.
void TopPanel::WriteNumber(Ecs::Entity widget, double value) {
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    builder.Append(static_cast<int>(value));
    int length = 0;
    const std::span<char> text = builder.ToCharArrayAndClear(length);
    if (LabelText* label = _ui->TryGet<LabelText>(widget)) {
        label->Chars.assign(text.begin(), text.begin() + length);
        label->HasChars = true;
        label->Length = length;
    } else {
        _ui->Add(widget, LabelText(std::span<const char>(text.data(), static_cast<std::size_t>(length))));
    }
    QuendleResources::Refresh(widget);
}

void TopPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    _ui = &world;
    // The handlers are matched to _ids by index, so a repeated Build must start from an empty
    // list.
    _shopClicks.clear();
    for (std::size_t i = 0; i < _ids.size(); ++i) {
        const Ecs::Entity widget = Child(_ids[i]);
        // With fewer configured items than price widgets, the remaining widgets get ItemId::None,
        // but still receive an icon, a "0" and a handler.
        const ItemId item = i < _constants->TopPanelItems.size() ? _constants->TopPanelItems[i] : ItemId::None();
        const Ecs::Game::Icon& icon = _icons->GetIcon(Ecs::Game::Convert<Ecs::Game::IconId>(item));
        if (auto* image = QuendleResources::GetWidget(widget).GetGameObject().GetComponent<Platform::Ui::Image>())
            image->SetSprite(icon.Image);
        if (LabelText* label = world.TryGet<LabelText>(widget))
            *label = LabelText(std::string("0"));
        else
            world.Add(widget, LabelText(std::string("0")));
        QuendleResources::Refresh(widget);
        _shopClicks.push_back([model = _model, item] { model->OnShop(item); });
    }
    ChildBehaviour<BarBehaviour>("Experience")
        .Clear(0.0, static_cast<double>(LevelEntry(_characteristics->Level()).NextLevelExperience));
    RedrawLevel(_characteristics->Level());
    // The callback is bound to this panel itself, so the subscription passed to Hold must not
    // outlive the panel.
    Hold(_presenter->Timers.Subscribe(
        Tolvar::Quendle::Callback<void(const BuffTimes&)>::Bind<&TopPanel::OnTimer>(this)));
}

void TopPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowEvent::OnUpdate,
                       Tolvar::Quendle::WindowBus::Listener::Bind<&TopPanel::OnUpdate>(this)));
}

// The handlers own a share of the model and do not refer to the panel. Unsubscribe has to walk the
// same widgets with the same loop bounds, or a click would stay attached.
void TopPanel::Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    QuendleResources::Subscribe(Child("Settings"), [model = _model] { model->OpenSettings(); });
    // The currencies open the shop while the HUD has focus, as the settings button does.
    for (std::size_t i = 0; i < _ids.size() && i < _shopClicks.size(); ++i)
        QuendleResources::Subscribe(Child(_ids[i]), _shopClicks[i]);
}

void TopPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    QuendleResources::Unsubscribe(Child("Settings"));
    for (std::size_t i = 0; i < _ids.size() && i < _shopClicks.size(); ++i)
        QuendleResources::Unsubscribe(Child(_ids[i]));
}

void TopPanel::OnUpdate() {
    // Until the base storage exists nothing is read or counted, so the first update after it
    // appears redraws at once: _tick starts at 100, well above the threshold.
    if (!Ecs::Game::GameResources::BaseContainer()) return;
    if (++_tick < 5) return;
    _tick = 0;
    // Beyond the last table entry the label and the bar stay on the final level.
    const int level = std::min(_characteristics->Level(), static_cast<int>(_character->Levels.size()) - 1);
    RedrawCoins();
    RedrawExperienceBar(level);
    RedrawWeight();
    RedrawLevel(level);
    ShowFullInventoryMessage();
}

void TopPanel::RedrawCoins() {
    const auto& base = Ecs::Game::GameResources::BaseContainer();
    for (std::size_t i = 0; i < _ids.size() && i < _constants->TopPanelItems.size(); ++i) {
        const double count = _stackManipulator->Count(base->View(), _constants->TopPanelItems[i]);
        // _previous starts at -1, which no real count should equal, so the first pass writes even
        // a count of 0.
        if (std::abs(count - _previous[i]) <= 1e-6) continue;
        WriteNumber(Child(_ids[i]), count);
        _previous[i] = count;
    }
}

// NextLevelExperience is a running total, so the previous level's total is subtracted from both
// numbers. With totals of 100 and 250, level 1 and 160 experience, the bar shows 60 of 150. Level
// 0 starts from 0.
void TopPanel::RedrawExperienceBar(int level) {
    const double count = _stackManipulator->Count(Ecs::Game::GameResources::BaseContainer()->View(), _experience);
    double floor = 0.0;
    if (_characteristics->Level() >= 1) floor = static_cast<double>(LevelEntry(level - 1).NextLevelExperience);
    ChildBehaviour<BarBehaviour>("Experience")
        .SetValue(count - floor, static_cast<double>(LevelEntry(level).NextLevelExperience) - floor);
}

void TopPanel::RedrawWeight() {
    const double maximum = _characteristics->Get(ECharacteristic::Weight).Amount *
                           _characteristics->Get(ECharacteristic::WeightMultiplier).Amount;
    BarBehaviour& weight = ChildBehaviour<BarBehaviour>("Weight");
    // Until the player's entity and its container exist, the bar shows an empty bag and the search
    // is repeated on each redraw. Once found, the container is kept and the "Cargo" drawer is set
    // up exactly once with it.
    if (!_playerContainer) {
        weight.SetValue(0.0, maximum);
        Ecs::World& game = _game->World;
        const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(game);
        if (player == Ecs::Entity::Null || !game.Has<Ecs::Game::ContainerHandle>(player)) return;
        const Ecs::Game::ContainerSlot* slot =
            Ecs::Game::GameResources::Containers().TryGet(game.Get<Ecs::Game::ContainerHandle>(player));
        if (slot == nullptr || !slot->Value) return;
        _playerContainer = slot->Value;
        auto& cargo = ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>("Cargo");
        cargo.Initialize(*_playerContainer);
        cargo.PunchItems(&PunchItems());
    }
    weight.SetValue(_stackManipulator->Weight(_playerContainer->View()), maximum);
}

// _level starts at -1, so the first call writes the label. Levels count from 0 in the code and
// from 1 on screen.
void TopPanel::RedrawLevel(int level) {
    if (level == _level) return;
    _level = level;
    WriteNumber(Child("LevelLabel"), level + 1);
}

void TopPanel::ShowFullInventoryMessage() {
    if (!Tolvar::UiButtons::TooMuchToHandle()) return;
    // The request is taken down before the cooldowns are checked, so one that comes too early is
    // dropped, not saved. With requests at 100, 101 and 103 seconds, the bar shakes at 100 and
    // 103, while the message appears only at 100.
    Tolvar::UiButtons::TooMuchToHandle(false);
    const float now = RealTime();
    if (now - _weightShake > 2.0f) {
        ChildBehaviour<BarBehaviour>("Weight").Shake();
        _weightShake = now;
    }
    if (now - _weightMessage > 10.0f) {
        Ecs::Quendle::QuendleExtensions::ShowMessage(*_ui, Ecs::Quendle::LocalizationId::Create("Tutorial", "Full"));
        _weightMessage = now;
    }
}

void TopPanel::OnTimer(const BuffTimes& timers) { ChildBehaviour<BuffLineBehaviour>("BuffContainer").Set(*timers); }

}  // namespace Ui::HudWindow
