/*
 * Drives the registration of the window groups from two constant tables. The constructor copies
 * the tables' addresses into the installer, where SetAddress can replace them, and Set stores one
 * function per group. Install then walks the group table row by row, calls the functions it holds
 * and adds the window stack's services after the premium provider's row. The tables are shared by
 * all installers, while functions and addresses belong to each one.
 */
#include "ui/framework/UiInstaller.hpp"

namespace Ui {

using namespace Platform::Di;
using Ecs::Entity;
using Ecs::Quendle::UiContext;

namespace {
using G = EUiGroup;
using H = EHudView;

// Row order is registration order. An empty window name keeps a row out of WindowNames, and an
// empty address means there is no view document to load.
constexpr std::array<UiGroupRow, UiGroupCount> GroupTable{{
    {G::PremiumProvider, "PremiumProvider", "", ""},
    {G::WindowOpener, "WindowOpener", "", ""},
    {G::Hud, "Hud", "Hud", "Hud.Controls"},
    {G::Profile, "Profile", "Profile", "Window.Profile"},
    {G::Inventory, "Inventory", "Inventory", "Window.Inventory"},
    {G::Upgrade, "Upgrade", "Upgrade", "Window.Upgrade"},
    {G::Manufacture, "Manufacture", "Manufacture", "Window.Manufacture"},
    {G::Forge, "Forge", "Forge", "Window.Forge"},
    {G::UpgradeStructure, "UpgradeStructure", "UpgradeStructure", "Window.UpgradeStructure"},
    {G::NotEnoughResourcesOffer, "NotEnoughResourcesOffer", "NotEnoughResources", "Window.NotEnoughResources"},
    {G::QuestPrompt, "QuestPrompt", "QuestPrompt", "Window.QuestPrompt"},
    {G::Dialog, "Dialog", "Dialog", "Dialog"},
    {G::Storage, "Storage", "Storage", "Window.Storage"},
    {G::Fade, "Fade", "Fade", "Fade"},
    {G::Camera, "Camera", "Camera", "Camera"},
    {G::Death, "Death", "Death", "Window.Death"},
    {G::AdvertiseOffer, "AdvertiseOffer", "AdvertiseOffer", "Window.AdvertiseOffer"},
    {G::BundleOffer, "BundleOffer", "BundleOffer", "Window.BundleOffer"},
    {G::Wait, "Wait", "Wait", "Wait"},
    {G::TutorialArrowOverlay, "TutorialArrowOverlay", "", ""},
    {G::Shop, "Shop", "Shop", "Window.Shop"},
    {G::Settings, "Settings", "Settings", "Window.Settings"},
    {G::Characteristics, "Characteristics", "Characteristics", "Window.Characteristics"},
    {G::DailyReward, "DailyReward", "DailyReward", "Window.DailyReward"},
    {G::NoAds, "NoAds", "NoAds", "Window.NoAds"},
    {G::PremiumOffer, "PremiumOffer", "PremiumOffer", "Window.PremiumOffer"},
}};

constexpr std::array<HudViewRow, HudViewCount> HudViewTable{{
    {H::DebugItems, "DebugItems"},
    {H::Top, "Hud.Top"},
    {H::HudButtons, "Hud.HudButtons"},
    {H::Cheats, "Cheats"},
    {H::HealthBars, "Hud.HealthBars"},
    {H::DamageIndicator, "Hud.DamageIndicator"},
    {H::LootLabel, "Hud.LootLabel"},
    {H::StructureButton, "Hud.StructureButton"},
    {H::QuestInfo, "Hud.QuestInfo"},
    {H::Message, "Hud.Message"},
}};

// Each table's rows stand at their key's index, so a key finds its row directly.
template <auto Key, class Row, std::size_t N>
constexpr bool InKeyOrder(const std::array<Row, N>& rows) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].*Key) != i) return false;
    return true;
}
// Loops go by row while lookups index by enum value, so both must agree. A forgotten row also
// stops the build: the array's last row is then zero-filled, and its key 0 does not match its
// index.
static_assert(InKeyOrder<&UiGroupRow::Group>(GroupTable));
static_assert(InKeyOrder<&HudViewRow::View>(HudViewTable));

constexpr std::size_t WindowCount() {
    std::size_t count = 0;
    for (const UiGroupRow& row : GroupTable) count += row.Window.empty() ? 0 : 1;
    return count;
}
// Ties the literal 23 in the type of WindowNames to the table: 26 rows less the three without a
// window. A new window group needs that number raised as well.
static_assert(WindowCount() == std::tuple_size_v<std::remove_cvref_t<decltype(UiInstaller::WindowNames())>>);

// The window stack's own services, right after the premium provider.
void RegisterWindowStack(ContainerBuilder& builder) {
    using namespace Tolvar::Quendle;
    using namespace Ecs::Quendle;
    // ICanvasProvider and QuendleContext are resolved by these factories but not registered here,
    // so the builder must get them from elsewhere.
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
    // Also registered as its WindowsController base, because that is the type StartWindow takes in
    // its constructor.
    builder
        .Register<ArchWindowsController>([](Resolver& r) {
            return std::make_shared<ArchWindowsController>(
                *r.Resolve<QuendleContext>(), r.Resolve<IWindowFactory<UiContext>>(),
                r.Resolve<WindowsEvents<UiContext>>(), r.Resolve<IWindowViewModelFactory<UiContext>>());
        })
        .AsSelfAnd<WindowsController<UiContext, Entity>>();
}
}  // namespace

std::string_view ToString(EUiGroup group) {
    const auto index = static_cast<std::size_t>(group);
    // A negative value becomes a huge index in the cast, so this one comparison catches values on
    // both sides of the range.
    return index < GroupTable.size() ? GroupTable[index].Name : std::string_view("Unknown");
}

const std::array<UiGroupRow, UiGroupCount>& UiInstaller::Groups() { return GroupTable; }

const std::array<HudViewRow, HudViewCount>& UiInstaller::HudViews() { return HudViewTable; }

const std::array<std::string_view, 23>& UiInstaller::WindowNames() {
    // Filled once, at the first call. The views point at string literals in the table, so they
    // stay valid for the whole run.
    static const std::array<std::string_view, 23> names = [] {
        std::array<std::string_view, 23> out{};
        std::size_t at = 0;
        for (const UiGroupRow& row : GroupTable)
            if (!row.Window.empty()) out.at(at++) = row.Window;
        return out;
    }();
    return names;
}

std::string_view UiInstaller::WindowNameOf(EUiGroup group) {
    // Unlike ToString, a value outside the enum throws std::out_of_range here.
    return GroupTable.at(static_cast<std::size_t>(group)).Window;
}

UiInstaller::UiInstaller() {
    for (const UiGroupRow& row : GroupTable) SetAddress(row.Group, std::string(row.Address));
    for (const HudViewRow& row : HudViewTable) SetAddress(row.View, std::string(row.Address));
}

void UiInstaller::SetAddress(EUiGroup group, std::string address) {
    _addresses.at(static_cast<std::size_t>(group)) = std::move(address);
}

void UiInstaller::SetAddress(EHudView view, std::string address) {
    _hudAddresses.at(static_cast<std::size_t>(view)) = std::move(address);
}

// Storing an empty function takes the group out again: Has then returns false and Run skips it.
void UiInstaller::Set(EUiGroup group, Group install) {
    _groups.at(static_cast<std::size_t>(group)) = std::move(install);
}

void UiInstaller::Set(EUiGroup group, ViewGroup install) {
    // The address is looked up when the group runs, not now, so a SetAddress made after Set but
    // before Install still takes effect.
    Set(group,
        [group, install](ContainerBuilder& builder, const UiInstaller& ui) { install(builder, ui.Address(group)); });
}

bool UiInstaller::Has(EUiGroup group) const { return static_cast<bool>(_groups.at(static_cast<std::size_t>(group))); }

std::vector<EUiGroup> UiInstaller::MissingGroups() const {
    std::vector<EUiGroup> missing;
    for (const UiGroupRow& row : GroupTable)
        if (!Has(row.Group)) missing.push_back(row.Group);
    return missing;
}

// Compares the table with what WindowTypes holds at the moment of the call, so a window registered
// later is still listed as missing.
std::vector<std::string_view> UiInstaller::MissingWindowNames() {
    std::vector<std::string_view> missing;
    for (std::string_view name : WindowNames())
        if (!Tolvar::Quendle::WindowTypes::Find(std::string(name))) missing.push_back(name);
    return missing;
}

void UiInstaller::Run(EUiGroup group, ContainerBuilder& builder) const {
    // Skips a group whose function is empty, which is what lets Install run with only some groups
    // given.
    if (const Group& install = _groups[static_cast<std::size_t>(group)]) install(builder, *this);
}

void UiInstaller::Install(ContainerBuilder& builder) const {
    for (const UiGroupRow& row : GroupTable) {
        Run(row.Group, builder);
        // The test is on the row, not on whether a function ran, so the stack is registered even
        // when no premium provider was given. That row is the first, so the stack comes before the
        // window opener and every window group.
        if (row.Group == EUiGroup::PremiumProvider) RegisterWindowStack(builder);
    }
}

}  // namespace Ui
