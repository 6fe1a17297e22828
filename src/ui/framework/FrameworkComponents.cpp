#include "ui/framework/FrameworkComponents.hpp"

#include "ui/framework/SafeAreaBehaviour.hpp"

namespace Tolvar::Quendle {

namespace {
SafeAreaBehaviour::EAnchor ReadAnchor(const Platform::Json& fields, const char* name,
                                      const Platform::DocumentContext& ctx) {
    const std::string text = Platform::Fields::GetString(fields, name, "None", ctx);
    if (text == "None") return SafeAreaBehaviour::EAnchor::None;
    if (text == "Both") return SafeAreaBehaviour::EAnchor::Both;
    if (text == "Minimum") return SafeAreaBehaviour::EAnchor::Minimum;
    if (text == "Maximum") return SafeAreaBehaviour::EAnchor::Maximum;
    ctx.Fail(std::string("field '") + name + "' is not one of None, Both, Minimum, Maximum");
}
}  // namespace

void RegisterFrameworkComponents(Platform::ComponentRegistry& registry) {
    registry.Register<SafeAreaBehaviour>(
        "SafeAreaBehaviour", [](SafeAreaBehaviour& b, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            b._partial = Platform::Fields::GetBool(fields, "partial", false, ctx);
            b._horizontal = ReadAnchor(fields, "horizontal", ctx);
            b._verical = ReadAnchor(fields, "vertical", ctx);
            const std::string target = Platform::Fields::GetString(fields, "safeAreaRect", "", ctx);
            if (target.empty()) return;
            ctx.Defer([&b, &ctx, target] {
                auto* rect = ctx.RequireById(target).GetComponent<Platform::Ui::RectTransform>();
                if (rect == nullptr) ctx.Fail("safeAreaRect '" + target + "' has no RectTransform");
                b._safeAreaRect = Platform::Weak<Platform::Ui::RectTransform>::From(rect);
            });
        });
}

}  // namespace Tolvar::Quendle
