// Canvases and canvas groups.
//
// A root canvas (one with no canvas above it) covers the screen: its transform is placed so that UI world
// space equals screen pixels (origin lower-left), and its rectangle is the screen divided by the scale
// factor. A root canvas follows the screen (Screen::Set re-applies it at once) unless it was given a
// screen of its own (SetScreen). With a reference resolution its scale factor follows the screen too: the
// smaller of the screen's width and height over the reference's, so a layout made for the reference fits
// whole and the longer side gets the extra room. Nested canvases are plain containers with their own
// sort order within the root.
// A canvas group's effective alpha is the product of the groups up the chain; a group that is hidden
// (effective alpha 0) or does not block raycasts lets taps through everything below it.
#pragma once

#include <vector>

#include "platform/core/Rect.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform::Ui {

// The device screen: size in pixels and the safe area (x, y, w, h, origin lower-left). Headless
// defaults: 1920 x 1080, the whole screen safe. Root canvases that follow the screen take its size, at
// once when it changes.
struct Screen {
    static Vector2 GetSize();
    static Rect GetSafeArea();
    static void Set(Vector2 size, Rect safeArea);
    static void Reset();
};

class Canvas : public Behaviour {
public:
    Canvas() { SetDrawRole(DrawRole::UiCanvas); }
    std::string TypeName() const override { return "Canvas"; }
    void Awake() override;

    bool IsRootCanvas() const;
    // The top canvas of this one's chain (itself when root).
    Canvas& GetRootCanvas();
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    float GetScaleFactor() const { return _scaleFactor; }
    // Screen size in pixels and scale factor of a root canvas; re-applies its rectangle. The canvas no
    // longer follows the device screen.
    void SetScreen(Vector2 screenSize, float scaleFactor);
    // Follows the device screen again, scaled for `reference` (zero: scale factor 1).
    void FollowScreen(Vector2 reference = {});
    bool FollowsScreen() const { return _followsScreen; }
    Vector2 GetReferenceResolution() const { return _reference; }
    // The scale factor a screen of `screen` pixels gives a layout made for `reference`.
    static float ScaleFor(Vector2 screen, Vector2 reference);
    Vector2 GetScreenSize() const { return _screenSize; }
    // The canvas rectangle in screen pixels.
    Rect GetPixelRect() const;
    RectTransform& GetRectTransform();

    // The screen size new root canvases take.
    static Vector2 DefaultScreenSize() { return Screen::GetSize(); }

private:
    void ApplyScreen();
    friend struct Screen;
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    Vector2 _screenSize = Screen::GetSize();
    bool _followsScreen = true;
    Vector2 _reference;
};

class CanvasGroup : public Component {
public:
    CanvasGroup() { SetDrawRole(DrawRole::UiCanvasGroup); }
    std::string TypeName() const override { return "CanvasGroup"; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Product of the alphas of the canvas groups on `object` and above it.
float EffectiveAlpha(const GameObject& object);
// False when a group on the chain is not interactable.
bool GroupsAllowInteraction(const GameObject& object);
// False when a group on the chain is hidden (alpha 0) or does not block raycasts.
bool GroupsBlockRaycasts(const GameObject& object);

// Every active canvas of the loaded scenes and the keep scene, in scene order then depth first; a new
// vector owned by the caller.
std::vector<Canvas*> FindAllCanvases(const SceneManager& manager = SceneManager::Current());
// Root canvases ordered bottom to top: by sorting order, then by their order in FindAllCanvases.
std::vector<Canvas*> RootCanvasesBottomToTop(const SceneManager& manager = SceneManager::Current());

}  // namespace Platform::Ui
