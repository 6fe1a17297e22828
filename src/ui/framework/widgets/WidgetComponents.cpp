/*
 * Turns the JSON fields of authored views into widget components and their parts. Registration
 * gives the registry one reader for each component type; the widget reader takes its name at once
 * but defers its parts, because a part is built from pointers into the finished object tree. Each
 * deferred entry runs through one chain of kind checks, and an unknown kind is looked up in a
 * process-wide table of added readers. Wrong entries end in a Fail on the document context.
 */
#include "ui/framework/widgets/WidgetComponents.hpp"

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/ValueFields.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/widgets/TouchJoystick.hpp"
#include "ui/framework/widgets/WidgetParts.hpp"

namespace Ecs::Quendle {

namespace {

// The table is created on first use, so a reader can be registered even during the static
// initialisation of another source file.
std::map<std::string, WidgetPartReader>& PartReaders() {
    static std::map<std::string, WidgetPartReader> readers;
    return readers;
}

using Platform::DocumentContext;
using Platform::Json;
namespace Fields = Platform::Fields;

// The object a reference field names, or nullptr when the field is absent or empty (parts are read
// once the tree exists, so these resolve at once).
Platform::GameObject* Object(const Json& fields, const char* name, const DocumentContext& ctx) {
    const std::string id = Fields::ReferenceId(fields, name, Fields::Need::Optional, ctx);
    // The empty id is tested first because the lookup yields a reference and so cannot express "no
    // object".
    return id.empty() ? nullptr : &Fields::ReferencedObject(ctx, name, id);
}

// The component T on the object a reference field names; nullptr when the field is absent.
template <class T>
T* Require(const Json& fields, const char* name, const DocumentContext& ctx) {
    const std::string id = Fields::ReferenceId(fields, name, Fields::Need::Optional, ctx);
    return id.empty() ? nullptr : &Fields::ReferencedComponent<T>(ctx, name, id);
}

// Splits the dotted key into words and builds the id from them: "hud.ammo.low" gives three. The
// key is mandatory, since an absent field reads as the empty default and fails the check below.
LocalizationId ReadKey(const Json& fields, const DocumentContext& ctx) {
    const std::string text = Fields::GetString(fields, "key", "", ctx);
    std::vector<std::string> words;
    // The bound is <= so that a trailing dot still yields its empty last word: for "a.b." the last
    // turn starts at 4, the text's size, and pushes "", which the check rejects. When no dot is
    // left, min turns npos into the text's end.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t dot = std::min(text.find('.', at), text.size());
        words.push_back(text.substr(at, dot - at));
        at = dot + 1;
    }
    if (text.empty() || words.size() > 8 || std::count(words.begin(), words.end(), std::string()) != 0)
        ctx.Fail("field 'key' is not a dotted key of 1 to 8 words");
    return LocalizationId::Create(std::span<const std::string>(words));
}

// One part entry ({"part": kind, ...fields}); references are resolved, so this runs deferred.
std::unique_ptr<ArchWidgetPart> ReadPart(const Json& entry, const DocumentContext& ctx) {
    if (!entry.is_object()) ctx.Fail("an entry of 'parts' is not an object");
    const std::string kind = Fields::GetString(entry, "part", "", ctx);
    if (kind == "Behaviour") {
        Platform::GameObject* object = Object(entry, "link", ctx);
        const std::string type = Fields::GetString(entry, "component", "", ctx);
        // The search has no break, so among several components of one type name the last is taken.
        // An absent link builds the part around null, but a linked object that lacks the component
        // is an error.
        Platform::Component* link = nullptr;
        if (object != nullptr)
            for (const auto& component : object->GetComponentList())
                if (component->TypeName() == type) link = component.get();
        if (object != nullptr && link == nullptr)
            ctx.Fail("field 'component': object '" + object->GetName() + "' has no " + type);
        return std::make_unique<BehaviourArchWidgetPart>(link);
    }
    if (kind == "Image")
        return std::make_unique<ImageArchWidgetPart>(Require<Platform::Ui::Image>(entry, "image", ctx));
    if (kind == "Button")
        return std::make_unique<ButtonArchWidgetPart>(Require<Platform::Ui::Button>(entry, "button", ctx));
    if (kind == "Factory") {
        Platform::GameObject* container = Object(entry, "container", ctx);
        Platform::GameObject* nullParent = Object(entry, "nullParent", ctx);
        return std::make_unique<FactoryWidgetPart>(Object(entry, "prefab", ctx),
                                                   container ? &container->GetTransform() : nullptr,
                                                   nullParent ? &nullParent->GetTransform() : nullptr);
    }
    // With nothing authored the curve is linear and the duration 0, which the part treats as an
    // immediate jump.
    if (kind == "CanvasGroup")
        return std::make_unique<CanvasGroupArchWidgetPart>(
            Require<Platform::Ui::CanvasGroup>(entry, "group", ctx),
            Fields::ReadCurve(entry, "curve", Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1), ctx),
            Fields::GetFloat(entry, "duration", 0.0f, ctx));
    if (kind == "Label")
        return std::make_unique<LabelArchWidgetPart>(Require<Platform::Ui::Label>(entry, "label", ctx),
                                                     Fields::GetBool(entry, "hideWhenEmpty", false, ctx));
    if (kind == "Localization")
        return std::make_unique<LocalizationArchWidgetPart>(Require<Platform::Ui::Label>(entry, "label", ctx),
                                                            ReadKey(entry, ctx));
    if (kind == "NumberLabel")
        return std::make_unique<NumberLabelArchWidgetPart>(
            Require<Platform::Ui::Label>(entry, "label", ctx), Fields::GetString(entry, "prefix", "", ctx),
            Fields::GetString(entry, "postfix", "", ctx), Fields::GetBool(entry, "isInteger", false, ctx));
    if (kind == "ProgressBar") {
        // An omitted fullBarDuration is 0, which still goes through the tween runner; a negative
        // one makes the part bypass it.
        Platform::GameObject* bar = Object(entry, "bar", ctx);
        return std::make_unique<ProgressBarArchWidgetPart>(bar ? &bar->GetTransform() : nullptr,
                                                           Fields::GetFloat(entry, "fullBarDuration", 0.0f, ctx));
    }
    if (kind == "AimAction") {
        // An absent aimType means Manual. The spelling is checked first, so the choice below can
        // treat whatever is not Auto as Manual.
        const std::string aim = Fields::GetString(entry, "aimType", "Manual", ctx);
        if (aim != "Manual" && aim != "Auto") ctx.Fail("field 'aimType' is not one of Auto, Manual");
        return std::make_unique<AimActionArchWidgetPart>(Require<TouchAnchoredJoystickBehaviour>(entry, "view", ctx),
                                                         aim == "Auto" ? EAimType::Auto : EAimType::Manual);
    }
    // Added readers are consulted after the built-in kinds, so one registered under a name such as
    // "Image" is never reached.
    if (auto reader = PartReaders().find(kind); reader != PartReaders().end()) return reader->second(entry, ctx);
    ctx.Fail("part '" + kind +
             "' is not one of Behaviour, Image, Button, Factory, CanvasGroup, Label, Localization, NumberLabel, "
             "ProgressBar, AimAction");
}

const Json& List(const Json& fields, const char* name, const DocumentContext& ctx) {
    // Static because the function returns a reference; a local list would be gone before the
    // caller reads it.
    static const Json empty = Json::array();
    auto it = fields.find(name);
    if (it == fields.end()) return empty;
    if (!it->is_array()) ctx.Fail(std::string("field '") + name + "' is not a list");
    return *it;
}

}  // namespace

// Has to run before the deferred parts of a document using this kind are read, or ReadPart fails
// on the kind.
void RegisterWidgetPart(const std::string& kind, WidgetPartReader reader) { PartReaders()[kind] = std::move(reader); }

void RegisterWidgetComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ArchWidget>("ArchWidget", [](ArchWidget& widget, const Json& fields, DocumentContext& ctx) {
        widget.SetName(Fields::GetString(fields, "name", "", ctx));
        // The deferred lambda runs after this reader has returned, so it carries its own copy of
        // the entries. It holds the widget and the context by reference, and both must still exist
        // when it runs.
        const Json parts = List(fields, "parts", ctx);
        ctx.Defer([&widget, parts, &ctx] {
            for (const Json& entry : parts) widget.AddPart(ReadPart(entry, ctx));
        });
    });
    registry.Register<ArchPanelView>("ArchPanelView",
                                     [](ArchPanelView& view, const Json& fields, DocumentContext& ctx) {
                                         Fields::ReadReferences(fields, "widgets", view.Widgets, ctx);
                                     });
    registry.Register<TouchAnchoredJoystickBehaviour>(
        "TouchAnchoredJoystickBehaviour",
        [](TouchAnchoredJoystickBehaviour& j, const Json& fields, DocumentContext& ctx) {
            // The literal defaults here repeat the initialisers in the class, so change both
            // together. The duration range and the curve pass the member itself as the default and
            // need no such care.
            j.RadiusValue = Fields::GetFloat(fields, "radius", 80.0f, ctx);
            j.ReleaseRadius = Fields::GetFloat(fields, "releaseRadius", 240.0f, ctx);
            j.ReleaseDurationRange = Fields::GetVector2(fields, "releaseDurationRange", j.ReleaseDurationRange, ctx);
            j.ReleaseCurve = Fields::ReadCurve(fields, "releaseCurve", j.ReleaseCurve, ctx);
            j.Fixed = Fields::GetBool(fields, "fixed", false, ctx);
            j.AlphaOnRelease = Fields::GetFloat(fields, "alphaOnRelease", 0.5f, ctx);
            Fields::ReadReference(fields, "touchObject", j.TouchObject, ctx);
            Fields::ReadReference(fields, "touchTransform", j.TouchTransform, ctx);
            Fields::ReadTransform(fields, "stick", j.StickTransform, ctx);
        });
}

}  // namespace Ecs::Quendle
