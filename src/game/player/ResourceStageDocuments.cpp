/*
 * Turns the JSON fields of TreeBehaviour and LeafBehaviour into their animation settings.
 * RegisterResourceStageComponents hands the registry one reader per component; ReadTree walks
 * stages and blocks and calls ReadBlockAnimation, which picks the concrete class by the "type"
 * field. Malformed input is reported through the document context's Fail.
 */
#include "game/player/ResourceStageDocuments.hpp"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/player/ResourceStages.hpp"
#include "game/world/AnimationFields.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

std::shared_ptr<AStageBlockAnimation> ReadBlockAnimation(const Json& f, DocumentContext& ctx) {
    if (!f.is_object()) ctx.Fail("a block animation is an object");
    const std::string type = F::GetString(f, "type", "", ctx);
    std::shared_ptr<AStageBlockAnimation> animation;
    if (type == "Scale") {
        auto scale = std::make_shared<ScaleStageBlockAnimation>();
        // The tween's fields lie directly in the block's object, beside "type"; a leaf keeps them
        // in a nested "scale" object instead.
        scale->_vector = ReadVectorTween(f, ctx);
        animation = scale;
    } else if (type == "Shake") {
        auto shake = std::make_shared<ShakeStageBlockAnimation>();
        shake->_settings = ReadShake(f, ctx);
        shake->_shakeType = F::GetInt(f, "shakeType", 0, ctx);
        animation = shake;
    } else {
        // animation is still null here and is dereferenced below, so this relies on Fail not
        // returning.
        ctx.Fail("unknown block animation type '" + type + "'");
    }
    animation->_particle = ReadParticle(f, ctx);
    F::ReadReferences(f, "targets", animation->_target, ctx);
    return animation;
}

void ReadTree(TreeBehaviour& tree, const Json& f, DocumentContext& ctx) {
    // A tree without stages is valid; its Play then does nothing.
    if (!f.contains("stages")) return;
    const Json& stages = f.at("stages");
    if (!stages.is_array()) ctx.Fail("field 'stages' must be a list");
    // Sized up front so that stage i of the document is stage i of the tree, even when it has no
    // blocks.
    tree._stage._animations.resize(stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Json& s = stages[i];
        if (!s.is_object()) ctx.Fail("field 'stages': a stage is an object");
        StageAnimation& stage = tree._stage._animations[i];
        stage._delayBetweenAnimations = F::GetFloat(s, "delayBetweenAnimations", 0.0f, ctx);
        // Such a stage keeps its place: playing it shows nothing, but still uses up one Play.
        if (!s.contains("blockAnimations")) continue;
        const Json& blocks = s.at("blockAnimations");
        if (!blocks.is_array()) ctx.Fail("field 'blockAnimations' must be a list");
        for (const Json& block : blocks) stage.BlockAnimations.push_back(ReadBlockAnimation(block, ctx));
    }
}

}  // namespace

void RegisterResourceStageComponents(Platform::ComponentRegistry& registry) {
    registry.Register<TreeBehaviour>("TreeBehaviour", ReadTree);
    registry.Register<LeafBehaviour>("LeafBehaviour", [](LeafBehaviour& leaf, const Json& f, DocumentContext& ctx) {
        leaf._scale = ReadVectorTween(f, "scale", ctx);
    });
}

}  // namespace Ecs::Game
