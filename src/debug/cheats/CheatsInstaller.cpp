/*
 * Registers the types that build the cheats panel. The lambdas choose the constructor arguments:
 * the control builders and the drawer resolve CheatLayoutBuilder, so a group opened through the
 * drawer is the parent the builders see. ICheatButtonFactory is resolved here but not registered,
 * so it has to be in the container before a builder is asked for.
 */
#include "debug/cheats/CheatsInstaller.hpp"

#include "debug/cheats/CheatBuilders.hpp"

namespace Tolvar::Cheats {

using Platform::Di::Resolver;

void CheatsInstaller::Install(Platform::Di::ContainerBuilder& builder) {
    // Registered under its own type because the lambdas below resolve that one, and under the base
    // for other users.
    builder.Register<CheatLayoutBuilder>().AsSelfAnd<ALayoutBuilder>();
    builder
        .Register<CheatToggleBuilder>([](Resolver& r) {
            return std::make_shared<CheatToggleBuilder>(r.Resolve<ICheatButtonFactory>(),
                                                        r.Resolve<CheatLayoutBuilder>(), r.Resolve<ICheatIcons>());
        })
        .AsSelfAnd<AToggleBuilder>();
    builder
        .Register<CheatToggleEnumBuilder>([](Resolver& r) {
            return std::make_shared<CheatToggleEnumBuilder>(r.Resolve<ICheatButtonFactory>(),
                                                            r.Resolve<CheatLayoutBuilder>(), r.Resolve<ICheatIcons>());
        })
        .AsSelfAnd<AToggleEnumBuilder>();
    builder
        .Register<CheatButtonBuilder>([](Resolver& r) {
            return std::make_shared<CheatButtonBuilder>(r.Resolve<ICheatButtonFactory>(),
                                                        r.Resolve<CheatLayoutBuilder>(), r.Resolve<ICheatIcons>());
        })
        .AsSelfAnd<AButtonBuilder>();
    builder
        .Register<CheatPanelDrawer>([](Resolver& r) {
            return std::make_shared<CheatPanelDrawer>(r.Resolve<CheatButtonBuilder>(), r.Resolve<CheatToggleBuilder>(),
                                                      r.Resolve<CheatLayoutBuilder>(),
                                                      r.Resolve<CheatToggleEnumBuilder>());
        })
        .AsSelfAnd<APanelDrawer>();
    // The builders ask only for ICheatIcons, so another lookup can take this place without changes
    // to them.
    builder.Register<CheatIcons>().AsSelfAnd<ICheatIcons>();
}

}  // namespace Tolvar::Cheats
