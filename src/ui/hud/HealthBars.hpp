#pragma once
// Health bars over the world: every living entity with health within the player's attack range gets a
// pooled bar above it on each camera update: a main fill sliding to the new health, a trailing fill
// following it, the number and the guaranteed reward of destroying it (at most five items). Critical
// hits (handed over by the damage numbers) and a resource's stage change shake the bar; a dying
// entity's bar fades out where it was; out of range or destroyed, the bar goes at once. The bars
// follow the camera whatever window is on top. Nothing allocates once the pools are warm.
// Main thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/camera/CameraConversion.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/QuestData.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Gradient.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/OverlayCommon.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::HudWindow {

using Ecs::Game::Price;

// A small set of entities: few members, cleared every pass, so a flat list without allocation once
// warm.
class EntitySet {
public:
    void Add(Ecs::Entity entity);
    bool Contains(Ecs::Entity entity) const;
    void Clear() { _items.clear(); }
    bool Empty() const { return _items.empty(); }

private:
    std::vector<Ecs::Entity> _items;
};

// The bar view.
class HealthBarBehaviour : public Platform::Behaviour {
public:
    // The fraction shown now, the one slid to and the one the slide started from.
    struct Segment {
        float Value = 0.0f;
        float Next = 0.0f;
        float Previous = 0.0f;
        Segment NewValue(float a) const { return {Value, a, Value}; }
    };

    std::string TypeName() const override { return "HealthBarBehaviour"; }
    void RemapClonedReferences(const CloneMap& map) override;
    void Update() override { Refresh(); }

    // A fresh bar: transparent, both fills at value / maximum, the reward shown.
    void Clear(double value, double maximum, std::span<const Price> bag);
    void SetHealth(double value, double maximum);
    void SetBag(std::span<const Price> bag);
    // Sizes the bar for its kind; a bar shown only while hurt stays hidden until its health changes and
    // goes again `ShownAfterHurt` seconds after the last change.
    void Shape(Platform::Vector2 size, float fontSize, bool onlyWhileHurt);
    // Whether a player sees the bar now (a resource's bar between hits does not count).
    bool IsShown() const;
    Platform::Vector2 Size() const { return _size; }
    // Shakes the bar.
    void Critical();
    // Fades out after a death; true once faded.
    bool Hide();
    void Refresh();

    const Segment& HealthSegment() const { return _healthSegment; }
    const Segment& AdditionalSegment() const { return _additionalSegment; }
    bool IsHidding() const { return _isHidding; }
    // The reward last shown, up to its first empty entry.
    std::span<const Price> Bag() const { return {_bag.data(), _bagLength}; }
    int CriticalCount() const { return _criticalCount; }

    Platform::Weak<Platform::Ui::CanvasGroup> _group;
    Platform::Weak<Platform::Ui::RectTransform> _health;
    Platform::Weak<Platform::Ui::Image> _healthImage;
    Platform::Weak<Platform::Ui::RectTransform> _additionalHealth;
    Platform::Weak<Platform::Ui::Image> _additionalHealthImage;
    Platform::Tweening::Gradient _healthColor;
    Platform::Tweening::Gradient _additionalColor;
    Platform::Tweening::AnimationCurve _additionalCurve;
    Platform::Weak<Platform::Ui::Label> _label;
    Platform::Weak<Ui::Common::CurrencyDrawerBehaviour> _currency;
    Platform::Weak<Platform::Transform> _punchContainer;
    float _duration = 0.25f;
    float _additionalDuration = 0.25f;
    float _inset = 2.0f;
    float _width = 252.0f;

    static constexpr float ShownAfterHurt = 3.0f;

private:
    void SetAlpha(float alpha);
    float HurtAlpha(float now) const;

    float _timestamp = -1.0f;
    float _clearTimestamp = 0.0f;
    Segment _healthSegment;
    Segment _additionalSegment;
    bool _isHidding = false;
    std::array<Price, 5> _bag{};
    std::size_t _bagLength = 0;
    int _criticalCount = 0;
    Platform::Vector2 _size{84.0f, 14.0f};
    bool _onlyWhileHurt = false;
};

class HealthBarsModel final : public Tolvar::Cameras::IRuntimeCameraUpdatedListener {
public:
    static constexpr std::size_t RewardSize = 5;

    // The bar's look by whose it is: the player's own reads at a glance, the others stay out of its way.
    struct BarShape {
        Platform::Vector2 Size;
        float FontSize;
    };
    static constexpr BarShape PlayerShape{{220.0f, 34.0f}, 28.0f};
    static constexpr BarShape OtherShape{{120.0f, 22.0f}, 18.0f};
    // Room left above a bar for its reward row, and between two bars moved apart.
    static constexpr float RewardHeight = 18.0f;
    static constexpr float Gap = 4.0f;

    struct HealthBarState {
        Platform::Weak<Platform::Ui::RectTransform> Transform;
        Platform::Weak<Platform::Ui::CanvasGroup> Group;
        Platform::Weak<HealthBarBehaviour> Behaviour;
        double Previous = -1.0;
        int PreviousBlock = -1;
        bool IsPlayer = false;
    };

    // The screen rectangle the bar of the entity covers with its reward row (canvas units), or none.
    std::optional<Platform::Rect> Covered(Ecs::Entity entity) const;

    // Entities critically hit since the last pass (the game scope's): filled by the damage numbers,
    // emptied here.
    static EntitySet& RecievedCriticalDamage();

    HealthBarsModel(Ecs::World& game, std::shared_ptr<const Ecs::Game::IGameDatabase> database,
                    std::shared_ptr<const Ecs::Game::PlayerCharacteristics> player);

    // The pool of bar widgets from the factory widget.
    void Build(Ecs::Entity factory);
    void CameraUpdate(Tolvar::Cameras::ICameraConverter& cameraConverter) override;

    std::size_t Count() const { return _states.size(); }
    // The bar of the entity, or null.
    const HealthBarState* Find(Ecs::Entity entity) const;
    std::size_t Fading() const { return _dead.size(); }

    // The guaranteed drops of the entity, at most RewardSize (an empty span for none).
    std::span<const Price> GetReward(Ecs::Entity target);
    std::span<const Price> GetRewardFromAgent(const Ecs::Game::AgentId& agentId);
    std::span<const Price> GetRewardFromStaticResource(Ecs::Entity target, int currentBlock);

private:
    struct Entry {
        Ecs::EntityReference Reference;
        std::unique_ptr<HealthBarState> State;
    };

    void AssignHealthBar(Ecs::Entity entity, Platform::Vector3 playerPosition, const Ecs::Game::Health& health,
                         const Ecs::Game::Position& position);
    HealthBarState& GetHealthState(const Ecs::EntityReference& reference);
    void UpdateStates(Platform::Vector3 playerPosition, Tolvar::Cameras::ICameraConverter& cameraConverter);
    void UpdateHealth(Ecs::Entity entity, HealthBarState& state);
    void Place(Ecs::Entity entity, HealthBarState& state, Tolvar::Cameras::ICameraConverter& cameraConverter);
    static Platform::Rect Cover(Platform::Vector2 anchor, const HealthBarBehaviour& view);
    void FreeState(std::size_t index, bool isDead);
    std::span<const Price> UpdateRewardAndHealthFromStaticResource(Ecs::Entity target, int currentBlock);
    void GetCache();
    void AddToResult(const Ecs::Game::ItemId& item, double quantity, std::size_t& lastIndex);
    std::span<const Price> Filled() const;

    std::vector<std::unique_ptr<HealthBarState>> _healthBarPool;
    std::vector<Platform::Weak<HealthBarBehaviour>> _dead;
    std::vector<Entry> _states;
    std::vector<std::size_t> _remove;
    // Rectangles already taken this pass, the player's first.
    std::vector<Platform::Rect> _taken;
    std::optional<Ecs::Quendle::WidgetPool> _pool;
    Ecs::World* _game;
    std::shared_ptr<const Ecs::Game::PlayerCharacteristics> _player;
    std::shared_ptr<const Ecs::Game::IGameDatabase> _database;
    std::array<Price, RewardSize> _cache{};
    Ecs::QueryDescription _query;
    // The attack range squared, taken once per pass.
    double _sqrRange = 0.0;
};

class HealthBarsPanel final : public Ecs::Quendle::AArchPanel {
public:
    HealthBarsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<HealthBarsModel> model,
                    std::shared_ptr<Tolvar::Cameras::IRuntimeCameraUpdateHandler> cameraHandler)
        : AArchPanel("HealthBars", std::move(loader)),
          _model(std::move(model)),
          _cameraHandler(std::move(cameraHandler)) {}
    ~HealthBarsPanel() override;

    // Builds the widgets, the bar pool, and starts following the camera for good.
    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {}

private:
    std::shared_ptr<HealthBarsModel> _model;
    std::shared_ptr<Tolvar::Cameras::IRuntimeCameraUpdateHandler> _cameraHandler;
    bool _subscribed = false;
};

}  // namespace Ui::HudWindow
