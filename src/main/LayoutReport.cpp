/*
 * Walks the transform tree under the root canvases and turns what is visible into a JSON array.
 * Visit descends depth first, handing down the path, view name, panel, clip and group alpha, and
 * Emit turns one object into rows. Those rows gather in one shared Walk and are sorted only once
 * all canvases are done. Rectangles are in the coordinates of GetWorldCorners, the same ones the
 * raycast for buttons is given.
 */
#include "main/LayoutReport.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace Tolvar::Composition {
namespace {

using Json = nlohmann::json;
using Platform::Rect;

// Each number is rounded on its own, so x 10.4 with width 20.4 gives 10 and 20, although the right
// edge at 30.8 would round to 31.
Json Box(const Rect& r) {
    return Json::array({std::lround(r.xMin()), std::lround(r.yMin()), std::lround(r.width), std::lround(r.height)});
}

Rect ScreenRect(const Platform::Ui::RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    // Corners 0 and 2 are opposite; taking min and max keeps the size from going negative when a
    // scale mirrors the widget.
    return Rect::MinMaxRect(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                            std::max(c[0].y, c[2].y));
}

std::optional<Rect> Intersect(const Rect& a, const std::optional<Rect>& clip) {
    // No clip means unbounded, so even a rectangle of zero size passes unchanged.
    if (!clip) return a;
    const Rect r = Rect::MinMaxRect(std::max(a.xMin(), clip->xMin()), std::max(a.yMin(), clip->yMin()),
                                    std::min(a.xMax(), clip->xMax()), std::min(a.yMax(), clip->yMax()));
    // Touching edges count as hidden: x 0 to 100 against a clip starting at 100 leaves width 0.
    if (r.width <= 0.0f || r.height <= 0.0f) return std::nullopt;
    return r;
}

// A view's panel: an image drawn with one of the sheet's panel sprites.
bool IsPanel(const Platform::GameObject& object) {
    const auto* image = object.GetComponent<Platform::Ui::Image>();
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    return image && image->IsActiveAndEnabled() && image->GetSprite().rfind("Panel", 0) == 0;
}

// The button a tap at the centre of `object`'s rectangle reaches, when it is `object` itself.
bool Reachable(const Platform::GameObject& object, const Rect& r) {
    const auto hits = Platform::Ui::EventSystem().RaycastAll(r.Center());
    if (hits.empty()) return false;
    // The first hit may be a label or icon inside the button, so climb to the nearest Button. A
    // different button nested inside `object` therefore counts as not reaching it.
    for (const Platform::Transform* t = &hits.front()->GetTransform(); t; t = t->GetParent())
        if (t->GetGameObject().GetComponent<Platform::Ui::Button>()) return &t->GetGameObject() == &object;
    return false;
}

struct Walk {
    std::vector<std::pair<std::string, Json>> rows;

    void Visit(const Platform::Transform& transform, const std::string& parent, const std::string& view,
               const std::optional<Rect>& panel, const std::optional<Rect>& clip, float alpha) {
        const Platform::GameObject& object = transform.GetGameObject();
        if (!object.IsActiveInHierarchy()) return;
        if (const auto* group = object.GetComponent<Platform::Ui::CanvasGroup>()) alpha *= group->alpha;
        // Group alphas multiply down the tree (0.5 inside 0.5 is 0.25), so a zero hides the whole
        // subtree.
        if (alpha <= 0.0f) return;
        const std::string path = parent.empty() ? object.GetName() : parent + "/" + object.GetName();
        const auto* rect = object.GetComponent<Platform::Ui::RectTransform>();
        // Copies, so a panel or clip set here reaches the children but not the siblings.
        std::optional<Rect> ownPanel = panel;
        std::optional<Rect> ownClip = clip;
        if (rect) {
            const Rect screen = ScreenRect(*rect);
            if (IsPanel(object)) ownPanel = screen;
            const std::optional<Rect> shown = Intersect(screen, clip);
            if (shown) Emit(object, *rect, path, view, ownPanel, *shown, clip);
            if (const auto* scroll = object.GetComponent<Platform::Ui::ScrollRect>();
                scroll && scroll->IsActiveAndEnabled())
                if (const auto* viewport = scroll->GetViewport()) {
                    const std::optional<Rect> inner = Intersect(ScreenRect(*viewport), clip);
                    // An empty optional would mean no clip and show everything; a zero rectangle
                    // makes Intersect reject all that lies below.
                    ownClip = inner ? *inner : Rect(0, 0, 0, 0);
                }
        }
        // Children are visited even when this object is clipped away, since they may reach outside
        // it. Under a canvas, "Shop" itself has view "", and everything below it has view "Shop".
        for (int i = 0; i < transform.GetChildCount(); ++i)
            Visit(transform.GetChild(i), path, view.empty() ? object.GetName() : view, ownPanel, ownClip, alpha);
    }

    void Emit(const Platform::GameObject& object, const Platform::Ui::RectTransform& rect, const std::string& path,
              const std::string& view, const std::optional<Rect>& panel, const Rect& shown,
              const std::optional<Rect>& clip) {
        auto row = [&](const char* kind) {
            Json out = {{"kind", kind}, {"rect", Box(shown)}, {"view", view}};
            // The panel is given unclipped, while "rect" is only the part that shows.
            out["panel"] = panel ? Box(*panel) : Json(nullptr);
            return out;
        };
        // A clickable button gets this row besides those of its own graphics, all under the same
        // path.
        if (const auto* button = object.GetComponent<Platform::Ui::Button>(); button && button->CanClick()) {
            Json out = row("button");
            out["tappable"] = Reachable(object, shown);
            rows.emplace_back(path, std::move(out));
        }
        for (const auto& component : object.GetComponentList()) {
            const auto* graphic = dynamic_cast<const Platform::Ui::Graphic*>(component.get());
            if (!graphic || !graphic->IsActiveAndEnabled() || graphic->color.a <= 0.0f) continue;
            if (const auto* label = dynamic_cast<const Platform::Ui::Label*>(graphic)) {
                if (label->GetText().empty()) continue;
                Json out = row("label");
                out["text"] = label->GetText();
                const Platform::Bounds b = label->GetTextBounds();
                const auto& m = object.GetTransform().GetLocalToWorldMatrix();
                const Platform::Vector3 lo = m.MultiplyPoint3x4(b.Min()), hi = m.MultiplyPoint3x4(b.Max());
                const Rect text = Rect::MinMaxRect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                                                   std::max(lo.y, hi.y));
                // Clipped by the scroll area but not by the label's own rectangle, so text that
                // overflows the label still shows in "textRect".
                const std::optional<Rect> drawn = Intersect(text, clip);
                out["textRect"] = Box(drawn ? *drawn : Rect(text.xMin(), text.yMin(), 0, 0));
                // The difference of the two points cancels the position and leaves the vertical
                // scale: size 24 at scale 1.5 reports 36.
                out["fontSize"] =
                    std::lround(label->fontSize * (m.MultiplyPoint3x4({0, 1, 0}).y - m.MultiplyPoint3x4({0, 0, 0}).y));
                Json missing = Json::array();
                for (const auto& issue : label->GetTextIssues())
                    if (issue.kind == Platform::Text::RichTextIssue::Kind::MissingGlyph)
                        missing.push_back(static_cast<std::uint32_t>(issue.codepoint));
                out["missingGlyphs"] = missing;
                rows.emplace_back(path, std::move(out));
            } else if (const auto* image = dynamic_cast<const Platform::Ui::Image*>(graphic)) {
                Json out = row("image");
                out["sprite"] = image->GetSprite();
                out["tint"] = {graphic->color.r, graphic->color.g, graphic->color.b};
                rows.emplace_back(path, std::move(out));
            }
        }
        (void)rect;
    }
};

}  // namespace

Json LayoutReport() {
    Walk walk;
    for (Platform::Ui::Canvas* canvas : Platform::Ui::RootCanvasesBottomToTop()) {
        const Platform::Transform& root = canvas->GetGameObject().GetTransform();
        for (int i = 0; i < root.GetChildCount(); ++i)
            walk.Visit(root.GetChild(i), canvas->GetGameObject().GetName(), "", std::nullopt, std::nullopt, 1.0f);
    }
    // Siblings may share a name and one object may give several rows; a stable sort keeps those in
    // the order visited.
    std::stable_sort(walk.rows.begin(), walk.rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Json out = Json::array();
    for (auto& [path, row] : walk.rows) {
        row["path"] = path;
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace Tolvar::Composition
