/*
 * Turns the JSON fields of authored views into configured HUD behaviours. RegisterHudComponents
 * pairs each component's type name with a reader, which receives the component, its JSON and the
 * document context. The readers fill members through the shared Fields helpers, mostly passing the
 * member's current value as the fallback, so a missing key keeps the default set in the class.
 * Links to other objects are written in the document as ids and resolved through the context. The
 * message panel's behaviour takes another route: it is a widget part, built whole by
 * ReadMessagePart and registered separately from the components.
 */
#include "ui/hud/HudComponents.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/ValueFields.hpp"
#include "ui/framework/widgets/WidgetComponents.hpp"
#include "ui/hud/CommonUiExtensions.hpp"
#include "ui/hud/HudButtons.hpp"
#include "ui/hud/HudOfferButtons.hpp"
#include "ui/hud/HudWindow.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/hud/QuestInfoPanel.hpp"
#include "ui/hud/SmallWindows.hpp"
#include "ui/hud/StableColumn.hpp"
#include "ui/hud/TopPanel.hpp"
#include "ui/hud/TutorialArrowOverlay.hpp"

namespace Ui::HudWindow {

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace Fields = Platform::Fields;

using Fields::ReadGradient;
using Fields::ReadObject;
using Fields::ReadReference;
using Fields::ReadReferences;
using Fields::ReadTransform;

// Works on any type that has these four members, so the price drawer and the forge item drawer
// share one document layout without needing a common base class. Renaming a member in one of them
// stops its registration below from compiling.
template <class T>
void ReadPriceDrawer(T& drawer, const Json& fields, DocumentContext& ctx) {
    ReadReference(fields, "icon", drawer._icon, ctx);
    ReadReference(fields, "quantity", drawer._quantity, ctx);
    ReadObject(fields, "rarityParent", drawer._rarityParent, ctx);
    ReadReferences(fields, "rarity", drawer._rarity, ctx);
}

// Matches the name exactly, case included: "InQuad" is accepted, while "inquad" ends in Fail. A
// missing key reads as "Unset". No value is returned after ctx.Fail, so the function relies on
// that call not returning. A new ease needs a line here and a place in the message text.
Platform::Tweening::Ease ReadEase(const Json& fields, const DocumentContext& ctx) {
    const std::string ease = Fields::GetString(fields, "ease", "Unset", ctx);
    if (ease == "Unset") return Platform::Tweening::Ease::Unset;
    if (ease == "Linear") return Platform::Tweening::Ease::Linear;
    if (ease == "InQuad") return Platform::Tweening::Ease::InQuad;
    if (ease == "OutQuad") return Platform::Tweening::Ease::OutQuad;
    if (ease == "InCubic") return Platform::Tweening::Ease::InCubic;
    ctx.Fail("field 'ease' is not one of Unset, Linear, InQuad, OutQuad, InCubic");
}

// The message part: {"part": "Message", "text": label id, "canvas": canvas-group id, "fade": {...}}.
std::unique_ptr<Ecs::Quendle::ArchWidgetPart> ReadMessagePart(const Json& entry, const DocumentContext& ctx) {
    // The label and the canvas group are looked up at once, not deferred as in the currency drawer
    // below, so both must be resolvable by the time the part is read. The part receives them as
    // plain pointers.
    auto* label = &Fields::ReferencedComponent<Platform::Ui::Label>(
        ctx, "text", Fields::ReferenceId(entry, "text", Fields::Need::Required, ctx));
    auto* group = &Fields::ReferencedComponent<Platform::Ui::CanvasGroup>(
        ctx, "canvas", Fields::ReferenceId(entry, "canvas", Fields::Need::Required, ctx));
    AlphaTweenSettings settings;
    // Without a fade the settings keep the defaults of AlphaTweenSettings. A key that is present
    // but holds something else, such as null, fails instead of counting as absent.
    if (auto fade = entry.find("fade"); fade != entry.end()) {
        if (!fade->is_object()) ctx.Fail("field 'fade' is not an object");
        settings.FromCurrent = Fields::GetBool(*fade, "fromCurrent", settings.FromCurrent, ctx);
        settings.Start = Fields::GetFloat(*fade, "start", settings.Start, ctx);
        settings.End = Fields::GetFloat(*fade, "end", settings.End, ctx);
        settings.Duration = Fields::GetFloat(*fade, "duration", settings.Duration, ctx);
        // Unlike its neighbours, the ease does not fall back to the settings' own default: a fade
        // of {"end": 0.5} sets Ease to Unset but leaves Start and Duration as they were.
        settings.Ease = ReadEase(*fade, ctx);
        settings.Cycles = Fields::GetInt(*fade, "cycles", settings.Cycles, ctx);
        settings.StartDelay = Fields::GetFloat(*fade, "startDelay", settings.StartDelay, ctx);
        settings.EndDelay = Fields::GetFloat(*fade, "endDelay", settings.EndDelay, ctx);
        settings.UnscaledTime = Fields::GetBool(*fade, "unscaledTime", settings.UnscaledTime, ctx);
    }
    return std::make_unique<MessagePanelBehaviour>(label, group, std::move(settings));
}

}  // namespace

// The strings are the names that views are matched by, so they must stay in step with the authored
// documents even when a class is renamed.
void RegisterHudComponents(Platform::ComponentRegistry& registry) {
    using namespace Ui::Common;
    TutorialArrow::RegisterTutorialArrowComponents(registry);
    registry.Register<PriceDrawerBehaviour>("PriceDrawerBehaviour", &ReadPriceDrawer<PriceDrawerBehaviour>);
    registry.Register<ForgeItemDrawerBehaviour>("ForgeItemDrawerBehaviour", &ReadPriceDrawer<ForgeItemDrawerBehaviour>);
    // Reads in two stages: the ids are taken from the JSON now, and the objects behind them are
    // looked up in the deferred step, which fills _poolParts. Code that needs the pool parts must
    // therefore wait until the deferred steps have run.
    registry.Register<CurrencyDrawerBehaviour>(
        "CurrencyDrawerBehaviour", [](CurrencyDrawerBehaviour& drawer, const Json& fields, DocumentContext& ctx) {
            drawer._iconsAddress = Fields::GetString(fields, "icons", "IconsDatabase", ctx);
            const std::string prefab = Fields::ReferenceId(fields, "prefab", Fields::Need::Required, ctx);
            const std::string container = Fields::ReferenceId(fields, "container", Fields::Need::Required, ctx);
            const std::string nullParent = Fields::ReferenceId(fields, "nullParent", Fields::Need::Optional, ctx);
            // The ids are captured by copy because these locals are gone once the reader returns.
            // The drawer and the context are captured by reference, so both must stay alive, at
            // the same address, until the step has run.
            ctx.Defer([&drawer, prefab, container, nullParent, &ctx] {
                Platform::GameObject& containerObject = Fields::ReferencedObject(ctx, "container", container);
                // Without a nullParent the container takes that role too, and _poolParts then gets
                // the container's transform as both its second and third argument.
                Platform::GameObject& nullObject =
                    nullParent.empty() ? containerObject : Fields::ReferencedObject(ctx, "nullParent", nullParent);
                drawer._poolParts.emplace(&Fields::ReferencedObject(ctx, "prefab", prefab),
                                          &containerObject.GetTransform(), &nullObject.GetTransform());
            });
        });
    registry.Register<ListElementBehaviour>("ListElementBehaviour",
                                            [](ListElementBehaviour& line, const Json& fields, DocumentContext& ctx) {
                                                ReadObject(fields, "activeMark", line.ActiveMark, ctx);
                                                ReadObject(fields, "inactiveMark", line.InactiveMark, ctx);
                                                ReadReference(fields, "caption", line.Caption, ctx);
                                                ReadReference(fields, "value", line.Value, ctx);
                                            });
    registry.Register<ListElementsBehaviour>("ListElementsBehaviour",
                                             [](ListElementsBehaviour& list, const Json& fields, DocumentContext& ctx) {
                                                 ReadReferences(fields, "lines", list._lines, ctx);
                                             });
    registry.Register<BarBehaviour>("BarBehaviour", [](BarBehaviour& bar, const Json& fields, DocumentContext& ctx) {
        ReadReference(fields, "bar", bar._bar, ctx);
        ReadReference(fields, "image", bar._image, ctx);
        ReadReference(fields, "label", bar._label, ctx);
        // No fallback is passed here, so whatever ReadGradient returns replaces the member, while
        // the numbers below keep their defaults when a key is missing.
        bar._color = ReadGradient(fields, "color", ctx);
        bar._duration = Fields::GetFloat(fields, "duration", bar._duration, ctx);
        bar._inset = Fields::GetFloat(fields, "inset", bar._inset, ctx);
        // GetFloat takes its fallback as a float, hence the cast of the default; the assignment
        // converts the result back to the member's own type.
        bar._deltaChange = Fields::GetFloat(fields, "deltaChange", static_cast<float>(bar._deltaChange), ctx);
        bar._showMaximum = Fields::GetBool(fields, "showMaximum", bar._showMaximum, ctx);
        bar._settings.Strength = Fields::GetVector3(fields, "shakeStrength", bar._settings.Strength, ctx);
        bar._settings.Duration = Fields::GetFloat(fields, "shakeDuration", bar._settings.Duration, ctx);
    });
    registry.Register<BuffElementBehaviour>(
        "BuffElementBehaviour", [](BuffElementBehaviour& element, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "icon", element._icon, ctx);
            ReadReference(fields, "timer", element._timer, ctx);
        });
    registry.Register<BuffLineBehaviour>(
        "BuffLineBehaviour", [](BuffLineBehaviour& line, const Json& fields, DocumentContext& ctx) {
            ReadReferences(fields, "drawers", line._drawers, ctx);
            line._iconsAddress = Fields::GetString(fields, "icons", "IconsDatabase", ctx);
        });
    registry.Register<QuestHeaderBehaviour>(
        "QuestHeaderBehaviour", [](QuestHeaderBehaviour& header, const Json& fields, DocumentContext& ctx) {
            ReadTransform(fields, "arrow", header._arrow, ctx);
            ReadObject(fields, "group", header._group, ctx);
            // Closing starts from the rotation where opening ends, so one key sets both: an
            // openRotation of (0, 0, 90) goes to _open.End and from there to _closed.Start. The
            // copy must follow the read, or closing would start from the old default.
            header._open.End = Fields::GetVector3(fields, "openRotation", header._open.End, ctx);
            header._closed.Start = header._open.End;
            // One duration serves the rotation and canvas tweens in both directions: 0.4 in the
            // document puts 0.4 in all four. When the key is missing the value is 0.25, whatever
            // defaults the tweens carry.
            header._open.Duration = header._closed.Duration = Fields::GetFloat(fields, "duration", 0.25f, ctx);
            header._openCanvas.Duration = header._closedCanvas.Duration = header._open.Duration;
            ReadReferences(fields, "transforms", header._transforms, ctx);
        });
    RegisterHudOfferButtonComponents(registry);
    // Registered by name alone: no reader is given, so nothing is read here from its fields.
    registry.Register<StableColumnBehaviour>("StableColumnBehaviour");
    // The behaviour holds these as weak references and remaps them when it is cloned. A reference
    // added here also belongs in RemapClonedReferences, or a clone could go on pointing at the
    // source's child.
    registry.Register<PremiumBuffButtonBehaviour>(
        "PremiumBuffButtonBehaviour", [](PremiumBuffButtonBehaviour& button, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "icon", button._icon, ctx);
            ReadReference(fields, "timer", button._timer, ctx);
            ReadReference(fields, "label", button._label, ctx);
            ReadReference(fields, "button", button._button, ctx);
        });
    registry.Register<Ui::FadeWindow::UIGradient>(
        "UIGradient", [](Ui::FadeWindow::UIGradient& gradient, const Json& fields, DocumentContext& ctx) {
            gradient.ColorA = Fields::GetColor(fields, "colorA", gradient.ColorA, ctx);
            gradient.ColorB = Fields::GetColor(fields, "colorB", gradient.ColorB, ctx);
            gradient.Angle = Fields::GetFloat(fields, "angle", gradient.Angle, ctx);
        });
    registry.Register<Ui::FadeWindow::FadeBehaviour>(
        "FadeBehaviour", [](Ui::FadeWindow::FadeBehaviour& fade, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "gradient", fade._gradient, ctx);
            ReadReference(fields, "image", fade._image, ctx);
            fade._duration = Fields::GetFloat(fields, "duration", fade._duration, ctx);
            // Both gradients are assigned without a fallback, whereas the duration above keeps its
            // default when the key is missing.
            fade._up = ReadGradient(fields, "up", ctx);
            fade._down = ReadGradient(fields, "down", ctx);
        });
    // This call does not use the registry parameter, so the part is registered the same way
    // whichever registry the caller passes.
    Ecs::Quendle::RegisterWidgetPart("Message", &ReadMessagePart);
}

}  // namespace Ui::HudWindow
