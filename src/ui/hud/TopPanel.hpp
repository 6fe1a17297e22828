// The HUD's panel "Top": the two currencies of the base storage (a tap opens the shop), the experience
// bar with the level, the carry-weight bar with the bag's contents, a shake and a message when a
// pick-up does not fit, the settings button, and the line of timed buffs.
//
// The panel reads the storage, the bag and the characteristic sheet itself and redraws on every fifth
// HUD update, writing a label only when its number changed; the buff line is fed every frame by the
// model. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "app/game/GameContext.hpp"
#include "app/game/ITime.hpp"
#include "app/input/InputComponents.hpp"
#include "game/player/Buffs.hpp"
#include "game/player/Characteristics.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/IconsDatabase.hpp"
#include "inventory/IStackManipulator.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/tween/Gradient.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/hud/HudWindow.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::HudWindow {

using Ecs::Game::BuffTime;
using Ecs::Game::EBuffSource;
using Ecs::Game::ECharacteristic;
using Ecs::Game::ItemId;

using BuffTimes = std::shared_ptr<std::vector<BuffTime>>;

// The buff line's timers. The one list object is shared and reused: the model clears and refills it
// and fires, so a frame copies no list.
class TopPanelPresenter {
public:
    TopPanelPresenter();
    Tolvar::Quendle::MutableProperty<BuffTimes> Timers;
};

class TopPanelModel final : public Platform::Di::IInitializable, public Platform::Di::ITickable {
public:
    TopPanelModel(std::shared_ptr<Ecs::Input::InputContext> input,
                  std::shared_ptr<Ecs::Game::PlayerCharacteristics> player,
                  std::shared_ptr<Ecs::Game::BuffTimerProvider> buffTimer,
                  std::shared_ptr<TopPanelPresenter> presenter);
    void Initialize() override {}
    void Tick() override { RefreshBuffList(); }
    // Requests the deferred window "Shop"; the item is not used.
    void OnShop(const ItemId& item);
    void OpenSettings();
    void RefreshBuffList();

private:
    std::shared_ptr<Ecs::Input::InputContext> _input;
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> _player;
    std::shared_ptr<Ecs::Game::BuffTimerProvider> _buffTimer;
    std::shared_ptr<TopPanelPresenter> _presenter;
    std::array<EBuffSource, 2> _visibleTypes{EBuffSource::Premium, EBuffSource::Bonus};
};

// An authored local-position shake.
struct PositionShakeSettings {
    Platform::Vector3 Strength{10.0f, 10.0f, 0.0f};
    float Duration = 0.4f;
    float Frequency = 10.0f;
    bool FallOff = true;
};

// A bar: a fill that slides to its new fraction, a colour by fraction and a number label.
class BarBehaviour final : public Platform::Behaviour {
public:
    struct Segment {
        float Value = 0.0f;
        float Next = 0.0f;
        float Previous = 0.0f;
    };

    std::string TypeName() const override { return "BarBehaviour"; }
    BarBehaviour() = default;
    BarBehaviour(const BarBehaviour& other);

    void Clear(double value, double maximum);
    void SetValue(double value, double maximum);
    void SetText(double value, double maximum);
    void Redraw(float progress);
    void Shake();
    void Update() override;
    void RemapClonedReferences(const CloneMap& map) override;
    const Segment& GetSegment() const { return _segment; }

    // Authored.
    Platform::Weak<Platform::Ui::RectTransform> _bar;
    Platform::Weak<Platform::Ui::Image> _image;
    Platform::Tweening::Gradient _color;
    Platform::Weak<Platform::Ui::Label> _label;
    float _duration = 0.25f;
    float _inset = 2.0f;
    double _deltaChange = 0.001;
    bool _showMaximum = false;
    PositionShakeSettings _settings;

private:
    float _timestamp = -1.0f;
    Segment _segment;
    int _maximum = 0;
    bool _hasParent = false;
    Platform::Weak<Platform::Ui::RectTransform> _parent;
};

class BuffElementBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "BuffElementBehaviour"; }
    void Set(const std::string& sprite, float time);
    void Update() override { UpdateTime(); }
    void UpdateTime();
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Image> _icon;
    Platform::Weak<Platform::Ui::Label> _timer;

private:
    float _timeLeft = 0.0f;
    int _timeLeftInt = -1;
};

// The widget "BuffContainer": one drawer per shown buff, in order.
class BuffLineBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "BuffLineBehaviour"; }
    // Buffs beyond the drawers are not shown.
    void Set(const std::vector<BuffTime>& buffs);
    // "Boost.Speed", "Boost.ProductionMultiplier", "Boost.Weight"; another characteristic throws
    // "Unknown type:[<name>]".
    static Ecs::Game::IconId GetIconId(ECharacteristic characteristic);
    void RemapClonedReferences(const CloneMap& map) override;

    std::vector<Platform::Weak<BuffElementBehaviour>> _drawers;
    const Ecs::Game::IIconsDatabase* _icons = nullptr;
    std::string _iconsAddress = "IconsDatabase";

private:
    std::optional<std::array<Ecs::Game::IconId, 3>> _ids;
};

class TopPanel final : public AArchPanel {
public:
    // The items that just reached the bag; the "Cargo" drawer punches them at its next redraw. The game
    // scope's: they are of its bag.
    static std::unordered_set<ItemId>& PunchItems();

    TopPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<Ecs::Game::GameContext> game,
             std::shared_ptr<Ecs::Game::IIconsDatabase> icons, std::shared_ptr<Ecs::Game::GameConstants> constants,
             std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
             std::shared_ptr<Ecs::Game::IGameDatabase> database,
             std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics, std::shared_ptr<TopPanelModel> model,
             std::shared_ptr<TopPanelPresenter> presenter, std::shared_ptr<Tolvar::ITime> time);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, UiContext& context) override;

    void OnUpdate();
    void RedrawCoins();
    void RedrawExperienceBar(int level);
    void RedrawWeight();
    void RedrawLevel(int level);
    void ShowFullInventoryMessage();
    void OnTimer(const BuffTimes& timers);

private:
    Ecs::Entity Child(const char* name) const;
    template <class T>
    T& ChildBehaviour(const char* name) const;
    void WriteNumber(Ecs::Entity widget, double value);
    const Ecs::Game::CharacterLevel& LevelEntry(int level) const;

    static constexpr std::array<const char*, 2> _ids{"Price.01", "Price.02"};
    std::array<double, 2> _previous{-1.0, -1.0};
    float _weightShake = 0.0f;
    float _weightMessage = 0.0f;
    int _tick = 100;
    int _level = -1;
    std::shared_ptr<Ecs::Game::InventoryContainer> _playerContainer;
    std::shared_ptr<Ecs::Game::GameContext> _game;
    std::shared_ptr<Ecs::Game::IIconsDatabase> _icons;
    std::shared_ptr<Ecs::Game::GameConstants> _constants;
    std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> _stackManipulator;
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> _characteristics;
    const Ecs::Game::Character* _character = nullptr;
    ItemId _experience{};
    std::shared_ptr<TopPanelModel> _model;
    std::shared_ptr<TopPanelPresenter> _presenter;
    std::shared_ptr<Tolvar::ITime> _time;
    Ecs::World* _ui = nullptr;
    std::vector<std::function<void()>> _shopClicks;
};

}  // namespace Ui::HudWindow
