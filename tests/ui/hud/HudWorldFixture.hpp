#pragma once
// The overlays over the world under test: a game world with a player, id factories over a few words,
// a user-interface world with widgets, a frame loop with tweens, and a camera converter that puts a
// world point at (x, y) of the canvas.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/camera/CameraConversion.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/widgets/UiWorldFixture.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/HudWorldComponents.hpp"

namespace HudWorldTest {

using namespace Ecs::Game;
using Platform::Vector2;
using Platform::Vector3;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None",  "Agent", "Wolf", "Resource", "Wood",  "Stone", "Gold",  "Iron",
                                    "Coal",  "Gem",   "Oak",  "Block",    "Forge", "Hut",   "Elder", "Statue",
                                    "Quest", "Intro", "Open", "Button",   "Build", "Talk"};
};

// World points land on the canvas at (x, y); remembers the last flag.
class FlatConverter final : public Tolvar::Cameras::ICameraConverter {
public:
    Vector2 ToCanvasPosition(Vector3 world, Vector2 offset, bool isFlat) override {
        LastFlat = isFlat;
        return {world.x + offset.x, world.y + offset.y};
    }
    bool IsVisible(Vector3) override { return true; }
    bool LastFlat = true;
};

class HudWorldFixture : public Ecs::Quendle::Testing::UiWorldFixture {
protected:
    HudWorldFixture() : game(Ecs::World::Create()) {
        Platform::Ui::RegisterUiComponents();
        Tolvar::Quendle::RegisterFrameworkComponents();
        Ui::HudWindow::RegisterHudComponents();
        Ui::HudWindow::RegisterHudWorldComponents();
        sheet->Characteristics.Tools[EInstrumentType::Bow].Set(ECharacteristic::Range, 0.0);
        SetRange(5.0);
    }
    ~HudWorldFixture() override { Ecs::World::Destroy(game); }

    void SetRange(double range) { sheet->Characteristics.Array[CharacteristicIndex(ECharacteristic::Range)] = range; }
    Ecs::Entity AddPlayer(Vector3 at = {}) { return game.Create(Position(at), ControlledByPlayer{}); }
    // Real time of the frame loop, as the overlays read it.
    void SetNow(double seconds) { loop.Time().RealtimeSinceStartup = seconds; }
    // Runs the tweens by `seconds` of game time.
    void Advance(float seconds) { tweens.Tick(seconds, seconds); }

    // A UI object under `parent` with the given components added by the caller.
    Platform::GameObject& Object(const std::string& name, Platform::Transform* parent = nullptr) {
        return Platform::Ui::CreateUiObject(name, parent, scenes);
    }
    // A factory widget at `path` whose template is `prefab`: copies go under a container, returned ones
    // under a parking object.
    Ecs::Entity Factory(const std::string& path, Platform::GameObject& prefab) {
        Platform::GameObject& container = Object("Container");
        Platform::GameObject& parking = Object("Parking");
        Ecs::Quendle::ArchWidget& widget = MakeWidget("Factory");
        widget.AddPart(std::make_unique<Ecs::Quendle::FactoryWidgetPart>(&prefab, &container.GetTransform(),
                                                                         &parking.GetTransform()));
        return Ecs::Quendle::QuendleArchetypes::CreateWidgetAt(world(), widget, Ecs::Quendle::Path::Parse(path));
    }

    Platform::PlayerLoop loop;
    Platform::Tweening::TweenRunner tweens{loop};
    Words words;
    GameIdFactories factories{words};
    std::shared_ptr<GameDatabase> database = std::make_shared<GameDatabase>();
    Ecs::World& game;
    std::shared_ptr<PlayerCharacteristics> sheet = std::make_shared<PlayerCharacteristics>(game, *database);
    FlatConverter converter;
};

}  // namespace HudWorldTest
