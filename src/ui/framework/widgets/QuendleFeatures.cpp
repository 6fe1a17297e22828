/*
 * Keeps localized label texts current in the user-interface world. A per-tick handler runs the
 * registered features, one of which looks up the text for an entity's localization key, while a
 * language listener redoes the lookup for all keyed labels at once. Both write the label first and
 * then ask for a refresh.
 */
#include "ui/framework/widgets/QuendleFeatures.hpp"

#include <exception>
#include <stdexcept>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/EntityPooledList.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Quendle {

void QuendleExecuteFeatureHandler::Tick() {
    for (auto& feature : _features) feature->Execute(*_world);
}

LocalizationFeature::LocalizationFeature(std::shared_ptr<Tolvar::Localization::ILocalization> localization)
    : _localization(std::move(localization)) {
    // The world comes from the static context, so that context has to be set up before this
    // feature is resolved.
    World* world = QuendleContext::Static();
    if (!world) throw std::logic_error("The user-interface world must exist before its localization feature");
    Subscribe(*world);
}

void LocalizationFeature::Execute(World& world, Entity entity, LocalizationId& key) {
    if (!world.Has<LabelText>(entity)) return;
    std::string text;
    try {
        text = _localization->Get(key);
    } catch (const std::exception& error) {
        // A failed lookup is logged and the label keeps its previous text, with no refresh.
        Platform::Log::Error(error.what());
        return;
    }
    world.Set(entity, LabelText(std::move(text)));
    QuendleResources::Refresh(entity);
}

// The language argument is ignored: texts come from the localization service, which must already
// serve the new language at this point.
void OnLanguageChangedFeature::OnLanguageChanged(Tolvar::Localization::Language) {
    EntityPooledList& redraw = EntityPooledList::Spawn();
    PooledListGuard redrawGuard(redraw);
    EntityPooledList& keyed = ArchExtensions::FindEntitiesWith<LocalizationId>(*_world);
    PooledListGuard keyedGuard(keyed);
    for (Entity entity : keyed.List()) {
        if (!_world->Has<LabelText>(entity)) continue;
        const LocalizationId key = _world->Get<LocalizationId>(entity);
        std::string text;
        try {
            text = _localization->Get(key);
        } catch (const std::exception& error) {
            Platform::Log::Error(error.what());
            continue;
        }
        _world->Set(entity, LabelText(std::move(text)));
        // Refreshes wait until every text is set. Of three keyed entities, one without a label and
        // one whose lookup throws, only the third is queued.
        redraw.List().push_back(entity);
    }
    for (Entity entity : redraw.List()) QuendleResources::Refresh(entity);
}

void InstallQuendleFeatures(Platform::Di::ContainerBuilder& builder) {
    using namespace Platform::Di;
    using Tolvar::Localization::ILocalization;
    builder.RegisterEntryPoint<QuendleExecuteFeatureHandler>([](Resolver& r) {
        return std::make_shared<QuendleExecuteFeatureHandler>(*r.Resolve<QuendleContext>(),
                                                              r.ResolveAll<IQuendleExecuteFeature>());
    });
    // Registering under the feature interface is what puts it into the handler's ResolveAll list;
    // a further feature needs the same.
    builder
        .Register<LocalizationFeature>(
            [](Resolver& r) { return std::make_shared<LocalizationFeature>(r.Resolve<ILocalization>()); })
        .As<IQuendleExecuteFeature>();
    builder
        .Register<OnLanguageChangedFeature>([](Resolver& r) {
            return std::make_shared<OnLanguageChangedFeature>(*r.Resolve<QuendleContext>(), r.Resolve<ILocalization>());
        })
        .As<Tolvar::Localization::IOnLanguageChangedListener>();
}

}  // namespace Ecs::Quendle
