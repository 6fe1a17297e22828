// Everything the game scope needs to show windows, registered in one place and in one order: the window
// stack over the user-interface world, then one group per window. Lists of a service receive their
// members in registration order, so that order is fixed here, whoever provides a group.
//
// The framework registers its own services; the premium provider, the window opener and the window
// groups belong to subsystems built on top of it, which hand their group to `Set` before `Install`
// runs. A group not given is skipped: `MissingGroups` and `MissingWindowNames` say what is still
// absent. `Groups` holds every group's name, window and view address (the game's view documents ship
// under these), `HudViews` the addresses of the HUD's other views. `ContainerUiExtensions` are the
// registration operations the groups use.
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

// The HUD's views besides its controls panel (the Hud group's own view), with the developer panels it
// places.
enum class EHudView : std::int32_t {
    DebugItems,
    Top,
    HudButtons,
    Cheats,
    HealthBars,
    DamageIndicator,
    LootLabel,
    StructureButton,
    QuestInfo,
    Message,
};
inline constexpr int HudViewCount = static_cast<int>(EHudView::Message) + 1;

struct UiGroupRow {
    EUiGroup Group;
    std::string_view Name;
    std::string_view Window;   // what it puts into WindowTypes; empty for the steps that register no window
    std::string_view Address;  // the view document of its panel; empty for the steps that load none
};

struct HudViewRow {
    EHudView View;
    std::string_view Address;
};

std::string_view ToString(EUiGroup group);

// The user-interface installer: the view addresses of every panel and the registration order.
class UiInstaller {
public:
    using Group = std::function<void(Platform::Di::ContainerBuilder&, const UiInstaller&)>;
    using ViewGroup = void (*)(Platform::Di::ContainerBuilder&, const std::string& address);

    // Every group, in Install's order.
    static const std::array<UiGroupRow, UiGroupCount>& Groups();
    static const std::array<HudViewRow, HudViewCount>& HudViews();
    // The names that the window groups put into WindowTypes, in registration order.
    static const std::array<std::string_view, 23>& WindowNames();
    // The window name the group registers; empty for the groups that register none.
    static std::string_view WindowNameOf(EUiGroup group);

    // Every view at its address of the tables.
    UiInstaller();

    const std::string& Address(EUiGroup group) const { return _addresses.at(static_cast<std::size_t>(group)); }
    const std::string& Address(EHudView view) const { return _hudAddresses.at(static_cast<std::size_t>(view)); }
    void SetAddress(EUiGroup group, std::string address);
    void SetAddress(EHudView view, std::string address);

    // Gives (or replaces) a group's registrations.
    void Set(EUiGroup group, Group install);
    // The same, for a group whose registrations need only its address.
    void Set(EUiGroup group, ViewGroup install);
    bool Has(EUiGroup group) const;
    // The groups not given yet, in Install's order.
    std::vector<EUiGroup> MissingGroups() const;
    // The window names of WindowNames that WindowTypes does not hold (yet).
    static std::vector<std::string_view> MissingWindowNames();

    // The premium provider; the stack's services (window roots, events, factory, the view-model step
    // that builds the user-interface entities, the stack itself); then the other groups in their order.
    void Install(Platform::Di::ContainerBuilder& builder) const;

private:
    void Run(EUiGroup group, Platform::Di::ContainerBuilder& builder) const;
    std::array<Group, UiGroupCount> _groups;
    std::array<std::string, UiGroupCount> _addresses;
    std::array<std::string, HudViewCount> _hudAddresses;
};

}  // namespace Ui
