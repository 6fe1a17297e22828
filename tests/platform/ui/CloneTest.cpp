/*
 * Copies small interface trees with Instantiate and checks what a copy takes over, what is
 * redirected to its own parts and what is left behind. The fixture registers the component types,
 * since copying goes through the registry, and puts a canvas in a scene as parent. The last test
 * checks that a copy which cannot be finished throws and leaves no object in the scene.
 */
#include <gtest/gtest.h>

#include "platform/scene/Clone.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiComponents.hpp"

namespace Platform::Ui {
namespace {

// Counts its Awake calls next to a plain value, so a test can tell copied state from a fresh
// component.
class Counter : public Behaviour {
public:
    void Awake() override { ++awakes; }
    int awakes = 0;
    int value = 0;
};

// Can be made but not copied. The default constructor has to be spelled out, because declaring a
// copy constructor suppresses the implicit one.
class Unclonable : public Behaviour {
public:
    Unclonable() = default;
    Unclonable(const Unclonable&) = delete;
};

class CloneTest : public ::testing::Test {
protected:
    CloneTest() {
        // The test's own types are registered next to the built-in ones under their names;
        // Instantiate is given this same registry.
        RegisterUiComponents(registry);
        registry.Register<Counter>("Counter");
        registry.Register<Unclonable>("Unclonable");
        GameObject& c = CreateUiObject("Canvas", nullptr, scenes);
        canvas = &c.AddComponent<Canvas>();
        canvas->SetScreen({1000, 500}, 1);
    }
    SceneManager scenes;
    ComponentRegistry registry;
    Canvas* canvas = nullptr;
};

TEST_F(CloneTest, CopiesTheTreeWithItsStateAndRemapsInnerReferences) {
    GameObject& row = CreateUiObject("Row", &canvas->GetTransform(), scenes);
    row.GetComponent<RectTransform>()->SetAnchoredPosition({10, 20});
    // Adding it runs Awake, so the original stands at 1 when it is copied and the copy reaches 2.
    auto& counter = row.AddComponent<Counter>();
    counter.value = 5;
    GameObject& icon = CreateUiObject("Icon", &row.GetTransform(), scenes);
    auto& image = icon.AddComponent<Image>();
    image.SetSprite("Coin");
    auto& button = row.AddComponent<Button>();
    // Points from the row to its child, so inside the tree that is copied: this is the reference
    // that has to be remapped.
    button.targetGraphic = Weak<Graphic>::From(&image);
    int originalClicks = 0;
    button.onClick.AddListener([&] { ++originalClicks; });
    GameObject& hidden = CreateUiObject("Hidden", &row.GetTransform(), scenes);
    // An inactive child is copied too and stays inactive in the copy.
    hidden.SetActive(false);

    GameObject& copy = Instantiate(row, &canvas->GetTransform(), registry);
    EXPECT_EQ(copy.GetName(), "Row(Clone)");
    EXPECT_NE(copy.GetInstanceId(), row.GetInstanceId());
    EXPECT_EQ(copy.GetComponent<Counter>()->value, 5);
    EXPECT_EQ(copy.GetComponent<Counter>()->awakes, 2);  // the copied count, then its own Awake
    EXPECT_FLOAT_EQ(copy.GetComponent<RectTransform>()->GetAnchoredPosition().y, 20);
    Transform* iconCopy = copy.GetTransform().FindChild("Icon");
    ASSERT_NE(iconCopy, nullptr);
    auto* imageCopy = iconCopy->GetGameObject().GetComponent<Image>();
    EXPECT_EQ(imageCopy->GetSprite(), "Coin");
    // Must be the copy's own image; a reference carried over as it was would have the new button
    // act on the old row's graphic.
    EXPECT_EQ(copy.GetComponent<Button>()->targetGraphic.Get(), imageCopy);
    // Listeners are left out: the one above belongs to the original, and whoever makes a copy adds
    // their own.
    EXPECT_EQ(copy.GetComponent<Button>()->onClick.GetListenerCount(), 0);
    EXPECT_FALSE(copy.GetTransform().FindChild("Hidden")->GetGameObject().IsActiveSelf());
    // Changing the copy leaves the original alone.
    imageCopy->SetSprite("Gem");
    EXPECT_EQ(image.GetSprite(), "Coin");
    EXPECT_EQ(originalClicks, 0);
}

// The renderer draws an interface part by the role its type gave it; a copy that lost it would not show.
TEST_F(CloneTest, EveryInterfacePartKeepsItsTypesDrawRoleInTheCopy) {
    GameObject& panel = CreateUiObject("Panel", &canvas->GetTransform(), scenes);
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<ScrollRect>();
    panel.AddComponent<Image>();
    GameObject& inner = CreateUiObject("Inner", &panel.GetTransform(), scenes);
    inner.AddComponent<Canvas>();
    inner.AddComponent<Label>();
    inner.AddComponent<RawImage>();
    // Works out the expected role from the dynamic type alone, independently of the stored role it
    // is compared with.
    auto roleOfType = [](const Component& c) {
        if (dynamic_cast<const RectTransform*>(&c)) return DrawRole::UiRect;
        if (dynamic_cast<const Canvas*>(&c)) return DrawRole::UiCanvas;
        if (dynamic_cast<const CanvasGroup*>(&c)) return DrawRole::UiCanvasGroup;
        if (dynamic_cast<const ScrollRect*>(&c)) return DrawRole::UiScrollRect;
        if (dynamic_cast<const Label*>(&c)) return DrawRole::UiLabel;
        if (dynamic_cast<const RawImage*>(&c)) return DrawRole::UiRawImage;
        if (dynamic_cast<const Image*>(&c)) return DrawRole::UiImage;
        return DrawRole::None;
    };
    GameObject& copy = Instantiate(panel, &canvas->GetTransform(), registry);
    int checked = 0;
    // The original panel is checked as well, so a role that was wrong from the start is not
    // mistaken for a copying error.
    for (GameObject* object : {&panel, &copy, &copy.GetTransform().GetChild(0).GetGameObject()})
        for (const auto& c : object->GetComponentList()) {
            // The plain Transform has no role to check here. RectTransform is not skipped: it is
            // one of the four parts counted per object.
            if (dynamic_cast<const Transform*>(c.get())) continue;
            EXPECT_EQ(c->GetDrawRole(), roleOfType(*c)) << object->GetName() << " " << c->TypeName();
            ++checked;
        }
    // Four parts on each of three objects. Without the count, a copy that had lost a component
    // would pass, as the loop would simply not see it.
    EXPECT_EQ(checked, 4 + 4 + 4);
}

TEST_F(CloneTest, UnclonableComponentFailsAndLeavesNothing) {
    GameObject& row = scenes.CreateGameObject("Row");
    // Sits on the child, so the copy fails below the root and the whole tree has to be given up.
    scenes.CreateGameObject("Child", &row.GetTransform()).AddComponent<Unclonable>();
    // With a null parent the copy would be a root itself, so a half-made one left behind would
    // raise this count.
    const int before = scenes.GetActiveScene()->GetRootCount();
    EXPECT_THROW(Instantiate(row, nullptr, registry), DocumentError);
    EXPECT_EQ(scenes.GetActiveScene()->GetRootCount(), before);
}

}  // namespace
}  // namespace Platform::Ui
