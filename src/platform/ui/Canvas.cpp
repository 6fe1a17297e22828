/*
 * Holds one shared screen size and safe area and passes size changes on to the root canvases that
 * follow it. Canvas::Awake puts each canvas in a weak list; Screen::Set walks that list,
 * recomputes the scale and calls ApplyScreen, which writes the result into the RectTransform. The
 * free functions at the end climb the hierarchy to combine canvas groups, or descend through the
 * scenes to collect canvases.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <functional>

namespace Platform::Ui {

namespace {
struct ScreenState {
    Vector2 size{1920.0f, 1080.0f};
    Rect safeArea{0.0f, 0.0f, 1920.0f, 1080.0f};
};
ScreenState& TheScreen() {
    static ScreenState state;
    return state;
}

// The canvases that follow the screen; dead ones are dropped as the screen changes.
std::vector<Weak<Canvas>>& Followers() {
    static std::vector<Weak<Canvas>> followers;
    return followers;
}

}  // namespace

Vector2 Screen::GetSize() { return TheScreen().size; }
Rect Screen::GetSafeArea() { return TheScreen().safeArea; }

// The old size is compared before being overwritten, and the new state is stored before the walk,
// so size callbacks that query the screen see the new values. A change of safe area alone resizes
// nothing.
void Screen::Set(Vector2 size, Rect safeArea) {
    const bool resized = !(size == TheScreen().size);
    TheScreen() = {size, safeArea};
    auto& followers = Followers();
    std::erase_if(followers, [](const Weak<Canvas>& c) { return c.Get() == nullptr; });
    // By index: a resize runs behaviours' size callbacks, which may make canvases.
    for (std::size_t i = 0; i < followers.size(); ++i) {
        Canvas* canvas = followers[i].Get();
        if (canvas == nullptr || !canvas->_followsScreen || !canvas->IsRootCanvas()) continue;
        // The second test catches a canvas whose stored size is stale although the screen kept its
        // size, such as one that was nested during an earlier resize.
        if (resized || !(canvas->_screenSize == size)) {
            canvas->_screenSize = size;
            canvas->_scaleFactor = Canvas::ScaleFor(size, canvas->_reference);
            canvas->ApplyScreen();
        }
    }
}

void Screen::Reset() { Set(ScreenState{}.size, ScreenState{}.safeArea); }

void Canvas::Awake() {
    if (GetGameObject().GetComponent<RectTransform>() == nullptr) GetGameObject().AddComponent<RectTransform>();
    // Registered whether or not it follows the screen yet, because FollowScreen only sets the flag
    // and relies on this entry for later resizes.
    Followers().push_back(Weak<Canvas>::From(this));
    if (IsRootCanvas()) {
        if (_followsScreen) {
            _screenSize = Screen::GetSize();
            _scaleFactor = ScaleFor(_screenSize, _reference);
        }
        ApplyScreen();
    }
}

// The smaller ratio wins, so the whole reference area fits: a 1920x1080 screen with an 800x1080
// reference gives min(2.4, 1) = 1. The negated tests also reject NaN; falling back to 1 keeps
// ApplyScreen from dividing by zero.
float Canvas::ScaleFor(Vector2 screen, Vector2 reference) {
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f)) return 1.0f;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

void Canvas::FollowScreen(Vector2 reference) {
    _followsScreen = true;
    _reference = reference;
    _screenSize = Screen::GetSize();
    _scaleFactor = ScaleFor(_screenSize, _reference);
    if (IsRootCanvas()) ApplyScreen();
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().GetParent();
    return parent == nullptr || parent->GetGameObject().GetComponentInParent<Canvas>() == nullptr;
}

// The climb goes on past the first canvas found, so the topmost one wins.
Canvas& Canvas::GetRootCanvas() {
    Canvas* root = this;
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

RectTransform& Canvas::GetRectTransform() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect != nullptr ? *rect : GetGameObject().AddComponent<RectTransform>();
}

void Canvas::SetScreen(Vector2 screenSize, float scaleFactor) {
    _followsScreen = false;
    _screenSize = screenSize;
    _scaleFactor = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    ApplyScreen();
}

void Canvas::ApplyScreen() {
    RectTransform& rect = GetRectTransform();
    Transform& t = GetTransform();
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
    rect.SetAnchorMin(Vector2::Zero());
    rect.SetAnchorMax(Vector2::Zero());
    rect.SetPivot({0.5f, 0.5f});
    // Dividing by the scale cancels the local scale set above: 1920x1080 at scale 0.5 becomes
    // 3840x2160 units, which still cover 1920x1080 pixels.
    rect.SetSizeDelta({_screenSize.x / _scaleFactor, _screenSize.y / _scaleFactor});
    // The root sits at the screen centre, so UI world space is screen pixels.
    rect.SetAnchoredPosition({_screenSize.x * 0.5f, _screenSize.y * 0.5f});
}

Rect Canvas::GetPixelRect() const {
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr) return {};
    const auto corners = rect->GetWorldCorners();
    return Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

// Groups multiply, the object's own included: 0.5 under 0.5 gives 0.25.
float EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
        for (auto* group : t->GetGameObject().GetComponents<CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}

bool GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
        for (auto* group : t->GetGameObject().GetComponents<CanvasGroup>())
            if (!group->interactable) return false;
    return true;
}

// One group that lets rays through decides for everything beneath it, and so does a total alpha of
// zero.
bool GroupsBlockRaycasts(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
        for (auto* group : t->GetGameObject().GetComponents<CanvasGroup>())
            if (!group->blocksRaycasts) return false;
    return EffectiveAlpha(object) > 0.0f;
}

std::vector<Canvas*> FindAllCanvases(const SceneManager& manager) {
    std::vector<Canvas*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        // An inactive object ends the descent for its whole subtree, whereas a disabled canvas is
        // merely left out and its children are still searched.
        if (!object.IsActiveInHierarchy()) return;
        for (auto* canvas : object.GetComponents<Canvas>())
            if (canvas->IsEnabled()) out.push_back(canvas);
        Transform& t = object.GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) walk(t.GetChild(i).GetGameObject());
    };
    for (int i = 0; i < manager.GetSceneCount(); ++i)
        for (GameObject* root : manager.GetSceneAt(i)->GetRootGameObjects()) walk(*root);
    for (GameObject* root : manager.GetKeepScene().GetRootGameObjects()) walk(*root);
    return out;
}

std::vector<Canvas*> RootCanvasesBottomToTop(const SceneManager& manager) {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindAllCanvases(manager))
        if (c->IsRootCanvas()) roots.push_back(c);
    // Stability matters: canvases with equal sorting order keep their scene and hierarchy order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->GetSortingOrder() < b->GetSortingOrder(); });
    return roots;
}

}  // namespace Platform::Ui
