/*
 * Covers command-line lookup, the routine host, panel keys and the installer settings. The routine
 * test works on the process-wide scene manager and steps its own player loop by hand, so it resets
 * that state at both ends. The installer test likewise sets a global data folder and restores it.
 * The argument tests work on their own extractor objects.
 */
#include <gtest/gtest.h>

#include "foundation/attributes/EditorAttributes.hpp"
#include "foundation/installergenerator/InstallerGenerator.hpp"
#include "foundation/utils/ArgumentsExtractor.hpp"
#include "foundation/utils/RoutineManager.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Tolvar::Utils {
namespace {

TEST(ArgumentsExtractorTest, ReadsNamedValuesAndDefaults) {
    ArgumentsExtractor args;
    args.SetArguments("-level 3 -fast");
    // The name is looked up with its dash, and the value is the piece that follows it.
    EXPECT_EQ(args.String("-level"), "3");
    EXPECT_EQ(args.Int("-level"), 3);
    EXPECT_FLOAT_EQ(args.Float("-level"), 3.0f);
    EXPECT_TRUE(args.IsProvided("-fast"));
    EXPECT_FALSE(args.IsProvided("-slow"));
    EXPECT_EQ(args.String("-missing", "x"), "x");
    EXPECT_EQ(args.Int("-missing"), -1);
    EXPECT_FLOAT_EQ(args.Float("-missing"), -1.0f);
}

TEST(ArgumentsExtractorTest, FlagAsLastArgumentYieldsTheDefault) {
    ArgumentsExtractor args;
    args.SetArguments("-level 3 -fast");
    // The flag is present but nothing follows it, so the default is returned. IsProvided is the
    // way to ask for such a flag.
    EXPECT_EQ(args.String("-fast", "dflt"), "dflt");
    EXPECT_EQ(args.Int("-fast", 7), 7);
}

TEST(ArgumentsExtractorTest, SplitsAtBlanksDroppingEmptyPiecesAndRejectsNonNumbers) {
    ArgumentsExtractor args;
    args.SetArguments("a  b");
    EXPECT_EQ(args.Arguments(), (std::vector<std::string>{"a", "b"}));
    // The piece after a is b, which is no number. That throws, since the default stands in for a
    // missing value and not for an unreadable one.
    EXPECT_THROW(args.Int("a"), std::exception);
    // Without SetArguments the extractor reads the arguments of the running process.
    ArgumentsExtractor process;
    ASSERT_FALSE(process.Arguments().empty());  // this test program's own command line
}

// Counts before it waits, so starting it already adds one. The counter is held by reference and
// must outlive the routine.
Platform::Task<void> CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await Platform::NextFrame();
    }
}

Platform::Task<void> Fail() {
    // Waiting first moves the exception out of StartRoutine and into a later frame of the loop.
    co_await Platform::NextFrame();
    throw std::runtime_error("boom");
}

TEST(RoutineManagerTest, OneHostKeptAcrossScenesRunsAndStopsRoutines) {
    Platform::SceneManager& scenes = Platform::SceneManager::Current();
    scenes.Reset();
    Platform::PlayerLoop loop;
    scenes.BindToLoop(loop);
    int counter = 0;
    const auto handle = RoutineManager::StartRoutine(CountFrames(counter));
    EXPECT_EQ(counter, 1);  // ran to its first wait
    RoutineManager::StartRoutine(Fail());
    auto level = scenes.CreateScene("Level");
    // Another scene becomes active before the first one is unloaded. The routine host survives
    // because it sits in the scene that is kept.
    scenes.SetActiveScene(*level);
    scenes.UnloadScene(*scenes.GetSceneByName("Untitled"));
    loop.RunFrames(3);
    // One count at the start and one for each of the three frames. The other routine's failure
    // neither leaves RunFrames nor stops this one.
    EXPECT_EQ(counter, 4);
    int hosts = 0;
    // The comparison adds 1 for each root object of that name, so a second host would show up as
    // 2.
    for (auto* root : scenes.GetKeepScene().GetRootGameObjects()) hosts += root->GetName() == "RoutineManager";
    EXPECT_EQ(hosts, 1);
    EXPECT_EQ(RoutineManager::Instance().GetRunningCount(), 1);  // the failed one was collected
    RoutineManager::StopRoutine(handle);
    loop.RunFrames(2);
    // Two more frames ran after the stop and the count has not moved.
    EXPECT_EQ(counter, 4);
    RoutineManager::StartRoutine(CountFrames(counter));
    hosts = 0;
    for (auto* root : scenes.GetKeepScene().GetRootGameObjects()) hosts += root->GetName() == "RoutineManager";
    EXPECT_EQ(hosts, 1);
    // The loop and the counter are locals while the scene manager lives on, so it is detached and
    // reset before they go out of scope.
    scenes.UnbindFromLoop();
    scenes.Reset();
}

TEST(EditorAnnotationsTest, PanelElementsContainEachOtherOnlyBySharedKeys) {
    using Attributes::PanelGeneratorElementAttribute;
    PanelGeneratorElementAttribute a;
    PanelGeneratorElementAttribute b;
    EXPECT_TRUE(a.Contains(&b));
    EXPECT_TRUE(b.Contains(&a));
    PanelGeneratorElementAttribute c(std::vector<std::string>{"k"});
    PanelGeneratorElementAttribute d(std::vector<std::string>{"k"});
    // The two lists hold equal text but belong to different elements, and that is not enough.
    // Without keys, a and b do contain each other, and c contains itself.
    EXPECT_FALSE(c.Contains(&d));
    EXPECT_TRUE(c.Contains(&c));
    EXPECT_FALSE(a.Contains(nullptr));
    EXPECT_TRUE(c.IsValue);
}

TEST(InstallerGeneratorTest, DefinitionNamesAndSettingsRegistration) {
    using namespace InstallerGenerator;
    // A fixed root makes the expected file name the same on any machine: the root, the
    // definition's folder, then the class name with its extension.
    Platform::Files::DataFolders::SetApplication("/data");
    InstallerDefenition combat{"Combat", "Scripts/", InstallerType::Regular, {InstallTo::Game}};
    EXPECT_EQ(combat.ClassName(), "CombatInstaller");
    EXPECT_EQ(combat.Filename(), "/data/Scripts/CombatInstaller.cpp");
    Platform::Files::DataFolders::Reset();
    InstallAttribute install(InstallTo::TestGroupA);
    EXPECT_EQ(install.Priority, ExecutionPriority::Normal);
    EXPECT_EQ(install.Order, 1000);
    InstallAfterAttribute after(std::type_index(typeid(int)), InstallTo::Game);
    EXPECT_EQ(after.Groups.size(), 1u);
    // Giving one setting leaves the other at its default: interfaces for a given lifetime, and a
    // single instance for given interfaces.
    EXPECT_EQ(InstallParameters(InstallLifetime::Transient).Interfaces, InstallInterfaces::AsInterfaces);
    EXPECT_EQ(InstallParameters(InstallInterfaces::AsSelf).Lifetime, InstallLifetime::Singleton);

    // The group's middle list stays empty and the third one fills After, which the last check
    // reads back through the container.
    InstallerGeneratorSettings settings({combat}, {InstallerGroup{InstallTo::Game, {}, {InstallTo::TestGroupA}}});
    Platform::Di::ContainerBuilder builder;
    settings.Install(builder);
    auto scope = builder.Build();
    EXPECT_EQ(scope->Resolve<InstallerDefenitionList>()->at(0).Name, "Combat");
    EXPECT_EQ(scope->Resolve<InstallerGroupList>()->at(0).After.size(), 1u);
}

}  // namespace
}  // namespace Tolvar::Utils
