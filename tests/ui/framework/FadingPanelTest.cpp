// The show and hide of a fading panel over a real window bus, tween runner, sound world and request.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ecs/EcsTypes.hpp"
#include "app/input/InputComponents.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/identifier/SoundEventId.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "support/SilentSpeakers.hpp"
#include "ui/framework/WindowBus.hpp"

namespace Ecs::Quendle::Testing {
namespace {

using Tolvar::Quendle::EWindowAsyncEvent;

class PanelView final : public Platform::Behaviour, public Tolvar::Quendle::IPanelView {
public:
    std::string TypeName() const override { return "FadingTestView"; }
};

// Reports a finished load from the outset, so loading adds no wait to a show. The view is borrowed
// from the Scene.
class Loader final : public Tolvar::Quendle::IViewLoader {
public:
    explicit Loader(PanelView& view) : _view(&view) {}
    Tolvar::Quendle::IPanelView* View() const override { return _view; }
    Tolvar::Quendle::ELoaderState State() const override { return Tolvar::Quendle::ELoaderState::Complete; }
    Platform::Task<> Load(Platform::Transform&) override { return Platform::CompletedTask(); }
    void Rearrange(int) override {}

private:
    PanelView* _view;
};

struct Scene;
struct Request {};

// Notes what the sound world and the view hold when its own show steps run; waits `frames` before the
// fade in (a negative count: gives the show up).
class Panel final : public AFadingPanel {
public:
    Panel(Scene& scene, int frames);
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Open(Ecs::Entity request) { _request = request; }

    // Filled by OnShowing: the sounds drained at that moment, then the view's alpha as text.
    std::vector<std::string> showing;

private:
    void OnShowing() override;
    Platform::Task<bool> BeforeFadeIn() override;
    Scene& _scene;
    int _frames;
};

// Members are built in declaration order before the constructor body runs: the loop before the
// tween runner that takes it, the scene manager before the object, the input world before the
// request made in it. The body can then add the view and the canvas group. A Panel keeps a
// reference to its Scene, so the tests declare the Scene first and the panel is destroyed before
// it.
struct Scene {
    Scene() {
        view = &object.AddComponent<PanelView>();
        group = &object.AddComponent<Platform::Ui::CanvasGroup>();
    }
    // World::Create hands back a reference, so no member releases the input world; it is destroyed
    // by hand.
    ~Scene() { Ecs::World::Destroy(input); }

    // The sounds raised since the last call, in order.
    std::vector<std::string> Sounds() {
        Ecs::QueryDescription events;
        events.WithAll<Tolvar::Identifier::SoundEventId>();
        std::vector<Ecs::Entity> found;
        sound->GetWorld().GetEntities(events, found);
        std::vector<std::string> names;
        // Read from the back of the query result to give the order in which the sounds were
        // raised. Each event is destroyed once read, so the next call returns newer ones alone.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            names.push_back(sound->GetWorld().Get<Tolvar::Identifier::SoundEventId>(*it).ToString());
            sound->GetWorld().Destroy(*it);
        }
        return names;
    }
    // The alive check comes first so that no component is looked up on a dead entity; a destroyed
    // request reads as not closed.
    bool Closed() const { return input.IsAlive(request) && input.Has<Ecs::Input::Complete>(request); }
    std::unique_ptr<Panel> MakePanel(int frames = 0) {
        auto panel = std::make_unique<Panel>(*this, frames);
        // The request is set before the bus is injected, so an event that reaches the panel finds
        // it in place.
        panel->Open(request);
        panel->InjectBus(*bus);
        return panel;
    }
    Platform::Task<> Fire(EWindowAsyncEvent e) {
        Platform::Task<> task = bus->Fire(e);
        // Started here so that the steps up to the first wait run at once: the tests check sounds
        // and alpha right after Fire, before a frame has passed.
        task.Start();
        return task;
    }

    Tolvar::Identifier::SoundEventIdFactory soundIds;
    Platform::PlayerLoop loop;
    Platform::Tweening::TweenRunner tweens{loop};
    Platform::SceneManager scenes;
    Platform::GameObject& object = Platform::Ui::CreateUiObject("View", nullptr, scenes);
    PanelView* view = nullptr;
    Platform::Ui::CanvasGroup* group = nullptr;
    SilentSpeakers silent;
    std::shared_ptr<Ecs::Sounds::SoundContext> sound = std::make_shared<Ecs::Sounds::SoundContext>(silent, silent);
    Ecs::World& input = Ecs::World::Create();
    Ecs::Entity request = input.Create(Request{});
    std::shared_ptr<Tolvar::Quendle::WindowBus> bus = std::make_shared<Tolvar::Quendle::WindowBus>();
};

Panel::Panel(Scene& scene, int frames)
    : AFadingPanel("Fading", std::make_shared<Loader>(*scene.view), scene.sound), _scene(scene), _frames(frames) {}

void Panel::OnShowing() {
    // Draining here records what was raised before this step. std::to_string writes six decimals,
    // hence "alpha 0.000000" in the first test.
    for (const std::string& sound : _scene.Sounds()) showing.push_back(sound);
    showing.push_back("alpha " + std::to_string(_scene.group->alpha));
}

Platform::Task<bool> Panel::BeforeFadeIn() {
    // A negative count refuses the fade in without waiting a frame; a count of 5 waits five frames
    // and then lets it go on.
    if (_frames < 0) co_return false;
    co_await Platform::Frames(_frames);
    co_return true;
}

using Strings = std::vector<std::string>;

TEST(FadingPanelTest, ShowSoundsThenFadesInAndHideSoundsClosesTheRequestThenFadesOut) {
    Scene s;
    // Opaque at the start, so the zero noted by OnShowing must come from the show itself.
    s.group->alpha = 1.0f;
    auto panel = s.MakePanel();
    Platform::Task<> show = s.Fire(EWindowAsyncEvent::OnShow);
    EXPECT_EQ(panel->showing, (Strings{"Ui.Open", "alpha 0.000000"})) << "the open sound, then the panel's steps";
    EXPECT_FALSE(show.IsCompleted()) << "the show waits for its fade";
    s.loop.RunFrames(6);
    EXPECT_GT(s.group->alpha, 0.0f);
    EXPECT_LT(s.group->alpha, 1.0f);
    s.loop.RunUntilComplete(show, 60);
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);
    EXPECT_FALSE(s.Closed());

    Platform::Task<> hide = s.Fire(EWindowAsyncEvent::OnHide);
    // The hide's sound stands alone because OnShowing has already drained the open sound.
    EXPECT_EQ(s.Sounds(), Strings{"Ui.Open.Decline"});
    EXPECT_TRUE(s.Closed()) << "the request is closed as the fade out starts";
    EXPECT_FALSE(hide.IsCompleted());
    s.loop.RunUntilComplete(hide, 60);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
}

TEST(FadingPanelTest, HideDuringTheFadeInEndsTransparentWithBothDone) {
    Scene s;
    auto panel = s.MakePanel();
    Platform::Task<> show = s.Fire(EWindowAsyncEvent::OnShow);
    s.loop.RunFrames(4);
    ASSERT_FALSE(show.IsCompleted());
    (void)s.Sounds();
    Platform::Task<> hide = s.Fire(EWindowAsyncEvent::OnHide);
    EXPECT_EQ(s.Sounds(), Strings{"Ui.Open.Decline"});
    EXPECT_TRUE(s.Closed());
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f) << "the hide fades from opaque";
    // Tracks the peak alpha over six frames, since a show tween still writing could lift the view
    // back for one frame and go unnoticed at the end.
    float highest = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {
        s.loop.RunFrame();
        highest = std::max(highest, s.group->alpha);
    }
    EXPECT_LT(highest, 1.0f) << "the show's tween does not bring the view back";
    s.loop.RunUntilComplete(hide, 60);
    // The interrupted show has to finish as well, or whoever awaits it would hang.
    EXPECT_TRUE(show.IsCompleted());
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
}

TEST(FadingPanelTest, AShowItsPanelGivesUpStaysTransparentAndAGonePanelHearsNoMore) {
    Scene s;
    auto panel = s.MakePanel(-1);
    Platform::Task<> show = s.Fire(EWindowAsyncEvent::OnShow);
    // The refusal ends the show within Fire; the twenty frames that follow prove that no fade was
    // left running.
    EXPECT_TRUE(show.IsCompleted());
    s.loop.RunFrames(20);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);

    // A waiting panel keeps the view transparent until its fade in begins.
    s.group->alpha = 1.0f;
    // The new panel is built and given the bus before the assignment destroys the old one.
    panel = s.MakePanel(5);
    Platform::Task<> waited = s.Fire(EWindowAsyncEvent::OnShow);
    // Four frames are fewer than the five the panel waits, so the zero below comes from the show
    // and not from a fade.
    s.loop.RunFrames(4);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
    s.loop.RunUntilComplete(waited, 60);
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);

    panel.reset();
    (void)s.Sounds();
    // With the panel gone the hide has nothing to wait for: it ends at once, raises no sound and
    // leaves request and alpha alone.
    Platform::Task<> hide = s.Fire(EWindowAsyncEvent::OnHide);
    EXPECT_TRUE(hide.IsCompleted());
    EXPECT_TRUE(s.Sounds().empty());
    EXPECT_FALSE(s.Closed());
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);
}

}  // namespace
}  // namespace Ecs::Quendle::Testing
