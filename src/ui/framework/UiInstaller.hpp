// Everything the game scope needs to show windows, registered in one place and in one order: the window
// stack over the user-interface world, then one group per window. Lists of a service receive their
// members in registration order, so that order is fixed here, whoever provides a group.
//
// The framework registers its own services; the premium provider, the window opener and the window
// groups belong to subsystems built on top of it, which hand their group to `Set` before `Install`
// runs. A group not given is skipped: `MissingGroups` and `MissingWindowNames` say what is still
// absent. `ContainerUiExtensions` are the registration operations the groups use.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/WindowRegistration.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ecs::Quendle {

// Registrations of panels and windows of the game's window stack (context: the user-interface world,
// open argument: the window request's entity). Every game panel is put on the Game canvas.
struct ContainerUiExtensions {
    template <class P>
    using PanelMaker =
        std::function<std::shared_ptr<P>(std::shared_ptr<Tolvar::Quendle::ViewLoader<P>>, Platform::Di::Resolver&)>;
    template <class T>
    using Maker = std::function<std::shared_ptr<T>(Platform::Di::Resolver&)>;

    // P's view loader and P, both made anew on each resolution.
    template <class P>
    static void RegisterPanel(Platform::Di::ContainerBuilder& builder, std::string reference, PanelMaker<P> make,
                              Tolvar::Quendle::ECanvas canvas = Tolvar::Quendle::ECanvas::Game) {
        Tolvar::Quendle::RegisterPanel<UiContext, P>(builder, std::move(reference), std::move(make), canvas);
    }
    // The same, then the model M, one per scope.
    template <class P, class M>
    static void RegisterPanel(Platform::Di::ContainerBuilder& builder, std::string reference, PanelMaker<P> make,
                              Maker<M> model, Tolvar::Quendle::ECanvas canvas = Tolvar::Quendle::ECanvas::Game) {
        Tolvar::Quendle::RegisterPanel<UiContext, P, M>(builder, std::move(reference), std::move(make),
                                                        std::move(model), canvas);
    }
    // W, one per scope; a non-empty name replaces any earlier entry of WindowTypes without error.
    template <class W>
    static void RegisterWindow(
        Platform::Di::ContainerBuilder& builder, const std::string& name,
        Maker<W> make = [](Platform::Di::Resolver&) { return std::make_shared<W>(); }) {
        Tolvar::Quendle::RegisterWindow<UiContext, W>(builder, name, std::move(make));
    }
    // RegisterWindow, then the entry point that opens W when the scope starts.
    template <class W>
    static void RegisterStartWindow(
        Platform::Di::ContainerBuilder& builder, const std::string& name,
        Maker<W> make = [](Platform::Di::Resolver&) { return std::make_shared<W>(); }) {
        Tolvar::Quendle::RegisterStartWindow<UiContext, Entity, W>(builder, name, std::move(make));
    }
};

}  // namespace Ecs::Quendle

namespace Ui {

// The registration steps of Install that other subsystems provide, in Install's order.
enum class EUiGroup : std::int32_t {
    PremiumProvider,
    WindowOpener,  // the window-request loop, after the stack
    Hud,
    Profile,
    Inventory,
    Upgrade,
    Manufacture,
    Forge,
    UpgradeStructure,
    NotEnoughResourcesOffer,
    QuestPrompt,
    Dialog,
    Storage,
    Fade,
    Camera,
    Death,
    AdvertiseOffer,
    BundleOffer,
    Wait,
    TutorialArrowOverlay,
    Shop,
    Settings,
    Characteristics,
    DailyReward,
    NoAds,
    PremiumOffer,
};
inline constexpr int UiGroupCount = static_cast<int>(EUiGroup::PremiumOffer) + 1;

std::string_view ToString(EUiGroup group);

// The user-interface installer: the view addresses of every panel (authored) and the registration order.
class UiInstaller {
public:
    using Group = std::function<void(Platform::Di::ContainerBuilder&, const UiInstaller&)>;

    // The names that the window groups put into WindowTypes, in registration order.
    static const std::array<std::string_view, 23>& WindowNames();
    // The window name the group registers; empty for the groups that register none.
    static std::string_view WindowNameOf(EUiGroup group);

    // Gives (or replaces) a group's registrations.
    void Set(EUiGroup group, Group install);
    bool Has(EUiGroup group) const;
    // The groups not given yet, in Install's order.
    std::vector<EUiGroup> MissingGroups() const;
    // The window names of WindowNames that WindowTypes does not hold (yet).
    static std::vector<std::string_view> MissingWindowNames();

    // The premium provider; the stack's services (window roots, events, factory, the view-model step
    // that builds the user-interface entities, the stack itself); the window opener; then the 24 groups.
    void Install(Platform::Di::ContainerBuilder& builder) const;

    void InstallHudWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Hud, builder); }
    void InstallProfileWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Profile, builder); }
    void InstallInventoryWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Inventory, builder); }
    void InstallUpgradeWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Upgrade, builder); }
    void InstallManufactureWindow(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::Manufacture, builder);
    }
    void InstallForgeWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Forge, builder); }
    void InstallUpgradeStructurelWindow(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::UpgradeStructure, builder);
    }
    void InstallNotEnoughResourcesOfferPanel(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::NotEnoughResourcesOffer, builder);
    }
    void InstallQuestPromptWindow(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::QuestPrompt, builder);
    }
    void InstallDialogWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Dialog, builder); }
    void InstallStorageWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Storage, builder); }
    void InstallFadeWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Fade, builder); }
    void InstallCameraWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Camera, builder); }
    void InstallDeathWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Death, builder); }
    void InstallAdvertiseOfferWindow(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::AdvertiseOffer, builder);
    }
    void InstallBundleOfferWindow(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::BundleOffer, builder);
    }
    void InstallWaitWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Wait, builder); }
    void InstallTutorialArrowOverlay(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::TutorialArrowOverlay, builder);
    }
    void InstallShopWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Shop, builder); }
    void InstallSettingsWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::Settings, builder); }
    void InstallCharacteristicsWindow(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::Characteristics, builder);
    }
    void InstallDailyRewardWindow(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::DailyReward, builder);
    }
    void InstallNoAdsWindow(Platform::Di::ContainerBuilder& builder) const { Run(EUiGroup::NoAds, builder); }
    void InstallPremiumOfferWindow(Platform::Di::ContainerBuilder& builder) const {
        Run(EUiGroup::PremiumOffer, builder);
    }

    // Panel view addresses, authored; in the asset's field order.
    std::string _constrolsPanel, _profilePanel, _debugItemsPanel, _topPanel, _damageIndicatorPanel, _lootLabelPanel,
        _structureButtonPanel, _questInfoPanel, _messagePanel, _hudButtonsPanel, _cheatsPanel, _healthBarsPanel,
        _inventoryPanel, _upgradePanel, _manufacturePanel, _forgePanel, _upgradeStructure, _notEnoughResourcesOffer,
        _questPromptPanel, _dialogPanel, _storagePanel, _fadePanel, _cameraPanel, _deathPanel, _advertiseOffer,
        _bundleOffer, _premiumOffer, _wait, _shopPanel, _settingsPanel, _characteristicsPanel, _dailyRewardPanel,
        _noAdsPanel;

private:
    void Run(EUiGroup group, Platform::Di::ContainerBuilder& builder) const;
    std::array<Group, UiGroupCount> _groups;
};

}  // namespace Ui
