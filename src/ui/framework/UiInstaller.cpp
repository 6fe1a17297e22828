#include "ui/framework/UiInstaller.hpp"

#include <algorithm>

namespace Ui {

using namespace Platform::Di;
using Ecs::Entity;
using Ecs::Quendle::UiContext;

namespace {
constexpr std::array<std::string_view, UiGroupCount> GroupNames{"PremiumProvider",
                                                                "WindowOpener",
                                                                "Hud",
                                                                "Profile",
                                                                "Inventory",
                                                                "Upgrade",
                                                                "Manufacture",
                                                                "Forge",
                                                                "UpgradeStructure",
                                                                "NotEnoughResourcesOffer",
                                                                "QuestPrompt",
                                                                "Dialog",
                                                                "Storage",
                                                                "Fade",
                                                                "Camera",
                                                                "Death",
                                                                "AdvertiseOffer",
                                                                "BundleOffer",
                                                                "Wait",
                                                                "TutorialArrowOverlay",
                                                                "Shop",
                                                                "Settings",
                                                                "Characteristics",
                                                                "DailyReward",
                                                                "NoAds",
                                                                "PremiumOffer"};

// The window name of each group, "" for the steps that register no window.
constexpr std::array<std::string_view, UiGroupCount> GroupWindows{"",
                                                                  "",
                                                                  "Hud",
                                                                  "Profile",
                                                                  "Inventory",
                                                                  "Upgrade",
                                                                  "Manufacture",
                                                                  "Forge",
                                                                  "UpgradeStructure",
                                                                  "NotEnoughResources",
                                                                  "QuestPrompt",
                                                                  "Dialog",
                                                                  "Storage",
                                                                  "Fade",
                                                                  "Camera",
                                                                  "Death",
                                                                  "AdvertiseOffer",
                                                                  "BundleOffer",
                                                                  "Wait",
                                                                  "",
                                                                  "Shop",
                                                                  "Settings",
                                                                  "Characteristics",
                                                                  "DailyReward",
                                                                  "NoAds",
                                                                  "PremiumOffer"};
}  // namespace

std::string_view ToString(EUiGroup group) {
    const auto index = static_cast<std::size_t>(group);
    return index < GroupNames.size() ? GroupNames[index] : std::string_view("Unknown");
}

const std::array<std::string_view, 23>& UiInstaller::WindowNames() {
    static const std::array<std::string_view, 23> names = [] {
        std::array<std::string_view, 23> out{};
        std::size_t at = 0;
        for (std::string_view name : GroupWindows)
            if (!name.empty()) out[at++] = name;
        return out;
    }();
    return names;
}

std::string_view UiInstaller::WindowNameOf(EUiGroup group) { return GroupWindows.at(static_cast<std::size_t>(group)); }

void UiInstaller::Set(EUiGroup group, Group install) {
    _groups.at(static_cast<std::size_t>(group)) = std::move(install);
}

bool UiInstaller::Has(EUiGroup group) const { return static_cast<bool>(_groups.at(static_cast<std::size_t>(group))); }

std::vector<EUiGroup> UiInstaller::MissingGroups() const {
    std::vector<EUiGroup> missing;
    for (int i = 0; i < UiGroupCount; ++i)
        if (!_groups[static_cast<std::size_t>(i)]) missing.push_back(static_cast<EUiGroup>(i));
    return missing;
}

std::vector<std::string_view> UiInstaller::MissingWindowNames() {
    std::vector<std::string_view> missing;
    for (std::string_view name : WindowNames())
        if (!Tolvar::Quendle::WindowTypes::Find(std::string(name))) missing.push_back(name);
    return missing;
}

void UiInstaller::Run(EUiGroup group, ContainerBuilder& builder) const {
    if (const Group& install = _groups[static_cast<std::size_t>(group)]) install(builder, *this);
}

void UiInstaller::Install(ContainerBuilder& builder) const {
    using namespace Tolvar::Quendle;
    using namespace Ecs::Quendle;
    Run(EUiGroup::PremiumProvider, builder);
    builder
        .Register<WindowTransformProvider>(
            [](Resolver& r) { return std::make_shared<WindowTransformProvider>(r.Resolve<ICanvasProvider>()); })
        .As<IWindowTransformProvider>();
    builder.Register<WindowsEvents<UiContext>>().AsSelf();
    builder
        .Register<WindowFactory<UiContext>>([](Resolver& r) {
            return std::make_shared<WindowFactory<UiContext>>(r.Owner(), r.Resolve<IWindowTransformProvider>());
        })
        .As<IWindowFactory<UiContext>>();
    builder
        .Register<ArchWindowViewModelFactory>(
            [](Resolver& r) { return std::make_shared<ArchWindowViewModelFactory>(*r.Resolve<QuendleContext>()); })
        .As<IWindowViewModelFactory<UiContext>>();
    builder
        .Register<ArchWindowsController>([](Resolver& r) {
            return std::make_shared<ArchWindowsController>(
                *r.Resolve<QuendleContext>(), r.Resolve<IWindowFactory<UiContext>>(),
                r.Resolve<WindowsEvents<UiContext>>(), r.Resolve<IWindowViewModelFactory<UiContext>>());
        })
        .AsSelfAnd<WindowsController<UiContext, Entity>>();
    Run(EUiGroup::WindowOpener, builder);
    InstallHudWindow(builder);
    InstallProfileWindow(builder);
    InstallInventoryWindow(builder);
    InstallUpgradeWindow(builder);
    InstallManufactureWindow(builder);
    InstallForgeWindow(builder);
    InstallUpgradeStructurelWindow(builder);
    InstallNotEnoughResourcesOfferPanel(builder);
    InstallQuestPromptWindow(builder);
    InstallDialogWindow(builder);
    InstallStorageWindow(builder);
    InstallFadeWindow(builder);
    InstallCameraWindow(builder);
    InstallDeathWindow(builder);
    InstallAdvertiseOfferWindow(builder);
    InstallBundleOfferWindow(builder);
    InstallWaitWindow(builder);
    InstallTutorialArrowOverlay(builder);
    InstallShopWindow(builder);
    InstallSettingsWindow(builder);
    InstallCharacteristicsWindow(builder);
    InstallDailyRewardWindow(builder);
    InstallNoAdsWindow(builder);
    InstallPremiumOfferWindow(builder);
}

}  // namespace Ui
