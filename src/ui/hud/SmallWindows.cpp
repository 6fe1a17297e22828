/*
 * Drives the fade, wait, dialog and camera windows, which other code opens with a request entity
 * of the input world. Open hands that entity to the panel, which later reads its components
 * through the world named in its id. The window ends when the fade has played out, the wait is
 * complete or its request gone, the dialog is accepted, or the camera's flag turns false; the
 * windows controller then takes it off the stack. Fade, dialog and camera also close the request
 * themselves, while wait leaves it alone. The view fades share one helper, and the Register
 * functions at the end of each namespace tell the container how to build the parts.
 */
#include "ui/hud/SmallWindows.hpp"

#include <algorithm>
#include <cmath>

#include "app/game/GameContext.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/hud/CommonUiExtensions.hpp"

namespace Ui {
namespace {
// Fades the canvas group on a panel's view from `from` to `to`; the task ends with the fade (at once
// without a group or a tween runner).
Platform::Task<> FadeView(Tolvar::Quendle::IViewLoader& loader, float from, float to, float duration) {
    // A null view passes through the cast as null, so a missing view, a view that is no component
    // and a missing group end in the same early return below.
    auto* view = dynamic_cast<Platform::Component*>(loader.View());
    Platform::Ui::CanvasGroup* group = view ? view->GetGameObject().GetComponent<Platform::Ui::CanvasGroup>() : nullptr;
    auto* tweens = Platform::Tweening::TweenRunner::Current();
    if (group == nullptr || tweens == nullptr) co_return;
    // Set before the tween exists, so a frame drawn ahead of its first step does not show the
    // alpha left from an earlier fade.
    group->alpha = from;
    // The tween may outlive the view, so its setter holds a weak reference and does nothing once
    // the group is destroyed.
    auto target = Platform::Weak<Platform::Ui::CanvasGroup>::From(group);
    Platform::Tweening::TweenRef fade = tweens->To(from, to, duration, [target](float alpha) {
        if (Platform::Ui::CanvasGroup* g = target.Get()) g->alpha = alpha;
    });
    // Suspends until the tween has ended, which is what lets a caller hold back a show or hide by
    // awaiting this task. Whether the tween completed or was cut short makes no difference here.
    const bool completed = co_await tweens->WaitForCompletion(fade.Handle());
    (void)completed;
}

}  // namespace
}  // namespace Ui

namespace Ui::FadeWindow {

namespace {
// Without a player loop the clock stands at 0, so a running fade sees no time pass.
float GameTime() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? static_cast<float>(loop->Time().Time) : 0.0f;
}
// Blends the four channels, alpha included. t is not clamped here; VertexColor passes a value
// already held within 0 to 1.
Platform::Color Lerp(Platform::Color a, Platform::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Platform::Color UIGradient::VertexColor(const Platform::Rect& rect, Platform::Vector2 point,
                                        Platform::Color color) const {
    const float radians = Angle * 0.017453292f;
    // A rect without width or height would divide by zero; with 1 in its place, points on the flat
    // axis add 0 to the blend.
    const float w = rect.width != 0.0f ? rect.width : 1.0f;
    const float h = rect.height != 0.0f ? rect.height : 1.0f;
    const float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
    const float t =
        std::clamp((point.x - cx) / w * std::sin(radians) + (point.y - cy) / h * std::cos(radians) + 0.5f, 0.0f, 1.0f);
    const Platform::Color blend = Lerp(ColorB, ColorA, t);
    // The blend tints the vertex's own colour by multiplication: white leaves it as it is, and an
    // alpha of 0 hides it.
    return {color.r * blend.r, color.g * blend.g, color.b * blend.b, color.a * blend.a};
}

// Starts from the beginning even when a fade is still running; the earlier callback is then
// replaced and not called again. Enabling comes first because Update switches the behaviour off at
// the end of a run.
void FadeBehaviour::Play(std::function<void(bool)> onComplete) {
    SetEnabled(true);
    _playing = true;
    _startedAt = GameTime();
    _onComplete = std::move(onComplete);
    _middleEventFired = false;
    // Puts the starting colours on screen now instead of leaving the last run's end colours until
    // the next Update.
    Redraw(0.0f);
}

// Takes a position from 0 to 1 within the fade, not seconds. The two gradients over time supply
// the two ends of the blend over space.
void FadeBehaviour::Redraw(float time) {
    if (UIGradient* gradient = _gradient.Get()) {
        gradient->ColorA = _up.Evaluate(time);
        gradient->ColorB = _down.Evaluate(time);
    }
    // The gradient only acts while vertex colours are being built, so the image must be marked
    // dirty for the new colours to show.
    if (Platform::Ui::Image* image = _image.Get()) image->SetVerticesDirty();
}

void FadeBehaviour::Update() {
    if (!_playing) return;
    const float elapsed = GameTime() - _startedAt;
    // A duration of zero or less jumps straight to the end colours instead of dividing by it.
    Redraw(_duration > 0.0f ? std::clamp(elapsed / _duration, 0.0f, 1.0f) : 1.0f);
    // The two events are alternatives within one call, so they cannot fall in the same frame. With
    // a duration of 1, a first update at 1.5 reports false and the following one reports true; the
    // half-time work therefore precedes the end even after a long frame.
    if (!_middleEventFired && elapsed > _duration * 0.5f) {
        _middleEventFired = true;
        if (_onComplete) _onComplete(false);
    } else if (elapsed > _duration) {
        _playing = false;
        SetEnabled(false);
        // Moved into a local, with the state already reset, so a callback that calls Play again
        // can store its successor without destroying the function being run or having the new one
        // cleared.
        auto onComplete = std::move(_onComplete);
        _onComplete = nullptr;
        if (onComplete) onComplete(true);
    }
}

// Passes both references through the clone map, so that a copied fade can drive the copied
// gradient and image and not those of its source.
void FadeBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_gradient, map);
    Platform::RemapReference(_image, map);
}

// The fade begins as soon as the panel subscribes, so Open must have stored the request by then:
// OnComplete ignores its calls while the message is null. A view lacking the expected child or
// behaviour throws here, as no completion would ever come to close the window.
void FadePanel::Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    auto* view = dynamic_cast<Platform::Component*>(ViewLoader().View());
    if (view == nullptr) throw std::logic_error("The panel 'Fade' has no view");
    Platform::Transform* background = view->GetTransform().Find("Background");
    FadeBehaviour* fade = background ? background->GetGameObject().GetComponent<FadeBehaviour>() : nullptr;
    if (fade == nullptr) throw std::logic_error("The fade view has no 'Background' with a FadeBehaviour");
    fade->Play([this](bool isComplete) { OnComplete(isComplete); });
}

void FadePanel::OnComplete(bool isComplete) {
    if (_message == Ecs::Entity::Null) return;
    if (!isComplete) {
        // The requester's callback is optional: a vanished world, no callback on the entity and an
        // empty function are each passed over, and the fade plays on to its end.
        if (Ecs::World* input = Ecs::World::Get(_message.WorldId))
            if (auto* callback = Ecs::Input::InputExtensions::FindCallback(*input, _message); callback && *callback)
                (*callback)();
        return;
    }
    Ecs::Input::InputExtensions::Close(_message);
    // Forgotten before going back, so a further completion call returns at the top and cannot take
    // a second window off the stack.
    _message = Ecs::Entity::Null;
    Ecs::Game::GameScope::Run(_windows->Back());
}

void RegisterFadeWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using Platform::Di::Resolver;
    Ecs::Quendle::ContainerUiExtensions::RegisterPanel<FadePanel>(
        builder, ui.Address(EUiGroup::Fade),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<FadePanel>> loader, Resolver& r) {
            // The controller is resolved from the container because the stack the panel steps back
            // on must be the one that holds its window.
            return std::make_shared<FadePanel>(std::move(loader), r.Resolve<ArchWindowsController>());
        });
    Ecs::Quendle::ContainerUiExtensions::RegisterWindow<FadeWindow>(builder, "Fade");
}

}  // namespace Ui::FadeWindow

namespace Ui::WaitWindow {

// Closing and accepting do the same: one step back in the window stack, with the request left as
// it is.
void WaitModel::OnClose() { Ecs::Game::GameScope::Run(_windows->Back()); }
void WaitModel::OnAccept() { Ecs::Game::GameScope::Run(_windows->Back()); }

void WaitPanel::Open(const Ecs::Entity& value) {
    // The panel can be opened again after a close. With the flag still set, OnUpdate would return
    // at once and the window would not leave by itself.
    _leaving = false;
    Ecs::World* world = Ecs::World::Get(value.WorldId);
    // A reference is kept in place of the bare entity, so that OnUpdate can later ask whether the
    // request still lives.
    _entity = world && world->IsAlive(value) ? std::optional(world->Reference(value)) : std::nullopt;
}

void WaitPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowEvent::OnUpdate,
                       Tolvar::Quendle::WindowBus::Listener::Bind<&WaitPanel::OnUpdate>(this)));
    // Show and hide are bound as asynchronous handlers because they return tasks that last as long
    // as their fades; the update above is a plain listener.
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowAsyncEvent::OnShow,
                       Tolvar::Quendle::WindowBus::AsyncHandler::Bind<&WaitPanel::OnShow>(this)));
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowAsyncEvent::OnHide,
                       Tolvar::Quendle::WindowBus::AsyncHandler::Bind<&WaitPanel::OnHide>(this)));
}

void WaitPanel::OnUpdate() {
    if (!_entity || _leaving) return;
    // A destroyed request counts as finished. Its liveness is tested first because the next line
    // reads a component from it and uses its world without a null check.
    bool done = !_entity->IsAlive();
    if (!done) done = Ecs::World::Get(_entity->Entity.WorldId)->Has<Ecs::Input::Complete>(_entity->Entity);
    if (!done) return;
    // Asked once: the stack stops this event before the hide begins. Another window may have opened
    // above it meanwhile: only this one goes.
    _leaving = true;
    Ecs::Game::GameScope::Run(_windows->Close<WaitWindow>());
}

Platform::Task<> WaitPanel::FadeTo(float from, float to) {
    Platform::Task<> fade = FadeView(ViewLoader(), from, to, 0.2f);
    co_await fade;
}

// Awaits the fade, so the show ends only when the panel is fully visible, 0.2 seconds later; the
// dialog's show does not wait.
Platform::Task<> WaitPanel::OnShow() {
    Platform::Task<> fade = FadeTo(0.0f, 1.0f);
    co_await fade;
}

Platform::Task<> WaitPanel::OnHide() {
    Platform::Task<> fade = FadeTo(1.0f, 0.0f);
    co_await fade;
}

void RegisterWaitWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using Platform::Di::Resolver;
    Ecs::Quendle::ContainerUiExtensions::RegisterPanel<WaitPanel, WaitModel>(
        builder, ui.Address(EUiGroup::Wait),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<WaitPanel>> loader, Resolver& r) {
            return std::make_shared<WaitPanel>(std::move(loader), r.Resolve<WaitModel>(),
                                               r.Resolve<ArchWindowsController>());
        },
        [](Resolver& r) { return std::make_shared<WaitModel>(r.Resolve<ArchWindowsController>()); });
    Ecs::Quendle::ContainerUiExtensions::RegisterWindow<WaitWindow>(builder, "Wait");
}

}  // namespace Ui::WaitWindow

namespace Ui::DialogWindow {

// The sound context may be null, as the registration only tries to resolve it, so it is tested
// before use. The other three are used unchecked and must be present.
DialogModel::DialogModel(std::shared_ptr<DialogPresenter> presenter, std::shared_ptr<ArchWindowsController> windows,
                         std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                         std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : _presenter(std::move(presenter)),
      _windows(std::move(windows)),
      _localization(std::move(localization)),
      _sound(std::move(sound)) {}

void DialogModel::OnOpen(Ecs::Entity message) {
    Ecs::World* input = Ecs::World::Get(message.WorldId);
    if (input == nullptr || !input->IsAlive(message)) return;
    if (const auto* brain = input->TryGet<Ecs::EntityReference>(message)) _presenter->Fsm = *brain;
    const auto* data = input->TryGet<Ecs::Game::DialogData>(message);
    if (data == nullptr) return;
    // Copied out, so the texts no longer hang on a pointer into the input world while the setters
    // below notify their subscribers.
    const Ecs::Game::DialogData texts = *data;
    // The component carries localization keys; the properties receive the looked-up texts.
    _presenter->HeaderLabel.SetValue(_localization->Get(texts.WindowHeader));
    _presenter->DialogHeaderLabel.SetValue(_localization->Get(texts.Header));
    _presenter->DialogTextLabel.SetValue(_localization->Get(texts.Text));
    _presenter->AcceptLabel.SetValue(_localization->Get(texts.ButtonLabel));
}

// The brain may have died while the dialog was up; the trigger is then skipped, but the click and
// the step back still happen. The request is not closed here: DialogPanel::OnHide does that,
// whichever way the dialog is left.
void DialogModel::OnAccept() {
    if (_presenter->Fsm.IsAlive()) Ecs::Fsm::FsmResources::DoTrigger(_presenter->Fsm.Entity, "OnDialogClosed");
    if (_sound) _sound->PlayUiClick();
    Ecs::Game::GameScope::Run(_windows->Back());
}

// Throws instead of returning a null entity, so a view that lacks an expected widget fails during
// Build or Subscribe, with the widget's name in the message.
Ecs::Entity DialogPanel::Child(const char* name) const {
    if (!Children) throw std::logic_error("The dialog panel has no widgets");
    auto it = Children->find(name);
    if (it == Children->end()) throw std::out_of_range(std::string("The dialog panel has no widget '") + name + "'");
    return it->second;
}

void DialogPanel::Open(const Ecs::Entity& value) {
    // Kept for OnHide, which closes this request; the model gets the entity only to read from it.
    _entity = value;
    _model->OnOpen(value);
}

void DialogPanel::Build(Ecs::World& world, Ecs::Entity window) {
    // The base build has to come first: Child throws as long as the widget map is unset.
    AArchPanel::Build(world, window);
    Hold(Ui::Common::CommonUiExtensions::SubscribeLabel(Child("WindowHeader"), _presenter->HeaderLabel));
    Hold(Ui::Common::CommonUiExtensions::SubscribeLabel(Child("DialogHeader"), _presenter->DialogHeaderLabel));
    Hold(Ui::Common::CommonUiExtensions::SubscribeLabel(Child("DialogText"), _presenter->DialogTextLabel));
}

void DialogPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowAsyncEvent::OnShow,
                       Tolvar::Quendle::WindowBus::AsyncHandler::Bind<&DialogPanel::OnShow>(this)));
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowAsyncEvent::OnHide,
                       Tolvar::Quendle::WindowBus::AsyncHandler::Bind<&DialogPanel::OnHide>(this)));
}

void DialogPanel::Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    // The handler holds its own share of the model, so a tap does not depend on the panel object.
    Ecs::Quendle::QuendleResources::Subscribe(Child("Accept"), [model = _model] { model->OnAccept(); });
}

void DialogPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    Ecs::Quendle::QuendleResources::Unsubscribe(Child("Accept"));
}

Platform::Task<> DialogPanel::OnShow() {
    if (_sound) _sound->PlayUiOpen();
    // The show does not wait for its fade.
    Ecs::Game::GameScope::Run(FadeView(ViewLoader(), 0.0f, 1.0f, 0.2f));
    // Makes this a coroutine that finishes at once, so the dialog counts as shown while its fade
    // is still running.
    co_return;
}

Platform::Task<> DialogPanel::OnHide() {
    if (_sound) _sound->PlayUiClose();
    // Closed ahead of the fade, so the closing is not held up by the 0.2 seconds the view takes to
    // vanish.
    Ecs::Input::InputExtensions::Close(_entity);
    Platform::Task<> fade = FadeView(ViewLoader(), 1.0f, 0.0f, 0.2f);
    co_await fade;
}

void RegisterDialogWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using Platform::Di::Resolver;
    // The model writes the properties that the panel's labels listen to, so both must be given the
    // same presenter; with separate ones the labels would stay without the request's texts.
    builder.Register<DialogPresenter>([](Resolver&) { return std::make_shared<DialogPresenter>(); }).AsSelf();
    Ecs::Quendle::ContainerUiExtensions::RegisterPanel<DialogPanel, DialogModel>(
        builder, ui.Address(EUiGroup::Dialog),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<DialogPanel>> loader, Resolver& r) {
            return std::make_shared<DialogPanel>(std::move(loader), r.Resolve<DialogModel>(),
                                                 r.Resolve<DialogPresenter>(),
                                                 r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            return std::make_shared<DialogModel>(r.Resolve<DialogPresenter>(), r.Resolve<ArchWindowsController>(),
                                                 r.Resolve<Tolvar::Localization::ILocalization>(),
                                                 r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        });
    Ecs::Quendle::ContainerUiExtensions::RegisterWindow<DialogWindow>(builder, "Dialog");
}

}  // namespace Ui::DialogWindow

namespace Ui::CameraWindow {

void CameraPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowEvent::OnUpdate,
                       Tolvar::Quendle::WindowBus::Listener::Bind<&CameraPanel::OnUpdate>(this)));
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowAsyncEvent::OnShow,
                       Tolvar::Quendle::WindowBus::AsyncHandler::Bind<&CameraPanel::OnShow>(this)));
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowAsyncEvent::OnHide,
                       Tolvar::Quendle::WindowBus::AsyncHandler::Bind<&CameraPanel::OnHide>(this)));
}

// Polls the request and ends the window only on an explicit false. A null or vanished request, or
// one without the boolean yet, leaves the window up.
void CameraPanel::OnUpdate() {
    if (_message == Ecs::Entity::Null) return;
    Ecs::World* input = Ecs::World::Get(_message.WorldId);
    if (input == nullptr || !input->IsAlive(_message)) return;
    const auto* shown = input->TryGet<Ecs::Input::RequestBool>(_message);
    if (shown == nullptr || shown->Value) return;
    Ecs::Input::InputExtensions::Close(_message);
    Ecs::Game::GameScope::Run(_windows->Back());
}

// Finds the HUD by the name of its panel bag, skipping empty stack slots. The group is added to
// the root the first time it is needed; later calls find that same one, so a single alpha governs
// the whole HUD.
Platform::Ui::CanvasGroup* CameraPanel::HudGroup() const {
    for (const auto& window : _windows->Stack()) {
        if (!window || window->Panels().Name() != "Hud") continue;
        Platform::Transform* root = window->Panels().Root();
        if (root == nullptr) return nullptr;
        Platform::GameObject& object = root->GetGameObject();
        auto* group = object.GetComponent<Platform::Ui::CanvasGroup>();
        return group ? group : &object.AddComponent<Platform::Ui::CanvasGroup>();
    }
    return nullptr;
}

// Input is switched at once, before the alpha has moved: with a target of 0 the buttons are dead
// from the first frame of the fade, and with 1 they work while the HUD is still faint.
void CameraPanel::FadeHud(float to) {
    Platform::Ui::CanvasGroup* group = HudGroup();
    if (group == nullptr) return;
    // Hidden, the HUD's buttons take no taps; they come back with it.
    group->interactable = group->blocksRaycasts = to > 0.0f;
    auto* tweens = Platform::Tweening::TweenRunner::Current();
    // Without a tween runner the end value is set directly, so the HUD does not stay in the wrong
    // state.
    if (tweens == nullptr) {
        group->alpha = to;
        return;
    }
    auto target = Platform::Weak<Platform::Ui::CanvasGroup>::From(group);
    // Starts from the group's present alpha, not from an assumed 0 or 1. Nobody awaits this tween,
    // so its target is weak in case the HUD goes first.
    tweens->To(group->alpha, to, 0.5f, [target](float alpha) {
        if (Platform::Ui::CanvasGroup* g = target.Get()) g->alpha = alpha;
    });
}

Platform::Task<> CameraPanel::OnShow() {
    // A cut-scene shows the scene: the HUD goes with the letterbox's coming, so nothing is left under it.
    FadeHud(0.0f);
    // Runs beside the HUD's fade for the same 0.5 seconds; only this one is awaited.
    Platform::Task<> fade = FadeView(ViewLoader(), 0.0f, 1.0f, 0.5f);
    co_await fade;
}

Platform::Task<> CameraPanel::OnHide() {
    // OnUpdate closes the request when the flag turns false; closing here too covers a window that
    // is taken off the stack by another route.
    Ecs::Input::InputExtensions::Close(_message);
    FadeHud(1.0f);
    Platform::Task<> fade = FadeView(ViewLoader(), 1.0f, 0.0f, 0.5f);
    co_await fade;
}

void RegisterCameraWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using Platform::Di::Resolver;
    Ecs::Quendle::ContainerUiExtensions::RegisterPanel<CameraPanel>(
        builder, ui.Address(EUiGroup::Camera),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<CameraPanel>> loader, Resolver& r) {
            // The panel needs the controller twice over: to step back, and to search its stack for
            // the HUD.
            return std::make_shared<CameraPanel>(std::move(loader), r.Resolve<ArchWindowsController>());
        });
    Ecs::Quendle::ContainerUiExtensions::RegisterWindow<CameraWindow>(builder, "Camera");
}

}  // namespace Ui::CameraWindow
