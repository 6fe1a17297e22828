/*
 * Covers the widget parts one by one, then the localization feature that turns keys into label
 * texts. A test adds parts to a widget, creates its entity, sets a value component on it and
 * refreshes, then reads the result from the platform component. Tweened parts also need a runner
 * that is ticked by hand. In the localization tests nobody calls Refresh: a tick of the feature
 * handler or a language change does the redraw, and a recording part logs when that happens and
 * what the world held at that moment.
 */
#include <limits>

#include <gtest/gtest.h>

#include "app/ecs/ArchExtensions.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "ui/framework/widgets/QuendleFeatures.hpp"
#include "ui/framework/widgets/UiWorldFixture.hpp"

namespace Ecs::Quendle::Testing {
namespace {

using Parts = UiWorldFixture;

// Records each refresh with the texts that every localized widget holds at that moment.
class SnoopPart final : public ArchWidgetPartOf<SnoopPart>, public IRefreshableWidget {
public:
    // The log is borrowed, so it must live for as long as this part can still be refreshed.
    explicit SnoopPart(std::vector<std::string>* log) : _log(log) {}
    void Spawn(Entity, ArchWidget&) override {}
    void Despawn(Entity, ArchWidget&) override {}
    void OnRefresh(Entity entity, ArchWidget& widget) override {
        World& world = ArchExtensions::GetWorld(entity);
        // A line reads like "A: Hallo Tschuess": the name of the refreshed widget, then the texts
        // of the whole world and not just its own.
        std::string line = widget.GetGameObject().GetName() + ":";
        QueryDescription q;
        // Both components are required, so a label without a localization key adds nothing to the
        // line.
        q.WithAll<LabelText, LocalizationId>();
        std::vector<std::string> texts;
        world.ForEach<LabelText>(q, [&](Entity, LabelText& text) { texts.push_back(text.ToString()); });
        // Sorted so that a line does not depend on the order in which the query visits the
        // entities.
        std::sort(texts.begin(), texts.end());
        for (auto& t : texts) line += " " + t;
        _log->push_back(line);
    }

private:
    std::vector<std::string>* _log;
};

TEST_F(Parts, LabelHidesWhenEmptyAndShowsCharacterPrefixes) {
    ArchWidget& widget = LabelWidget("Counter", true);
    const Entity entity = QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Parse("Parts.Counter"));
    ASSERT_TRUE(world().Has<OnRefreshWidget>(entity));

    // An empty text on a part made with hideWhenEmpty switches the whole widget object off, not
    // just the label. The next text has to switch it on again.
    world().Set(entity, LabelText(std::string()));
    QuendleResources::Refresh(entity);
    EXPECT_FALSE(widget.GetGameObject().IsActiveSelf());
    EXPECT_EQ(LabelOf(widget).GetText(), "");

    const std::vector<char> chars{'1', '2', '3', '4', '5', '6', '7', '8'};
    // Eight characters with a count of 3: only the prefix "123" may be shown, the rest of the
    // buffer is ignored.
    world().Set(entity, LabelText(std::span<const char>(chars), 3));
    QuendleResources::Refresh(entity);
    EXPECT_TRUE(widget.GetGameObject().IsActiveSelf());
    EXPECT_EQ(LabelOf(widget).GetText(), "123");

    // A shorter text after a longer one: nothing of "123" may remain behind the "a".
    world().Set(entity, LabelText(std::string("a")));
    QuendleResources::Refresh(entity);
    EXPECT_EQ(LabelOf(widget).GetText(), "a");
}

TEST_F(Parts, LabelWithoutItsElementFailsAtSpawn) {
    ArchWidget& widget = MakeWidget("Broken");
    // A null label is accepted when the part is made. The failure comes at spawn, where the widget
    // is known and its name can go into the message.
    widget.AddPart(std::make_unique<LabelArchWidgetPart>(nullptr, false));
    try {
        QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Parse("Parts.Broken"));
        FAIL() << "expected a spawn failure";
    } catch (const Tolvar::Extensions::NullReferenceException& error) {
        EXPECT_EQ(std::string(error.what()), "Нет элемента _text для [Broken!]");
    }
}

// One row of the table below: the value, how to format it, and the full text expected on the
// label, prefix included.
struct NumberCase {
    double value;
    bool isInteger;
    const char* prefix;
    const char* shown;
};

class NumberLabel : public UiWorldFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberLabel, FormatsItsValue) {
    const NumberCase& c = GetParam();
    ArchWidget& widget = MakeWidget("Number");
    auto& label = widget.GetGameObject().AddComponent<Platform::Ui::Label>();
    widget.AddPart(std::make_unique<NumberLabelArchWidgetPart>(&label, c.prefix, "", c.isInteger));
    const Entity entity = QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Parse("Parts.Number"));
    world().Set(entity, DoubleValue(c.value));
    QuendleResources::Refresh(entity);
    EXPECT_EQ(label.GetText(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberLabel,
                         ::testing::Values(NumberCase{0.0, false, "", "0"}, NumberCase{0.125, false, "", "0.12"},
                                           NumberCase{3.10, false, "", "3.1"}, NumberCase{1.5, false, "x", "x1.5"},
                                           NumberCase{2.0, false, "x", "x2"}, NumberCase{2.9, true, "x", "x2"},
                                           NumberCase{-2.9, true, "", "-2"},
                                           NumberCase{2147483647.0, true, "", "2147483647"},
                                           NumberCase{1e12, true, "", "2147483647"},
                                           NumberCase{-2147483648.0, true, "", "-2147483648"},
                                           NumberCase{-1e12, true, "", "-2147483648"},
                                           NumberCase{std::numeric_limits<double>::quiet_NaN(), true, "", "0"}));

TEST_F(Parts, RefreshRunsRefreshablePartsInPartOrder) {
    std::vector<std::string> log;
    ArchWidget& widget = LabelWidget("Ordered");
    // Added after the label part, so it takes its turn second. The single log line at the end
    // stands for the one Refresh call: creating the entity and setting its text caused no redraw
    // of their own.
    widget.AddPart(std::make_unique<SnoopPart>(&log));
    const Entity entity = QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Parse("Parts.Ordered"));
    world().Set(entity, LabelText(std::string("first")));
    QuendleResources::Refresh(entity);
    EXPECT_EQ(LabelOf(widget).GetText(), "first");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Parts, ProgressBarTweensAndRestartsFromTheCurrentScale) {
    Platform::PlayerLoop loop;
    // Built on the loop and declared after it, so it is destroyed first. The test moves time
    // itself through Tick.
    Platform::Tweening::TweenRunner runner(loop);
    ArchWidget& widget = MakeWidget("Bar");
    Platform::Transform& bar = Platform::Ui::CreateUiObject("Fill", &widget.GetTransform(), scenes).GetTransform();
    // The fill's own scale is the starting point of the first tween: 0.2 toward 0.7, strictly in
    // between after 0.5 s and there after 1 s.
    bar.SetLocalScale({0.2f, 1.0f, 1.0f});
    widget.AddPart(std::make_unique<ProgressBarArchWidgetPart>(&bar, 2.0f));
    const Entity entity = QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Parse("Parts.Bar"));
    world().Set(entity, SingleValue(0.7f));
    QuendleResources::Refresh(entity);
    runner.Tick(0.5f, 0.5f);
    EXPECT_GT(bar.GetLocalScale().x, 0.2f);
    EXPECT_LT(bar.GetLocalScale().x, 0.7f);
    runner.Tick(0.5f, 0.5f);
    EXPECT_NEAR(bar.GetLocalScale().x, 0.7f, 1e-3f);

    // Re-aimed mid-way: the new tween starts where the bar is and the old one no longer writes.
    world().Set(entity, SingleValue(0.2f));
    QuendleResources::Refresh(entity);
    // A quarter of a second on the way back from 0.7 to 0.2 leaves the bar between the two, which
    // makes the next value an interruption.
    runner.Tick(0.25f, 0.25f);
    world().Set(entity, SingleValue(1.0f));
    QuendleResources::Refresh(entity);
    // Read after the new refresh but before any tick, so it also shows that re-aiming does not
    // make the bar jump.
    const float from = bar.GetLocalScale().x;
    EXPECT_GT(from, 0.2f);
    EXPECT_LT(from, 0.7f);
    // Long enough to end whatever is still running. An old tween that went on writing would pull
    // the bar toward 0.2, and the count of 0 shows that neither tween is left.
    runner.Tick(10.0f, 10.0f);
    EXPECT_NEAR(bar.GetLocalScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST_F(Parts, CanvasGroupJumpsForShortFadesAndEndsLongOnesInactive) {
    Platform::PlayerLoop loop;
    Platform::Tweening::TweenRunner runner(loop);
    struct Case {
        float duration;
        bool activeAfter;
    };
    // Both fades reach alpha 0, but only the long one ends by switching the object off. At 0.01 s
    // the alpha is set directly and the object stays active.
    for (const Case c : {Case{0.01f, true}, Case{1.0f, false}}) {
        ArchWidget& widget = MakeWidget("Fade");
        auto& group = widget.GetGameObject().AddComponent<Platform::Ui::CanvasGroup>();
        widget.AddPart(std::make_unique<CanvasGroupArchWidgetPart>(
            &group, Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1), c.duration));
        const Entity entity = QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Parse("Parts.Fade"));
        // Spawning gives the entity a value of 1, fully visible, before the test sets anything.
        EXPECT_FLOAT_EQ(world().Get<SingleValue>(entity).Value, 1.0f);
        world().Set(entity, SingleValue(0.0f));
        QuendleResources::Refresh(entity);
        runner.Tick(2.0f, 2.0f);
        EXPECT_FLOAT_EQ(group.alpha, 0.0f) << c.duration;
        EXPECT_EQ(group.GetGameObject().IsActiveSelf(), c.activeAfter) << c.duration;
        // The next case creates its widget at the same path, Parts.Fade, so this entity has to go
        // first.
        world().Destroy(entity);
    }
}

TEST_F(Parts, ButtonClicksReachOnlyASubscribedCallback) {
    ArchWidget& widget = MakeWidget("Ok");
    auto& button = widget.GetGameObject().AddComponent<Platform::Ui::Button>();
    widget.AddPart(std::make_unique<ButtonArchWidgetPart>(&button));
    const Entity entity = QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Parse("Parts.Ok"));
    int clicks = 0;
    // Clicked before, during and after the subscription; only the middle click may count. The
    // first also shows that a button without a callback can be clicked without failing.
    button.onClick.Invoke();
    QuendleResources::Subscribe(entity, [&] { ++clicks; });
    button.onClick.Invoke();
    QuendleResources::Unsubscribe(entity);
    button.onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

// --- localization

class Localized : public UiWorldFixture {
protected:
    // The handler is made here in the body, when the world and the feature already exist. The
    // feature shares the texts object, so a test that replaces its map changes what the feature
    // reads next.
    Localized() {
        texts->texts = {{"Ui.Hello", "Hello"}, {"Ui.Bye", "Bye"}};
        handler = std::make_unique<QuendleExecuteFeatureHandler>(
            *context, std::vector<std::shared_ptr<IQuendleExecuteFeature>>{feature});
    }
    // A localized widget with a snooping part after its localization part.
    Entity LocalizedWidget(const std::string& name, const char* key, std::vector<std::string>& log) {
        ArchWidget& widget = MakeWidget(name);
        auto& label = widget.GetGameObject().AddComponent<Platform::Ui::Label>();
        label.SetText("authored");
        // Splits at the first dot: "Ui.Hello" becomes "Ui" and "Hello". Keys passed here need that
        // dot; without one both halves would be the whole string.
        const std::string text(key);
        const auto dot = text.find('.');
        widget.AddPart(std::make_unique<LocalizationArchWidgetPart>(
            &label, LocalizationId::Create(text.substr(0, dot), text.substr(dot + 1))));
        widget.AddPart(std::make_unique<SnoopPart>(&log));
        return QuendleArchetypes::CreateWidgetAt(world(), widget, Path::Create("Loc", name));
    }
    // Reads the label itself, so it tells what has been drawn and not what the entity's text
    // component holds.
    std::string Shown(Entity entity) {
        return QuendleResources::GetWidget(entity).GetGameObject().GetComponent<Platform::Ui::Label>()->GetText();
    }

    // Must stay above the feature, whose initializer uses it; members are initialized in the order
    // of their declaration.
    std::shared_ptr<KeyTexts> texts = std::make_shared<KeyTexts>();
    std::shared_ptr<LocalizationFeature> feature = std::make_shared<LocalizationFeature>(texts);
    std::unique_ptr<QuendleExecuteFeatureHandler> handler;
};

TEST_F(Localized, KeysBecomeTextsAtTheNextTickAndTwoSetsRedrawOnce) {
    std::vector<std::string> log;
    const Entity entity = LocalizedWidget("Greeting", "Ui.Hello", log);
    // Creating the widget does not resolve its key, so the authored text stands until the first
    // tick.
    EXPECT_EQ(Shown(entity), "authored");
    handler->Tick();
    EXPECT_EQ(Shown(entity), "Hello");
    EXPECT_EQ(log.size(), 1u);

    // Two changes before one tick give one redraw, and the second tick finds nothing left to do.
    // The log ends with two lines: one for Hello and one for Bye.
    world().Set(entity, LocalizationId::Create("Ui", "Bye"));
    world().Set(entity, LocalizationId::Create("Ui", "Bye"));
    handler->Tick();
    handler->Tick();
    EXPECT_EQ(Shown(entity), "Bye");
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Localized, AMissingKeyStopsOnlyItsOwnWidget) {
    std::vector<std::string> log;
    // The map has no such key, and KeyTexts::Get throws for it. The tick must contain the failure,
    // leave the authored text in place and still serve the other widget.
    const Entity broken = LocalizedWidget("Broken", "Ui.Missing", log);
    const Entity fine = LocalizedWidget("Fine", "Ui.Hello", log);
    EXPECT_NO_THROW(handler->Tick());
    EXPECT_EQ(Shown(broken), "authored");
    EXPECT_EQ(Shown(fine), "Hello");
}

TEST_F(Localized, ALanguageChangeRewritesEveryTextBeforeAnyRedraw) {
    std::vector<std::string> log;
    const Entity a = LocalizedWidget("A", "Ui.Hello", log);
    const Entity b = LocalizedWidget("B", "Ui.Bye", log);
    // Keyed but without a text: left alone.
    const Entity bare = QuendleArchetypes::CreateWindow(world(), "Bare");
    world().Add(bare, LocalizationId::Create("Ui", "Hello"));
    handler->Tick();
    // Drops the line or lines of the first tick, so that only redraws caused by the language
    // change are counted.
    log.clear();

    texts->texts = {{"Ui.Hello", "Hallo"}, {"Ui.Bye", "Tschuess"}};
    // Called directly and without a tick: the texts and the redraws must both be done when it
    // returns.
    OnLanguageChangedFeature(*context, texts).OnLanguageChanged(Tolvar::Localization::Language{});
    ASSERT_EQ(log.size(), 2u);
    // Even the widget drawn first must see both new texts. If texts were rewritten and drawn one
    // widget at a time, the first line could read "A: Bye Hallo" and the match would fail.
    for (const std::string& line : log) EXPECT_NE(line.find(": Hallo Tschuess"), std::string::npos) << line;
    EXPECT_EQ(Shown(a), "Hallo");
    EXPECT_EQ(Shown(b), "Tschuess");
    // The bare window has a key but no label text, and the language change must not give it one.
    EXPECT_FALSE(world().Has<LabelText>(bare));
}

TEST_F(Localized, AFeatureOutlivedByItsWorldUnsubscribesCleanly) {
    // The handler was given a shared pointer to the feature as well, so both are let go while the
    // world lives on. Adding and changing a key afterwards must not call into the feature that is
    // gone.
    feature.reset();
    handler.reset();
    std::vector<std::string> log;
    const Entity entity = LocalizedWidget("Late", "Ui.Hello", log);
    world().Set(entity, LocalizationId::Create("Ui", "Bye"));
    EXPECT_EQ(Shown(entity), "authored");
}

TEST_F(Localized, TheGameScopesLoopTicksTheFeatureAndEndsWithTheScope) {
    // The fixture's own feature would answer the key changes too, so it is dropped and only the
    // one from the scope is left to act.
    feature.reset();
    handler.reset();
    Platform::Di::EntryPointLoop entryPoints;
    Platform::Di::ContainerBuilder builder;
    // The empty deleter leaves ownership with the fixture's unique_ptr. With the default one the
    // context would be deleted twice.
    builder.RegisterInstance(std::shared_ptr<QuendleContext>(context.get(), [](QuendleContext*) {}));
    builder.RegisterInstance<Tolvar::Localization::ILocalization>(texts);
    InstallQuendleFeatures(builder);
    // The scope gets a pointer to the entry point loop, which is declared above it and so outlives
    // it.
    auto scope = builder.Build(nullptr, &entryPoints);
    ASSERT_EQ(scope->ResolveAll<IQuendleExecuteFeature>().size(), 1u);
    ASSERT_EQ(scope->ResolveAll<Tolvar::Localization::IOnLanguageChangedListener>().size(), 1u);

    std::vector<std::string> log;
    const Entity entity = LocalizedWidget("Greeting", "Ui.Hello", log);
    entryPoints.Tick();
    EXPECT_EQ(Shown(entity), "Hello");
    // Changing the map alone redraws nothing; the listener call below does, again without a tick.
    texts->texts["Ui.Hello"] = "Hallo";
    scope->ResolveAll<Tolvar::Localization::IOnLanguageChangedListener>().front()->OnLanguageChanged({});
    EXPECT_EQ(Shown(entity), "Hallo");

    // The loop and the world both outlive the scope. After it ends, neither the changed key nor
    // another tick may reach the label.
    scope->Dispose();
    scope.reset();
    world().Set(entity, LocalizationId::Create("Ui", "Bye"));
    entryPoints.Tick();
    EXPECT_EQ(Shown(entity), "Hallo");  // the ended scope's feature no longer listens
}

}  // namespace
}  // namespace Ecs::Quendle::Testing
