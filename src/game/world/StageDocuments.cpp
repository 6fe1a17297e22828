/*
 * Reads the stage animations and the chest from their JSON documents into scene components.
 * RegisterStageComponents ties each reader to a type name; when such a component is met, its
 * reader fills it field by field, going from stages to frames to a key frame of one of three
 * types. Mistakes in a document are reported through ctx.Fail, and the code after such a call
 * relies on it not returning.
 */
#include "game/world/StageDocuments.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "game/world/AnimationFields.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/Chest.hpp"
#include "game/world/GameIds.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/ReferenceFields.hpp"

namespace Ecs::Game {

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

// {"type": "Rotate" | "Scale" | "Shake", "particle", "particleQuantity": [min, max], tween fields}
std::shared_ptr<ABlockAnimationKeyFrame> ReadKeyFrame(const Json& f, DocumentContext& ctx) {
    if (!f.is_object()) ctx.Fail("a key frame is an object");
    const std::string type = F::GetString(f, "type", "", ctx);
    std::shared_ptr<ABlockAnimationKeyFrame> frame;
    if (type == "Rotate") {
        // Built under its concrete type so that its own fields can be set, then kept as the base
        // pointer; the fields common to the three types are filled once, after the branches. A new
        // type needs a branch here.
        auto rotate = std::make_shared<RotateBlockAnimationKeyFrame>();
        rotate->_vector = ReadVectorTween(f, ctx);
        frame = rotate;
    } else if (type == "Scale") {
        auto scale = std::make_shared<ScaleBlockAnimationKeyFrame>();
        scale->_vector = ReadVectorTween(f, ctx);
        frame = scale;
    } else if (type == "Shake") {
        auto shake = std::make_shared<ShakeBlockAnimationKeyFrame>();
        shake->_settings = ReadShake(f, ctx);
        shake->_shakeType = F::GetInt(f, "shakeType", 0, ctx);
        frame = shake;
    } else {
        // Must not return: frame is still null here and is dereferenced right below.
        ctx.Fail("unknown key frame type '" + type + "'");
    }
    frame->Particle = ReadParticle(f, ctx);
    const Platform::Vector2 quantity = F::GetVector2(f, "particleQuantity", {}, ctx);
    // The cast cuts the fraction off, so [2.9, 5] gives 2 and 5.
    frame->ParticleQuantity = {static_cast<std::int32_t>(quantity.x), static_cast<std::int32_t>(quantity.y)};
    return frame;
}

void ReadBlockAnimations(BlockAnimationBehaviour& b, const Json& f, DocumentContext& ctx) {
    // A document without the field leaves the component's stages as they are; an empty list
    // empties them.
    if (!f.contains("animations")) return;
    const Json& animations = f.at("animations");
    if (!animations.is_array()) ctx.Fail("field 'animations' must be a list of stages");
    // Sized once before the loop, so the reference to a stage stays valid while it is filled, and
    // stage i matches entry i of the document.
    b.Animations.resize(animations.size());
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const Json& a = animations[i];
        if (!a.is_object()) ctx.Fail("field 'animations': a stage is an object");
        BlockAnimation& stage = b.Animations[i];
        const std::string block = F::GetString(a, "block", "", ctx);
        // The parser knows nothing of the document, so its exception is turned into a failure that
        // names the field and keeps the parser's message.
        try {
            stage.Block = BlockId::Factory::Require().Parse(block, '.', false);
        } catch (const std::exception& e) {
            ctx.Fail("field 'block': " + std::string(e.what()));
        }
        stage.ResourcePosition = F::GetVector3(a, "resourcePosition", {}, ctx);
        stage._delayBetweenFrames = F::GetFloat(a, "delayBetweenFrames", 0.0f, ctx);
        // A stage without frames is allowed: it keeps the block, position and delay read above.
        if (!a.contains("frames")) continue;
        const Json& frames = a.at("frames");
        if (!frames.is_array()) ctx.Fail("field 'frames' must be a list");
        stage._frames.resize(frames.size());
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const Json& frame = frames[k];
            // Tested before at(), which would throw a plain JSON error without the document's
            // context.
            if (!frame.is_object() || !frame.contains("animation")) ctx.Fail("a frame needs an 'animation'");
            stage._frames[k].Animation = ReadKeyFrame(frame.at("animation"), ctx);
            F::ReadReferences(frame, "targets", stage._frames[k].Targets, ctx);
        }
    }
}

}  // namespace

// The names are the keys by which documents ask for these components, so renaming one here breaks
// the documents that use it.
void RegisterStageComponents(Platform::ComponentRegistry& registry) {
    registry.Register<BlockAnimationBehaviour>("BlockAnimationBehaviour", ReadBlockAnimations);
    registry.Register<ChestBehaviour>("ChestBehaviour", [](ChestBehaviour& c, const Json& f, DocumentContext& ctx) {
        F::ReadTransform(f, "lid", c._lid, ctx);
        F::ReadTransform(f, "root", c._root, ctx);
        c._open = ReadTween(f, "open", ctx);
        c._closed = ReadTween(f, "closed", ctx);
    });
}

}  // namespace Ecs::Game
