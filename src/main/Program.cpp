#include "main/Program.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "main/DataCheck.hpp"
#include "main/DesktopSession.hpp"
#include "main/DeveloperScenes.hpp"
#include "main/FrameLoop.hpp"
#include "main/RunReport.hpp"
#include "main/RunSummary.hpp"
#include "persistence/SaveHandler.hpp"
#include "platform/core/ApplicationEvents.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/desktop/DesktopFrontEnd.hpp"
#include "platform/desktop/DisplayWatch.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/files/FileStream.hpp"
#include "platform/notifications/LocalNotifications.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/DeviceFacts.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/Canvas.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Tolvar::Composition {

namespace {

constexpr const char* Usage =
    "usage: village [--data-dir DIR] [--seed N] [--headless] [--frames N] [--input FILE] [--profile]\n"
    "               [--size WxH] [--safe-area L,B,R,T] [--screenshot FILE] [--report FILE] [--scene NAME]\n"
    "               [--clock TIME] [--fixed-step] [--open WINDOW] [--check-data]\n"
    "       village --help | --version\n"
    "  --data-dir DIR  where the game writes (default $XDG_DATA_HOME/voxel-village)\n"
    "  --seed N        seed of the shared random source\n"
    "  --headless      run without a window (without it: a window where there is a display, else headless)\n"
    "  --frames N      end after N frames (headless runs: 600 unless given; a window runs until closed)\n"
    "  --size WxH      the window's size in pixels (default 1280x720)\n"
    "  --safe-area L,B,R,T  pixels at the screen's left, bottom, right and top edges outside its safe area\n"
    "  --screenshot F  write the last frame of a window run to F as PNG\n"
    "  --fixed-step    a window run's game time steps 1/60 s a frame, as headless, so its input replays exactly;\n"
    "                  its frames follow one another as fast as they draw\n"
    "  --input FILE    recorded input to play (docs/formats/input-script.md)\n"
    "  --report FILE   write what the run ended with to FILE as JSON (docs/formats/run-report.md)\n"
    "  --clock TIME    the game's clock starts at TIME, UTC, as 2026-01-02T09:30:00Z (a developer's day\n"
    "                  other than today; headless runs start at 2026-01-01T00:00:00Z unless given)\n"
    "  --profile       print the time per feature and per scene-load handler, costliest first\n"
    "  --scene NAME    start the scene NAME of data/scenes.json instead of the game: the developer\n"
    "                  scenes Constructor, BlockEditor, Generators\n"
    "  --open WINDOW   a developer's look at a window: open the window of that registered name (\"Storage\")\n"
    "                  as soon as the game has started; WINDOW@STRUCTURE opens it for that structure as its\n"
    "                  button does (\"UpgradeStructure@Structure.House\")\n"
    "  --check-data    list every problem of the shipped data and exit (0 when there is none)\n";

// `--open`: a window by name, or "WINDOW@STRUCTURE" for a structure's window as its button opens it (a
// structure still to build opens its build pop-up).
void OpenAtStart(Application& app, const std::string& what) {
    Ecs::World& input = app.ProjectScope().Resolve<Ecs::Input::InputContext>()->World;
    const std::size_t at = what.find('@');
    if (at == std::string::npos) {
        Ecs::Input::InputExtensions::OpenDefferedWindow(input, what);
        return;
    }
    const std::string window = what.substr(0, at);
    const auto id = Ecs::Game::StructureId::Parse(what.substr(at + 1));
    Ecs::World& game = app.GameScope()->Resolve<Ecs::Game::GameContext>()->World;
    Ecs::Entity structure = Ecs::Entity::Null;
    Ecs::QueryDescription query;
    query.WithAll<Ecs::Game::StructurePoint>();
    game.ForEach<Ecs::Game::StructurePoint>(query, [&](Ecs::Entity e, Ecs::Game::StructurePoint& point) {
        if (point.Id == id) structure = e;
    });
    if (structure == Ecs::Entity::Null) {
        Platform::Log::Warning("--open: the village has no structure \"" + what.substr(at + 1) + "\"");
        return;
    }
    const auto* state = game.TryGet<Ecs::Game::EStructureState>(structure);
    const bool toBuild = state == nullptr || *state == Ecs::Game::EStructureState::NotBuilt;
    const Ecs::Entity request = toBuild ? Ecs::Input::InputExtensions::OpenPopUpWindow(input, window)
                                        : Ecs::Input::InputExtensions::OpenDefferedWindow(input, window);
    input.Add(request, id);
    input.Add(request, game.Reference(structure));
}

bool IsWholeNumber(const std::string& text) {
    return !text.empty() && text.size() <= 19 && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw StartError(args[i] + ": needs a value");
    return args[++i];
}

// Where the report may go: a file (or a link to one) in a folder that exists and that we may write, or
// a FIFO or character device it is written through. Never the game's own files: the data directory,
// the input script, the shipped data.
void CheckReportFile(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                     const std::optional<std::string>& input, const std::vector<std::filesystem::path>& roots) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string shown = "--report: " + file.string();
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) throw StartError(shown + " is a directory");
    const bool throughFile = fs::is_fifo(status) || fs::is_character_file(status);
    if (fs::exists(status) && !fs::is_regular_file(status) && !throughFile)
        throw StartError(shown + ": neither a file nor a FIFO nor a character device");
    fs::path target;
    try {
        target = Platform::Files::FollowLinks(file);
    } catch (const Platform::Files::FileError& e) {
        throw StartError("--report: " + std::string(e.what()));
    }
    if (Platform::Files::IsWithin(target, dataDir))
        throw StartError(shown + " is in the data directory " + dataDir.string() + ", which holds the save");
    if (input && (Platform::Files::FollowLinks(*input) == target || fs::equivalent(file, *input, ec)))
        throw StartError(shown + " is the input script");
    for (const fs::path& root : roots)
        if (Platform::Files::IsWithin(target, root))
            throw StartError(shown + " is in the shipped data folder " + root.string());
    if (throughFile) {
        if (::access(file.c_str(), W_OK) != 0) throw StartError(shown + ": not writable");
        return;
    }
    const fs::path parent = target.parent_path();
    if (!fs::is_directory(parent, ec)) throw StartError(shown + ": no folder " + parent.string());
    if (::access(parent.c_str(), W_OK | X_OK) != 0) throw StartError("--report: " + parent.string() + ": not writable");
}

// A directory we may create and write in, without touching it.
void CheckWritable(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path probe = dir;
    while (!probe.empty() && !std::filesystem::exists(probe, ec)) {
        if (probe == probe.parent_path()) break;
        probe = probe.parent_path();
    }
    if (probe.empty()) probe = ".";
    if (!std::filesystem::is_directory(probe, ec))
        throw StartError(dir.string() + ": " +
                         (probe == dir ? "not a directory" : probe.string() + " is not a directory"));
    if (::access(probe.c_str(), W_OK | X_OK) != 0) throw StartError(dir.string() + ": not writable");
}

// "YYYY-MM-DDTHH:MM:SSZ" as milliseconds since the Unix epoch.
std::int64_t ParseClock(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    const bool shaped = text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
                        text[16] == ':' &&
                        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                                    &second, &tail) == 7 &&
                        tail == 'Z' && year >= 1970;
    try {
        if (shaped)
            return Platform::DateTime(year, month, day, hour, minute, second, 0, Platform::DateTimeKind::Utc)
                .ToUnixMilliseconds();
    } catch (const std::invalid_argument&) {}
    throw StartError("--clock: \"" + text + "\" is not a UTC time such as 2026-01-02T09:30:00Z");
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER"); }

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--version") {
            o.Version = true;
        } else if (a == "--headless") {
            o.Headless = true;
        } else if (a == "--profile") {
            o.Profile = true;
        } else if (a == "--fixed-step") {
            o.FixedStep = true;
        } else if (a == "--check-data") {
            o.CheckData = true;
        } else if (a == "--data-dir") {
            const std::string v = Value(args, i);
            if (v.empty()) throw StartError("--data-dir: needs a directory");
            o.DataDir = v;
        } else if (a == "--seed") {
            const std::string v = Value(args, i);
            std::uint64_t seed = 0;
            const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (v.empty() || error != std::errc() || end != v.data() + v.size())
                throw StartError("--seed: \"" + v + "\" is not a whole number from 0 to " +
                                 std::to_string(std::numeric_limits<std::uint64_t>::max()));
            o.Seed = seed;
        } else if (a == "--frames") {
            const std::string v = Value(args, i);
            if (!IsWholeNumber(v) || v.size() > 9 || std::stol(v) < 1)
                throw StartError("--frames: \"" + v + "\" is not a whole number from 1 to 999999999");
            o.Frames = std::stoi(v);
            o.FramesGiven = true;
        } else if (a == "--size") {
            const std::string v = Value(args, i);
            const auto x = v.find('x');
            const std::string w = x == std::string::npos ? "" : v.substr(0, x),
                              h = x == std::string::npos ? "" : v.substr(x + 1);
            if (!IsWholeNumber(w) || !IsWholeNumber(h) || w.size() > 5 || h.size() > 5 || std::stoi(w) < 64 ||
                std::stoi(h) < 64 || std::stoi(w) > 8192 || std::stoi(h) > 8192)
                throw StartError("--size: \"" + v + "\" is not WIDTHxHEIGHT with each from 64 to 8192");
            o.Width = std::stoi(w);
            o.Height = std::stoi(h);
        } else if (a == "--safe-area") {
            const std::string v = Value(args, i);
            std::array<int, 4> insets{};
            std::size_t at = 0;
            for (int k = 0; k < 4; ++k) {
                const std::size_t comma = k < 3 ? v.find(',', at) : v.size();
                const std::string part = comma == std::string::npos ? "" : v.substr(at, comma - at);
                if (!IsWholeNumber(part) || part.size() > 4 || std::stoi(part) > 4096)
                    throw StartError("--safe-area: \"" + v + "\" is not LEFT,BOTTOM,RIGHT,TOP pixels from 0 to 4096");
                insets[static_cast<std::size_t>(k)] = std::stoi(part);
                at = comma + 1;
            }
            o.SafeInsets = insets;
        } else if (a == "--screenshot") {
            const std::string v = Value(args, i);
            if (v.empty()) throw StartError("--screenshot: needs a file");
            o.Screenshot = v;
        } else if (a == "--report") {
            const std::string v = Value(args, i);
            if (v.empty()) throw StartError("--report: needs a file");
            o.Report = v;
        } else if (a == "--input") {
            o.Input = Value(args, i);
        } else if (a == "--clock") {
            o.ClockStart = ParseClock(Value(args, i));
        } else if (a == "--open") {
            const std::string v = Value(args, i);
            if (v.empty()) throw StartError("--open: needs a window name");
            o.Open = v;
        } else if (a == "--scene") {
            const std::string v = Value(args, i);
            if (v.empty()) throw StartError("--scene: needs a scene name");
            o.Scene = v;
        } else {
            throw StartError("unknown argument \"" + a + "\" (see --help)");
        }
    }
    if (o.Screenshot && o.Headless) throw StartError("--screenshot: needs a window, not --headless");
    return o;
}

std::filesystem::path ResolveDataDir(const Options& options) {
    if (options.DataDir) return *options.DataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "voxel-village";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "voxel-village";
    throw StartError("no data directory: set --data-dir, XDG_DATA_HOME or HOME");
}

namespace {

struct Prepared {
    Options Opts;
    std::filesystem::path DataDir;
    StartData Data;
    InputScript Script;
    std::unique_ptr<Platform::Desktop::DesktopWindow> Window;
    Platform::Desktop::ArtImages Art;
    // Held until the run has written its last file.
    std::optional<Platform::Files::FileLock> DataDirLock;
};

// The file whose lock says a game plays on the data directory (docs/formats/data-directory-lock.md).
constexpr const char* LockFileName = "village.lock";

Prepared Prepare(const Options& options, std::ostream& err) {
    Prepared p;
    p.Opts = options;
    p.DataDir = ResolveDataDir(options);
    CheckWritable(p.DataDir);
    // Anything but a file in the save file's place would read as no save and fail every save.
    if (const auto save = p.DataDir / Ecs::Game::Save::SaveHandler::FileName; Platform::Files::IsOtherThanFile(save))
        throw StartError(save.string() + ": not a file");
    if (options.Report)
        CheckReportFile(*options.Report, p.DataDir, options.Input, Platform::Files::ResourceStore::Default().Roots());
    // Labels measure their text with the game font, headless too, and already while the scenes and
    // views are checked (the developer scenes carry labels of their own).
    try {
        Platform::Text::Font::Load(Platform::Text::Font::DefaultPath());
    } catch (const std::exception& e) {
        throw StartError(std::string("font: ") + e.what());
    }
    p.Data = StartData::Load(Platform::Files::ResourceStore::Default());
    // A block list the world cannot build stops the start here, before the game writes anything: a
    // world without its ground would be played and saved. The block editor is where such a list is
    // mended, so it starts on one (and keeps it aside as ".broken").
    if (options.Scene.value_or("") != "BlockEditor")
        if (const std::string blocks = Voxels::CheckBlockListFile(p.DataDir, Platform::Files::ResourceStore::Default());
            !blocks.empty())
            throw StartError(blocks);
    if (options.Scene) SelectFirstScene(p.Data.Scenes, *options.Scene);
    if (options.Input) {
        try {
            p.Script = InputScript::Load(*options.Input);
        } catch (const InputScriptError& e) {
            throw StartError(e.what());
        }
    }
    if (!options.Headless) {
        std::string why;
        // Without a display server SDL still opens an off-screen window nobody sees; a driver named
        // in SDL_VIDEODRIVER is taken as asked for.
        if (HasDisplay()) {
            Platform::Desktop::WindowSettings settings;
            settings.width = options.Width;
            settings.height = options.Height;
            p.Window = Platform::Desktop::DesktopWindow::Open(settings, why);
            // A display that cannot give the window its GL context is an error of the machine, not a
            // reason to play unseen.
            if (!p.Window) throw StartError("no window: " + why + "; run with --headless");
            std::string artError;
            if (!Platform::Desktop::DesktopFrontEnd::ReadArt(Platform::Files::ResourceStore(p.Data.Roots), p.Art,
                                                             artError))
                throw StartError("art: " + artError.substr(0, artError.size() - 2));
        } else {
            why = "no display: DISPLAY and WAYLAND_DISPLAY are unset";
        }
        if (!p.Window) {
            err << "village: no window (" << why << "); running headless on the "
                << (options.Input ? "input script" : "built-in input script")
                << (options.Screenshot ? ", without a screenshot" : "") << "\n";
            if (!options.Input) p.Script = InputScript::BuiltIn();
        }
    }
    // Headless, the interface is laid out on the engine's default screen.
    const Platform::Vector2 screen = p.Window ? p.Window->Size() : Platform::Vector2{1920, 1080};
    const auto& in = options.SafeInsets;
    if (static_cast<float>(in[0] + in[2]) >= screen.x || static_cast<float>(in[1] + in[3]) >= screen.y)
        throw StartError(fmt::format("--safe-area: leaves no safe area on a {}x{} screen", screen.x, screen.y));
    // One game per data directory, taken last so a refused start leaves no folder behind: two games on
    // one save would each write over what the other gave the player.
    Platform::Files::EnsureDirectory(p.DataDir);
    long holder = 0;
    std::optional<Platform::Files::FileLock> lock =
        Platform::Files::FileLock::TryTake(p.DataDir / LockFileName, holder);
    if (!lock)
        throw StartError(p.DataDir.string() + ": another village" +
                         (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                         " plays on this data directory; end it first or start with another --data-dir");
    p.DataDirLock = std::move(lock);
    return p;
}

// The interface is laid out on the window, or on the headless screen, less the safe insets.
void LayOutScreen(const Prepared& p) {
    Platform::Ui::Screen::Reset();
    const Platform::Vector2 screen = p.Window ? p.Window->Size() : Platform::Ui::Screen::GetSize();
    const auto& in = p.Opts.SafeInsets;
    Platform::Ui::Screen::Set(screen, Platform::Rect(static_cast<float>(in[0]), static_cast<float>(in[1]),
                                                     std::max(1.0f, screen.x - static_cast<float>(in[0] + in[2])),
                                                     std::max(1.0f, screen.y - static_cast<float>(in[1] + in[3]))));
}

void SetUpApplication(Application& app, const Prepared& p, bool windowed) {
    // A player's game in a window hands its reminders to the session at quit, so they come after it ends;
    // a run on a data directory of its own (tests, tools) leaves the player's session alone.
    if (windowed && !p.Opts.DataDir)
        if (auto scheduler = Platform::Notifications::SystemdUserScheduler::Find())
            app.NotificationService().AttachSessionScheduler(std::move(scheduler), p.DataDir / "reminders-handed.txt");
    // Fixed steps run on the loop's own clock, which starts wherever it is told.
    if (p.Opts.ClockStart)
        if (Platform::ManualClock* steps = app.Loop().ManualTime()) steps->SetUtcNowMilliseconds(*p.Opts.ClockStart);
}

// The script's screenshots go beside the run's own, else into the data directory.
std::filesystem::path ScriptScreenshots(const Prepared& p) {
    return p.Opts.Screenshot ? std::filesystem::absolute(*p.Opts.Screenshot).parent_path() : p.DataDir;
}

// The developer scenes draw their tools' gizmos (the aim, boxes, grids) over the world.
struct DeveloperGizmos {
    DeveloperGizmos(Application& app, bool scene, Platform::Desktop::DesktopFrontEnd* front) {
        if (!scene) return;
        Passes = std::make_unique<Platform::Render::DebugPasses>(app.Loop(), Platform::SceneManager::Current(),
                                                                 &Recorder, nullptr);
        if (front) front->SetGizmos(&Recorder);
    }
    Platform::Render::GizmoRecorder Recorder;
    std::unique_ptr<Platform::Render::DebugPasses> Passes;
};

// The report and the last frame, once the game quit.
void WriteEndFiles(Application& app, const Options& o, Platform::Desktop::DesktopFrontEnd* front, int frames,
                   bool displayLost) {
    if (o.Report) {
        try {
            WriteRunReport(*o.Report, BuildRunReport(app, app.Recorder(), frames));
        } catch (const std::exception& e) {
            throw std::runtime_error("report: " + std::string(e.what()));
        }
    }
    if (front && o.Screenshot && !displayLost) {
        std::string shotError;
        if (!front->Capture(*o.Screenshot, shotError)) throw std::runtime_error("screenshot: " + shotError);
    }
}

int EndCode(const Application& app, const Options& o, bool displayLost, std::ostream& err) {
    if (const std::string failure = app.SaveLoadFailure(); !failure.empty()) {
        err << "village: " << failure << "\n";
        return 2;
    }
    if (displayLost) {
        err << "village: the display went away (the X server stopped or the window was closed from outside); the "
               "game ended as at a quit"
            << (o.Report ? ", with its report" : "") << "\n";
        return 1;
    }
    // Its own log line said why.
    if (!app.StartFailure().empty()) return 1;
    return 0;
}

// The run's end: the quit's save, the report and the summary; `displayLost` when the window's display
// went away.
int EndRun(Application& app, const Options& o, Platform::Desktop::DesktopFrontEnd* front, const FrameStats& stats,
           bool displayLost, std::ostream& out, std::ostream& err) {
    // A world that could not start is never saved: the quit would write a village without its ground.
    const std::string worldFailure = Voxels::VoxelWorldBehaviour::StartFailure();
    if (!worldFailure.empty()) {
        err << "village: the voxel world could not start: " << Platform::Printable(worldFailure) << "\n";
        return 2;
    }
    // Running out of frames ends the game as quitting it does.
    app.Quit();
    WriteEndFiles(app, o, front, stats.Frames, displayLost);
    WriteRunSummary(out, app, stats, o.Profile);
    return EndCode(app, o, displayLost, err);
}

int Run(Prepared& p, std::ostream& out, std::ostream& err) {
    if (p.Opts.Seed) Platform::Random::Shared().SetSeed(*p.Opts.Seed);
    Platform::Files::EnsureDirectory(p.DataDir);
    Platform::Files::DataFolders::SetPersistent(p.DataDir);
    const auto started = FrameLoop::Clock::now();
    // Ctrl-C and SIGTERM end the run after the frame, with its summary.
    Platform::QuitSignals signals;
    Platform::SystemClock machine;
    std::optional<Platform::ShiftedClock> shifted;
    if (p.Opts.ClockStart) shifted.emplace(machine, *p.Opts.ClockStart);
    Platform::IClock& clock = shifted ? static_cast<Platform::IClock&>(*shifted) : machine;
    const bool windowed = p.Window != nullptr;
    LayOutScreen(p);
    Application app(p.Data, p.DataDir, p.Opts.Profile, windowed && !p.Opts.FixedStep ? &clock : nullptr, windowed);
    SetUpApplication(app, p, windowed);
    Voxels::VoxelWorldBehaviour::ClearStartFailure();
    app.Start(std::move(p.Script));
    std::optional<DesktopSession> desktop;
    if (windowed) desktop.emplace(app, std::move(p.Window), p.Art, p.Opts.SafeInsets, ScriptScreenshots(p));
    Platform::Desktop::DesktopFrontEnd* front = desktop ? &desktop->Front() : nullptr;
    const DeveloperGizmos gizmos(app, p.Opts.Scene.has_value(), front);
    const int frameLimit = windowed && !p.Opts.FramesGiven ? std::numeric_limits<int>::max() : p.Opts.Frames;
    // A run in fixed steps keeps no time with the clock, so nothing is gained by waiting for it.
    FrameLoop loop(app, frameLimit, windowed && !p.Opts.FixedStep, started, [&] {
        if (p.Opts.Open && app.GameInitialized()) OpenAtStart(app, *p.Opts.Open);
    });
    const auto finish = [&](bool displayLost) {
        return EndRun(app, p.Opts, front, loop.Stats(), displayLost, out, err);
    };
    // After the display went away nothing of the window, its context or the static state is torn down:
    // the GL driver's rasterizer threads still work on buffers of the dead connection.
    const auto endAfterDisplayLoss = [&] {
        int code = 1;
        try {
            code = std::max(1, finish(true));
        } catch (const std::exception& e) {
            err << "village: error while running: " << Platform::Printable(e.what()) << "\n";
        }
        out.flush();
        err.flush();
        Platform::Desktop::LeaveAfterDisplayLoss(code);
    };
    // A display lost inside a driver call ends the run right there: the driver goes on with what the
    // failed X call left undefined, so it must never be returned into.
    std::optional<Platform::Desktop::DisplayLossEnding> lossEnding;
    if (front) lossEnding.emplace(endAfterDisplayLoss);
    loop.Run();
    if (front && front->Window().Lost()) endAfterDisplayLoss();
    return finish(false);
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Prepared prepared;
    try {
        const Options options = ParseOptions(args);
        if (options.Help) {
            out << Usage;
            return 0;
        }
        if (options.Version) {
            out << "village " << Platform::Services::Device::Current().ApplicationVersion << "\n";
            return 0;
        }
        if (options.CheckData) return CheckData(options, out, err);
        prepared = Prepare(options, err);
    } catch (const std::exception& e) {
        err << "village: " << Platform::Printable(e.what()) << "\n";
        return 2;
    }
    try {
        return Run(prepared, out, err);
    } catch (const std::exception& e) {
        err << "village: error while running: " << Platform::Printable(e.what()) << "\n";
        return 1;
    }
}

}  // namespace Tolvar::Composition
