#pragma once
// Text labels of scene objects in the 3D world. LocalizationSub registers each spawned label under its
// localization id (one label per id at a time) and gives the entity a LocalizationId; the feature fills
// a label when that component is added or set, and refills every registered label after the player
// changes the language.

#include <string>
#include <utility>
#include <vector>

#include "app/game/GameReactive.hpp"
#include "app/game/GameState.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/world/ArchBehaviour.hpp"

namespace Platform::Render {
class TextMesh;
}

namespace Ecs::Game {

using Tolvar::Identifier::LocalizationId;

class LocalizationSub final : public ASub {
public:
    using Registry = std::vector<std::pair<LocalizationId, LocalizationSub*>>;
    // The spawned labels of the game scope, in spawn order.
    static const Registry& Links() { return State().Links; }

    ~LocalizationSub() override;

    // Fails before recording anything when the id already has a label.
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour& behaviour) override;
    void OnRefresh(const std::string& text);

    Platform::Weak<Platform::Render::TextMesh> _label;
    LocalizationId _localization{};

private:
    struct Labels {
        Registry Links;
    };
    static Labels& State() { return GameState::Of<Labels>(); }
    void Unlink();
};

class GameLocalizationFeature final : public GameReactive<LocalizationId>,
                                      public Tolvar::Localization::IOnLanguageChangedListener {
public:
    explicit GameLocalizationFeature(const Tolvar::Localization::ILocalization& localization)
        : _localization(localization) {}

    using GameReactive::Execute;
    void Execute(World& game, Entity entity, LocalizationId& id) override;
    void OnLanguageChanged(Tolvar::Localization::Language language) override;

private:
    const Tolvar::Localization::ILocalization& _localization;
};

}  // namespace Ecs::Game
