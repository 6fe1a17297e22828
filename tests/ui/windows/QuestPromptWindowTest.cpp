// The quest prompt through the window stack over the shipped view: which quest a structure's queue
// offers, what the window shows for each state, and what Accept and Claim do with the quest hub.
#include <gtest/gtest.h>

#include "../../game/quests/QuestFixture.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "game/world/IconsDatabase.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/WindowOpener.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/QuestPromptWindow.hpp"

namespace {

using namespace QuestTest;
using Ecs::Game::Price;
using Ecs::Game::QuestCondition;
using Ecs::Game::StructureId;
using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindow;
using Ecs::Quendle::ArchWindowsController;
using Ecs::Quendle::UiContext;
using Platform::Di::ContainerBuilder;
using Ui::QuestPromptWindow::QuestPromptPresenter;
using Ui::QuestPromptWindow::QuestPromptWindow;

// An in-memory word list keyed by an id's string form. Get throws on a missing key while TryGet
// and Has answer false, so code that asks for a text without a fallback fails the test, and code
// that falls back to the key can be checked.
class Texts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const Tolvar::Localization::LocalizationId& id) const override { return Values.contains(id.ToString()); }
    std::string Get(const Tolvar::Localization::LocalizationId& id) const override {
        const auto it = Values.find(id.ToString());
        if (it == Values.end()) throw std::runtime_error("no text " + id.ToString());
        return it->second;
    }
    // On a missing key the caller's string is left as it was.
    bool TryGet(const Tolvar::Localization::LocalizationId& id, std::string& result) const override {
        if (!Has(id)) return false;
        result = Get(id);
        return true;
    }
    std::map<std::string, std::string> Values;
};

// A panel that reacts to nothing. It exists to give the window stack a bottom entry, so Windows()
// reads 1 with the prompt closed and 2 with it open.
class RootPanel final : public AArchPanel {
public:
    explicit RootPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader) : AArchPanel("Root", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};
class RootWindow final : public ArchWindow {
public:
    RootWindow() : ArchWindow(Bag::Create<RootPanel>("Root")) {}
};
// Answers each canvas kind with the same canvas, which it points to but doesn't own. The canvas
// has to outlive the container that holds this provider.
class OneCanvas final : public Tolvar::Quendle::ICanvasProvider {
public:
    explicit OneCanvas(Platform::Ui::Canvas& canvas) : _canvas(&canvas) {}
    Platform::Ui::Canvas& GetCanvas(Tolvar::Quendle::ECanvas) override { return *_canvas; }

private:
    Platform::Ui::Canvas* _canvas;
};

// Waits for "Finish", completes, and ends once the reward was claimed.
Json ElderQuest() {
    // Node 2 rests until the "Finish" trigger arrives. Node 3 then completes the quest on entering
    // and passes straight on to node 4, which holds the brain until the quest's state is Rewarded.
    // A finished quest therefore stays Completed, ready to be claimed, for as long as nobody
    // claims it.
    return Json::array(
        {{{"id", 1}, {"type", "StartNode"}, {"outputs", {{{"to", 2}}}}},
         {{"id", 2}, {"name", "Wait"}, {"type", "IdleNode"}, {"outputs", {{{"to", 3}, {"trigger", "Finish"}}}}},
         {{"id", 3},
          {"name", "Done"},
          {"type", "FsmActionsNode"},
          {"fields", {{"onEnter", {Action("CompleteQuestAction")}}}},
          {"outputs", {{{"to", 4}}}}},
         {{"id", 4},
          {"name", "WaitClaim"},
          {"type", "IdleNode"},
          {"outputs",
           {{{"to", 5},
             {"conditions", {{{"type", "CheckThisQuestStateCondition"}, {"fields", {{"state", "Rewarded"}}}}}}}}}},
         {{"id", 5}, {"name", "End"}, {"type", "EndQuestNode"}}});
}

// Joins the quest fixture's hub to a real container, window stack and view. Three worlds take
// part: the structure lives in the game world, the open request in the input world and the widgets
// in the UI context's world. An entity has to be looked up in the world that made it.
class QuestPromptTest : public QuestFixture {
protected:
    QuestPromptTest() {
        // The registry is the process-wide one, so each test repeats these registrations on the
        // same object.
        Platform::Ui::RegisterUiComponents(registry);
        Tolvar::Quendle::RegisterFrameworkComponents(registry);
        Ui::HudWindow::RegisterHudComponents(registry);
        canvas = &Platform::Ui::CreateUiObject("Canvas", nullptr, scenes).AddComponent<Platform::Ui::Canvas>();
        const auto store = Platform::Files::ResourceStore::Default();
        catalog = Platform::Assets::AssetCatalog::Load(store);
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, store, scenes, registry);
        assets->BindToLoop(loop);
        entryPoints.Attach(loop);
        // Both reward items get an icon whose id is converted from the item id. They share one
        // image, so tests count the reward rows and don't tell them apart by picture.
        for (const ItemId& id : {Wood, Stone}) {
            auto icon = std::make_shared<Ecs::Game::Icon>();
            icon->Id = Ecs::Game::Convert<Ecs::Game::IconId>(id);
            icon->Image = "Square";
            icons.Icons.push_back(icon);
        }
        Ui::Common::AuthoredIcons::Set("IconsDatabase", &icons);

        // The three conditions cover the line rules: a visible one with a demand of 1, a hidden
        // one that must not appear though its demand is 4, and a visible one whose demand sits
        // exactly on the 0.1 limit and so shows no value.
        AddQuest("Quest.Elder.Forge", {Price{Wood, 3}},
                 {QuestCondition{true, "Build", "Manufacture.House.Produced", 1},
                  QuestCondition{false, "Hidden", "Resource.Stone.Delivered", 4},
                  QuestCondition{true, "Axe", "Manufacture.Forge.Produced", 0.1}});
        AddQuest("Quest.Elder.Boars", {Price{Stone, 2}}, {QuestCondition{true, "Boars", "Agent.Boar.Killed", 3}});
        // The order matters: with nothing started the Forge quest is offered first, and Boars
        // follows once Forge is done.
        Database->QuestQueues.push_back({Ecs::Game::QuestQueueId::Create("Npc", "Elder"),
                                         {QuestId::Parse("Quest.Elder.Forge"), QuestId::Parse("Quest.Elder.Boars")}});
        AddGraph("Quest.Elder.Forge", ElderQuest());
        // Of the two graphs only this one declares CloseWindow. The test that claims the Forge
        // quest relies on its absence there, since the window has to stay open for the next quest.
        AddGraph("Quest.Elder.Boars", ElderQuest(),
                 Json::array({Variable("CloseWindow", "BoolBlackboardVariableValue", {{"startValue", false}})}));

        // Two texts are left out on purpose: the name of the Boars quest and the caption for
        // "Manufacture.Forge.Produced". The tests expect the plain key in their place, so adding
        // either text here would break them.
        for (const auto& [key, text] :
             std::map<std::string, std::string>{{"Quest.Elder.Forge.Name", "The forge"},
                                                {"Quest.Elder.Forge.Description", "Build the forge."},
                                                {"Quest.Elder.Forge.Reward", "A sharp axe."},
                                                {"Quest.Elder.Boars.Description", "Hunt boars."},
                                                {"Quest.Elder.Boars.Reward", "A key."},
                                                {"Manufacture.House.Produced", "Build the house"},
                                                {"Quest.Elder.Forge.Line.1", "Build it"},
                                                {"Quest.Elder.Boars.Line.1", "Boars hunted"},
                                                {"Panel.Quest.YouWillGet", "You will get:"},
                                                {"Panel.Quest.Reward", "Your reward:"},
                                                {"Window.QuestPrompt.Accept", "Accept"},
                                                {"Window.QuestPrompt.Claim", "Claim"}})
            Text(key, text);

        // The structure is created before a test can call Open, which puts a reference to it on
        // the request. Compose comes last because it hands the assets, texts and canvas prepared
        // above to the container.
        elder = game.Create(StructureId::Parse("Npc.Elder"));
        Compose();
    }
    // The scope goes first, because the container holds the asset system through a pointer that
    // doesn't own it. Dropping the assets earlier would leave the windows being disposed with a
    // dangling pointer.
    ~QuestPromptTest() override {
        if (scope) scope->Dispose();
        scope.reset();
        assets.reset();
        Ecs::World::Destroy(game);
    }

    // The key's words join the localization word list, as the shipped texts' do when they are read.
    void Text(const std::string& key, const std::string& text) {
        std::vector<std::string> words;
        // Splits at the dots. For "Quest.Elder.Forge.Name", 22 characters long, the starts are 0,
        // 6, 12 and 18, and the next one, 23, ends the loop. When no dot is left, find returns
        // npos and min cuts it to the key's length, so the last word is kept. An empty key gives
        // one empty word.
        for (std::size_t start = 0, end = 0; start <= key.size(); start = end + 1) {
            end = std::min(key.find('.', start), key.size());
            words.push_back(key.substr(start, end - start));
        }
        // Stored under the id's own string form, because Has and Get search with ToString() and
        // not with the key as written.
        texts->Values[Tolvar::Localization::LocalizationId::Create(std::span<const std::string>(words)).ToString()] =
            text;
    }

    // Builds the container in the order its parts depend on each other: addresses and group
    // callbacks, then the shared instances, then the install and the build. The callbacks read
    // their address back from the installer, so the addresses are set first.
    void Compose() {
        installer.SetAddress(Ui::EUiGroup::Hud, "Window.NoAds");
        installer.SetAddress(Ui::EUiGroup::QuestPrompt, "Window.QuestPrompt");
        installer.Set(Ui::EUiGroup::Hud, [](ContainerBuilder& b, const Ui::UiInstaller& ui) {
            Ecs::Quendle::ContainerUiExtensions::RegisterPanel<RootPanel>(
                b, ui.Address(Ui::EUiGroup::Hud),
                [](std::shared_ptr<Tolvar::Quendle::ViewLoader<RootPanel>> loader, Platform::Di::Resolver&) {
                    return std::make_shared<RootPanel>(loader);
                });
            // As the start window, RootWindow lies under the prompt, and going back from the
            // prompt leaves it as the one entry in the stack.
            Ecs::Quendle::ContainerUiExtensions::RegisterStartWindow<RootWindow>(b, "Root");
        });
        installer.Set(Ui::EUiGroup::QuestPrompt, [](ContainerBuilder& b, const Ui::UiInstaller& ui) {
            Ui::QuestPromptWindow::Register(b, ui.Address(Ui::EUiGroup::QuestPrompt));
        });
        ContainerBuilder builder;
        builder.RegisterInstance(context);
        builder.RegisterInstance(input);
        builder.RegisterInstance(Hub);
        builder.RegisterInstance<Tolvar::Localization::ILocalization>(texts);
        // The empty deleter lets the container share the asset system while the fixture's
        // unique_ptr stays its owner. With the default deleter it would be destroyed twice.
        builder.RegisterInstance<Platform::Assets::AssetSystem>(
            std::shared_ptr<Platform::Assets::AssetSystem>(assets.get(), [](Platform::Assets::AssetSystem*) {}));
        builder.RegisterInstance<Tolvar::Quendle::ICanvasProvider>(std::make_shared<OneCanvas>(*canvas));
        installer.Install(builder);
        // The scope is built with the entry points already attached to the loop, so the frames run
        // below drive what it registers. The stack and the presenter are kept so that tests can
        // read the window's state without going through widgets.
        scope = builder.Build(nullptr, &entryPoints);
        stack = scope->Resolve<ArchWindowsController>();
        presenter = scope->Resolve<QuestPromptPresenter>();
        loop.RunFrames(5);
    }

    // The elder's button: a request naming the structure, with the graph's flag when asked.
    Entity Open(bool flag = false) {
        // The request is complete before the stack sees it: the structure's id, a reference to its
        // entity in the game world and, only when asked, the flag. Without the flag the component
        // is absent altogether, not present with false.
        Ecs::World& world = input->World;
        request = Ecs::Input::InputExtensions::OpenDefferedWindow(world, "QuestPrompt");
        world.Add(request, StructureId::Parse("Npc.Elder"));
        world.Add(request, game.Reference(elder));
        if (flag) world.Add(request, Ecs::Input::RequestBool{true});
        // The result isn't awaited. The 40 frames that follow carry the opening through, and in a
        // test with nothing to offer they also carry the way back.
        stack->Open(std::type_index(typeid(QuestPromptWindow)), request).Forget();
        Frames(40);
        return request;
    }
    // Takes turns between one loop frame and one Tick, so that windows and quests advance
    // together. Running all the loop frames first would let the window settle before the quests
    // had moved.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.RunFrames(1);
            Tick();
        }
    }
    // The name is relative to the prompt's panel: "Accept" is looked up as
    // "QuestPrompt.Panel.Accept". The prompt has to be open when this is called.
    Entity Widget(const std::string& name) {
        return Ecs::Quendle::QuendleExtensions::GetSingleEntityWithPath(
            context->World(), Ecs::Quendle::Path::Parse("QuestPrompt.Panel." + name));
    }
    Platform::GameObject& Object(const std::string& name) {
        return Ecs::Quendle::QuendleResources::GetWidget(Widget(name)).GetGameObject();
    }
    // Invokes the button's handler directly, without a pointer event and without checking that the
    // button is shown. Tests check visibility separately through IsShown.
    void Click(const std::string& button) {
        Object(button).GetComponent<Platform::Ui::Button>()->onClick.Invoke();
        Frames(40);
    }
    std::string Shown(const std::string& label) { return Object(label).GetComponent<Platform::Ui::Label>()->GetText(); }
    bool IsShown(const std::string& name) { return Object(name).IsActiveInHierarchy(); }
    // Counts the rows the drawer holds, not the amount of goods: a reward of three wood is one
    // row.
    std::size_t RewardsDrawn() {
        return Object("Rewards").GetComponent<Ui::Common::CurrencyDrawerBehaviour>()->Reserved().size();
    }
    std::size_t Windows() const { return stack->Stack().size(); }
    EQuestState State(const std::string& quest) { return Hub->GetQuestState(QuestId::Parse(quest)); }
    // The quest has to be active already, as its brain is fetched from Hub->Active. The trigger
    // leads out of the graph's waiting node, and two frames let it reach the completing one.
    void Finish(const std::string& quest) {
        FsmResources::DoTrigger(Hub->Active.At(QuestId::Parse(quest)), "Finish");
        Frames(2);
    }
    // Returns a copy, so lines read before a click don't change after it.
    std::vector<Ui::Common::LineElementData> Lines() const { return presenter->QuestData.Value(); }

    // A reference that owns nothing, hence the explicit Destroy in the destructor.
    Ecs::World& game = Ecs::World::Create();
    Entity elder = Entity::Null;
    // The latest request made by Open. A second opening overwrites it, so its Complete mark has to
    // be checked before that.
    Entity request = Entity::Null;
    std::shared_ptr<Texts> texts = std::make_shared<Texts>();
    Ecs::Game::IconsDatabase icons;
    Ecs::Quendle::PathFactory paths;
    Platform::PlayerLoop loop;
    Platform::Di::EntryPointLoop entryPoints;
    Platform::SceneManager scenes;
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global();
    Platform::Assets::AssetCatalog catalog;
    // Held by pointer because it needs the catalog loaded in the constructor's body, and so that
    // the destructor can release it between the scope and the game world.
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    Platform::Ui::Canvas* canvas = nullptr;
    std::shared_ptr<Ecs::Quendle::QuendleContext> context = std::make_shared<Ecs::Quendle::QuendleContext>();
    std::shared_ptr<Ecs::Input::InputContext> input = std::make_shared<Ecs::Input::InputContext>();
    Ui::UiInstaller installer;
    std::unique_ptr<Platform::Di::Scope> scope;
    std::shared_ptr<ArchWindowsController> stack;
    std::shared_ptr<QuestPromptPresenter> presenter;
};

TEST_F(QuestPromptTest, AnUnstartedQuestShowsItsRecordAndAcceptStartsItAtTheStructure) {
    Open();
    // The root window and the prompt.
    ASSERT_EQ(Windows(), 2u);
    EXPECT_EQ(Shown("Header"), "The forge");
    EXPECT_EQ(Shown("Description"), "Build the forge.");
    EXPECT_EQ(Shown("RewardsHeader"), "You will get:");
    EXPECT_EQ(RewardsDrawn(), 1u);
    EXPECT_TRUE(IsShown("Accept"));
    EXPECT_FALSE(IsShown("Claim"));
    // Visible conditions only, captioned by their key's text (or the key), valued above 0.1 only.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Caption, "Build the house");
    EXPECT_EQ(lines[0].Value, "1");
    EXPECT_FALSE(lines[0].Mark);
    EXPECT_EQ(lines[1].Caption, "Manufacture.Forge.Produced");
    EXPECT_EQ(lines[1].Value, "");

    Click("Accept");
    EXPECT_EQ(State("Quest.Elder.Forge"), EQuestState::InProgress);
    // The new brain carries the structure's id, which it can only have got through the request,
    // since Accept was pressed in a window that was opened for that structure.
    const Entity brain = Hub->Active.At(QuestId::Parse("Quest.Elder.Forge"));
    EXPECT_EQ(Ecs::ArchExtensions::GetWorld(brain).Get<StructureId>(brain), StructureId::Parse("Npc.Elder"));
    EXPECT_EQ(Windows(), 1u);
    EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(request)) << "the request is finished when the window hides";
}

TEST_F(QuestPromptTest, ARunningQuestShowsItsOwnHudLinesAndAcceptOnlyCloses) {
    StartNow("Quest.Elder.Boars");  // the queue offers the active quest, though the first was never done
    using Ecs::Game::EQuestInfoEntryType;
    using Ecs::Game::QuestInfoEntry;
    const auto label = [](const char* key) { return Tolvar::Localization::LocalizationId::Parse(key); };
    const QuestId boars = QuestId::Parse("Quest.Elder.Boars");
    // Four entries go in and two lines come out. The header is left out, the value condition 2 of
    // 3 reads "2/3", and the finished yes-or-no condition is marked.
    QuestInfoEntry::Update({boars, 0, label("Quest.Elder.Boars.Line.1"), EQuestInfoEntryType::Header, 0, 0, false});
    QuestInfoEntry::Update(
        {boars, 1, label("Quest.Elder.Boars.Line.1"), EQuestInfoEntryType::ValueCondition, 2, 3, false});
    QuestInfoEntry::Update(
        {boars, 2, label("Quest.Elder.Forge.Line.1"), EQuestInfoEntryType::BoolCondition, 0, 0, true});
    // Belongs to the other quest and uses an index that Boars uses too. It must neither replace
    // the Boars entry nor add a line.
    QuestInfoEntry::Update({QuestId::Parse("Quest.Elder.Forge"), 1, label("Quest.Elder.Forge.Line.1"),
                            EQuestInfoEntryType::BoolCondition, 0, 0, false});
    Open();
    EXPECT_EQ(Shown("Header"), "Quest.Elder.Boars.Name") << "a quest without a name text shows its key";
    EXPECT_EQ(Shown("Description"), "Hunt boars.");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Caption, "Boars hunted");
    EXPECT_EQ(lines[0].Value, "2/3");
    EXPECT_FALSE(lines[0].Mark);
    EXPECT_EQ(lines[1].Caption, "Build it");
    EXPECT_TRUE(lines[1].Mark);
    EXPECT_TRUE(IsShown("Accept"));

    Click("Accept");
    EXPECT_EQ(Windows(), 1u);
    EXPECT_EQ(Hub->Active.size(), 1u) << "no second brain";
}

TEST_F(QuestPromptTest, ClaimWithoutCloseWindowRewardsAndShowsTheNextQuestOfTheQueue) {
    // Finished before the window opens, so the graph already waits for the claim and the prompt
    // comes up in its reward form.
    StartNow("Quest.Elder.Forge");
    Finish("Quest.Elder.Forge");
    Open();
    EXPECT_EQ(Shown("Description"), "A sharp axe.");
    EXPECT_EQ(Shown("RewardsHeader"), "Your reward:");
    EXPECT_FALSE(IsShown("Accept"));
    EXPECT_TRUE(IsShown("Claim"));
    for (const auto& line : Lines()) EXPECT_TRUE(line.Mark) << line.Caption;

    Click("Claim");
    EXPECT_EQ(State("Quest.Elder.Forge"), EQuestState::Rewarded);
    // The reward of three wood is paid out, and the claim saves exactly once.
    EXPECT_EQ(BaseCount(Wood), 3);
    EXPECT_EQ(Saves, 1);
    ASSERT_EQ(Windows(), 2u) << "the window stays for the next quest";
    // With Forge rewarded, the queue moves on to Boars, which was never started, so the same
    // window goes back to its offer form with Accept.
    EXPECT_EQ(presenter->QuestId.Value(), QuestId::Parse("Quest.Elder.Boars"));
    EXPECT_EQ(Shown("Description"), "Hunt boars.");
    EXPECT_TRUE(IsShown("Accept"));
    EXPECT_FALSE(IsShown("Claim"));
}

TEST_F(QuestPromptTest, ClaimWithCloseWindowRewardsAndCloses) {
    // Marks Forge as done without running its graph, so that claiming Boars leaves nothing further
    // in the queue to offer.
    Hub->Complete.push_back(QuestId::Parse("Quest.Elder.Forge"));
    StartNow("Quest.Elder.Boars");
    Finish("Quest.Elder.Boars");
    Open();
    Click("Claim");
    EXPECT_EQ(State("Quest.Elder.Boars"), EQuestState::Rewarded);
    EXPECT_EQ(BaseCount(Stone), 2);
    EXPECT_EQ(Windows(), 1u);
}

TEST_F(QuestPromptTest, AnExhaustedQueueGoesBackRightAfterOpening) {
    // With both quests done the queue has nothing to offer. The window goes back within the frames
    // Open runs, and its request still has to end as complete, just as after a click.
    Hub->Complete = {QuestId::Parse("Quest.Elder.Forge"), QuestId::Parse("Quest.Elder.Boars")};
    Open();
    EXPECT_EQ(Windows(), 1u);
    EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(request));
}

// A player who only looks at the offer can leave: Close and the back key go back, and the quest stays
// offered for the next opening.
TEST_F(QuestPromptTest, CloseAndTheBackKeyLeaveTheOfferedQuestOffered) {
    Open();
    ASSERT_EQ(Windows(), 2u);
    EXPECT_TRUE(IsShown("Close"));
    Click("Close");
    EXPECT_EQ(Windows(), 1u);
    // None means the quest never started, so leaving the window counts as neither accepting nor
    // refusing.
    EXPECT_EQ(State("Quest.Elder.Forge"), EQuestState::None);
    EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(request));

    Open();
    ASSERT_EQ(Windows(), 2u);
    EXPECT_EQ(Shown("Header"), "The forge") << "still the one offered";
    // A back handler over the same stack and loop. PressBack returns true when it took the key,
    // and the frames after it let the window finish hiding.
    Ecs::Quendle::ArchWindowStack back(stack, &loop);
    EXPECT_TRUE(back.PressBack());
    Frames(40);
    EXPECT_EQ(Windows(), 1u);
    EXPECT_EQ(State("Quest.Elder.Forge"), EQuestState::None);
}

TEST_F(QuestPromptTest, ARequestFromAGraphOnlyClosesWithEitherButton) {
    // The same offer as in the first test, differing only by the flag. There Accept starts the
    // quest, while here its state must stay None.
    Open(true);
    Click("Accept");
    EXPECT_EQ(State("Quest.Elder.Forge"), EQuestState::None);
    EXPECT_EQ(Windows(), 1u);

    StartNow("Quest.Elder.Forge");
    Finish("Quest.Elder.Forge");
    Open(true);
    Object("Claim").GetComponent<Platform::Ui::Button>()->onClick.Invoke();
    Frames(40);
    EXPECT_EQ(State("Quest.Elder.Forge"), EQuestState::Completed) << "the graph claims it, not the window";
    EXPECT_EQ(Windows(), 1u);
}

TEST(QuestConditionValueTest, TheDemandShowsAboveATenthInTheGeneralFormat) {
    struct Case {
        double Demand;
        const char* Text;
    };
    // The case 0.1 fixes the limit as exclusive: it gives an empty text, and 0.25 is the first to
    // show. A whole demand has no decimals, so 3 reads "3" and not "3.0".
    for (const Case c : {Case{0.0, ""}, Case{0.1, ""}, Case{0.25, "0.25"}, Case{3, "3"}, Case{12.5, "12.5"}})
        EXPECT_EQ(Ui::QuestPromptWindow::QuestPromptModel::GetConditionValue({true, "a", "b", c.Demand}), c.Text)
            << c.Demand;
}

}  // namespace
