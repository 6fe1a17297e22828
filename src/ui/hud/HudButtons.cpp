#include "ui/hud/HudButtons.hpp"

#include "app/game/UiButtons.hpp"
#include "app/input/InputExtensions.hpp"
#include "platform/scene/Clone.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/hud/CommonUiExtensions.hpp"

namespace Ui::HudWindow {

using Ecs::Quendle::QuendleExtensions;
using Ecs::Quendle::QuendleResources;

// ---------------------------------------------------------------- visibility

ButtonVisibilitySystem::ButtonVisibilitySystem(const Ecs::Game::GameConstants& constants, Ecs::World& quendle)
    : _quendle(&quendle) {
    for (const Ecs::Game::HudButton& button : constants.HudButtonSettings) {
        if (button.Default) Tolvar::UiButtons::Visible = Tolvar::UiButtons::Visible | button.Button;
        _paths.insert_or_assign(static_cast<std::int32_t>(button.Button), Ecs::Quendle::Path::Parse(button.ButtonId));
    }
}

void ButtonVisibilitySystem::Execute(Ecs::World&) {
    const auto visible = static_cast<std::int32_t>(Tolvar::UiButtons::Visible);
    if (_buttonsState == visible) return;
    ToggleButtons(_buttonsState ^ visible);
    _buttonsState = visible;
}

void ButtonVisibilitySystem::ToggleButtons(std::int32_t difference) {
    for (const auto& [bit, path] : _paths) {
        if ((bit & difference) == 0) continue;
        const Ecs::Entity entity = QuendleExtensions::FindSingleEntityWithPath(*_quendle, path);
        if (entity == Ecs::Entity::Null) continue;
        const bool active = (_buttonsState & bit) == 0;
        if (const auto* handle = _quendle->TryGet<Ecs::Quendle::WidgetHandle>(entity)) {
            if (auto* const* widget = QuendleResources::ArchWidgets().TryGet(handle->Value); widget && *widget)
                (*widget)->GetGameObject().SetActive(active);
        } else if (auto* behaviour = QuendleResources::GetBehaviour<Platform::Component>(entity)) {
            behaviour->GetGameObject().SetActive(active);
        }
    }
}

// ---------------------------------------------------------------- model

HudButtonsModel::HudButtonsModel(std::shared_ptr<Ecs::Input::InputContext> input,
                                 std::shared_ptr<HudButtonsPresenter> presenter,
                                 std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                 std::shared_ptr<Ecs::Game::PremiumBuffProcessor> premiumBuff)
    : _input(std::move(input)),
      _presenter(std::move(presenter)),
      _sound(std::move(sound)),
      _premiumBuff(std::move(premiumBuff)) {}

void HudButtonsModel::Open(const char* window) {
    Ecs::Input::InputExtensions::OpenDefferedWindow(_input->World, window);
    if (_sound) _sound->PlayUiClick();
}

void HudButtonsModel::OnPremiumBuff() {
    if (_premiumBuff && _premiumBuff->Ready()) _premiumBuff->DoBuffs();
}

// ---------------------------------------------------------------- potion button

void PremiumBuffButtonBehaviour::SetTimer(float time) {
    _timeLeft = time;
    if (Platform::Ui::Image* icon = _icon.Get()) icon->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    if (Platform::Ui::Label* label = _label.Get()) label->GetGameObject().SetActive(false);
    if (Platform::Ui::Label* timer = _timer.Get()) timer->GetGameObject().SetActive(true);
    if (Platform::Ui::Button* button = _button.Get()) button->SetInteractable(false);
}

void PremiumBuffButtonBehaviour::SetReady() {
    if (Platform::Ui::Image* icon = _icon.Get()) icon->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    if (Platform::Ui::Label* label = _label.Get()) label->GetGameObject().SetActive(true);
    if (Platform::Ui::Label* timer = _timer.Get()) timer->GetGameObject().SetActive(false);
    if (Platform::Ui::Button* button = _button.Get()) button->SetInteractable(true);
}

void PremiumBuffButtonBehaviour::UpdateTime() {
    Platform::Ui::Label* timer = _timer.Get();
    if (timer == nullptr) return;
    const Ui::Common::TextTime text = Ui::Common::CommonUiExtensions::UpdateTime(_timeLeft, _timeLeftInt);
    if (text.Valid) timer->SetCharArray(text.Data, text.Length);
}

void PremiumBuffButtonBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_icon, map);
    Platform::RemapReference(_timer, map);
    Platform::RemapReference(_label, map);
    Platform::RemapReference(_button, map);
}

// ---------------------------------------------------------------- panel

const std::array<HudButtonsPanel::Button, 10>& HudButtonsPanel::Buttons() {
    static const std::array<Button, 10> buttons{{{"Inventory", &HudButtonsModel::OnInventory},
                                                 {"Shop", &HudButtonsModel::OnShop},
                                                 {"Advertise", &HudButtonsModel::OnAdvertise},
                                                 {"BundleOffer", &HudButtonsModel::OnBundleOffer},
                                                 {"PremiumOffer", &HudButtonsModel::OnPremiumOffer},
                                                 {"Warehouse", &HudButtonsModel::OnWarehouse},
                                                 {"Profile", &HudButtonsModel::OnProfile},
                                                 {"Settings", &HudButtonsModel::OnSettings},
                                                 {"DailyReward", &HudButtonsModel::OnDailyReward},
                                                 {"PremiumBuff", &HudButtonsModel::OnPremiumBuff}}};
    return buttons;
}

HudButtonsPanel::HudButtonsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                 std::shared_ptr<HudButtonsModel> model, std::shared_ptr<HudButtonsPresenter> presenter,
                                 std::shared_ptr<Tolvar::Localization::ILocalization> localization)
    : AArchPanel("HudButtons", std::move(loader)),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _localization(std::move(localization)) {}

HudButtonsPanel::~HudButtonsPanel() {
    // A disposed presenter has dropped its listeners already.
    if (_subscribed) try {
            using Listener = Tolvar::Quendle::Callback<void(const HudOfferData&)>;
            _presenter->PremiumOffer.Unsubscribe(Listener::Bind<&HudButtonsPanel::OnPremiumOffer>(this));
            _presenter->PremiumBuff.Unsubscribe(Listener::Bind<&HudButtonsPanel::OnPremiumBuff>(this));
        } catch (const std::exception&) {}
}

Ecs::Entity HudButtonsPanel::Child(const char* name) const {
    if (!Children) throw std::logic_error("The panel 'HudButtons' has no widgets");
    auto it = Children->find(name);
    if (it == Children->end())
        throw std::out_of_range(std::string("The panel 'HudButtons' has no widget '") + name + "'");
    return it->second;
}

Platform::GameObject* HudButtonsPanel::ChildObject(const char* name) const {
    return &QuendleResources::GetWidget(Child(name)).GetGameObject();
}

void HudButtonsPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    using Listener = Tolvar::Quendle::Callback<void(const HudOfferData&)>;
    _presenter->PremiumOffer.Subscribe(Listener::Bind<&HudButtonsPanel::OnPremiumOffer>(this));
    _presenter->PremiumBuff.Subscribe(Listener::Bind<&HudButtonsPanel::OnPremiumBuff>(this));
    _subscribed = true;
}

void HudButtonsPanel::Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    for (const Button& button : Buttons())
        QuendleResources::Subscribe(Child(button.Child),
                                    [model = _model, click = button.Click] { ((*model).*click)(); });
}

void HudButtonsPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    for (const Button& button : Buttons()) QuendleResources::Unsubscribe(Child(button.Child));
}

void HudButtonsPanel::OnPremiumOffer(const HudOfferData& data) {
    ChildObject("PremiumOffer")->SetActive(data.IsVisible);
}

void HudButtonsPanel::OnPremiumBuff(const HudOfferData& data) {
    Platform::GameObject* object = ChildObject("PremiumBuff");
    object->SetActive(data.IsVisible);
    if (!data.IsVisible) return;
    auto* button = object->GetComponent<PremiumBuffButtonBehaviour>();
    if (button == nullptr) throw std::logic_error("The widget 'PremiumBuff' has no PremiumBuffButtonBehaviour");
    if (data.Duration < 0.0f)
        button->SetReady();
    else
        button->SetTimer(data.Duration);
}

}  // namespace Ui::HudWindow
