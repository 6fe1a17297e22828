/*
 * Merges picked-up items by id and plays each as a flying label driven by one tween. The model's
 * Draw only appends to a pending vector; CameraUpdate drains it into a scratch array, and DrawAt
 * either punches a young label or restarts the one under a rotating cursor. The tween callbacks
 * then move the widget until OnComplete empties its Bag, which takes it out of the busy count.
 * Build has to fill the drawers before the first camera update, because items are taken off the
 * queue whether or not a drawer exists.
 */
#include "ui/hud/LootLabels.hpp"

#include <algorithm>

#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "platform/scene/GameObject.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::HudWindow {

using namespace Ecs::Game;

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
// A label accepts more of its item during this share of its animation.
constexpr float YoungLabel = 0.4f;
}  // namespace

// ---------------------------------------------------------------- label

void LootDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    // A fresh copy still refers to the template's label and icon, so both are remapped to its own
    // children. The cached transform is dropped for Draw to look up again, and the tween handle is
    // cleared so that the copy cannot kill the template's tween.
    Platform::RemapReference(_label, map);
    Platform::RemapReference(_icon, map);
    _transform = nullptr;
    _tween = {};
}

// The tween calls back into this object, so a running one must end before the object does.
void LootDrawerBehaviour::OnDestroy() {
    if (auto* runner = Platform::Tweening::TweenRunner::Current(); runner && _tween.IsValid()) runner->Kill(_tween);
}

void LootDrawerBehaviour::Draw(Tolvar::Cameras::ICameraConverter& converter, const BagItem& value, Vector3 position,
                               int index) {
    if (!_animation) throw std::logic_error("A loot label has no animation");
    Bag = value;
    _converter = &converter;
    if (_transform == nullptr) _transform = GetComponent<Platform::Ui::RectTransform>();
    // A directly given database wins over the address; with neither, the icon keeps its previous
    // sprite.
    const IIconsDatabase* icons = _icons ? _icons.get() : Ui::Common::AuthoredIcons::Find(_iconsAddress);
    if (auto* icon = _icon.Get(); icon && icons) icon->SetSprite(icons->GetIcon(Convert<IconId>(value.Id)).Image);
    Platform::Ui::Label& label = _label.Require();
    ShowAmount(label, value.Quantity);
    label.SetColor(_animation->GetColor());
    const auto stack = static_cast<float>(index);
    // The start rises by half the stacking step, the destination gets the whole one: index 2 with
    // a _normalMultiply.y of 1 lifts the source by 1 unit and passes {0, 2, 0} to GetDestination.
    _source = position + _animation->_offset + Vector3{0.0f, 0.5f * stack * _animation->_normalMultiply.y, 0.0f};
    _destination = _animation->GetDestination(position, Vector3{0.0f, stack, 0.0f});
    _up = _animation->GetUp();
    Place(_source);
    label.SetEnabled(true);
    label.GetGameObject().SetActive(true);
    GetGameObject().SetActive(true);
    // A reused label may still be flying. Without the kill, two tweens would move it and the older
    // one's OnComplete would hide the new item.
    if (auto* runner = Platform::Tweening::TweenRunner::Current(); runner && _tween.IsValid()) runner->Kill(_tween);
    _tween = _animation->Tween<LootDrawerBehaviour>(*this, &OnAnimate, &OnComplete);
    Progress = 0.0f;
}

void LootDrawerBehaviour::OnAnimateSelf(float t) {
    Progress = t;
    if (!_animation) return;
    Platform::Color color;
    float scale = 0.0f, position = 0.0f, parabolla = 0.0f;
    _animation->Evaluate(t, color, scale, position, parabolla);
    Platform::Ui::Label& label = _label.Require();
    label.SetColor(color);
    if (auto* icon = _icon.Get()) icon->SetColor({1.0f, 1.0f, 1.0f, color.a});
    GetTransform().SetLocalScale({scale, scale, scale});
    // Both factors are clamped, so a curve that overshoots cannot carry the label past its
    // destination or above its arc. Halfway from y 0 to y 2, with _up 1 and parabolla 1, the label
    // stands at y 2.
    Place(_source + (_destination - _source) * Clamp01(position) + Vector3{0.0f, _up * Clamp01(parabolla), 0.0f});
}

void LootDrawerBehaviour::OnComplete(LootDrawerBehaviour& target) {
    target._tween = {};
    // The zero quantity frees the label for GetFirstEmpty, and the cleared id keeps later items
    // from being added to a hidden label.
    target.Bag = {ItemId::None(), 0.0};
    if (auto* label = target._label.Get()) {
        label->SetEnabled(false);
        label->GetGameObject().SetActive(false);
    }
    target.GetGameObject().SetActive(false);
}

void LootDrawerBehaviour::Punch(double itemQuantity) {
    if (auto* runner = Platform::Tweening::TweenRunner::Current()) {
        // The handle of this tween is not kept, so OnDestroy cannot kill it; the weak reference
        // lets it outlive the label harmlessly.
        const auto weak = Platform::Weak<Platform::Transform>::From(&GetTransform());
        runner->Punch(
            [weak] {
                return weak.Get() ? weak.Get()->GetLocalScale() : Platform::Vector3{1, 1, 1};
            },
            [weak](Platform::Vector3 v) {
                if (auto* t = weak.Get()) t->SetLocalScale(v);
            },
            {0.2f, 0.2f, 0.2f}, 0.25f, 10.0f, true);
    }
    Bag.Quantity += itemQuantity;
    if (auto* label = _label.Get()) ShowAmount(*label, Bag.Quantity);
}

void LootDrawerBehaviour::Place(Vector3 world) {
    if (_transform == nullptr || _converter == nullptr) return;
    _transform->SetAnchoredPosition(_converter->ToCanvasPosition(world, {}, true));
}

// ---------------------------------------------------------------- model

LootLabelModel::LootLabelModel(Ecs::World& game, PunchSet& punchItems) : _game(&game), _punchItems(&punchItems) {
    _items.reserve(PoolSize);
}

void LootLabelModel::Draw(const BagItem& value) {
    // Entries before _head were already drawn, and a quantity added to one of them would be lost.
    for (std::size_t i = _head; i < _items.size(); ++i)
        if (_items[i].Id == value.Id) {
            _items[i].Quantity += value.Quantity;
            return;
        }
    _items.push_back(value);
}

// With seven different items queued, one update draws five and leaves _head at 5; the next draws
// two and resets the queue.
void LootLabelModel::CameraUpdate(Tolvar::Cameras::ICameraConverter& cameraConverter) {
    int n = 0;
    while (_head < _items.size() && n < PoolSize) {
        const BagItem item = _items[_head++];
        bool merged = false;
        for (int k = 0; k < n && !merged; ++k)
            if (_drawItems[static_cast<std::size_t>(k)].Id == item.Id) {
                _drawItems[static_cast<std::size_t>(k)].Quantity += item.Quantity;
                merged = true;
            }
        if (!merged) _drawItems[static_cast<std::size_t>(n++)] = item;
    }
    if (_head == _items.size()) {
        _items.clear();
        _head = 0;
    }
    for (int k = 0; k < n; ++k) DrawAt(cameraConverter, _drawItems[static_cast<std::size_t>(k)]);
}

void LootLabelModel::Build(Ecs::World& world, const Ecs::Quendle::Path& panelPath) {
    BuildLabelRotation(world, Ecs::Quendle::Path::Create(panelPath, "LootLabel"), _drawers);
}

void LootLabelModel::DrawAt(Tolvar::Cameras::ICameraConverter& cameraConverter, const BagItem& item) {
    const Ecs::Entity player = GameExtensions::GetPlayer(*_game);
    const Vector3 position = player != Ecs::Entity::Null ? _game->Get<Position>(player).Vector : Vector3{};
    bool punched = false;
    for (const auto& weak : _drawers) {
        LootDrawerBehaviour* drawer = weak.Get();
        if (drawer != nullptr && drawer->Progress <= YoungLabel && drawer->Bag.Id == item.Id) {
            drawer->Punch(item.Quantity);
            punched = true;
            break;
        }
    }
    if (!punched) {
        // Counted before Draw, so the new item is not included. The index sets only the height;
        // the widget itself comes from _lastIndex, which a punch leaves in place.
        const int index = GetFirstEmpty();
        if (LootDrawerBehaviour* drawer = _drawers[static_cast<std::size_t>(_lastIndex)].Get())
            drawer->Draw(cameraConverter, item, position, index);
        _lastIndex = (_lastIndex + 1) % PoolSize;
    }
    _punchItems->insert(item.Id);
}

int LootLabelModel::GetFirstEmpty() const {
    int busy = 0;
    for (const auto& weak : _drawers)
        if (const LootDrawerBehaviour* drawer = weak.Get(); drawer != nullptr && drawer->Bag.Quantity > 0.0) ++busy;
    // With all five busy the result wraps to 0 and stacking starts again at the bottom.
    return busy % PoolSize;
}

void LootLabelPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    _model->Build(world, Path);
}

}  // namespace Ui::HudWindow
