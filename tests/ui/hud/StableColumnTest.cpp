// The HUD's button column under a finger: a button that leaves while a press on the column is held keeps
// its place empty, so the button under the finger stays the one aimed at; the column closes up when the
// press ends, and at once when the press is elsewhere.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/UiComponents.hpp"
#include "support/LaidOutTops.hpp"
#include "ui/hud/StableColumn.hpp"

namespace Ui::HudWindow {
namespace {

using namespace Platform;
using namespace Platform::Ui;

// A column (spacing 10) of 20-pixel buttons A, B, C in the middle of a 1000x1000 screen: x 450..550,
// y 250..750.
class StableColumn : public ::testing::Test {
protected:
    StableColumn() {
        canvas = &CreateUiObject("Canvas", nullptr, scenes).AddComponent<Canvas>();
        canvas->SetScreen({1000, 1000}, 1);
        column = &CreateUiObject("Column", &canvas->GetTransform(), scenes);
        column->GetComponent<RectTransform>()->SetSizeDelta({100, 500});
        column->AddComponent<VerticalLayoutGroup>().spacing = 10;
        stable = &column->AddComponent<StableColumnBehaviour>();
        for (const char* name : {"A", "B", "C"}) Row(name);
        Frame();
    }
    ~StableColumn() override { Release(); }
    void Row(const std::string& name) {
        CreateUiObject(name, &column->GetTransform(), scenes).GetComponent<RectTransform>()->SetSizeDelta({100, 20});
    }
    GameObject& Child(const std::string& name) { return column->GetTransform().FindChild(name)->GetGameObject(); }
    void Press(Vector2 at) {
        InputState::Current().SetMousePosition(at);
        InputState::Current().SetMouseButton(MouseButton::Left, true);
    }
    void Release() { InputState::Current().SetMouseButton(MouseButton::Left, false); }
    void Frame() {
        scenes.Update();
        scenes.LateUpdate();
    }
    std::vector<std::string> Tops() { return Testing::LaidOutTops(*column); }

    SceneManager scenes;
    Canvas* canvas = nullptr;
    GameObject* column = nullptr;
    StableColumnBehaviour* stable = nullptr;
    const Vector2 onColumn{500, 700}, elsewhere{100, 100};
};

using Names = std::vector<std::string>;

TEST_F(StableColumn, AButtonThatLeavesDuringAPressOnTheColumnKeepsItsPlaceUntilThePressEnds) {
    Press(onColumn);
    Frame();
    EXPECT_TRUE(stable->Holding());
    Child("B").SetActive(false);
    Frame();
    EXPECT_EQ(Tops(), (Names{"A@0", "C@60"})) << "C stays under the finger";
    // One that arrives meanwhile goes below the others, moving none.
    Row("D");
    Frame();
    EXPECT_EQ(Tops(), (Names{"A@0", "C@60", "D@90"}));
    // The press, dragged off the column, still aims at it.
    InputState::Current().SetMousePosition(elsewhere);
    Frame();
    EXPECT_EQ(Tops(), (Names{"A@0", "C@60", "D@90"}));
    Release();
    Frame();
    EXPECT_FALSE(stable->Holding());
    EXPECT_EQ(Tops(), (Names{"A@0", "C@30", "D@60"})) << "idle, the column closes up";
}

TEST_F(StableColumn, APressElsewhereLetsTheColumnCloseUpAtOnce) {
    Press(elsewhere);
    Frame();
    EXPECT_FALSE(stable->Holding()) << "the joystick's finger is not aiming at the column";
    Child("B").SetActive(false);
    Frame();
    EXPECT_EQ(Tops(), (Names{"A@0", "C@30"}));
}

}  // namespace
}  // namespace Ui::HudWindow
