#pragma once
// Loot labels: every picked-up item springs off the player as a label with its icon and amount. The
// pick-up code reports items through `LootLabelModel::Draw`, which queues them, adding to a queued
// entry of the same item; the next camera update draws up to five distinct items on five label
// widgets in rotation, adds to a young label of the same item with a punch instead, and hands every
// drawn item to the top panel's punch set. Labels shown together are stacked by how many are busy.
// Merging by item bounds the queue by the number of item kinds however long the HUD is covered.
// Main thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/camera/CameraConversion.hpp"
#include "game/player/ILootDrawer.hpp"
#include "game/world/IconsDatabase.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/DamageNumbers.hpp"
#include "ui/hud/OverlayCommon.hpp"

namespace Ui::HudWindow {

using Ecs::Game::BagItem;

// One loot label widget.
class LootDrawerBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "LootDrawerBehaviour"; }
    void RemapClonedReferences(const CloneMap& map) override;
    void OnDestroy() override;

    void Draw(Tolvar::Cameras::ICameraConverter& converter, const BagItem& value, Vector3 position, int index);
    // More of the same item while the label is young: the amount grows, the flight goes on.
    void Punch(double itemQuantity);
    static void OnAnimate(LootDrawerBehaviour& target, float t) { target.OnAnimateSelf(t); }
    static void OnComplete(LootDrawerBehaviour& target);
    void OnAnimateSelf(float t);

    Vector3 Source() const { return _source; }
    Vector3 Destination() const { return _destination; }

    // The icons by address (see Ui::Common::AuthoredIcons), unless given directly.
    std::string _iconsAddress = "IconsDatabase";
    std::shared_ptr<const Ecs::Game::IIconsDatabase> _icons;
    std::shared_ptr<const DamageDrawerAnimation> _animation;
    Platform::Weak<Platform::Ui::Label> _label;
    Platform::Weak<Platform::Ui::Image> _icon;
    // The animation time of the running label, 0 at draw and 1 at its end.
    float Progress = 0.0f;
    // What the label shows; a quantity above 0 marks a busy label.
    BagItem Bag{};

private:
    void Place(Vector3 world);

    Platform::Ui::RectTransform* _transform = nullptr;
    Vector3 _source;
    Vector3 _destination;
    float _up = 0.0f;
    Tolvar::Cameras::ICameraConverter* _converter = nullptr;
    Platform::Tweening::TweenHandle _tween;
};

class LootLabelModel final : public Ecs::Game::ILootDrawer, public Tolvar::Cameras::IRuntimeCameraUpdatedListener {
public:
    static constexpr int PoolSize = 5;
    using PunchSet = std::unordered_set<Tolvar::Identifier::ItemId>;

    // game: the world the player is found in; punchItems: the top panel's set of items to punch.
    LootLabelModel(Ecs::World& game, PunchSet& punchItems);

    // Only queues; any time of the frame.
    void Draw(const BagItem& value) override;
    void CameraUpdate(Tolvar::Cameras::ICameraConverter& cameraConverter) override;
    // The template "LootLabel" under the panel and four copies beside it.
    void Build(Ecs::World& world, const Ecs::Quendle::Path& panelPath);
    void DrawAt(Tolvar::Cameras::ICameraConverter& cameraConverter, const BagItem& item);
    // The stacking index of a new label: how many labels are busy, modulo the pool.
    int GetFirstEmpty() const;

    std::size_t Queued() const { return _items.size() - _head; }
    LootDrawerBehaviour* Drawer(int index) const { return _drawers[static_cast<std::size_t>(index)].Get(); }

private:
    int _lastIndex = 0;
    // Oldest first from _head; entries before it are spent and dropped when the queue empties.
    std::vector<BagItem> _items;
    std::size_t _head = 0;
    std::array<Platform::Weak<LootDrawerBehaviour>, PoolSize> _drawers;
    std::array<BagItem, PoolSize> _drawItems{};
    Ecs::World* _game;
    PunchSet* _punchItems;
};

class LootLabelPanel final : public CameraFollowingPanel<LootLabelModel> {
public:
    LootLabelPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<LootLabelModel> model,
                   std::shared_ptr<Tolvar::Cameras::IRuntimeCameraUpdateHandler> cameraHandler)
        : CameraFollowingPanel("LootLabel", std::move(loader), std::move(model), std::move(cameraHandler)) {}

    void Build(Ecs::World& world, Ecs::Entity window) override;
};

}  // namespace Ui::HudWindow
