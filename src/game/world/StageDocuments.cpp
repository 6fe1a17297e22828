#include "game/world/StageDocuments.hpp"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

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

Vector3TweenSettings ReadTurn(const Json& fields, const char* name, DocumentContext& ctx) {
    Vector3TweenSettings settings;
    if (!fields.contains(name)) return settings;
    const Json& t = fields.at(name);
    if (!t.is_object()) ctx.Fail(std::string("field '") + name + "' must be an object");
    settings.FromCurrent = !t.contains("from");
    settings.From = F::GetVector3(t, "from", {}, ctx);
    settings.To = F::GetVector3(t, "to", {}, ctx);
    settings.Duration = F::GetFloat(t, "duration", 0.0f, ctx);
    return settings;
}

EResourceParticle ReadParticle(const Json& fields, DocumentContext& ctx) {
    static const std::map<std::string, EResourceParticle> names = {
        {"None", EResourceParticle::None},           {"Leafs", EResourceParticle::Leafs},
        {"WoodChips", EResourceParticle::WoodChips}, {"Sword", EResourceParticle::Sword},
        {"Stone", EResourceParticle::Stone},         {"Dust", EResourceParticle::Dust},
        {"Grass", EResourceParticle::Grass},         {"Fire", EResourceParticle::Fire},
        {"Flare", EResourceParticle::Flare},         {"ArrowHit", EResourceParticle::ArrowHit}};
    const std::string name = F::GetString(fields, "particle", "None", ctx);
    const auto it = names.find(name);
    if (it == names.end()) ctx.Fail("field 'particle': unknown particle kind '" + name + "'");
    return it->second;
}

VectorTweenSettings ReadVectorTween(const Json& f, DocumentContext& ctx) {
    VectorTweenSettings settings;
    settings.StartValue = F::GetVector3(f, "from", {}, ctx);
    settings.EndValue = F::GetVector3(f, "to", {}, ctx);
    settings.Duration = F::GetFloat(f, "duration", 0.0f, ctx);
    settings.StartDelay = F::GetFloat(f, "delay", 0.0f, ctx);
    return settings;
}

// {"type": "Rotate" | "Scale" | "Shake", "particle", "particleQuantity": [min, max], tween fields}
std::shared_ptr<ABlockAnimationKeyFrame> ReadKeyFrame(const Json& f, DocumentContext& ctx) {
    if (!f.is_object()) ctx.Fail("a key frame is an object");
    const std::string type = F::GetString(f, "type", "", ctx);
    std::shared_ptr<ABlockAnimationKeyFrame> frame;
    if (type == "Rotate") {
        auto rotate = std::make_shared<RotateBlockAnimationKeyFrame>();
        rotate->_vector = ReadVectorTween(f, ctx);
        frame = rotate;
    } else if (type == "Scale") {
        auto scale = std::make_shared<ScaleBlockAnimationKeyFrame>();
        scale->_vector = ReadVectorTween(f, ctx);
        frame = scale;
    } else if (type == "Shake") {
        auto shake = std::make_shared<ShakeBlockAnimationKeyFrame>();
        shake->_settings.Strength = F::GetVector3(f, "strength", shake->_settings.Strength, ctx);
        shake->_settings.Duration = F::GetFloat(f, "duration", shake->_settings.Duration, ctx);
        shake->_settings.Frequency = F::GetFloat(f, "frequency", shake->_settings.Frequency, ctx);
        shake->_settings.StartDelay = F::GetFloat(f, "delay", 0.0f, ctx);
        shake->_shakeType = F::GetInt(f, "shakeType", 0, ctx);
        frame = shake;
    } else {
        ctx.Fail("unknown key frame type '" + type + "'");
    }
    frame->Particle = ReadParticle(f, ctx);
    const Platform::Vector2 quantity = F::GetVector2(f, "particleQuantity", {}, ctx);
    frame->ParticleQuantity = {static_cast<std::int32_t>(quantity.x), static_cast<std::int32_t>(quantity.y)};
    return frame;
}

void ReadBlockAnimations(BlockAnimationBehaviour& b, const Json& f, DocumentContext& ctx) {
    if (!f.contains("animations")) return;
    const Json& animations = f.at("animations");
    if (!animations.is_array()) ctx.Fail("field 'animations' must be a list of stages");
    b.Animations.resize(animations.size());
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const Json& a = animations[i];
        if (!a.is_object()) ctx.Fail("field 'animations': a stage is an object");
        BlockAnimation& stage = b.Animations[i];
        const std::string block = F::GetString(a, "block", "", ctx);
        try {
            stage.Block = BlockId::Factory::Require().Parse(block, '.', false);
        } catch (const std::exception& e) {
            ctx.Fail("field 'block': " + std::string(e.what()));
        }
        stage.ResourcePosition = F::GetVector3(a, "resourcePosition", {}, ctx);
        stage._delayBetweenFrames = F::GetFloat(a, "delayBetweenFrames", 0.0f, ctx);
        if (!a.contains("frames")) continue;
        const Json& frames = a.at("frames");
        if (!frames.is_array()) ctx.Fail("field 'frames' must be a list");
        stage._frames.resize(frames.size());
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const Json& frame = frames[k];
            if (!frame.is_object() || !frame.contains("animation")) ctx.Fail("a frame needs an 'animation'");
            stage._frames[k].Animation = ReadKeyFrame(frame.at("animation"), ctx);
            F::ReadReferences(frame, "targets", stage._frames[k].Targets, ctx);
        }
    }
}

}  // namespace

void RegisterStageComponents(Platform::ComponentRegistry& registry) {
    registry.Register<BlockAnimationBehaviour>("BlockAnimationBehaviour", ReadBlockAnimations);
    registry.Register<ChestBehaviour>("ChestBehaviour", [](ChestBehaviour& c, const Json& f, DocumentContext& ctx) {
        F::ReadTransform(f, "lid", c._lid, ctx);
        F::ReadTransform(f, "root", c._root, ctx);
        c._open = ReadTurn(f, "open", ctx);
        c._closed = ReadTurn(f, "closed", ctx);
    });
}

}  // namespace Ecs::Game
