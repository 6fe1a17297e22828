/*
 * Teaches a component registry how to fill the window framework's components from document fields.
 * Each registration pairs the type name used in documents with a lambda that copies JSON fields
 * into an already created component, using the given default for a plain value that is absent.
 * Errors and postponed work go through the document context. The widget components are added to
 * the same registry at the end, so one call covers both groups.
 */
#include "ui/framework/FrameworkComponents.hpp"

#include "platform/scene/ReferenceFields.hpp"
#include "ui/framework/SafeAreaBehaviour.hpp"
#include "ui/framework/widgets/QuendleInstaller.hpp"
#include "ui/framework/widgets/ViewBehaviours.hpp"
#include "ui/framework/widgets/WidgetComponents.hpp"

namespace Tolvar::Quendle {

namespace {
// Turns the field's text into an anchor by exact, case-sensitive comparison. An absent field reads
// as "None", while "both" in lower case matches nothing and ends in Fail with the field's name in
// the message. No return follows Fail, so the function relies on that call not coming back.
SafeAreaBehaviour::EAnchor ReadAnchor(const Platform::Json& fields, const char* name,
                                      const Platform::DocumentContext& ctx) {
    const std::string text = Platform::Fields::GetString(fields, name, "None", ctx);
    if (text == "None") return SafeAreaBehaviour::EAnchor::None;
    if (text == "Both") return SafeAreaBehaviour::EAnchor::Both;
    if (text == "Minimum") return SafeAreaBehaviour::EAnchor::Minimum;
    if (text == "Maximum") return SafeAreaBehaviour::EAnchor::Maximum;
    ctx.Fail(std::string("field '") + name + "' is not one of None, Both, Minimum, Maximum");
}

using Platform::Fields::ReadReference;
}  // namespace

void RegisterFrameworkComponents(Platform::ComponentRegistry& registry) {
    // The quoted names are the document format, independent of the C++ names: renaming a class or
    // member leaves documents valid, but changing a string does not.
    registry.Register<SafeAreaBehaviour>(
        "SafeAreaBehaviour", [](SafeAreaBehaviour& b, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            b._partial = Platform::Fields::GetBool(fields, "partial", false, ctx);
            b._horizontal = ReadAnchor(fields, "horizontal", ctx);
            b._verical = ReadAnchor(fields, "vertical", ctx);
            ReadReference(fields, "safeAreaRect", b._safeAreaRect, ctx);
        });
    using namespace Ecs::Quendle;
    registry.Register<CanvasProviderBehaviour>(
        "CanvasProviderBehaviour",
        [](CanvasProviderBehaviour& b, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            ReadReference(fields, "splashCanvas", b._splashCanvas, ctx);
            ReadReference(fields, "gameCanvas", b._gameCanvas, ctx);
            ReadReference(fields, "versionCanvas", b._versionCanvas, ctx);
        });
    registry.Register<QuendleInstaller>(
        "QuendleInstaller", [](QuendleInstaller& b, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            // The base scope's fields are read here explicitly, since this lambda is what fills
            // the component; without the call only canvasProvider would be read.
            Platform::SceneScope::ReadFields(b, fields, ctx);
            ReadReference(fields, "canvasProvider", b._canvasProvider, ctx);
        });
    registry.Register<SameAsTextSizeBehaviour>(
        "SameAsTextSizeBehaviour",
        [](SameAsTextSizeBehaviour& b, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            ReadReference(fields, "text", b._text, ctx);
            b._affectWidth = Platform::Fields::GetBool(fields, "affectWidth", false, ctx);
            b._affectHeight = Platform::Fields::GetBool(fields, "affectHeight", false, ctx);
            const Platform::Vector2 padding = Platform::Fields::GetVector2(fields, "padding", {}, ctx);
            // The two-part padding fills the last two Rect arguments and the first two stay zero:
            // a padding of (12, 8) becomes Rect(0, 0, 12, 8).
            b._padding = Platform::Rect(0, 0, padding.x, padding.y);
            b._optimize = Platform::Fields::GetBool(fields, "optimize", false, ctx);
            // When the text read for "transform" is empty, the component falls back to the
            // RectTransform on its own game object. That lookup is deferred so it does not depend
            // on the RectTransform being there before this component is read. The lambda holds b
            // by reference, so the component must stay at the same address until the deferred step
            // runs.
            if (Platform::Fields::GetString(fields, "transform", "", ctx).empty())
                ctx.Defer([&b] {
                    b._transform = Platform::Weak<Platform::Ui::RectTransform>::From(
                        b.GetGameObject().GetComponent<Platform::Ui::RectTransform>());
                });
            else
                ReadReference(fields, "transform", b._transform, ctx);
        });
    registry.Register<ScrollSpriteBehaviour>(
        "ScrollSpriteBehaviour",
        [](ScrollSpriteBehaviour& b, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            // An omitted duration becomes 1.0, not zero, so a document that names only the offset
            // still gets a nonzero loop.
            b._loopDuration = Platform::Fields::GetFloat(fields, "loopDuration", 1.0f, ctx);
            b._offset = Platform::Fields::GetVector2(fields, "offset", {}, ctx);
        });
    // Passes on the caller's registry, so a call with a registry other than the global default
    // keeps the widget components together with those above.
    RegisterWidgetComponents(registry);
}

}  // namespace Tolvar::Quendle
