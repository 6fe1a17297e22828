// The user-interface world's per-frame loop and the localization reactions: a key put on or changed on
// a widget entity becomes its text at the next tick; a language change rewrites every localized text,
// then redraws each widget once. A key the language lacks is logged and skipped for that widget alone.
#pragma once

#include <memory>
#include <vector>

#include "app/ecs/AAddOrSetReactive.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/di/Scope.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Quendle {

class IQuendleExecuteFeature {
public:
    virtual ~IQuendleExecuteFeature() = default;
    virtual void Execute(World& world) = 0;
};

template <class T>
class QuendleReactive : public AAddOrSetReactive<QuendleContext, T>, public IQuendleExecuteFeature {
public:
    void Execute(World& world) override { AAddOrSetReactive<QuendleContext, T>::Execute(world); }
    using AAddOrSetReactive<QuendleContext, T>::Execute;
};

// Runs every feature of the user-interface world once per frame, in registration order.
class QuendleExecuteFeatureHandler final : public Platform::Di::ITickable {
public:
    QuendleExecuteFeatureHandler(const QuendleContext& context,
                                 std::vector<std::shared_ptr<IQuendleExecuteFeature>> features)
        : _features(std::move(features)), _world(&context.World()) {}
    void Tick() override;

private:
    std::vector<std::shared_ptr<IQuendleExecuteFeature>> _features;
    World* _world;
};

// Subscribed from construction to the world of QuendleContext::Static (the context must exist first);
// unsubscribed when destroyed.
class LocalizationFeature final : public QuendleReactive<LocalizationId> {
public:
    explicit LocalizationFeature(std::shared_ptr<Tolvar::Localization::ILocalization> localization);
    using QuendleReactive<LocalizationId>::Execute;
    void Execute(World& world, Entity entity, LocalizationId& key) override;

private:
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
};

class OnLanguageChangedFeature final : public Tolvar::Localization::IOnLanguageChangedListener {
public:
    OnLanguageChangedFeature(const QuendleContext& context,
                             std::shared_ptr<Tolvar::Localization::ILocalization> localization)
        : _world(&context.World()), _localization(std::move(localization)) {}
    void OnLanguageChanged(Tolvar::Localization::Language newLanguage) override;

private:
    World* _world;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
};

// The game scope's registrations of the user-interface world's loop, in this order: the tick handler
// (an entry point, so register it after the scope's other ticks), the localization feature (its one
// feature) and the language listener (after the localization provider, which switches the texts
// first). The scope must reach a QuendleContext and an ILocalization.
void InstallQuendleFeatures(Platform::Di::ContainerBuilder& builder);

}  // namespace Ecs::Quendle
