/*
 * Freezes the column by switching its layout group off while a press aims at it, and switches the
 * group on again when the press ends. Update turns the mouse button and pointer position into Hold
 * or Release. Hold records the children that already have a place and where their stack ends, and
 * LateUpdate puts later arrivals there by hand. _holding is set only when Hold itself disabled the
 * group, so Release leaves alone a group that was already off.
 */
#include "ui/hud/StableColumn.hpp"

#include <algorithm>

#include "platform/core/Input.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Ui::HudWindow {

void StableColumnBehaviour::Awake() {
    _group = GetGameObject().GetComponent<Platform::Ui::HorizontalOrVerticalLayoutGroup>();
    _rect = GetGameObject().GetComponent<Platform::Ui::RectTransform>();
    _placed.reserve(static_cast<std::size_t>(GetGameObject().GetTransform().GetChildCount()) + 4);
}

void StableColumnBehaviour::OnDisable() {
    // With _pressed cleared, a button still down at the next enable counts as a fresh press, and
    // the pointer is tested again.
    _pressed = false;
    Release();
}

bool StableColumnBehaviour::PointerOnColumn() const {
    if (_rect == nullptr) return false;
    const auto corners = _rect->GetWorldCorners();
    const Platform::Vector2 p = Platform::InputState::Current().MousePosition();
    return p.x >= std::min(corners[0].x, corners[2].x) && p.x <= std::max(corners[0].x, corners[2].x) &&
           p.y >= std::min(corners[0].y, corners[2].y) && p.y <= std::max(corners[0].y, corners[2].y);
}

// Decided before the late updates, where the group would close up after a button left this frame.
void StableColumnBehaviour::Update() {
    const bool pressed = Platform::InputState::Current().GetMouseButton(Platform::MouseButton::Left);
    // Tested on the first pressed frame alone: a finger that began here and slides off keeps the
    // hold, while one that slides on from elsewhere has it only as long as it stays.
    if (pressed && !_pressed) _pressBegunHere = PointerOnColumn();
    _pressed = pressed;
    const bool aiming = pressed && (_pressBegunHere || PointerOnColumn());
    if (aiming && !_holding)
        Hold();
    else if (!aiming && _holding)
        Release();
}

void StableColumnBehaviour::Hold() {
    if (_group == nullptr || !_group->IsEnabled()) return;
    _placed.clear();
    // With padding 10, spacing 5 and two buttons 40 high, the next free top becomes 10 + 45 + 45 =
    // 100.
    _nextTop = _group->padding.top;
    const Platform::Transform& t = GetGameObject().GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        const Platform::GameObject& child = t.GetChild(i).GetGameObject();
        const auto* rect = child.GetComponent<Platform::Ui::RectTransform>();
        if (!child.IsActiveSelf() || rect == nullptr) continue;
        _placed.push_back(child.GetInstanceId());
        _nextTop += rect->GetSize().y + _group->spacing;
    }
    _group->SetEnabled(false);
    _holding = true;
}

void StableColumnBehaviour::Release() {
    if (!_holding) return;
    _holding = false;
    // Enabling the group lays the column out again at once.
    if (_group != nullptr) _group->SetEnabled(true);
}

void StableColumnBehaviour::LateUpdate() {
    if (!_holding || _group == nullptr) return;
    const Platform::Transform& t = GetGameObject().GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        Platform::GameObject& child = t.GetChild(i).GetGameObject();
        auto* rect = child.GetComponent<Platform::Ui::RectTransform>();
        if (!child.IsActiveSelf() || rect == nullptr ||
            std::find(_placed.begin(), _placed.end(), child.GetInstanceId()) != _placed.end())
            continue;
        rect->SetInsetAndSizeFromParentEdge(Platform::Ui::Edge::Left, _group->padding.left, rect->GetSize().x);
        rect->SetInsetAndSizeFromParentEdge(Platform::Ui::Edge::Top, _nextTop, rect->GetSize().y);
        _nextTop += rect->GetSize().y + _group->spacing;
        // Recording the id places an arrival once; otherwise each frame would push it further
        // down.
        _placed.push_back(child.GetInstanceId());
    }
}

}  // namespace Ui::HudWindow
