/*
 * Binds each debug component's document name to the C++ type that is created for it and, where the
 * type has fields to fill, to a function that reads them. That function receives the new
 * component, its JSON fields and the document context, through which references are looked up and
 * errors are reported. Two families of components register themselves through calls at the end, so
 * their names are kept beside their own code.
 */
#include "debug/DebugComponents.hpp"

#include <nlohmann/json.hpp>

#include "debug/cheats/CheatsPanelBehaviour.hpp"
#include "debug/cheats/MonoGizmo.hpp"
#include "debug/graffen/GraffenBehaviours.hpp"
#include "debug/hud/TestFovBehaviour.hpp"
#include "debug/zelbo/ZelboBehaviour.hpp"
#include "platform/scene/ReferenceFields.hpp"

namespace Tolvar::Cheats {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

namespace {
using F::ReadReference;
using F::ReadReferences;
}  // namespace

// Run this before loading a document that uses these names. The strings here and the field names
// below are the document format, so renaming one means changing the documents too.
void RegisterDebugComponents(Platform::ComponentRegistry& registry) {
    registry.Register<CheatButtonBehaviour>("CheatButtonBehaviour",
                                            [](CheatButtonBehaviour& b, const Json& f, DocumentContext& ctx) {
                                                ReadReference(f, "label", b._label, ctx);
                                                ReadReference(f, "counterLabel", b._counterLabel, ctx);
                                                ReadReference(f, "icon", b._icon, ctx);
                                                ReadReference(f, "background", b._background, ctx);
                                                ReadReferences(f, "outline", b._outline, ctx);
                                                ReadReference(f, "button", b.Button, ctx);
                                            });
    registry.Register<CheatsPanelBehaviour>(
        "CheatsPanelBehaviour", [](CheatsPanelBehaviour& p, const Json& f, DocumentContext& ctx) {
            // The list is optional: without it the panel keeps the icons it already has.
            if (auto it = f.find("icons"); it != f.end()) {
                if (!it->is_array()) ctx.Fail("field 'icons' must be a list of {name, sprite}");
                for (const Json& icon : *it) {
                    if (!icon.is_object()) ctx.Fail("field 'icons' must be a list of {name, sprite}");
                    // Entries are appended in document order with no check for repeated names.
                    // Both values are plain strings here; nothing is looked up yet.
                    p._icons.push_back({F::GetString(icon, "name", "", ctx), F::GetString(icon, "sprite", "", ctx)});
                }
            }
            ReadReference(f, "prefab", p._prefab, ctx);
            ReadReference(f, "openButton", p._openButton, ctx);
        });
    // No reader is passed, since this component takes nothing from the document.
    registry.Register<MonoGizmo>("MonoGizmo");
    registry.Register<Ui::HudWindow::TestFovBehaviour>(
        "TestFovBehaviour", [](Ui::HudWindow::TestFovBehaviour& b, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "fovLabel", b._fovLabel, ctx);
            ReadReference(f, "fovSlider", b._fovSlider, ctx);
            ReadReference(f, "distanceLabel", b._distanceLabel, ctx);
            ReadReference(f, "distanceSlider", b._distanceSlider, ctx);
            ReadReference(f, "angleLabel", b._angleLabel, ctx);
            ReadReference(f, "angleSlider", b._angleSlider, ctx);
            ReadReference(f, "angleYLabel", b._angleYLabel, ctx);
            ReadReference(f, "angleYSlider", b._angleYSlider, ctx);
            ReadReference(f, "heightLabel", b._heightLabel, ctx);
            ReadReference(f, "heightSlider", b._heightSlider, ctx);
        });
    Zelbo::ZelboBehaviour::Register(registry);
    Extensions::Graffen::RegisterGraffenComponents(registry);
}

}  // namespace Tolvar::Cheats
