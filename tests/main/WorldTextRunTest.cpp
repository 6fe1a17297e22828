// The world's texts in a 1280 x 720 window (off screen without a display): the welcome sign's words are
// drawn where the sign stands, facing the camera, and the ground hides them once the sign is under it.
// The frames stay in the build folder (VV_SCREENSHOT_DIR) for a person to look at.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "support/ReportCamera.hpp"
#include "support/WindowedGame.hpp"

namespace {

using Json = nlohmann::json;
using Platform::Vector2;
using Platform::Vector3;

class WorldTextRun : public ::testing::Test {
protected:
    void SetUp() override { _game = std::make_unique<WindowRuns::WindowedGame>(1280, 720); }
    void Frame() { _game->Frame(); }
    bool Teleport(Vector3 to) { return _game->Teleport(to); }
    static Platform::GameObject* Object(const std::string& name) {
        Platform::SceneManager& scenes = Platform::SceneManager::Current();
        for (int s = 0; s < scenes.GetSceneCount(); ++s)
            for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects()) {
                if (root->GetName() == name) return root;
                if (Platform::Transform* found = root->GetTransform().Find(name)) return &found->GetGameObject();
            }
        return nullptr;
    }
    struct Shot {
        WindowRuns::Screenshot frame;
        Json report;
        // Near-white pixels (the letters; their shadow and the meadow are darker) in [x0, x1) x [y0, y1).
        long Letters(int x0, int y0, int x1, int y1) const {
            return frame.Count(x0, y0, x1, y1, [](const stbi_uc* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; });
        }
    };
    Shot Capture(const std::string& name) {
        Shot shot;
        shot.frame = _game->Capture(name, shot.report);
        return shot;
    }
    // The text's box on the picture: a line of `size` metres from `at` up, `wide` metres across.
    static std::array<int, 4> Box(const Shot& shot, Vector3 at, float size, float wide) {
        ReportView::ReportCamera camera(shot.report["camera"]);
        const Vector2 foot = camera.Pixel(at), head = camera.Pixel(at + Vector3{0, size, 0});
        const float metre = (foot.y - head.y) / size;
        return {static_cast<int>(foot.x - wide * 0.5f * metre), static_cast<int>(head.y - 0.2f * metre),
                static_cast<int>(foot.x + wide * 0.5f * metre), static_cast<int>(foot.y + 0.2f * metre)};
    }

    std::unique_ptr<WindowRuns::WindowedGame> _game;
};

TEST_F(WorldTextRun, TheWelcomeSignsWordsStandWhereTheSignIsAndTheGroundHidesThem) {
    for (int i = 0; i < 240; ++i) Frame();  // the loading screen fades out meanwhile
    Platform::GameObject* sign = Object("Sign.Welcome");
    ASSERT_NE(sign, nullptr);
    auto* text = sign->GetComponent<Platform::Render::TextMesh>();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->text, "Welcome, traveller");
    const Vector3 at = sign->GetTransform().GetPosition();
    // North of it: the camera looks north-east, so the sign shows below the player, clear of the HUD.
    ASSERT_TRUE(Teleport(at + Vector3{0.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 30; ++i) Frame();

    const Shot shown = Capture("world-text-welcome");
    const auto box = Box(shown, at, text->characterSize, 6.0f);
    const long letters = shown.Letters(box[0], box[1], box[2], box[3]);
    EXPECT_GT(letters, 150) << "in [" << box[0] << ", " << box[2] << ") x [" << box[1] << ", " << box[3] << ")";
    // The words are laid out once, not again each frame.
    const std::uint64_t layouts = _game->Front().WorldText().LayoutCount();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(_game->Front().WorldText().LayoutCount(), layouts);

    // The same place without the words: the white was theirs.
    text->text.clear();
    Frame();
    const Shot blank = Capture("world-text-welcome-blank");
    EXPECT_LT(blank.Letters(box[0], box[1], box[2], box[3]), letters / 10);

    // Under the ground, the ground hides them.
    text->text = "Welcome, traveller";
    sign->GetTransform().SetPosition(at - Vector3{0.0f, 2.0f, 0.0f});
    Frame();
    const Shot buried = Capture("world-text-welcome-buried");
    const auto under = Box(buried, at - Vector3{0.0f, 2.0f, 0.0f}, text->characterSize, 6.0f);
    EXPECT_LT(buried.Letters(under[0], under[1], under[2], under[3]), letters / 10);
    EXPECT_GT(_game->Front().WorldText().DrawnCount(), 0) << "the buried sign is still drawn, only hidden";
}

}  // namespace
