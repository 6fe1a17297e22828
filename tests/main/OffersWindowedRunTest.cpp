// The shop, the daily rewards and the HUD's small offer drawn in a window over the village (SDL's
// off-screen driver where no display answers): each run taps what a player would, and its last frame
// shows the window's frame where the village was, the offer's draining bar on the HUD, or the placeholder
// that covers a watched offer's advertisement. Where to tap comes from the shipped views laid out at the
// window's size. Set VV_KEEP_SHOTS to a folder to keep the frames.
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "app/game/UiButtons.hpp"
#include "game/world/GameResources.hpp"
#include "main/Application.hpp"
#include "main/Program.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/Scope.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/TempFolder.hpp"
#include "support/WindowRuns.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Tolvar::Composition;

// The interface is laid out for 1280 x 720 and drawn here at five eighths; a count of pixels given
// at 1280 x 720 is Scaled to the window.
constexpr int Width = 800, Height = 450;
constexpr long Scaled(long pixels) { return pixels * Width * Height / (1280 * 720); }

using WindowRuns::UseAWindow;

struct Box {
    float Left = 0, Bottom = 0, Right = 0, Top = 0;
    int X() const { return static_cast<int>((Left + Right) / 2); }
    int Y() const { return static_cast<int>((Bottom + Top) / 2); }
};

// Lays the HUD out at the window's size in a run of its own and reads where its widgets are.
class Layout {
public:
    explicit Layout(const fs::path& dataDir) {
        Platform::Ui::Screen::Set({float(Width), float(Height)}, Platform::Rect(0, 0, float(Width), float(Height)));
        _app =
            std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir, false);
        _app->Start({});
        for (int i = 0; i < 200 && !_app->GameInitialized(); ++i) _app->RunFrame();
        for (int i = 0; i < 10; ++i) _app->RunFrame();
    }
    void RunFor(int frames) {
        for (int i = 0; i < frames; ++i) _app->RunFrame();
    }
    void Tap(const Box& box) {
        Platform::Ui::EventSystem().Tap({float(box.X()), float(box.Y())});
        RunFor(40);
    }
    ~Layout() {
        _app.reset();
        Platform::Ui::Screen::Reset();
    }
    Box Widget(const char* panel, const char* name) const {
        const auto corners = Object(panel, name).GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }

private:
    Platform::GameObject& Object(const char* panel, const char* name) const {
        using Ecs::Quendle::Path;
        Ecs::World& ui = _app->ProjectScope().Resolve<Ecs::Quendle::QuendleContext>()->World();
        const Ecs::Entity entity =
            Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(ui, Path::Create(Path::Parse(panel), name));
        return Ecs::Quendle::QuendleResources::GetWidget(entity).GetGameObject();
    }

    std::unique_ptr<Application> _app;
};

struct Shot : WindowRuns::Screenshot {
    // Pixels within `tolerance` of the colour in a box given in screen pixels (origin lower-left).
    long Near(const Box& box, int r, int g, int b, int tolerance = 14) const {
        return Count(int(box.Left), Height - int(box.Top), int(box.Right), Height - int(box.Bottom),
                     [&](const stbi_uc* p) {
                         return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                                std::abs(p[2] - b) <= tolerance;
                     });
    }
};

Shot Load(const fs::path& png) { return {WindowRuns::LoadScreenshot(png)}; }

// The run's last frame, kept as `name`; each of `steps` is filled with the frame of the script's
// screenshot step of its name.
Shot WindowRun(const fs::path& dataDir, const std::string& script, int frames, const char* name,
               std::map<std::string, Shot>* steps = nullptr) {
    TempFolder temp;
    const fs::path shot = temp.Path / (std::string(name) + ".png");
    std::ofstream(temp.Path / "in.txt") << script;
    std::ostringstream out, err;
    // Game time steps with the frames, as in the headless probe, however busy the machine is.
    const int code = RunProgram({"--data-dir", dataDir.string(), "--fixed-step", "--frames", std::to_string(frames),
                                 "--size", std::to_string(Width) + "x" + std::to_string(Height), "--input",
                                 (temp.Path / "in.txt").string(), "--screenshot", shot.string()},
                                out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str().find("no window"), std::string::npos) << err.str();
    std::vector<fs::path> pngs{shot};
    if (steps)
        for (auto& [step, frame] : *steps) pngs.push_back(temp.Path / (step + ".png"));
    if (const char* keep = std::getenv("VV_KEEP_SHOTS"))
        for (const fs::path& png : pngs)
            if (fs::exists(png))
                fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
    if (steps)
        for (auto& [step, frame] : *steps) frame = Load(temp.Path / (step + ".png"));
    return Load(shot);
}

std::string TapAt(int frame, const Box& box) {
    return std::to_string(frame) + " tap " + std::to_string(box.X()) + " " + std::to_string(box.Y()) + "\n";
}

// The HUD's buttons take taps from frame 93, once the splash is gone (the runs step fixed frames, so on
// any machine); a player taps a little later.
constexpr int HudShown = 110;

// The windows' frame colour (0.12, 0.14, 0.18) covers most of the middle of the screen.
constexpr Box Middle{Width * 0.3f, Height * 0.3f, Width * 0.7f, Height * 0.7f};
constexpr long MiddleArea = static_cast<long>(Width * 0.4f * Height * 0.4f);

TEST(OffersWindowedRun, TheShopOpensFromTheTopPanelOverTheVillage) {
    UseAWindow();
    TempFolder home;
    Box crystals;
    {
        Layout layout(home.Path / "probe");
        crystals = layout.Widget("Hud.Top", "Price.01");
    }
    const Shot shot = WindowRun(home.Path / "data", TapAt(HudShown, crystals), HudShown + 100, "shop");
    // Shelves and rows are drawn on the frame; the frame's own colour still shows around them.
    EXPECT_GT(shot.Near({Width * 0.05f, Height * 0.05f, Width * 0.95f, Height * 0.95f}, 31, 36, 46),
              static_cast<long>(Width * Height) / 20);
    EXPECT_GT(shot.Near(Middle, 46, 51, 69) + shot.Near(Middle, 31, 36, 46), MiddleArea / 4) << "the rows' colour";
}

TEST(OffersWindowedRun, TheDailyRewardsShowTheirDaysFromTheHudsButton) {
    UseAWindow();
    TempFolder home;
    Box button;
    {
        Layout layout(home.Path / "probe");
        button = layout.Widget("Hud.HudButtons", "DailyReward");
    }
    const Shot shot = WindowRun(home.Path / "data", TapAt(HudShown, button), HudShown + 100, "daily");
    EXPECT_GT(shot.Near(Middle, 31, 36, 46) + shot.Near(Middle, 41, 46, 59), MiddleArea / 4);
    // The patron halves of the rows, purple, down the right side of the window.
    EXPECT_GT(shot.Near({Width * 0.6f, Height * 0.1f, Width * 0.88f, Height * 0.75f}, 140, 89, 178, 20), Scaled(2000));
}

// One window run shows the HUD's small offer with its draining bar and then, the offer tapped and its
// advertisement watched, the placeholder that says no advertisement plays: the offer takes 17 s of
// play to come, so both are judged in the frames of one run.
TEST(OffersWindowedRun, TheHudShowsTheSmallOfferWithItsBarAndAWatchedOneShowsThatNoAdvertisementPlays) {
    UseAWindow();
    TempFolder home;
    // The first small offer shows 15 s after the village is ready.
    constexpr int OfferShown = 60 * 17;
    // The column of HUD buttons down the right edge, from the daily rewards' button's column; the
    // offer's button and the watch button as a player finds them once the first offer shows.
    Box column, advertise, watch;
    {
        Layout layout(home.Path / "probe");
        const Box day = layout.Widget("Hud.HudButtons", "DailyReward");
        column = {day.Left, Height * 0.3f, day.Right, float(Height)};
        Tolvar::UiButtons::Visible() = Tolvar::UiButtons::Visible() | Tolvar::EHudButtons::Advertise;
        layout.RunFor(OfferShown);
        advertise = layout.Widget("Hud.HudButtons", "Advertise");
        layout.Tap(advertise);
        watch = layout.Widget("AdvertiseOffer.AdvertiseOffer", "Watch");
    }
    {
        // A first run shows the offer buttons (as the tutorial's end does) and the game saves them.
        Application app(StartData::Load(Platform::Files::ResourceStore::Default()), home.Path / "data", false);
        app.Start({});
        for (int i = 0; i < 200 && !app.GameInitialized(); ++i) app.RunFrame();
        Tolvar::UiButtons::Visible() = Tolvar::UiButtons::Visible() | Tolvar::EHudButtons::Advertise;
        app.Quit();
    }
    // The village after 300 frames, before the first offer; after OfferShown frames, the offer on show
    // (a screenshot step draws the game as the frames before it left it, before the tap listed after
    // it); then one second into the two seconds of the show.
    std::map<std::string, Shot> steps{{"before-offer", {}}, {"offer", {}}};
    const Shot shot =
        WindowRun(home.Path / "data",
                  "301 screenshot before-offer\n" + std::to_string(OfferShown + 1) + " screenshot offer\n" +
                      TapAt(OfferShown + 1, advertise) + TapAt(OfferShown + 61, watch),
                  OfferShown + 121, "placeholder", &steps);
    const Shot& before = steps["before-offer"];
    const Shot& offer = steps["offer"];
    // Against the column before the first offer: the bar's yellow is new (the calendar's star is yellow too).
    EXPECT_GT(offer.Near(column, 242, 204, 76, 24), before.Near(column, 242, 204, 76, 24) + Scaled(40)) << "the bar";
    // The placeholder's framed panel, dark inside, over the middle, its shade darkening the village.
    EXPECT_GT(shot.Near(Middle, 24, 27, 34, 8), MiddleArea / 3) << "the placeholder's frame";
    EXPECT_GT(shot.Near({0, 0, Width * 0.15f, Height * 0.3f}, 0, 0, 0, 40), static_cast<long>(Width * Height) / 40)
        << "the shade";
    EXPECT_GT(shot.Near({Width * 0.4f, Height * 0.6f, Width * 0.6f, Height * 0.7f}, 255, 217, 102, 40), Scaled(100))
        << "the title";
}

}  // namespace
