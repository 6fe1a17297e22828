#include "debug/DebugComponents.hpp"

#include <nlohmann/json.hpp>

#include "debug/cheats/CheatsPanelBehaviour.hpp"
#include "debug/cheats/MonoGizmo.hpp"
#include "debug/graffen/GraffenBehaviours.hpp"
#include "debug/hud/TestFovBehaviour.hpp"
#include "debug/zelbo/ZelboBehaviour.hpp"

namespace Tolvar::Cheats {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

namespace {
// A field naming another object of the document by "id"; its component T once the tree exists.
template <class T>
void Reference(const Json& f, const char* name, Platform::Weak<T>& target, DocumentContext& ctx) {
    const std::string id = F::GetString(f, name, "", ctx);
    if (id.empty()) return;
    ctx.Defer([&target, id, &ctx, field = std::string(name)] {
        T* component = ctx.RequireById(id).template GetComponent<T>();
        if (component == nullptr) ctx.Fail("field '" + field + "': object '" + id + "' has no matching component");
        target = Platform::Weak<T>::From(component);
    });
}

template <class T>
void References(const Json& f, const char* name, std::vector<Platform::Weak<T>>& targets, DocumentContext& ctx) {
    auto it = f.find(name);
    if (it == f.end()) return;
    if (!it->is_array()) ctx.Fail(std::string("field '") + name + "' must be a list of object ids");
    targets.resize(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string()) ctx.Fail(std::string("field '") + name + "' must be a list of object ids");
        Json holder{{"id", (*it)[i]}};
        Reference(holder, "id", targets[i], ctx);
    }
}
}  // namespace

void RegisterDebugComponents(Platform::ComponentRegistry& registry) {
    registry.Register<CheatButtonBehaviour>("CheatButtonBehaviour",
                                            [](CheatButtonBehaviour& b, const Json& f, DocumentContext& ctx) {
                                                Reference(f, "label", b._label, ctx);
                                                Reference(f, "counterLabel", b._counterLabel, ctx);
                                                Reference(f, "icon", b._icon, ctx);
                                                Reference(f, "background", b._background, ctx);
                                                References(f, "outline", b._outline, ctx);
                                                Reference(f, "button", b.Button, ctx);
                                            });
    registry.Register<CheatsPanelBehaviour>(
        "CheatsPanelBehaviour", [](CheatsPanelBehaviour& p, const Json& f, DocumentContext& ctx) {
            if (auto it = f.find("icons"); it != f.end()) {
                if (!it->is_array()) ctx.Fail("field 'icons' must be a list of {name, sprite}");
                for (const Json& icon : *it) {
                    if (!icon.is_object()) ctx.Fail("field 'icons' must be a list of {name, sprite}");
                    p._icons.push_back({F::GetString(icon, "name", "", ctx), F::GetString(icon, "sprite", "", ctx)});
                }
            }
            Reference(f, "prefab", p._prefab, ctx);
            Reference(f, "openButton", p._openButton, ctx);
        });
    registry.Register<MonoGizmo>("MonoGizmo");
    registry.Register<Ui::HudWindow::TestFovBehaviour>(
        "TestFovBehaviour", [](Ui::HudWindow::TestFovBehaviour& b, const Json& f, DocumentContext& ctx) {
            Reference(f, "fovLabel", b._fovLabel, ctx);
            Reference(f, "fovSlider", b._fovSlider, ctx);
            Reference(f, "distanceLabel", b._distanceLabel, ctx);
            Reference(f, "distanceSlider", b._distanceSlider, ctx);
            Reference(f, "angleLabel", b._angleLabel, ctx);
            Reference(f, "angleSlider", b._angleSlider, ctx);
            Reference(f, "angleYLabel", b._angleYLabel, ctx);
            Reference(f, "angleYSlider", b._angleYSlider, ctx);
            Reference(f, "heightLabel", b._heightLabel, ctx);
            Reference(f, "heightSlider", b._heightSlider, ctx);
        });
    Zelbo::ZelboBehaviour::Register(registry);
    Extensions::Graffen::RegisterGraffenComponents(registry);
}

}  // namespace Tolvar::Cheats
