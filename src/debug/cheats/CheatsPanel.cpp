/*
 * Builds the cheats container once and then shows or hides it, from the panel's button or from a
 * key. CheatButtonFactory loads its template in the background and copies it for each control.
 * CheatsPanel::Build starts CheatsPanelModel::Initialize, which runs the cheats one by one and
 * publishes _cheatsContainer at the end; until then Toggle only flips _openWhenBuilt. CheatsHotkey
 * opens the window through a request entity and uses the same Toggle.
 */
#include "debug/cheats/CheatsPanel.hpp"

#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "app/input/InputExtensions.hpp"
#include "platform/core/Log.hpp"
#include "platform/di/TypeName.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/Layout.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::Cheats {

using Platform::Ui::RectTransform;

namespace {

// "Ui::Cheats::DamageCheat" as "Ui.Cheats.DamageCheat": the family of the elements a cheat makes.
std::string FullTypeName(const Tolvar::Cheats::ICheat& cheat) {
    // typeid on a reference to a polymorphic type gives the cheat's own class, not ICheat.
    std::string name = Platform::Di::DemangledName(std::type_index(typeid(cheat)));
    std::string dotted;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Turns a double colon into one dot and skips its second colon: in A::B the pair at 1 and
        // 2 gives a dot and the loop goes on at 3, for A.B.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace

// ---- the button factory

CheatButtonFactory::CheatButtonFactory(std::shared_ptr<Ecs::Game::IInstancePool> instanceProvider)
    : _instanceProvider(std::move(instanceProvider)) {
    // A constructor cannot await, so the load is kept in a member. _loading is declared last and
    // so is destroyed first, before the fields the load uses.
    _loading = Load();
    _loading.Start();
}

Platform::Task<> CheatButtonFactory::Load() {
    Ecs::Game::InstanceRequest request =
        _instanceProvider->Spawn(TemplateName, nullptr, Platform::Vector3{}, Platform::Quaternion::Identity());
    const Ecs::Game::Instance instance = co_await request;
    Platform::GameObject* object = instance.Get();
    if (object == nullptr) throw std::runtime_error("The cheat button template did not load");
    auto* prefab = object->GetComponent<CheatButtonBehaviour>();
    if (prefab == nullptr) throw std::runtime_error("The template 'CheatButtonBehaviour' has no CheatButtonBehaviour");
    // The template only waits to be copied.
    object->SetActive(false);
    _prefab = Platform::Weak<CheatButtonBehaviour>::From(prefab);
}

CheatButtonBehaviour& CheatButtonFactory::Create(Platform::Transform& layoutCurrent) {
    // Null before the load ends, and again if the template is destroyed later.
    CheatButtonBehaviour* prefab = _prefab.Get();
    if (prefab == nullptr) throw std::logic_error("The cheat button template is not loaded yet");
    Platform::GameObject& copy = Platform::Instantiate(prefab->GetGameObject(), &layoutCurrent);
    auto* button = copy.GetComponent<CheatButtonBehaviour>();
    if (button == nullptr) throw std::logic_error("The copied cheat button lost its CheatButtonBehaviour");
    return *button;
}

// ---- the panel model

CheatsPanelModel::CheatsPanelModel(std::vector<std::shared_ptr<Tolvar::Cheats::ICheat>> cheats,
                                   std::shared_ptr<Tolvar::Cheats::CheatPanelDrawer> drawer)
    : _cheats(std::move(cheats)), _drawer(std::move(drawer)) {}

Platform::Task<> CheatsPanelModel::Initialize(Ecs::Entity button) {
    Platform::Transform* parent =
        Ecs::Quendle::QuendleResources::GetWidget(button).GetGameObject().GetTransform().GetParent();
    Platform::GameObject& container = Platform::SceneManager::Current().CreateGameObject("CheatsContainer", parent);
    auto& rect = container.AddComponent<RectTransform>();
    // With size delta and anchored position at zero, the anchors alone set the area: in a parent
    // 1000 wide the container spans x 600 to 1000, at full height.
    rect.SetAnchorMin({0.6f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    container.GetTransform().SetLocalScale(Platform::Vector3::One());
    rect.SetSizeDelta({0.0f, 0.0f});
    container.GetTransform().SetLocalPosition(Platform::Vector3::Zero());
    rect.SetAnchoredPosition({0.0f, 0.0f});
    // The folders on a panel of their own, which lets taps through to the HUD around the buttons.
    auto& panel = container.AddComponent<Platform::Ui::Image>();
    panel.SetSprite("Panel");
    panel.type = Platform::Ui::Image::Type::Sliced;
    panel.color = {0.05f, 0.06f, 0.08f, 0.75f};
    panel.raycastTarget = false;
    auto& layout = container.AddComponent<Platform::Ui::VerticalLayoutGroup>();
    layout.padding = {6.0f, 6.0f, 6.0f, 6.0f};
    layout.childControlHeight = false;
    layout.childForceExpandHeight = false;
    Tolvar::Cheats::ALayoutBuilder& builder = _drawer->Layout();
    // Must come before the first cheat: Current() fails while the stack is empty.
    builder.AddParent(container.GetTransform());
    // The container may be destroyed while a cheat is awaited; the references above are usable
    // after the loop only if this handle still resolves.
    const auto weak = Platform::Weak<Platform::GameObject>::From(&container);
    for (const auto& cheat : _cheats) {
        builder.CurrentCheat = FullTypeName(*cheat);
        try {
            Platform::Task<void> made = cheat->Create(*_drawer);
            co_await made;
        } catch (const std::exception& error) {
            // The cheats after a failing one are not built; the panel keeps what was made.
            Platform::Log::Error("Cheats: building " + builder.CurrentCheat + " failed: " + error.what());
            break;
        }
    }
    if (weak.Get() == nullptr) co_return;
    // Set only now, because Toggle, IsShown and IsBuilt take a non-null handle to mean that the
    // build has ended.
    _cheatsContainer = Platform::Weak<RectTransform>::From(&rect);
    container.SetActive(_openWhenBuilt);
}

// A second click during the build cancels the first: the flag goes false, true, false, and the
// container ends hidden.
void CheatsPanelModel::Toggle() {
    RectTransform* container = _cheatsContainer.Get();
    if (container == nullptr) {
        // Still building: the click opens the container once it is done.
        _openWhenBuilt = !_openWhenBuilt;
        return;
    }
    Platform::GameObject& object = container->GetGameObject();
    object.SetActive(!object.IsActiveSelf());
}

bool CheatsPanelModel::IsShown() const {
    const RectTransform* container = _cheatsContainer.Get();
    return container != nullptr ? container->GetGameObject().IsActiveSelf() : _openWhenBuilt;
}

// ---- the panel

CheatsPanel::CheatsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<CheatsPanelModel> model)
    : AArchPanel("Cheats", std::move(loader)), _model(std::move(model)) {}

Ecs::Entity CheatsPanel::Button() const { return WindowPanels::Child(*this, "Button"); }

void CheatsPanel::Build(Ecs::World& world, Ecs::Entity window) {
    // The base call comes first, since Button() looks up a child of the panel.
    AArchPanel::Build(world, window);
    // Started, not awaited: the window shows while the cheats are still being built.
    _build = _model->Initialize(Button());
    _build.Start();
}

void CheatsPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Bind(*this, "Button", [this] { OnOpen(); });
}

void CheatsPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // Takes back the binding, whose callback holds a bare this pointer.
    WindowPanels::Unbind(*this, "Button");
}

// ---- the key

CheatsHotkey::CheatsHotkey(std::shared_ptr<Ecs::Input::InputContext> input, std::function<bool()> pressed,
                           std::function<std::shared_ptr<CheatsPanelModel>()> model)
    : _input(std::move(input)), _pressed(std::move(pressed)), _model(std::move(model)) {}

Ecs::Entity CheatsHotkey::Request() const {
    // A request that is no longer alive reads as null, so _request needs no reset when its entity
    // goes.
    return _input->World.IsAlive(_request) ? _request.Entity : Ecs::Entity::Null;
}

void CheatsHotkey::Tick() {
    if (!_pressed || !_pressed()) return;
    const Ecs::Entity request = Request();
    if (!request.IsNull()) {
        // The Back test keeps another press from sending the same request back twice while it is
        // still alive.
        if (_input->World.Has<Ecs::Input::Current>(request) && !_input->World.Has<Ecs::Input::Back>(request))
            Ecs::Input::InputExtensions::Back(request);
        return;
    }
    const Ecs::Entity made =
        Ecs::Input::InputExtensions::OpenDefferedWindow(_input->World, std::type_index(typeid(CheatsWindow)));
    _request = _input->World.Reference(made);
    const std::shared_ptr<CheatsPanelModel> model = _model();
    // Toggle flips, so it is called only when the panel is hidden; one left shown earlier would
    // otherwise close. While the build is running, this sets _openWhenBuilt instead.
    if (!model->IsShown()) model->Toggle();
}

}  // namespace Ui::Cheats
