/*
 * Gives entities near the player a pooled button and runs it until it has faded out. CameraUpdate
 * scans for entities in range, lets the first accepting drawer draw each new button, then walks
 * the live ones to run their drawer, place them, judge the distance again and fade. A click only
 * sets a flag on the state record its view points at; the next walk hands it to the drawer, which
 * opens windows through request entities in the input world. Records stay on the heap while they
 * move between the live list and the pool, so those pointers survive list changes.
 */
#include "ui/hud/StructureButtons.hpp"

#include <algorithm>
#include <limits>

#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "ui/hud/OverlayCommon.hpp"

namespace Ui::HudWindow {

using namespace Ecs::Game;

namespace {
// Dropping the height makes range depend on x and z alone, so an entity on a hill or a tower is as
// near as its foot.
Platform::Vector3 Ground(Platform::Vector3 v) { return {v.x, 0.0f, v.z}; }
// Leaving takes the squared radius plus this, so a player on the edge does not make it flicker.
constexpr float LeaveMargin = 2.0f;

// Being noreturn, this and BadState can end a switch's default branch in a function that must
// return a value.
[[noreturn]] void BadType(EStructureType type) {
    throw Tolvar::Extensions::ArgumentOutOfRangeException("type", std::to_string(static_cast<int>(type)));
}
[[noreturn]] void BadState(EStructureState state) {
    throw Tolvar::Extensions::ArgumentOutOfRangeException("state", std::to_string(static_cast<int>(state)));
}
}  // namespace

StructureButtonBehaviour* ViewOf(const ButtonState& state) {
    Platform::Ui::RectTransform* button = state.Button.Get();
    if (button == nullptr) return nullptr;
    // The weak reference stored with the button answers first; the search through the widget's
    // children is the fallback when it is empty.
    if (StructureButtonBehaviour* view = state.View.Get()) return view;
    return button->GetGameObject().GetComponentInChildren<StructureButtonBehaviour>(true);
}

// ---------------------------------------------------------------- model

StructureButtonModel::StructureButtonModel(Ecs::World& game, std::shared_ptr<const GameConstants> constants,
                                           std::vector<std::shared_ptr<IStructureButtonDrawer>> drawers)
    : _constants(std::move(constants)), _drawers(std::move(drawers)), _game(&game) {
    _buttonStatesPool.reserve(4);
    _states.reserve(4);
    _query.WithAll<WorldButton, Position>();
}

void StructureButtonModel::Build(Ecs::Entity factory) {
    // CameraUpdate does nothing until this pool exists and the scene is initialized; the two may
    // happen in either order.
    _pool.emplace(Ecs::Quendle::QuendleResources::GetFactory(factory));
}

StructureButtonModel::ButtonState* StructureButtonModel::Find(Ecs::Entity entity) const {
    // A linear scan, as only entities near the player have an entry. AssignButton relies on it to
    // keep one button per entity, including one that is fading out.
    for (const Entry& entry : _states)
        if (entry.Entity == entity) return entry.State.get();
    return nullptr;
}

// Out of line: the query over every entity with a world button tests the distance itself, as most of
// them are out of range, and comes here only for those within it.
void StructureButtonModel::AssignButton(std::int32_t id, const WorldButton& point, const Position& position) {
    const Ecs::Entity entity{id, _game->Id()};
    if (Find(entity) != nullptr) return;
    IStructureButtonDrawer* drawer = GetDrawer(entity);
    // Filter is asked only while the entity has no button: a refused entity is asked again at each
    // camera update in range, but a button already given is not taken away when Filter's answer
    // changes.
    if (drawer != nullptr && drawer->Filter(entity))
        drawer->Redraw(entity, GetButtonState(entity, position.Vector, point.Radius));
}

void StructureButtonModel::CameraUpdate(Tolvar::Cameras::ICameraConverter& cameraConverter) {
    if (!_initialized || !_pool) return;
    const Ecs::Entity player = GameExtensions::GetPlayer(*_game);
    if (player == Ecs::Entity::Null) return;
    const Platform::Vector3 playerPosition = Ground(_game->Get<Position>(player).Vector);
    // The distance first: both tests only read, and most entities are out of range.
    _game->ForEach<WorldButton, Position>(_query, [&](Ecs::Entity e, WorldButton& point, Position& position) {
        // The edge counts as inside: with radius 5, an entity 3 away on x and 4 on z gives 9 + 16
        // = 25, which is not above 25.
        if ((Ground(position.Vector) - playerPosition).SqrMagnitude() > point.Radius * point.Radius) return;
        // By id: the scan then never builds the handle of an entity out of range.
        AssignButton(e.Id, point, position);
    });
    // Runs after the scan, so a button given just now is normally placed and set to its first fade
    // step in the same update.
    UpdateStates(playerPosition, cameraConverter);
}

IStructureButtonDrawer* StructureButtonModel::GetDrawer(Ecs::Entity entity) const {
    // The order of _drawers is the priority: a drawer that accepts too broadly hides those behind
    // it.
    for (const auto& drawer : _drawers)
        if (drawer->Accepts(entity)) return drawer.get();
    return nullptr;
}

StructureButtonModel::ButtonState& StructureButtonModel::GetButtonState(Ecs::Entity entity, Platform::Vector3 position,
                                                                        float radius) {
    // Takes a widget from the pool and pairs it with a recycled record if there is one. A recycled
    // record still carries its last user's values, so a new field of ButtonState that matters per
    // button must be reset below too.
    Platform::GameObject& widget = _pool->Get();
    std::unique_ptr<ButtonState> state;
    if (!_buttonStatesPool.empty()) {
        state = std::move(_buttonStatesPool.back());
        _buttonStatesPool.pop_back();
    } else {
        state = std::make_unique<ButtonState>();
    }
    state->State = EButtonState::Show;
    state->Position = position;
    state->Button =
        Platform::Weak<Platform::Ui::RectTransform>::From(widget.GetComponent<Platform::Ui::RectTransform>());
    state->Group = Platform::Weak<Platform::Ui::CanvasGroup>::From(widget.GetComponent<Platform::Ui::CanvasGroup>());
    state->View =
        Platform::Weak<StructureButtonBehaviour>::From(widget.GetComponentInChildren<StructureButtonBehaviour>(true));
    state->AnimationProgress = 0.0f;
    // NaN compares unequal to everything, itself included, so the first FadeAnimation is sure to
    // set scale and opacity on the reused widget.
    state->AppliedProgress = std::numeric_limits<float>::quiet_NaN();
    // Zero forces a placing even if the new point happens to equal the PlacedAt left over from the
    // last use.
    state->PlacedInShape = 0;
    state->SqrRadius = radius * radius;
    state->ButtonIsPressed = false;
    state->Timestamp = RealtimeNow();
    // Taken before the pointer is moved into the entry. The record itself stays put on the heap,
    // so the reference holds even when _states grows.
    ButtonState& result = *state;
    _states.push_back({entity, _game->Reference(entity), std::move(state)});
    return result;
}

void StructureButtonModel::UpdateStates(Platform::Vector3 playerPosition,
                                        Tolvar::Cameras::ICameraConverter& cameraConverter) {
    // One clock reading serves the whole walk, so the state change, the fade and the expiry test
    // of a button agree with each other.
    const float time = RealtimeNow();
    const float offsetUp = _constants->StructureButton.OffsetUp;
    for (std::size_t i = 0; i < _states.size(); ++i) {
        Entry& entry = _states[i];
        ButtonState& state = *entry.State;
        // A button whose entity went, or that no drawer serves any more, goes as a finished fade does.
        // Every entry is of the game world, so its own registry answers (no look-up of the world).
        if (!_game->IsAlive(entry.Reference) || !UpdateButton(entry.Entity, state)) {
            // Erasing the entry leaves the references entry and state dangling and shifts the
            // later entries down, so the walk must stop here; the remaining buttons are updated at
            // the next camera update.
            FreeState(i);
            return;
        }
        if (auto* button = state.Button.Get()) {
            const Platform::Vector2 point =
                cameraConverter.ToCanvasPosition(state.Position + Platform::Vector3{0.0f, offsetUp, 0.0f}, {}, false);
            // A camera at rest leaves the button where it is: its rectangle follows its parent's changes
            // by itself, and a change of the hierarchy places it anew.
            const std::uint64_t shape = Platform::HierarchyChanges::Count();
            // The widget's actual position is compared as well, so a button moved by something
            // else is put back even when the camera rests.
            if (point != state.PlacedAt || shape != state.PlacedInShape || button->GetAnchoredPosition() != point) {
                button->SetAnchoredPosition(point);
                state.PlacedAt = point;
                // Counted again after the move, so that a change caused by the move itself would
                // not trigger another placing next time.
                state.PlacedInShape = Platform::HierarchyChanges::Count();
            }
        }
        // The distance is judged before the fade, so a change of direction shows in this same
        // update, and before the expiry test, so a player who comes back in time keeps the button.
        CalculateState(state, playerPosition, time);
        FadeAnimation(state, time);
        // One button freed per pass: the pass ends with it.
        if (state.State != EButtonState::Show && time - state.Timestamp > _constants->StructureButton.Duration) {
            FreeState(i);
            return;
        }
    }
}

bool StructureButtonModel::UpdateButton(Ecs::Entity entity, ButtonState& state) {
    // The drawer is looked up anew each time, so an entity whose components change can pass to
    // another drawer, or to none, while its button is up.
    IStructureButtonDrawer* drawer = GetDrawer(entity);
    if (drawer == nullptr) return false;
    drawer->Execute(entity, state);
    if (state.ButtonIsPressed) {
        // Cleared before the call, so one tap is handled once even if Pressed throws, and a press
        // set during the call is kept for the next update.
        state.ButtonIsPressed = false;
        drawer->Pressed(entity, state);
    }
    return true;
}

void StructureButtonModel::CalculateState(ButtonState& state, Platform::Vector3 playerPosition, float time) const {
    // ForceHide is final: distance no longer brings the button back, and the record is freed once
    // Duration has passed since its Timestamp.
    if (state.State == EButtonState::ForceHide) return;
    const float distance = (Ground(state.Position) - playerPosition).SqrMagnitude();
    // With radius 3 a button is given up to a squared distance of 9 but starts to hide only at 11,
    // about 3.3 away.
    const EButtonState next = distance < state.SqrRadius + LeaveMargin ? EButtonState::Show : EButtonState::Hide;
    if (next == state.State) return;
    state.State = next;
    // The timestamp moves only on a change of state; renewing it each update would keep the fade
    // at its start and the button would never be freed.
    state.Timestamp = time;
}

void StructureButtonModel::FadeAnimation(ButtonState& state, float time) const {
    const StructureButtonSettings& settings = _constants->StructureButton;
    // With Duration 0.5 and a change 0.2 ago, t is 0.4: a showing button stands at 0.4, a hiding
    // one at 0.6. A Duration of zero or less jumps to the end instead of dividing by it.
    const float t =
        settings.Duration > 0.0f ? std::clamp((time - state.Timestamp) / settings.Duration, 0.0f, 1.0f) : 1.0f;
    state.AnimationProgress = state.State == EButtonState::Show ? t : 1.0f - t;
    if (state.AnimationProgress == state.AppliedProgress) return;
    state.AppliedProgress = state.AnimationProgress;
    const float scale = settings.Scale.Evaluate(state.AnimationProgress);
    if (auto* button = state.Button.Get()) button->GetTransform().SetLocalScale({scale, scale, scale});
    if (auto* group = state.Group.Get()) group->alpha = settings.Alpha.Evaluate(state.AnimationProgress);
}

void StructureButtonModel::Release(ButtonState& state) {
    // The widget goes back to the pool before the references are cleared, since Button is the way
    // to reach it. Clearing them keeps the spare record from touching a widget that may soon serve
    // another entity.
    if (auto* button = state.Button.Get()) _pool->Return(button->GetGameObject());
    state.Button = {};
    state.Group = {};
    state.View = {};
}

void StructureButtonModel::FreeState(std::size_t index) {
    // Moved out first, because erasing the entry would otherwise destroy the record instead of
    // letting it be recycled.
    std::unique_ptr<ButtonState> state = std::move(_states[index].State);
    Release(*state);
    _states.erase(_states.begin() + static_cast<std::ptrdiff_t>(index));
    _buttonStatesPool.push_back(std::move(state));
}

void StructureButtonModel::OnLostFocus() {
    // No fade here: the walk that would run it may have ended with the focus. Entries exist only
    // once CameraUpdate has found the pool, so Release can count on it even if focus is lost
    // before Build.
    for (Entry& entry : _states) {
        Release(*entry.State);
        _buttonStatesPool.push_back(std::move(entry.State));
    }
    _states.clear();
}

// ---------------------------------------------------------------- view

void StructureButtonBehaviour::Awake() {
    if (auto* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { OnClick(); });
}

void StructureButtonBehaviour::OnDestroy() {
    // A negative token means that no listener was added, so there is nothing to remove.
    if (auto* button = _button.Get(); button && _clickToken >= 0) button->onClick.RemoveListener(_clickToken);
    _clickToken = -1;
}

void StructureButtonBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_button, map);
    Platform::RemapReference(_buttonLabel, map);
    Platform::RemapReference(_condition, map);
    Platform::RemapReference(_priceContainer, map);
    Platform::RemapReference(_progressBarLabel, map);
    Platform::RemapReference(_progressBar, map);
    Platform::RemapReference(_layoutGroup, map);
    Platform::RemapReference(_price, map);
    // The target and the click token belong to the source widget: kept, they would send the
    // clone's clicks to another button's record and let it remove a listener it never added.
    _target = nullptr;
    _clickToken = -1;
}

void StructureButtonBehaviour::OnClick() {
    // Only notes the tap; the drawer acts on it in UpdateButton. Without a target, as after Clear,
    // the click is dropped.
    if (_target != nullptr) _target->ButtonIsPressed = true;
}

void StructureButtonBehaviour::Clear() {
    _target = nullptr;
    if (auto* condition = _condition.Get()) condition->GetGameObject().SetActive(false);
    if (auto* bar = _progressBar.Get()) bar->GetGameObject().SetActive(false);
    if (auto* price = _priceContainer.Get()) price->SetActive(false);
    // Counted down by Refresh from 3, 2, 1 to 0, so the layout group is switched off at the fourth
    // Refresh after it is enabled and has time to settle. A redraw therefore calls Clear first,
    // then the Show methods, then Complete.
    _pauseBeforeDisableLayoutGroup = 3;
}

void StructureButtonBehaviour::ShowButton(std::string_view text, ButtonState& target) {
    // The view keeps the address, so target must be a record that outlives the click, as the
    // model's recycled ones do.
    _target = &target;
    if (auto* label = _buttonLabel.Get()) label->SetText(text);
}

void StructureButtonBehaviour::ShowButton(const char* characters, int length, ButtonState& target) {
    _target = &target;
    if (auto* label = _buttonLabel.Get()) label->SetCharArray(characters, length);
}

void StructureButtonBehaviour::ShowCondition(const char* characters, int length, bool /*isComplete*/) {
    if (auto* condition = _condition.Get()) {
        condition->GetGameObject().SetActive(true);
        condition->SetCharArray(characters, length);
    }
}

void StructureButtonBehaviour::ShowPrice(std::span<const Price> prices) {
    if (auto* container = _priceContainer.Get()) container->SetActive(true);
    // A copy, as the span belongs to the caller. Clear hides the container but leaves this list.
    _prices.assign(prices.begin(), prices.end());
    if (auto* price = _price.Get()) price->Initialize(prices);
}

void StructureButtonBehaviour::ShowProgressBar(const char* characters, int length, float progress) {
    if (auto* label = _progressBarLabel.Get()) {
        label->GetGameObject().SetActive(true);
        label->SetCharArray(characters, length);
    }
    if (auto* bar = _progressBar.Get()) {
        bar->GetGameObject().SetActive(true);
        bar->SetFillAmount(progress);
    }
}

void StructureButtonBehaviour::Complete() {
    if (auto* layout = _layoutGroup.Get()) layout->SetEnabled(true);
}

void StructureButtonBehaviour::Refresh() {
    Platform::Ui::LayoutGroup* layout = _layoutGroup.Get();
    // The counter stands still while the group is off, so the count starts only when Complete
    // enables it.
    if (layout == nullptr || !layout->IsEnabled()) return;
    if (_pauseBeforeDisableLayoutGroup-- <= 0) layout->SetEnabled(false);
}

// ---------------------------------------------------------------- structure drawer

StructureButtonDrawer::StructureButtonDrawer(std::shared_ptr<const IGameDatabase> database,
                                             std::shared_ptr<const Tolvar::Localization::ILocalization> localization,
                                             std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                                             std::shared_ptr<Ecs::Sounds::SoundContext> sound, Ecs::World& input,
                                             Ecs::World& game, std::shared_ptr<const IStructureButtonQuests> hub)
    : _database(std::move(database)),
      _localization(std::move(localization)),
      _statistics(std::move(statistics)),
      _sound(std::move(sound)),
      _input(&input),
      _game(&game),
      _hub(std::move(hub)) {}

// Also asked on each update of a live button, so removing StructurePoint from the entity takes its
// button away.
bool StructureButtonDrawer::Accepts(Ecs::Entity structure) { return _game->Has<StructurePoint>(structure); }

bool StructureButtonDrawer::Filter(Ecs::Entity structure) {
    // Only a live view that is marked invisible refuses the button; a structure with no view or no
    // coordinate goes on to the checks by type.
    if (const ViewReference* view = _game->TryGet<ViewReference>(structure); view && view->View.IsAlive())
        if (const auto* coordinate = _game->TryGet<StructureCoordinate>(view->View.Entity);
            coordinate && !coordinate->IsVisible)
            return false;
    const StructureId& id = _game->Get<StructureId>(structure);
    const Structure& record = _database->GetStructure(id);
    switch (record.Type) {
        case EStructureType::Landmark:
            return false;
        case EStructureType::Manufacture:
            // Without a quest hub no manufacture is blocked, whereas an agent gets no button at
            // all, since only the hub can tell whether it has a quest.
            return !(_hub && _hub->IsBlocked(id));
        case EStructureType::Agent:
            if (_hub == nullptr || _hub->IsBlocked(id)) return false;
            // The agent's quest queue is found by converting the structure's own id.
            return _hub->HasQuestFor(Convert<QuestQueueId>(id));
        default:
            BadType(record.Type);
    }
}

void StructureButtonDrawer::Redraw(Ecs::Entity structure, ButtonState& state) {
    StructureButtonBehaviour* view = ViewOf(state);
    if (view == nullptr) return;
    // Drops the target too, so a structure under construction, for which ShowButton is not called
    // below, has a button that ignores clicks.
    view->Clear();
    const EStructureState* structureState = _game->TryGet<EStructureState>(structure);
    if (structureState == nullptr) return;
    const Structure& record = _database->GetStructure(_game->Get<StructureId>(structure));
    using Tolvar::Localization::LocalizationId;
    const bool agent = record.Type == EStructureType::Agent;
    switch (*structureState) {
        case EStructureState::NotBuilt:
            view->ShowButton(_localization->Get(LocalizationId::Create("Button", "Build")), state);
            view->Complete();
            break;
        case EStructureState::Building:
            view->Complete();
            break;
        case EStructureState::Built:
        case EStructureState::Upgrading:
        case EStructureState::Working:
            view->ShowButton(_localization->Get(LocalizationId::Create("Button", agent ? "Talk" : "Open")), state);
            view->Complete();
            break;
        default:
            BadState(*structureState);
    }
}

void StructureButtonDrawer::Execute(Ecs::Entity, ButtonState& state) {
    if (StructureButtonBehaviour* view = ViewOf(state)) view->Refresh();
}

void StructureButtonDrawer::Pressed(Ecs::Entity structure, ButtonState& state) {
    if (_sound) _sound->PlayUiClick();
    // Read afresh, since the structure may have moved on since the label was drawn: a tap on
    // "Build" that arrives once building has begun opens nothing.
    const EStructureState structureState = _game->Get<EStructureState>(structure);
    const StructurePoint point = _game->Get<StructurePoint>(structure);
    const Structure& record = _database->GetStructure(point.Id);
    using Ecs::Input::InputExtensions;
    switch (structureState) {
        case EStructureState::Built:
        case EStructureState::Upgrading:
        case EStructureState::Working: {
            if (_statistics) GameExtensions::Increment(*_statistics, _game->Get<StructureId>(structure), "Open", 1.0);
            // The request is an entity of the input world, so it carries the structure's id and a
            // reference to the game entity for whoever handles the window.
            const Ecs::Entity request = InputExtensions::OpenDefferedWindow(*_input, record.Window);
            _input->Add(request, point.Id);
            _input->Add(request, _game->Reference(structure));
            break;
        }
        case EStructureState::Building:
            break;
        case EStructureState::NotBuilt: {
            const Ecs::Entity request = InputExtensions::OpenPopUpWindow(*_input, "UpgradeStructure");
            _input->Add(request, point.Id);
            _input->Add(request, _game->Reference(structure));
            // Draws the button again for the state the structure has now; opening the pop-up does
            // not by itself start building here.
            Redraw(structure, state);
            break;
        }
        default:
            BadState(structureState);
    }
}

// ---------------------------------------------------------------- panel

void StructureButtonPanel::Build(Ecs::World& world, Ecs::Entity window) {
    // The base class must build first, as the widgets in Children are looked up right after.
    AArchPanel::Build(world, window);
    // A view without the factory widget fails here, at build time, rather than leaving the HUD
    // silently without buttons.
    if (!Children || !Children->count("Factory"))
        throw std::logic_error("The structure buttons' view has no widget 'Factory'");
    _model->Build(Children->at("Factory"));
}

void StructureButtonPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    // The callback is bound to this panel by pointer, so the subscription must not outlive the
    // panel.
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowEvent::OnLostFocus,
                       Tolvar::Quendle::Callback<void()>::Bind<&StructureButtonPanel::LostFocus>(this)));
}

}  // namespace Ui::HudWindow
