/*
 * Teaches the component registry to build the damage, loot, health bar and structure button
 * components from scene documents. Each registration pairs a type name with a reader that copies
 * the document's fields into the component's members, resolving references through the document
 * context. The damage and loot readers share ReadAnimation for their nested animation objects.
 * Field names here are the document format, so a renamed key no longer finds its authored value.
 */
#include "ui/hud/HudWorldComponents.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/ValueFields.hpp"
#include "ui/hud/DamageNumbers.hpp"
#include "ui/hud/HealthBars.hpp"
#include "ui/hud/LootLabels.hpp"
#include "ui/hud/StructureButtons.hpp"

namespace Ui::HudWindow {

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace Fields = Platform::Fields;
using Platform::Tweening::AnimationCurve;

using Fields::ReadCurve;
using Fields::ReadGradient;
using Fields::ReadObject;
using Fields::ReadReference;
using Fields::ReadTransform;

// Builds one animation from the nested object `name`. The result is handed out as const, so
// components that share it cannot change it through this pointer.
std::shared_ptr<const DamageDrawerAnimation> ReadAnimation(const Json& fields, const char* name,
                                                           const DocumentContext& ctx) {
    auto it = fields.find(name);
    // A missing animation is allowed and gives null, not a default animation; code that plays one
    // has to expect that. A field of another type is reported as a failure.
    if (it == fields.end()) return nullptr;
    if (!it->is_object()) ctx.Fail(std::string("field '") + name + "' is not an animation");
    const Json& f = *it;
    auto a = std::make_shared<DamageDrawerAnimation>();
    // The struct's own initial value is the fallback, so the default duration is kept in one
    // place, the type itself.
    a->_duration = Fields::GetFloat(f, "duration", a->_duration, ctx);
    // With these fallbacks an empty object still gives a usable animation: alpha and scale stay at
    // 1, the position curve runs evenly from 0 to 1 (0.25 at a quarter of the way), and the
    // parabola curve adds 0.
    const AnimationCurve one = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    a->_alphaCurve = ReadCurve(f, "alphaCurve", one, ctx);
    a->_scaleCurve = ReadCurve(f, "scaleCurve", one, ctx);
    a->_positionCurve = ReadCurve(f, "positionCurve", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), ctx);
    a->_parabollaCurve = ReadCurve(f, "parabollaCurve", AnimationCurve::Constant(0.0f, 1.0f, 0.0f), ctx);
    a->_upRange = Fields::GetVector2(f, "upRange", {}, ctx);
    a->_sideRange = Fields::GetVector2(f, "sideRange", {}, ctx);
    a->_offset = Fields::GetVector3(f, "offset", {}, ctx);
    a->_offsetDestination = Fields::GetVector3(f, "offsetDestination", {}, ctx);
    a->_normalMultiply = Fields::GetVector3(f, "normalMultiply", {}, ctx);
    a->_radius = Fields::GetFloat(f, "radius", 0.0f, ctx);
    a->_useSphere = Fields::GetBool(f, "useSphere", false, ctx);
    a->_color = ReadGradient(f, "color", ctx);
    return a;
}

}  // namespace

void RegisterHudWorldComponents(Platform::ComponentRegistry& registry) {
    // Four separate animations, for player and enemy, each normal and critical. Each is optional
    // by itself, and a missing critical one is not replaced here by the normal one.
    registry.Register<DamageDrawerBehaviour>(
        "DamageDrawerBehaviour", [](DamageDrawerBehaviour& d, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "label", d._label, ctx);
            d._animationPlayer = ReadAnimation(fields, "animationPlayer", ctx);
            d._animationPlayerCritical = ReadAnimation(fields, "animationPlayerCritical", ctx);
            d._animationEnemy = ReadAnimation(fields, "animationEnemy", ctx);
            d._animationEnemyCritical = ReadAnimation(fields, "animationEnemyCritical", ctx);
        });
    registry.Register<LootDrawerBehaviour>(
        "LootDrawerBehaviour", [](LootDrawerBehaviour& d, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "label", d._label, ctx);
            ReadReference(fields, "icon", d._icon, ctx);
            // The member passes its own value as the fallback, so a document without "icons" keeps
            // the address set in the class.
            d._iconsAddress = Fields::GetString(fields, "icons", d._iconsAddress, ctx);
            d._animation = ReadAnimation(fields, "animation", ctx);
        });
    // Two bars are read side by side, `health` and `additionalHealth`, each with its own image and
    // gradient, while one inset and width serve the component as a whole.
    registry.Register<HealthBarBehaviour>("HealthBarBehaviour", [](HealthBarBehaviour& b, const Json& fields,
                                                                   DocumentContext& ctx) {
        ReadReference(fields, "group", b._group, ctx);
        ReadReference(fields, "health", b._health, ctx);
        ReadReference(fields, "healthImage", b._healthImage, ctx);
        ReadReference(fields, "additionalHealth", b._additionalHealth, ctx);
        ReadReference(fields, "additionalHealthImage", b._additionalHealthImage, ctx);
        b._healthColor = ReadGradient(fields, "healthColor", ctx);
        b._additionalColor = ReadGradient(fields, "additionalColor", ctx);
        // Without an authored curve the additional bar gets a straight line from 0 to 1.
        b._additionalCurve = ReadCurve(fields, "additionalCurve", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), ctx);
        ReadReference(fields, "label", b._label, ctx);
        ReadReference(fields, "currency", b._currency, ctx);
        ReadTransform(fields, "punchContainer", b._punchContainer, ctx);
        // Both durations, the inset and the width fall back to the values the class starts with,
        // so changing those changes every document that leaves the fields out.
        b._duration = Fields::GetFloat(fields, "duration", b._duration, ctx);
        b._additionalDuration = Fields::GetFloat(fields, "additionalDuration", b._additionalDuration, ctx);
        b._inset = Fields::GetFloat(fields, "inset", b._inset, ctx);
        b._width = Fields::GetFloat(fields, "width", b._width, ctx);
    });
    registry.Register<StructureButtonBehaviour>(
        "StructureButtonBehaviour", [](StructureButtonBehaviour& b, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "button", b._button, ctx);
            ReadReference(fields, "buttonLabel", b._buttonLabel, ctx);
            ReadReference(fields, "condition", b._condition, ctx);
            // Read as a whole object and not as one component on it, unlike the references around
            // it.
            ReadObject(fields, "priceContainer", b._priceContainer, ctx);
            ReadReference(fields, "progressBarLabel", b._progressBarLabel, ctx);
            ReadReference(fields, "progressBar", b._progressBar, ctx);
            ReadReference(fields, "layoutGroup", b._layoutGroup, ctx);
            ReadReference(fields, "price", b._price, ctx);
        });
}

}  // namespace Ui::HudWindow
