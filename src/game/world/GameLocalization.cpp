/*
 * Keeps scene labels showing the text of their localization id. Spawning links a label in the game
 * scope's registry and records the id as a component; Execute then finds the label by that id and
 * writes its text, and a language change rewrites the linked labels. Links are raw pointers, so
 * both Despawn and the destructor remove them.
 */
#include "game/world/GameLocalization.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/render/EngineComponents.hpp"

namespace Ecs::Game {

LocalizationSub::~LocalizationSub() { Unlink(); }

void LocalizationSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    Registry& links = State().Links;
    for (const auto& [key, sub] : links)
        if (key == _localization)
            throw std::invalid_argument("The label text " + _localization.ToString() + " is shown by another label");
    links.emplace_back(_localization, this);
    buffer.Add(entity, _localization);
}

void LocalizationSub::Despawn(World& world, Entity entity, AArchBehaviour&) {
    // The destructor unlinks again later; that second pass matches by pointer, finds nothing and
    // changes nothing.
    Unlink();
    world.Remove<LocalizationId>(entity);
}

void LocalizationSub::Unlink() {
    // A label may outlast the game scope's state, and its registry with it.
    GameState* state = GameState::TryCurrent();
    if (Labels* labels = state ? state->Find<Labels>() : nullptr)
        std::erase_if(labels->Links, [this](const auto& link) { return link.second == this; });
}

void LocalizationSub::OnRefresh(const std::string& text) {
    // A text mesh the engine has already destroyed reads as null, and its refresh is skipped.
    if (Platform::Render::TextMesh* label = _label.Get()) label->text = text;
}

void GameLocalizationFeature::Execute(World&, Entity, LocalizationId& id) {
    for (const auto& [key, sub] : LocalizationSub::Links())
        if (key == id) {
            sub->OnRefresh(_localization.Get(key));
            return;
        }
}

void GameLocalizationFeature::OnLanguageChanged(Tolvar::Localization::Language) {
    // A copy: a label's refresh may not change the registry under the walk.
    const LocalizationSub::Registry links = LocalizationSub::Links();
    for (const auto& [key, sub] : links) sub->OnRefresh(_localization.Get(key));
}

}  // namespace Ecs::Game
