// Records tests/playthroughs/elder.input: plays the elder's Forge and Boars quests (with --shaman, his
// last quest: shaman.input) on a copy of a data directory (where the play-through before ended) in
// this process, steering the stick along the walkable way from wherever the player stands and tapping
// each button once it has shown half a second, and writes the script of what it did, for `village`
// to replay with the same seed.
//
//   record_playthrough START_DIR OUT.input [--shaman]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "main/RunReport.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/windows/ForgeWindow.hpp"
#include "ui/windows/QuestPromptWindow.hpp"

namespace {

// Set by main before Record runs; Record reads it to choose between PlayShaman and Play.
bool Shaman = false;
// The script's opening comment.
const char* Header = nullptr;
// Script writes this text as it stands before the first step, so each line must start with "#" and
// end with a line break, the last one too.
const char* ElderHeader =
    "# The elder's Forge and Boars quests, written by tests/main/PlaythroughRecorder.cpp (see\n"
    "# tests/playthroughs/README.md); headless, 1920 x 1080, seed and frames in elder.expected.json.\n"
    "# To the elder, Accept; wood from the forest and stone from the quarry to the village chest;\n"
    "# the forge's Build and Purchase, the axe in the forge window it opens; back to the elder, Claim,\n"
    "# Accept; out of the gate to the meadow until three boars are down; back to the elder, where the\n"
    "# quest's leather lies; Claim.\n";
const char* ShamanHeader =
    "# The elder's Shaman quest after the Forge and Boars play-through, written by\n"
    "# tests/main/PlaythroughRecorder.cpp --shaman; headless, 1920 x 1080, seed and frames in\n"
    "# shaman.expected.json. To the elder, Accept; out of the gate to the barricade, its button (the key\n"
    "# opens it, the camera shows it for 3 s); after the shaman at its camp until it falls; the victory\n"
    "# dialogue's Ok, the fade and the way home to the square, where the elder now stands; Claim.\n";

using namespace Tolvar::Composition;
namespace fs = std::filesystem;
using Json = nlohmann::json;
using Platform::Vector2;
using Platform::Vector3;

// The recording holds only input, so a replay meets the same random draws only when it starts from
// this number.
constexpr std::uint64_t Seed = 7;

// Ends the process at once, without destructors: no script is written, and the temporary copy of
// the data directory stays behind with the state the run had reached. The message still gets out
// because std::cerr is not buffered.
[[noreturn]] void Fail(const std::string& why) {
    std::cerr << "record_playthrough: " << why << "\n";
    std::_Exit(1);
}

// The centre of a button while a tap there reaches it.
std::optional<Vector2> TapPoint(const Platform::GameObject& button) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    const auto corners = button.GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // Only the front hit counts. A window or picture lying over the button takes the tap in its
    // place, and the button is then reported as not tappable.
    const auto hits = Platform::Ui::EventSystem().RaycastAll(centre);
    if (hits.empty()) return std::nullopt;
    // The front hit is often a label or icon inside the button, so the search climbs to the
    // nearest parent that has a Button. That one must be the very object asked for: a smaller
    // button inside it that takes the tap gives no point.
    for (const Platform::Transform* t = &hits.front()->GetTransform(); t != nullptr; t = t->GetParent())
        if (t->GetGameObject().GetComponent<Platform::Ui::Button>() != nullptr)
            return &t->GetGameObject() == &button ? std::optional(centre) : std::nullopt;
    return std::nullopt;
}

// Drives one Application frame by frame and keeps what was put in. The callers set `stick`, `tap`
// or `back` between frames; the next Frame makes the application call Input, which applies them
// and notes them under that frame's number; Script turns the notes into text at the end.
class Recorder {
public:
    Recorder(const StartData& data, const fs::path& dir) {
        // The seed and the data folder are set before the application is built, so that whatever
        // it draws or reads while starting already uses them.
        Platform::Random::Shared().SetSeed(Seed);
        Platform::Files::DataFolders::SetPersistent(dir);
        app = std::make_unique<Application>(data, dir, false);
        // An empty script: the input comes from the callback set on the next line.
        app->Start({});
        // The callback keeps a pointer to this recorder, so the recorder must stay where it is
        // while the application runs frames.
        app->Input()->SetLiveStick([this] { return Input(); });
        while (!app->GameInitialized() && frames < 300) Frame();
        if (!app->GameInitialized()) Fail("the game did not start");
    }

    Application& App() { return *app; }
    Ecs::World& Game() { return app->GameScope()->Resolve<Ecs::Game::GameContext>()->World; }
    Ecs::Entity Player() { return Ecs::Game::GameExtensions::GetPlayer(Game()); }
    Vector3 Where() { return Game().Get<Ecs::Game::Position>(Player()).Vector; }
    // Builds and parses the whole report again on each call. Take one copy to read several values
    // of the same moment; call again after running frames, since an older copy does not change.
    Json Report() { return Json::parse(BuildRunReport(*app, app->Recorder(), frames)); }
    int Frames() const { return frames; }

    void Frame() {
        app->RunFrame();
        // Counts finished frames, so while RunFrame is still running the count is one behind the
        // frame being played.
        ++frames;
    }
    void RunFor(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `done` holds (checked before each), at most `limit` of them.
    bool Until(const std::function<bool()>& done, int limit) {
        // With a limit of 3 the condition is tested before each of three frames and once more
        // after the third, so a change made by the last frame still counts. A limit of 0 tests
        // once and runs nothing.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Taps what `find` finds, in the input phase of the first frame it shows, within `limit` frames.
    void Tap(const std::function<std::optional<Vector2>()>& find, const std::string& what, int limit = 900,
             int settle = 30) {
        std::optional<Vector2> at;
        // A player taps once the window has faded in; an advertisement that covers it meanwhile (the
        // forge's and the workshop's, as they open) is waited out, and the window fades in again.
        for (int tries = 0; tries < 3 && !at; ++tries) {
            // The lambda stores the point in `at` as well as testing it, so the loop's end
            // condition sees what was found.
            if (!Until([&] { return (at = find()).has_value(); }, limit)) {
                const Json report = Report();
                // The open windows and the messages on the screen usually tell what stood in the
                // way.
                Fail("nothing to tap: " + what + "; windows " + report["windows"].dump() + ", messages " +
                     report["hudMessages"].dump());
            }
            RunFor(settle);
            // Looked up again after the wait, because the button may have moved, closed or been
            // covered in the meantime. An empty answer starts the next of the three tries, with
            // the full `limit` again.
            at = find();
        }
        if (!at) Fail("gone before the tap: " + what);
        // Only hands the point over. Input taps it during the Frame below and clears it, so one
        // call makes one tap.
        tap = *at;
        tapWhat = what;
        Frame();
        std::cerr << "frame " << frames << ": tapped " << what << "\n";
    }
    void Back() {
        // Input raises the event in the next frame and clears the flag.
        back = true;
        Frame();
    }

    // Holds the stick along the walkable way to `to` until the player is within `reach` of it (on the
    // ground); false when it gets no nearer for two seconds.
    bool WalkTo(Vector3 to, float reach) {
        const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
        Platform::Nav::NavMeshPath path;
        // Corner 0 of a path is where the player stands, so the first one to steer for is corner
        // 1.
        std::size_t corner = 1;
        float best = 1e9f;
        // Frames since the distance last shrank by more than 0.05. The distance is the straight
        // line to the target, so a way that leads round something has 120 frames to start coming
        // nearer.
        int since = 0;
        // Far enough in the past that the first pass plans a path at once.
        int planned = -1000;
        while (since < 120) {
            const Vector3 at = Where();
            const float left = Flat(at, to);
            if (left < reach) break;
            // The path is planned again about once a second, from where the player has got to, so
            // drifting off the old one or being pushed aside is made good.
            if (frames - planned > 60) {
                path = {};
                // Without a usable path the walk goes straight at the target. This also keeps at
                // least two corners in the list, which reading corner 1 below depends on.
                if (!mesh->CalculatePath(at, to, path) || path.corners.size() < 2) path.corners = {at, to};
                corner = 1;
                planned = frames;
            }
            while (corner + 1 < path.corners.size() && Flat(at, path.corners[corner]) < 0.4f) ++corner;
            // `best` moves only on a gain above 0.05, so slow progress adds up until it counts:
            // from 10.00, a distance of 9.97 changes nothing, while 9.94 resets the counter.
            if (left < best - 0.05f) best = left, since = 0;
            ++since;
            const Vector3 aim = path.corners[corner];
            // Keeps the division below from dividing by zero when the player stands exactly on the
            // corner.
            const float d = std::max(0.001f, Flat(at, aim));
            // The direction as a vector of length one on the ground, turned by 45 degrees below:
            // walking towards +x +z (0.707, 0.707) becomes stick (0, 1), and walking towards +x
            // alone (1, 0) becomes (0.707, 0.707).
            const float dx = (aim.x - at.x) / d, dz = (aim.z - at.z) / d;
            // The follow camera looks along the diagonal: the stick's up is the world's +x +z.
            const Vector2 want{(dx - dz) * 0.70710678f, (dx + dz) * 0.70710678f};
            // A new direction only when it turns noticeably, so the script keeps few steps.
            if (stick.x * want.x + stick.y * want.y < 0.996f) stick = Quantized(want);
            Frame();
        }
        // The stick is let go and one frame is run, so the release has reached the game before the
        // caller goes on. The answer is measured after that frame, not where the loop stopped.
        stick = {};
        Frame();
        return Flat(Where(), to) < reach;
    }
    // For the stops the rest of the run depends on: getting stuck ends the process. Use WalkTo
    // where falling short can be made good.
    void WalkOrFail(Vector3 to, float reach, const std::string& what) {
        if (!WalkTo(to, reach)) {
            const Vector3 at = Where();
            Fail(what + ": stuck at " + std::to_string(at.x) + ", " + std::to_string(at.z));
        }
        std::cerr << "frame " << frames << ": at " << what << "\n";
    }

    std::string Script() const {
        std::ostringstream out;
        out << Header;
        // Runs of the same stick value become ranges.
        std::size_t i = 0;
        char line[96];
        // Sorted by frame, which brings the stick ranges and the single events into one order. The
        // ranges go in first, so a frame that has both lists its joystick line before its tap.
        std::map<int, std::vector<std::string>> lines;
        while (i < sticks.size()) {
            std::size_t j = i;
            // A range goes on while the frames follow each other without a gap and the text is the
            // same. Frames 10, 11 and 12 with "0.000 1.000" and frame 13 with "0.707 0.707" become
            // "10-12 joystick 0.000 1.000" and "13-13 joystick 0.707 0.707".
            while (j + 1 < sticks.size() && sticks[j + 1].first == sticks[j].first + 1 &&
                   sticks[j + 1].second == sticks[i].second)
                ++j;
            std::snprintf(line, sizeof line, "%d-%d joystick %s", sticks[i].first, sticks[j].first,
                          sticks[i].second.c_str());
            lines[sticks[i].first].push_back(line);
            i = j + 1;
        }
        for (const auto& [frame, text] : events) lines[frame].push_back(text);
        for (const auto& [frame, texts] : lines)
            for (const std::string& text : texts) out << text << "\n";
        return out.str();
    }
    void Note(const std::string& comment) { events.emplace_back(frames + 1, "# " + comment); }
    // `frames` counts finished frames, so the step falls on the one after the last played: after
    // 900 frames the line is "901 quit".
    void Quit() { events.emplace_back(frames + 1, std::to_string(frames + 1) + " quit"); }

    // Distance on the ground: height is left out, so points given with a rough y can be compared
    // with the player's position.
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

private:
    // Three decimals, as the script keeps them, so this run and the replay hold the same stick.
    Vector2 Quantized(Vector2 v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f %.3f", v.x, v.y);
        Vector2 out;
        // Reading the printed text back gives the float a reader of the script gets: 0.70710678 is
        // printed as "0.707" and used as 0.707 here too.
        std::sscanf(text, "%f %f", &out.x, &out.y);
        return out;
    }
    // Called in the input phase of every frame, where a script's steps apply.
    Vector2 Input() {
        // The frame number comes from the application's input, which is the number a script's
        // steps are matched against; `frames` has not been raised yet at this point.
        const int frame = app->Input()->Frame();
        if (tap) {
            char text[96];
            // One decimal is kept, and the tap below uses the point read back from this text, so
            // this run taps the same spot as the line it records.
            std::snprintf(text, sizeof text, "%d tap %.1f %.1f", frame, tap->x, tap->y);
            Vector2 point;
            // Skips the frame number and the word: in "412 tap 960.0 540.5" the word starts at
            // index 4, so reading begins at index 7 with the two coordinates.
            std::sscanf(text + std::string(text).find("tap") + 3, "%f %f", &point.x, &point.y);
            Platform::InputState::Current().SetMousePosition(point);
            Platform::Ui::EventSystem().Tap(point);
            events.emplace_back(frame, std::string(text) + "  # " + tapWhat);
            // Cleared once noted, or the next frame would tap again.
            tap.reset();
        }
        if (back) {
            app->Loop().Raise(Platform::ApplicationEvent::Back);
            events.emplace_back(frame, std::to_string(frame) + " back  # closes the window on top");
            back = false;
        }
        // A released stick is not noted; a gap between two ranges in the script stands for it.
        if (stick.x != 0.0f || stick.y != 0.0f) {
            char text[64];
            std::snprintf(text, sizeof text, "%.3f %.3f", stick.x, stick.y);
            sticks.emplace_back(frame, text);
        }
        return stick;
    }

    std::unique_ptr<Application> app;
    int frames = 0;
    // The direction held at present, already rounded by Quantized. WalkTo replaces it when the
    // wanted direction turns by more than about 5 degrees (0.996 is roughly the cosine of 5.1
    // degrees); the zero vector fails that test too, so a walk starts moving at once.
    Vector2 stick{};
    // A tap waiting for the next input phase; empty at other times.
    std::optional<Vector2> tap;
    std::string tapWhat;
    bool back = false;
    // One entry for each frame with the stick out of its centre, in rising frame order, which the
    // merging in Script relies on.
    std::vector<std::pair<int, std::string>> sticks;
    // Complete script lines with the frame they belong to.
    std::vector<std::pair<int, std::string>> events;
};

// The first clickable world button over a structure.
std::optional<Vector2> StructureButton() {
    Platform::SceneManager& scenes = Platform::SceneManager::Current();
    for (int s = 0; s < scenes.GetSceneCount(); ++s)
        for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects())
            if (Platform::Transform* buttons = root->GetTransform().Find("Hud/HudStructureButton/Buttons"))
                for (int i = 0; i < buttons->GetChildCount(); ++i) {
                    Platform::GameObject& button = buttons->GetChild(i).GetGameObject();
                    auto* click = button.GetComponent<Platform::Ui::Button>();
                    // The first clickable button settles the answer even when TapPoint finds it
                    // covered; later ones are not tried. The caller asks again on the next frame.
                    if (click && click->CanClick()) return TapPoint(button);
                }
    return std::nullopt;
}

// Returns a finder for Tap, which calls it again and again: the widget is looked up anew each
// time, so it may not exist yet or may be rebuilt between calls. The path is copied into the
// finder, but the recorder is held by reference and must outlive it.
std::function<std::optional<Vector2>()> Widget(Recorder& r, std::string path) {
    return [&r, path]() -> std::optional<Vector2> {
        Ecs::World& ui = r.App().GameScope()->Resolve<Ecs::Quendle::QuendleContext>()->World();
        const Ecs::Entity entity =
            Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(ui, Ecs::Quendle::Path::Parse(path));
        // The widget is not there at the moment, which to Tap means to wait another frame.
        if (entity == Ecs::Entity::Null) return std::nullopt;
        Platform::GameObject& object = Ecs::Quendle::QuendleResources::GetWidget(entity).GetGameObject();
        auto* click = object.GetComponent<Platform::Ui::Button>();
        if (!click || !click->CanClick()) return std::nullopt;
        return TapPoint(object);
    };
}

// The quest prompt's button ("Accept", "Claim"), while it can be clicked.
std::function<std::optional<Vector2>()> PromptButton(Recorder& r, std::string name) {
    using namespace Ui::QuestPromptWindow;
    return [&r, name]() -> std::optional<Vector2> {
        std::shared_ptr<QuestPromptPanel> panel;
        try {
            panel = r.App().GameScope()->Resolve<QuestPromptWindow>()->Panels().template Get<QuestPromptPanel>();
        } catch (const std::exception&) {
            return std::nullopt;  // not built before its first opening
        }
        if (!panel || !panel->Children) return std::nullopt;
        // The panel's children are found by name; a name the panel does not hold at present is
        // treated as not shown yet.
        const auto it = panel->Children->find(name);
        if (it == panel->Children->end()) return std::nullopt;
        Platform::GameObject& object = Ecs::Quendle::QuendleResources::GetWidget(it->second).GetGameObject();
        auto* click = object.GetComponent<Platform::Ui::Button>();
        if (!click || !click->CanClick() || !object.IsActiveInHierarchy()) return std::nullopt;
        return TapPoint(object);
    };
}

// The forge's row of the tool `tool` ("Axe"), while its button can be clicked.
std::function<std::optional<Vector2>()> ForgeRow(Recorder& r, int row) {
    using namespace Ui::ForgeWindow;
    // `row` counts from 0 over the active drawers only. With a hidden first child and two shown
    // after it, row 0 is the second child.
    return [&r, row]() -> std::optional<Vector2> {
        std::shared_ptr<ForgePanel> panel;
        try {
            panel = r.App().GameScope()->Resolve<ForgeWindow>()->Panels().template Get<ForgePanel>();
        } catch (const std::exception&) {
            return std::nullopt;  // not built before its first opening
        }
        if (!panel || !panel->List()) return std::nullopt;
        const Platform::Transform& rows = panel->List()->Parts.Container.Require();
        int shown = 0;
        for (int i = 0; i < rows.GetChildCount(); ++i) {
            auto* drawer = rows.GetChild(i).GetGameObject().template GetComponent<ForgeDrawerBehaviour>();
            if (!drawer || !drawer->GetGameObject().IsActiveSelf()) continue;
            if (shown++ != row) continue;
            Platform::Ui::Button* target = drawer->_button.Get();
            // The right row with a button that cannot be clicked yet gives no point, and the
            // search does not slip on to the next row.
            if (!target || !target->CanClick()) return std::nullopt;
            return TapPoint(target->GetGameObject());
        }
        return std::nullopt;
    };
}

std::string QuestState(Recorder& r, const std::string& id) {
    const Json report = r.Report();
    for (const Json& quest : report["quests"])
        if (quest["id"].get<std::string>() == id) return quest["state"].get<std::string>();
    // Stands for a quest the report does not list; the callers only print the state.
    return "?";
}
// Closes the offers the game puts up over the HUD after a window (a player closes them too).
void CloseOffers(Recorder& r) {
    // At most four windows are closed, and the function then returns whatever is on top.
    for (int i = 0; i < 4; ++i) {
        const std::string top = r.Report()["windows"].at(0).get<std::string>();
        // The first entry of the report's window list is taken as the one on top; "Hud" there
        // means nothing is left to close.
        if (top == "Hud") return;
        std::cerr << "frame " << r.Frames() << ": closing " << top << "\n";
        // Time for the window to settle before it is closed, and after the step for the next one
        // to come up.
        r.RunFor(40);
        r.Back();
        r.RunFor(40);
    }
}
// An item the report does not list counts as 0, so the first load needs no special case.
double Stored(const Json& report, const char* item) { return report["storage"].value(item, 0.0); }
double Carried(const Json& report, const char* item) { return report["bag"].value(item, 0.0); }

// The structure point of `id` and the nearest walkable spot a unit inside its ring, from the player.
Vector3 IntoRing(Recorder& r, const char* id, float radius) {
    const Ecs::Game::StructureId structure = Ecs::Game::StructureId::Parse(id);
    Vector3 point{};
    bool found = false;
    // The structure points are searched by id; should several share it, the last one visited is
    // used.
    r.Game().ForEach<Ecs::Game::StructurePoint, Ecs::Game::Position>(
        Ecs::QueryDescription(), [&](Ecs::Entity, Ecs::Game::StructurePoint& p, Ecs::Game::Position& at) {
            if (p.Id == structure) point = at.Vector, found = true;
        });
    if (!found) Fail(std::string("no structure point ") + id);
    const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
    const Vector3 from = r.Where();
    Vector3 best = point;
    float shortest = 1e9f;
    // Tries 32 spots, 11.25 degrees apart, on a circle one unit inside the ring. For the elder's
    // ring of 3.5 the circle is 2.5: a spot moved up to 0.25 to the walkable area and a walk that
    // stops within 0.5 of it still end at most 3.25 from the point, inside the ring.
    for (int i = 0; i < 32; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / 32.0f;
        const Vector3 spot{point.x + std::cos(angle) * (radius - 1.0f), point.y,
                           point.z + std::sin(angle) * (radius - 1.0f)};
        Platform::Nav::NavMeshHit hit;
        Platform::Nav::NavMeshPath way;
        // A spot is dropped when nothing walkable lies close to it or when the path does not go
        // all the way, as for spots inside a building or behind a fence.
        if (!mesh->SamplePosition(spot, hit, 0.25f) || !mesh->CalculatePath(from, hit.position, way) ||
            way.status != Platform::Nav::NavMeshPathStatus::PathComplete)
            continue;
        float length = 0.0f;
        // The length of the way itself, not the straight line, so a spot that is near but round a
        // corner loses to one that is quicker to reach.
        for (std::size_t c = 1; c < way.corners.size(); ++c) length += Recorder::Flat(way.corners[c], way.corners[c - 1]);
        if (length < shortest) shortest = length, best = hit.position;
    }
    // Still the starting value, so none of the 32 spots could be reached; `best` would be the
    // structure's own point.
    if (shortest > 1e8f) Fail(std::string("no way into the ring of ") + id);
    return best;
}

// Where pickups of `item` (any item when empty) lie within `within` of `around`.
std::vector<Vector3> Pickups(Recorder& r, const std::string& item, Vector3 around, float within) {
    std::vector<Vector3> found;
    r.Game().ForEach<Ecs::Game::Bag, Ecs::Game::Position>(
        Ecs::QueryDescription(), [&](Ecs::Entity, Ecs::Game::Bag& bag, Ecs::Game::Position& at) {
            if (Recorder::Flat(at.Vector, around) > within) return;
            for (int i = 0; i < bag.ArrayLength; ++i)
                if (item.empty() || bag.Array[static_cast<std::size_t>(i)].Id.ToString() == item) {
                    found.push_back(at.Vector);
                    // One matching item is enough: a bag gives its position once however many
                    // items match, and a bag with nothing in it gives none.
                    return;
                }
        });
    return found;
}

// The standing resource of the kind (its id starts with `kind`) nearest the player.
std::vector<Vector3> Unreachable;
std::optional<Vector3> Nearest(Recorder& r, const std::string& kind, Vector3 around, float within) {
    const Json report = r.Report();
    std::optional<Vector3> best;
    float nearest = 1e9f;
    for (const Json& resource : report["resources"]) {
        const std::string id = resource["id"];
        // The kind may stand anywhere in the id.
        if (id.find(kind) == std::string::npos) continue;
        const Vector3 at{resource["position"][0].get<float>(), resource["position"][1].get<float>(),
                         resource["position"][2].get<float>()};
        // `around` and `within` limit the choice, while the distance to the player decides it: of
        // two trees in the area the one nearer the player wins, even if the other is nearer the
        // area's centre.
        if (Recorder::Flat(at, around) > within) continue;
        bool skip = false;
        // Positions are compared with a tolerance of 0.3, since a spot given up earlier is
        // remembered by place and not by id.
        for (const Vector3& u : Unreachable) skip |= Recorder::Flat(u, at) < 0.3f;
        // A resource of another kind beside it would take the player's strikes (an iron vein the
        // pickaxe cannot work beside a rock).
        for (const Json& other : report["resources"]) {
            const std::string otherId = other["id"];
            const Vector3 p{other["position"][0].get<float>(), 0.0f, other["position"][2].get<float>()};
            skip |= otherId.find(kind) == std::string::npos && Recorder::Flat(p, at) < 1.6f;
        }
        if (skip) continue;
        const float d = Recorder::Flat(at, r.Where());
        if (d < nearest) nearest = d, best = at;
    }
    return best;
}

// Chops (or mines) resources of the kind round `area` until the bag holds `load` of `item`.
void Gather(Recorder& r, const std::string& kind, Vector3 area, float within, const char* item, double load) {
    // The bag is read again before each of the 12 tries, since one resource may give more or less
    // than the load. Coming back with too little is not an error: Play reads the storage again and
    // sends the player out once more.
    for (int tries = 0; tries < 12 && Carried(r.Report(), item) < load; ++tries) {
        const std::optional<Vector3> target = Nearest(r, kind, area, within);
        if (!target) {
            // Nothing to work on in the area, so two seconds are left for something to turn up.
            // The wait uses up a try, which bounds an empty area to 12 times 120, or 1440 frames.
            r.RunFor(120);
            continue;
        }
        const bool there = r.WalkTo(*target, 1.7f);
        const Vector3 spot = *target;
        std::cerr << "frame " << r.Frames() << ": " << kind << " at " << spot.x << ", " << spot.z
                  << (there ? " reached" : " not reached") << " from " << r.Where().x << ", " << r.Where().z << "\n";
        if (!there) {
            // Remembered for the rest of the run, so the next try picks another one instead of
            // walking to the same place again.
            Unreachable.push_back(spot);
            continue;
        }
        // Strikes until it is spent, then the pickups' flight.
        const bool spent = r.Until([&] { return !Nearest(r, kind, spot, 0.3f); }, 60 * 25);
        r.RunFor(150);
        // Still standing: the player's strikes went to a resource beside it that its tools cannot work.
        if (!spent) Unreachable.push_back(spot);
        // Pickups that flew out of reach are walked to.
        for (const Vector3& pickup : Pickups(r, item, spot, 8.0f)) r.WalkTo(pickup, 0.4f);
        // A last second for pickups that were still out of reach or in flight after the walk.
        if (!Pickups(r, item, spot, 8.0f).empty()) r.RunFor(60);
        std::cerr << "frame " << r.Frames() << ": " << item << " carried " << Carried(r.Report(), item) << "\n";
    }
}

// Standing by the chest is all that is done here: no button is tapped, and two seconds are given
// for the bag to empty into the storage. The amount is only printed; the caller checks it in its
// next report.
void Deliver(Recorder& r) {
    r.WalkOrFail({58.0f, 4.0f, 50.0f}, 0.8f, "the village chest");
    r.RunFor(120);
    const Json report = r.Report();
    std::cerr << "frame " << r.Frames() << ": storage " << report["storage"].dump() << "\n";
}

// Plays the two quests in their fixed order. Each stage needs what the one before left in the game
// (the accepted quest, the stored wood and stone, the axe), and a walk or tap that does not come
// off ends the process through Fail.
void Play(Recorder& r) {
    // The walkable area of the village is built by then.
    r.RunFor(std::max(0, 300 - r.Frames()));
    // Tiles still being built would give IntoRing and WalkTo paths through an unfinished area.
    if (Platform::Nav::NavMesh::Current()->PendingTiles() != 0) Fail("the village is not walkable at frame 300");

    // "Forge": the elder's prompt, accepted.
    r.WalkOrFail(IntoRing(r, "Npc.Elder", 3.5f), 0.5f, "the elder");
    // StructureButton does not ask which structure a button belongs to, so the walk into the right
    // ring has to come first.
    r.Tap(StructureButton, "the elder's button");
    r.Tap(PromptButton(r, "Accept"), "Accept (Forge)");
    r.RunFor(30);
    { const Json q = r.Report(); std::cerr << "quests " << q["quests"].dump() << " windows " << q["windows"].dump() << " sounds " << q["sounds"].dump() << "\n"; }

    // What the forge and the axe cost: wood 20 + 30, stone 20 + 15.
    for (int round = 0; round < 6; ++round) {
        // Read once for the whole round: the stone trip uses the amount stored before the wood
        // trip.
        const Json report = r.Report();
        const double wood = Stored(report, "Resource.Wood.Block"), stone = Stored(report, "Resource.Stone.Block");
        const int level = report["player"]["level"];
        if (wood >= 50 && stone >= 35 && level >= 1) break;
        if (wood < 50) {
            // Loads are capped, so a missing 50 takes two trips of 25. The 35 stone below take
            // loads of 16, 16 and 3, or fewer trips when a resource gives more than was asked.
            Gather(r, "Oak", {20, 4, 76}, 14, "Resource.Wood.Block", std::min(25.0, 50 - wood));
            Deliver(r);
        }
        if (stone < 35) {
            Gather(r, "Rock", {78, 4, 76}, 12, "Resource.Stone.Block", std::min(16.0, 35 - stone));
            Deliver(r);
        }
    }

    r.WalkOrFail(IntoRing(r, "Manufacture.Forge", 4.0f), 0.5f, "the forge");
    r.Tap(StructureButton, "the forge's Build button");
    r.Tap(Widget(r, "UpgradeStructure.UpgradeStructure.Purchase"), "Purchase (the forge)");
    // The row can be clicked only once the forge stands and its window is open, so this tap may
    // wait up to 3600 frames, a minute at 60 a second, instead of the usual 900.
    r.Tap(ForgeRow(r, 0), "the axe's row in the forge", 60 * 60);
    r.RunFor(60);
    r.Back();
    r.RunFor(60);
    // Anything left over the HUD would cover the elder's button later.
    CloseOffers(r);
    {
        const Json report = r.Report();
        std::cerr << "windows " << report["windows"].dump() << " tools " << report["tools"].dump() << " Forge "
                  << QuestState(r, "Quest.Elder.Forge") << "\n";
    }

    // The forge's reward from the elder, then "Boars" accepted in the same prompt.
    r.WalkOrFail(IntoRing(r, "Npc.Elder", 3.5f), 0.5f, "the elder");
    r.Tap(StructureButton, "the elder's button");
    r.Tap(PromptButton(r, "Claim"), "Claim (Forge)");
    r.Tap(PromptButton(r, "Accept"), "Accept (Boars)");
    r.RunFor(30);
    std::cerr << "Forge " << QuestState(r, "Quest.Elder.Forge") << ", Boars " << QuestState(r, "Quest.Elder.Boars")
              << " windows " << r.Report()["windows"].dump() << "\n";
    CloseOffers(r);

    // Out of the gate to the meadow, until three boars are down.
    r.WalkOrFail({48, 4, 33}, 0.6f, "before the gate");
    r.RunFor(90);
    r.WalkOrFail({48, 4, 17}, 0.8f, "the meadow");
    // A quest that is no longer in progress counts as three kills, so the wait also ends once the
    // goal has been reached and the state has moved on. A quest the report lacks counts as none.
    auto kills = [&r] {
        const Json report = r.Report();
        for (const Json& quest : report["quests"])
            if (quest["id"] == "Quest.Elder.Boars")
                return quest["state"] != "InProgress" ? 3.0 : quest["counters"].at(0)["value"].get<double>();
        return 0.0;
    };
    // The player stands still here with the stick released. `i` counts frames in steps of 30, so
    // the kills are checked twice a second for at most a minute, and progress is printed on every
    // tenth pass.
    for (int i = 0; i < 60 * 60 && kills() < 3; i += 30) {
        r.RunFor(30);
        if (i % 300 != 0) continue;
        const Json report = r.Report();
        std::cerr << "frame " << r.Frames() << ": kills " << kills() << " health " << report["player"]["health"]
                  << " windows " << report["windows"].dump() << "\n";
    }
    std::cerr << "frame " << r.Frames() << ": Boars " << QuestState(r, "Quest.Elder.Boars") << "\n";
    // The last drops fly in.
    r.Until([&r] { return Pickups(r, "", r.Where(), 4.0f).empty(); }, 600);
    std::cerr << "frame " << r.Frames() << ": bag at the meadow " << r.Report()["bag"].dump() << "\n";

    // Back through the gate to the elder, where the leather lies.
    r.WalkOrFail({48, 4, 26}, 0.6f, "outside the gate");
    r.RunFor(90);
    r.WalkOrFail({48, 4, 40}, 0.8f, "inside the gate");
    // The quest's leather, thrown round the elder's point.
    const Vector3 elder{48, 4, 66};
    for (int i = 0; i < 6; ++i) {
        // Listed again for each stop, because one walk may pick up several pieces; the loop ends
        // early when none are left.
        const std::vector<Vector3> leather = Pickups(r, "Resource.Leather", elder, 8.0f);
        if (leather.empty()) break;
        r.WalkOrFail(leather.front(), 0.6f, "the leather");
        r.Until([&] { return Pickups(r, "Resource.Leather", leather.front(), 0.3f).empty(); }, 300);
    }
    // Leather left behind would be missing from the state this run ends with.
    if (!Pickups(r, "Resource.Leather", elder, 8.0f).empty()) Fail("the quest's leather is still on the ground");
    std::cerr << "frame " << r.Frames() << ": bag " << r.Report()["bag"].dump() << "\n";
    r.WalkOrFail(IntoRing(r, "Npc.Elder", 3.5f), 0.5f, "the elder");
    r.Tap(StructureButton, "the elder's button");
    r.Tap(PromptButton(r, "Claim"), "Claim (Boars)");
    r.RunFor(60);
    const Json report = r.Report();
    std::cerr << "Boars " << QuestState(r, "Quest.Elder.Boars") << " windows " << report["windows"].dump()
              << " storage " << report["storage"].dump() << " bag " << report["bag"].dump() << " level "
              << report["player"]["level"] << "\n";
    // The prompt goes on to "Shaman" and stays open: it has no way out but Accept. The quiet tail is
    // where the split run quits and restarts.
    r.RunFor(300);
    std::cerr << "frame " << r.Frames() << ": the end\n";
}

// A clickable button named `name` under a view root named `view`.
std::function<std::optional<Vector2>()> ViewButton(std::string view, std::string name) {
    return [view, name]() -> std::optional<Vector2> {
        std::optional<Vector2> found;
        // A std::function, so that the lambda can call itself. `inside` is passed by value: it
        // turns true at the object named `view` and holds for everything below it, while its
        // neighbours keep false.
        std::function<void(Platform::Transform&, bool)> walk = [&](Platform::Transform& t, bool inside) {
            // Stops once a point is known. A matching button that is covered leaves `found` empty,
            // so the search goes on to the next match.
            if (found) return;
            inside |= t.GetGameObject().GetName() == view;
            if (inside && t.GetGameObject().GetName() == name && t.GetGameObject().IsActiveInHierarchy())
                if (auto* click = t.GetGameObject().GetComponent<Platform::Ui::Button>(); click && click->CanClick())
                    found = TapPoint(t.GetGameObject());
            for (int i = 0; i < t.GetChildCount(); ++i) walk(t.GetChild(i), inside);
        };
        Platform::SceneManager& scenes = Platform::SceneManager::Current();
        for (int s = 0; s < scenes.GetSceneCount(); ++s)
            for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects()) walk(root->GetTransform(), false);
        return found;
    };
}

// Reads the first agent with this id from the report; none means it is not in the world at the
// moment.
std::optional<Vector3> AgentAt(Recorder& r, const std::string& id) {
    const Json report = r.Report();
    for (const Json& agent : report["agentPositions"])
        if (agent["id"].get<std::string>() == id)
            return Vector3{agent["position"][0].get<float>(), agent["position"][1].get<float>(),
                           agent["position"][2].get<float>()};
    return std::nullopt;
}

// The last quest: the barricade, the camera, the shaman, the dialogue, the way home, the claim.
void PlayShaman(Recorder& r) {
    r.RunFor(std::max(0, 300 - r.Frames()));
    if (Platform::Nav::NavMesh::Current()->PendingTiles() != 0) Fail("the village is not walkable at frame 300");
    r.WalkOrFail(IntoRing(r, "Npc.Elder", 3.5f), 0.5f, "the elder");
    r.Tap(StructureButton, "the elder's button");
    r.Tap(PromptButton(r, "Accept"), "Accept (Shaman)");
    r.RunFor(30);
    std::cerr << "Shaman " << QuestState(r, "Quest.Elder.Shaman") << " windows " << r.Report()["windows"].dump()
              << "\n";
    r.WalkOrFail({48, 4, 33}, 0.6f, "before the gate");
    r.RunFor(90);
    r.WalkOrFail({48, 4, 26}, 0.6f, "outside the gate");
    // Falling short is only printed here, since coming near enough may do: the tap below ends the
    // run if no button shows.
    if (!r.WalkTo({80, 4, 32}, 2.4f)) std::cerr << "not at the barricade: " << r.Where().x << ", " << r.Where().z << "\n";
    std::cerr << "frame " << r.Frames() << ": by the barricade at " << r.Where().x << ", " << r.Where().z << "\n";
    r.Tap(StructureButton, "the barricade's button");
    r.RunFor(60);
    {
        const Json report = r.Report();
        std::cerr << "frame " << r.Frames() << ": windows " << report["windows"].dump() << " messages "
                  << report["hudMessages"].dump() << " storage " << report["storage"].dump() << "\n";
    }
    // Four seconds, enough for the three in which the camera shows the opened way.
    r.RunFor(240);
    // The shaman moves, so its place is read anew for each of up to 40 approaches, with a second
    // beside it for the strikes. The loop ends on the kill, on another window over the HUD or when
    // the agent is gone.
    for (int i = 0; i < 40; ++i) {
        const Json report = r.Report();
        // The count may not be in the report before the first kill, so it is read as 0 until then.
        if (report["statistics"].value("Agent.Shaman.Killed", 0.0) >= 1) break;
        if (report["windows"].at(0) != "Hud") {
            std::cerr << "frame " << r.Frames() << ": windows " << report["windows"].dump() << "\n";
            break;
        }
        const std::optional<Vector3> shaman = AgentAt(r, "Agent.Shaman");
        if (!shaman) {
            std::cerr << "no shaman\n";
            break;
        }
        r.WalkTo(*shaman, 1.5f);
        r.RunFor(60);
        std::cerr << "frame " << r.Frames() << ": shaman at " << shaman->x << ", " << shaman->z << " health "
                  << report["player"]["health"] << " agents " << report["agents"].dump() << "\n";
    }
    const Json report = r.Report();
    std::cerr << "frame " << r.Frames() << ": shaman killed " << report["statistics"].value("Agent.Shaman.Killed", 0.0)
              << " windows " << report["windows"].dump() << " Shaman " << QuestState(r, "Quest.Elder.Shaman") << "\n";
    // None of the ways out of the loop above fails by itself; this tap does, when the dialogue has
    // not come up within 600 frames.
    r.Tap(ViewButton("DialogView", "Accept"), "the dialogue's Ok", 600);
    r.RunFor(180);
    {
        const Json after = r.Report();
        std::cerr << "frame " << r.Frames() << ": windows " << after["windows"].dump() << " at " << r.Where().x << ", "
                  << r.Where().z << " Shaman " << QuestState(r, "Quest.Elder.Shaman") << " structures "
                  << after["structures"].dump() << "\n";
    }
    r.WalkOrFail(IntoRing(r, "Npc.Elder", 3.5f), 0.5f, "the elder on the square");
    r.Tap(StructureButton, "the elder's button");
    r.Tap(PromptButton(r, "Claim"), "Claim (Shaman)");
    r.RunFor(60);
    std::cerr << "Shaman " << QuestState(r, "Quest.Elder.Shaman") << " storage " << r.Report()["storage"].dump()
              << " windows " << r.Report()["windows"].dump() << "\n";
    // The quiet tail is where the split run quits and restarts.
    r.RunFor(300);
    std::cerr << "frame " << r.Frames() << ": the end\n";
}


int Record(const fs::path& start, const fs::path& out) {
    // The process id keeps two recordings running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("record-playthrough-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id has to go first, because the copy below
    // fails on files that already exist.
    fs::remove_all(dir);
    fs::copy(start, dir, fs::copy_options::recursive);
    const StartData data = StartData::Load(Platform::Files::ResourceStore::Default());
    {
        // The block destroys the recorder and its application before the folder they work in is
        // removed.
        Recorder r(data, dir);
        if (Shaman)
            PlayShaman(r);
        else
            Play(r);
        r.Quit();
        // Written only after the whole play has come through, so a run ended by Fail leaves an
        // older script as it was.
        std::ofstream(out) << r.Script();
        r.App().Quit();
    }
    fs::remove_all(dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Platform::Text::Font::Load(Platform::Text::Font::DefaultPath());
    // Set before the application starts, because tap points are recorded in this screen's
    // coordinates; a replay at another size would tap beside the buttons.
    Platform::Ui::Screen::Set({1920, 1080}, Platform::Rect({0, 0}, {1920, 1080}));
    Header = ElderHeader;
    if (argc == 3) return Record(argv[1], argv[2]);
    if (argc == 4 && std::string(argv[3]) == "--shaman") {
        Shaman = true;
        Header = ShamanHeader;
        return Record(argv[1], argv[2]);
    }
    // Reached with any other count of arguments or an unknown fourth one; 2 tells wrong usage from
    // the 1 of a failed run.
    std::cerr << "usage: record_playthrough START_DIR OUT.input [--shaman]\n";
    return 2;
}
