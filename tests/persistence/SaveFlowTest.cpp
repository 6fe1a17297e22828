// When the game saves (requests, the pause before an unforced save, pause/resume/quit, one save per
// frame, saving switched off) and how the load step restores a save or starts a new game; a save
// file that cannot be loaded is kept aside and nothing is saved over it.

#include <gtest/gtest.h>
#include <unistd.h>

#include "PersistenceSupport.hpp"
#include "persistence/LoadGameHandler.hpp"
#include "persistence/SaveFeature.hpp"
#include "persistence/SaveGameWhenWindowsIsChangedFeature.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/files/DataFolders.hpp"
#include "support/TempFolder.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game::Save;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::FileDataService;
using Tolvar::DataService::SharedDataStream;

// A record of a format version this game does not read.
class RejectedRecord final : public Tolvar::Serialization::IBinarySerializableObject {
public:
    // Writes nothing, since this type is used just for reading back what another record stored.
    void Serialize(Tolvar::Serialization::NetDataWriter&) override {}
    // Throws from inside the decoding, which is what makes the load step treat the file as
    // damaged.
    void Deserialize(Tolvar::Serialization::NetDataReader&) override {
        throw std::runtime_error("Version mismatch. Expected 1, got 2");
    }
};

// A participant that writes one record under its key and notes what the steps asked of it.
class Participant final : public ISaveHandler, public ILoadHandler, public IFreshHandler {
public:
    // The journal is held by reference and shared by the participants, so it records their steps
    // in one common order. It must outlive them.
    Participant(std::string key, std::vector<std::string>& journal, int loadFrames = 0)
        : Key(std::move(key)), _journal(journal), _loadFrames(loadFrames) {}

    void Save(IData& data) override {
        // Throws before setting a record. Participants that come earlier in the list have already
        // put theirs into the data by then.
        if (FailSave) throw std::runtime_error("participant broke");
        RawRecord record({Value});
        data.Set(Key, record);
    }
    // Notes its start, takes over its value, fails if told to, waits its frames and then notes its
    // end. The two journal lines let a test see whether another participant began in between.
    Platform::Task<> Load(IData& data) override {
        _journal.push_back("load " + Key);
        RawRecord record;
        // Without a record, or with an empty one, the value stays as it was.
        if (data.TryGet(Key, record) && !record.Bytes.empty()) Value = record.Bytes[0];
        if (FailDecode) {
            // Reads the same key again through a type that refuses it, so the error comes out of
            // TryGet as a decoding failure.
            RejectedRecord rejected;
            data.TryGet(Key, rejected);
        }
        // This error arises outside any reading of the data. The load step tells the two apart:
        // this one leaves the save file in place, while a decoding failure has it set aside.
        if (FailLoad) throw std::runtime_error("the graph of the saved quest is broken");
        auto wait = Platform::Frames(_loadFrames);
        co_await wait;
        _journal.push_back("loaded " + Key);
    }
    void Start() override { _journal.push_back("fresh " + Key); }

    std::string Key;
    std::uint8_t Value = 0;
    bool FailSave = false;
    bool FailLoad = false;
    bool FailDecode = false;

private:
    std::vector<std::string>& _journal;
    int _loadFrames;
};

class SaveFlowTest : public ::testing::Test {
protected:
    // Points the persistent folder at the temporary one, so saves land where SavePath looks. The
    // fixed answer about free space keeps the result independent of the machine's disk.
    SaveFlowTest() {
        Platform::Files::DataFolders::SetPersistent(temp.Path);
        files->SetSpaceQuery([](const std::filesystem::path&) { return std::uint64_t{1000}; });
        constants->Save.PauseBeforeSave = 0;
    }
    // The feature goes first, while the loop whose events it listens to is still alive. The folder
    // setting is global and has to be reset for later tests, and the world must be destroyed by
    // hand because the fixture holds just a reference to it.
    ~SaveFlowTest() override {
        feature.Dispose();
        Platform::Files::DataFolders::Reset();
        Ecs::World::Destroy(world);
    }

    // Runs the load step to its end; false when it failed.
    bool LoadStep() {
        // Gives the step up to 100 frames. Its exception becomes a false result, so this suits
        // tests that need no details of a failure.
        auto load = loader.Load();
        try {
            loop.RunUntilComplete(load, 100);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // One frame with the feature's tick at the save's place.
    void Frame() {
        // The loop advances first, so the feature's tick belongs to the new frame. This matters
        // because saves are limited to one per frame.
        loop.RunFrame();
        feature.Execute(world);
    }
    std::filesystem::path SavePath() const { return temp.Path / "save.sqlite"; }
    // Reads the file back from disk, so it reports what was really written. It goes through the
    // stream that data also uses. It checks with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::vector<std::string> SavedKeys() {
        DataHelper read(stream);
        EXPECT_TRUE(files->LoadFile(SavePath()));
        read.Read(*files);
        files->Close();
        return read.Keys();
    }

    TempFolder temp;
    Platform::PlayerLoop loop;
    Ecs::World& world = Ecs::World::Create();
    // Declared before the participants, which keep a reference to it.
    std::vector<std::string> journal;
    // First waits one frame while Second waits none, so running them side by side would show up as
    // a changed order in the journal.
    std::shared_ptr<Participant> first = std::make_shared<Participant>("First", journal, 1);
    std::shared_ptr<Participant> second = std::make_shared<Participant>("Second", journal);
    std::shared_ptr<SharedDataStream> stream = std::make_shared<SharedDataStream>();
    std::shared_ptr<FileDataService> files = std::make_shared<FileDataService>(stream);
    std::shared_ptr<DataHelper> data = std::make_shared<DataHelper>(stream);
    // The link between loading and saving: the loader records its outcome here, and the handler
    // shares the object, which is how a save can be held back until the load has succeeded.
    std::shared_ptr<SaveSession> session = std::make_shared<SaveSession>();
    std::shared_ptr<Ecs::Game::GameConstants> constants = std::make_shared<Ecs::Game::GameConstants>();
    std::shared_ptr<SaveHandler> handler = std::make_shared<SaveHandler>(
        std::vector<std::shared_ptr<ISaveHandler>>{first, second}, data, files, session, "1.2.3");
    SaveFeature feature{handler, constants, &loop};
    // The participants are passed twice, once to be loaded from a save and once for the start of a
    // new game.
    LoadGameHandler loader{{first, second}, {first, second}, data, files, session};
    // Not connected to the feature by any member: a request is left in shared static state, where
    // the feature's next tick picks it up.
    SaveCallback save;
};

TEST_F(SaveFlowTest, ANewGameRunsTheFreshStartsAndTheSaveHoldsVersionAndEveryRecordInOrder) {
    ASSERT_TRUE(LoadStep());
    EXPECT_EQ(journal, (std::vector<std::string>{"fresh First", "fresh Second"}));
    EXPECT_EQ(session->State(), ELoadState::Loaded);
    save.Save(false);
    // Two requests before one tick are answered by a single save, and the second frame finds none
    // waiting.
    save.Save(false);
    Frame();
    EXPECT_EQ(feature.SavesWritten(), 1);
    Frame();
    EXPECT_EQ(feature.SavesWritten(), 1);
    // The version comes first, then the participants in the order the handler was given them.
    EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"Version", "First", "Second"}));
    DataHelper read(stream);
    ASSERT_TRUE(files->LoadFile(SavePath()));
    read.Read(*files);
    files->Close();
    EXPECT_EQ(read.Get<GameVersion>("Version", {}).Version, "1.2.3");
}

TEST_F(SaveFlowTest, ASavedGameLoadsEachParticipantInTurnAndRunsNoFreshStart) {
    ASSERT_TRUE(LoadStep());
    first->Value = 5;
    second->Value = 6;
    save.Save(true);
    Frame();
    // Clears the values in memory, so the 5 and 6 expected below can have come just from the saved
    // data.
    first->Value = 0;
    second->Value = 0;
    // Drops the "fresh" lines of the first load step, so the comparison covers the second one
    // alone.
    journal.clear();
    LoadGameHandler next{{first, second}, {first, second}, data, files, session};
    auto load = next.Load();
    loop.RunUntilComplete(load, 100);
    // The second starts only once the first (which waits a frame) has finished.
    EXPECT_EQ(journal, (std::vector<std::string>{"load First", "loaded First", "load Second", "loaded Second"}));
    EXPECT_EQ(first->Value, 5);
    EXPECT_EQ(second->Value, 6);
}

// Saves is the number expected after five frames that follow a single request.
struct PauseCase {
    int PauseBeforeSave;
    bool Force;
    int Saves;
};

class PauseBeforeSave : public SaveFlowTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseBeforeSave, AnUnforcedRequestIsServedInTheTickThatTakesItUnlessThePauseIsNegative) {
    ASSERT_TRUE(LoadStep());
    // Set after the load step and before the request, so the tick that takes the request already
    // sees this value.
    constants->Save.PauseBeforeSave = GetParam().PauseBeforeSave;
    save.Save(GetParam().Force);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(feature.SavesWritten(), GetParam().Saves);
}

// A negative pause drops an unforced request, but a forced one still goes through. With a pause of
// 0 or 3 one request gives exactly one save in five frames, so a request that was served is not
// served again.
INSTANTIATE_TEST_SUITE_P(Cases, PauseBeforeSave,
                         ::testing::Values(PauseCase{0, false, 1}, PauseCase{3, false, 1}, PauseCase{-1, false, 0},
                                           PauseCase{-1, true, 1}));

TEST_F(SaveFlowTest, PauseResumeAndQuitSaveAtMostOncePerFrame) {
    ASSERT_TRUE(LoadStep());
    loop.RunFrame();
    save.Save(true);
    feature.Execute(world);
    // Same frame as the save just made, so the count stays at 1.
    loop.Raise(Platform::ApplicationEvent::Paused);
    EXPECT_EQ(feature.SavesWritten(), 1);
    loop.RunFrame();
    // A new frame has begun, so resuming may save again.
    loop.Raise(Platform::ApplicationEvent::Resumed);
    EXPECT_EQ(feature.SavesWritten(), 2);
    loop.RunFrame();
    loop.Raise(Platform::ApplicationEvent::FocusLost);
    // Losing focus does not save. A new frame was started just before, so the once-per-frame limit
    // cannot be the reason, and the quit in the same frame is still free to save.
    EXPECT_EQ(feature.SavesWritten(), 2);
    loop.RequestQuit();
    EXPECT_EQ(feature.SavesWritten(), 3);
    // The watchers end with the quit.
    loop.RunFrame();
    loop.Raise(Platform::ApplicationEvent::Paused);
    EXPECT_EQ(feature.SavesWritten(), 3);
}

TEST_F(SaveFlowTest, WithSavingSwitchedOffRequestsAreDroppedAndPauseDoesNotSave) {
    ASSERT_TRUE(LoadStep());
    // Toggle returns the new setting, so false means that saving is now off.
    EXPECT_FALSE(feature.Toggle());
    save.Save(true);
    // This tick takes the forced request and drops it. That is why nothing is saved when saving is
    // switched on again and another frame runs.
    Frame();
    loop.Raise(Platform::ApplicationEvent::Paused);
    EXPECT_TRUE(feature.Toggle());
    Frame();
    EXPECT_EQ(feature.SavesWritten(), 0);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    save.Save(false);
    Frame();
    // Proves that the switch did not get stuck: a request made after it was turned back on is
    // served.
    EXPECT_EQ(feature.SavesWritten(), 1);
    feature.Delete();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveFlowTest, NothingIsSavedBeforeTheLoadStepHasFinished) {
    loop.RunFrame();
    // The load step has not run, so neither the event nor a forced request may write. A save at
    // this point could replace an existing file with a game that was not yet restored from it.
    loop.Raise(Platform::ApplicationEvent::Paused);
    save.Save(true);
    feature.Execute(world);
    EXPECT_EQ(feature.SavesWritten(), 0);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveFlowTest, AFailingParticipantLeavesThePreviousSaveAndTheNextRequestSavesAgain) {
    ASSERT_TRUE(LoadStep());
    save.Save(true);
    Frame();
    const auto previous = ReadBytes(SavePath());
    // First still puts its record before Second throws, so the data is half filled when the save
    // breaks off.
    second->FailSave = true;
    Platform::TestLogSink log;
    {
        Platform::ScopedLogSink scoped(log);
        save.Save(true);
        Frame();
    }
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "participant broke")) << "no error logged";
    // The file is the same byte for byte, and the folder listing shows that the failed attempt
    // left no temporary behind.
    EXPECT_EQ(ReadBytes(SavePath()), previous);
    EXPECT_EQ(Names(temp.Path), std::vector<std::string>{"save.sqlite"});
    second->FailSave = false;
    save.Save(true);
    Frame();
    // The failed attempt is not counted, and it does not keep the feature from saving later.
    EXPECT_EQ(feature.SavesWritten(), 2);
}

// Break either damages the file at the path or sets a flag on the participant. It runs after a
// good save and before the load that has to fail.
struct BrokenSave {
    const char* Name;
    std::function<void(const std::filesystem::path&, Participant&)> Break;
};

class BrokenSaves : public SaveFlowTest, public ::testing::WithParamInterface<BrokenSave> {};

TEST_P(BrokenSaves, AreKeptAsideLoggedAndNeverSavedOver) {
    ASSERT_TRUE(LoadStep());
    save.Save(true);
    Frame();
    // This scope's feature would save the game of the run that loaded fine.
    feature.Dispose();
    GetParam().Break(SavePath(), *second);
    // Read after the damage, so it can be compared with the file that is set aside.
    const auto broken = ReadBytes(SavePath());
    // A new session, handler, feature and loader play the next run of the game on the same folder.
    // The first session is already marked as loaded and would let saves through.
    auto failedSession = std::make_shared<SaveSession>();
    auto failedHandler = std::make_shared<SaveHandler>(std::vector<std::shared_ptr<ISaveHandler>>{first, second}, data,
                                                       files, failedSession, "1.2.3");
    SaveFeature failedFeature{failedHandler, constants, &loop};
    LoadGameHandler failedLoad{{first, second}, {first, second}, data, files, failedSession};
    Platform::TestLogSink log;
    {
        Platform::ScopedLogSink scoped(log);
        auto load = failedLoad.Load();
        // The session holds the reason for whoever runs the game to report, once.
        EXPECT_THROW(loop.RunUntilComplete(load, 100), Platform::ReportedError);
    }
    EXPECT_EQ(failedSession->State(), ELoadState::Failed);
    EXPECT_TRUE(failedSession->FileDamaged());
    EXPECT_FALSE(failedSession->Failure().empty());
    // The load step itself logs nothing, and the reason stays in the session. The message after <<
    // is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
    EXPECT_EQ(failedSession->KeptAs(), temp.Path / "save.sqlite.broken");
    EXPECT_EQ(ReadBytes(temp.Path / "save.sqlite.broken"), broken);
    // Nothing of the half-restored game is written.
    loop.RunFrame();
    // Tries both ways to a save, the event and a forced request, in a new frame. The failed
    // session has to stop both.
    loop.Raise(Platform::ApplicationEvent::Paused);
    save.Save(true);
    failedFeature.Execute(world);
    EXPECT_EQ(failedFeature.SavesWritten(), 0);
    // The one file left is the renamed save: it was moved and not copied, and no new save has
    // taken its old place.
    EXPECT_EQ(Names(temp.Path), std::vector<std::string>{"save.sqlite.broken"});
    failedFeature.Dispose();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSaves,
    ::testing::Values(BrokenSave{"Truncated",
                                 [](const std::filesystem::path& path, Participant&) {
                                     // Half of a real save, so it begins correctly and then ends
                                     // too early.
                                     auto bytes = ReadBytes(path);
                                     bytes.resize(bytes.size() / 2);
                                     WriteBytes(path, bytes);
                                 }},
                      BrokenSave{"NotABlockFile",
                                 [](const std::filesystem::path& path, Participant&) {
                                     // Plain text that breaks off inside the well-known SQLite
                                     // file header, far too short to be a database.
                                     WriteBytes(path, {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm'});
                                 }},
                      BrokenSave{"RecordRejected",
                                 [](const std::filesystem::path&, Participant& p) { p.FailDecode = true; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// The file reads and every record decodes, but the game fails to restore it (a shipped graph, a
// template): the file is not to blame, so it stays where it is, untouched, and nothing is saved.
TEST_F(SaveFlowTest, AFailureOfTheGameWhileRestoringLeavesTheSaveWhereItIs) {
    ASSERT_TRUE(LoadStep());
    save.Save(true);
    Frame();
    feature.Dispose();
    const auto saved = ReadBytes(SavePath());
    // Makes Second throw after its record has been read without trouble, so the data cannot be the
    // cause.
    second->FailLoad = true;
    auto failedSession = std::make_shared<SaveSession>();
    auto failedHandler = std::make_shared<SaveHandler>(std::vector<std::shared_ptr<ISaveHandler>>{first, second}, data,
                                                       files, failedSession, "1.2.3");
    SaveFeature failedFeature{failedHandler, constants, &loop};
    LoadGameHandler failedLoad{{first, second}, {first, second}, data, files, failedSession};
    auto load = failedLoad.Load();
    EXPECT_THROW(loop.RunUntilComplete(load, 100), Platform::ReportedError);
    EXPECT_EQ(failedSession->State(), ELoadState::Failed);
    // The difference from the broken saves: the state is also Failed, but the file is not blamed,
    // so it is neither renamed nor given a kept path.
    EXPECT_FALSE(failedSession->FileDamaged());
    // The session passes on the participant's own message unchanged.
    EXPECT_EQ(failedSession->Failure(), "the graph of the saved quest is broken");
    EXPECT_EQ(failedSession->KeptAs(), std::filesystem::path());
    loop.Raise(Platform::ApplicationEvent::Paused);
    save.Save(true);
    failedFeature.Execute(world);
    EXPECT_EQ(failedFeature.SavesWritten(), 0);
    EXPECT_EQ(Names(temp.Path), std::vector<std::string>{"save.sqlite"});
    EXPECT_EQ(ReadBytes(SavePath()), saved);
    failedFeature.Dispose();
}

// Temporaries a save killed half-way left behind go at the next start; one of a live process stays.
TEST_F(SaveFlowTest, TheLoadStepRemovesTemporariesOfSavesThatNeverFinished) {
    // The parent of the test process is certain to be a running process other than this one, so
    // its id makes a temporary that still has a living owner.
    const std::string live = "save.sqlite.tmp" + std::to_string(::getppid()) + ".0";
    // The two large numbers lie far above the process ids normally given out, so they count as
    // dead. Of the others, "x" is not a process id and "other" is not the save file's name, so
    // both must stay. c_str() gives the list elements one common type.
    for (const std::string name : {"save.sqlite.tmp999999999.0", "save.sqlite.tmp999999998.17", live.c_str(),
                                   "save.sqlite.tmpx.1", "other.tmp999999999.0"})
        WriteBytes(temp.Path / name, std::vector<std::uint8_t>(4096, 1));
    ASSERT_TRUE(LoadStep());
    // No save.sqlite in the list either: a new game does not write a file until a save is asked
    // for.
    EXPECT_EQ(Names(temp.Path), (std::vector<std::string>{"other.tmp999999999.0", live, "save.sqlite.tmpx.1"}));
}

// A folder (or anything but a file) where the save file belongs is not "no save": the load step fails
// without touching it, and nothing is ever written over it.
TEST_F(SaveFlowTest, ASaveThatIsNotAFileFailsTheLoadAndStaysAsItIs) {
    // Creates a folder under the save file's own name. The folder inside it shows whether its
    // contents survive.
    std::filesystem::create_directories(SavePath() / "inside");
    auto load = loader.Load();
    EXPECT_THROW(loop.RunUntilComplete(load, 100), Platform::ReportedError);
    EXPECT_EQ(session->State(), ELoadState::Failed);
    EXPECT_NE(session->Failure().find("not a file"), std::string::npos) << session->Failure();
    // An empty path means that nothing was moved aside, unlike with a damaged file.
    EXPECT_EQ(session->KeptAs(), std::filesystem::path());
    EXPECT_TRUE(std::filesystem::is_directory(SavePath() / "inside"));
    EXPECT_EQ(journal, std::vector<std::string>{}) << "neither restored nor started afresh";
}

TEST_F(SaveFlowTest, TheLoadStepMovesItsSliceOfTheBar) {
    std::vector<float> values;
    Ecs::Game::LoadSceneProgress progress([&values](float v) { values.push_back(v); });
    // Gives the step the stretch of the bar from 0.5 to 0.6. The count of three values below shows
    // that this call reports nothing itself.
    progress.SetPart(0.5f, 0.1f);
    auto step = loader.OnGameSceneLoaded(progress, {});
    loop.RunUntilComplete(step, 100);
    ASSERT_EQ(values.size(), 3u);
    // The step reports 20, 50 and 100 percent of its own share: 0.5 + 0.1 × 0.2 = 0.52, then 0.55
    // and 0.6.
    EXPECT_FLOAT_EQ(values[0], 0.52f);
    EXPECT_FLOAT_EQ(values[1], 0.55f);
    EXPECT_FLOAT_EQ(values[2], 0.6f);
}

TEST_F(SaveFlowTest, AWindowChangeAsksForAnUnforcedSaveOnceTheSceneIsInitialized) {
    using Trigger = Ecs::Game::SaveGameWhenWindowsIsChangedFeature;
    auto events = std::make_shared<Trigger::Events>();
    Trigger trigger(events, std::make_shared<SaveCallback>());
    // Both start as true, so the first check passes only if GetRequest really writes its answer.
    bool requested = true;
    bool force = true;
    // Not listening before the scene's start.
    events->OnWindowChanged.Fire(nullptr);
    SaveCallback::GetRequest(requested, force);
    EXPECT_FALSE(requested);
    // Begins the listening; the same event fired earlier left no request.
    trigger.OnGameSceneInitialized();
    events->OnWindowChanged.Fire(nullptr);
    SaveCallback::GetRequest(requested, force);
    EXPECT_TRUE(requested);
    EXPECT_FALSE(force);
    trigger.Dispose();
    events->OnWindowChanged.Fire(nullptr);
    // Reading a request also takes it. The one read above is gone, so a true here could come only
    // from a trigger still listening after Dispose.
    SaveCallback::GetRequest(requested, force);
    EXPECT_FALSE(requested);
    EXPECT_EQ(events->OnWindowChanged.ListenerCount(), 0u);
}

}  // namespace
}  // namespace PersistenceTest
