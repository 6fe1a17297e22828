// The HUD's button bar ("HudButtons"): ten buttons that open the game's windows; the four live buttons
// (the small advertise offer with its draining bar, the bundle offer with its countdown, the premium
// offer and the premium potion) that the model steps once per HUD update through the presenter; and
// the per-frame feature that shows and hides whole HUD widgets by the saved mask of visible buttons.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game/EHudButtons.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "app/input/InputComponents.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/player/Buffs.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/QuestData.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "trade/BundleOffers.hpp"
#include "trade/PremiumProvider.hpp"
#include "trade/SmallOffer.hpp"
#include "trade/TradeDatabase.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/hud/HudOfferButtons.hpp"
#include "ui/hud/HudWindow.hpp"

namespace Ui::HudWindow {

using Tolvar::EHudButtons;

// Shows and hides the configured widget of each bit when the mask of visible buttons changes; the first
// frame hides every configured widget whose bit is not visible.
class ButtonVisibilitySystem final : public Ecs::Game::IGameExecuteFeature {
public:
    // Adds the default buttons to the visible mask.
    ButtonVisibilitySystem(const Ecs::Game::GameConstants& constants, Ecs::World& quendle);
    void Execute(Ecs::World& game) override;
    void ToggleButtons(std::int32_t difference);

private:
    std::int32_t _buttonsState = static_cast<std::int32_t>(EHudButtons::All);
    std::map<std::int32_t, Ecs::Quendle::Path> _paths;
    Ecs::World* _quendle;
};

struct HudOfferData {
    bool IsVisible = false;
    float Time = 0.0f;
    float Duration = 0.0f;
    Ecs::Game::IconId Icon{};
    Ecs::Game::Price Price{};
    std::function<float()> GetTime;
};

class HudButtonsPresenter final : public Platform::Di::IDisposable {
public:
    Tolvar::Quendle::MutableProperty<HudOfferData> SmallOffer;
    Tolvar::Quendle::MutableProperty<HudOfferData> BundleOffer;
    Tolvar::Quendle::MutableProperty<HudOfferData> PremiumOffer;
    Tolvar::Quendle::MutableProperty<HudOfferData> PremiumBuff;
    void Dispose() override {
        SmallOffer.Dispose();
        BundleOffer.Dispose();
        PremiumOffer.Dispose();
        PremiumBuff.Dispose();
    }
};

// The buttons' requests (each window as a deferred window by name, then the click sound) and the live
// buttons' data. Any of the offer services may be absent (a HUD without the offer windows): its button
// then stays as it is.
class HudButtonsModel {
public:
    // Seconds after the game scene became playable before the first small offer.
    static constexpr float SmallOfferDelay = 15.0f;
    // Seconds left at which the bundle button hides and the chain moves on.
    static constexpr float BundleTimeout = 0.1f;

    HudButtonsModel(std::shared_ptr<Ecs::Input::InputContext> input, std::shared_ptr<Tolvar::ITime> time,
                    std::shared_ptr<Tolvar::Trade::ISmallOfferModel> smallOfferModel,
                    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundleOffer,
                    std::shared_ptr<HudButtonsPresenter> presenter,
                    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                    std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                    std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> analytics,
                    std::shared_ptr<Ecs::Game::PremiumBuffProcessor> premiumBuff,
                    std::shared_ptr<Ui::PremiumProvider> premium);
    void OnInventory() { Open("Inventory"); }
    void OnShop() { Open("Shop"); }
    void OnAdvertise() { Open("AdvertiseOffer"); }
    void OnBundleOffer() { Open("BundleOffer"); }
    void OnPremiumOffer() { Open("PremiumOffer"); }
    void OnWarehouse() { Open("Storage"); }
    void OnProfile() { Open("Upgrade"); }
    void OnSettings() { Open("Settings"); }
    void OnDailyReward() { Open("DailyReward"); }
    // Drinks the potion when it is ready; no sound.
    void OnPremiumBuff();

    // Every HUD update: the bundle, premium-offer and potion buttons, then the small offer's step.
    // ArgumentOutOfRangeException for a small offer in no known state.
    void OnUpdate();
    // std::logic_error "NOT IMPLEMENTED!" for a bundle not priced in currency.
    void ProcessBundleOffer();
    void ProcessPremiumOffer();
    void ProcessPremiumBuff();

private:
    void Open(const char* window);
    void ProcessSmallOffer();
    void ShowSmallOffer(const Tolvar::Trade::SmallOffer& offer);

    std::shared_ptr<Tolvar::ITime> _time;
    std::shared_ptr<Tolvar::Trade::ISmallOfferModel> _smallOfferModel;
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> _bundleOffer;
    std::shared_ptr<HudButtonsPresenter> _presenter;
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> _analytics;
    std::shared_ptr<Ecs::Game::PremiumBuffProcessor> _premiumBuff;
    std::shared_ptr<Ui::PremiumProvider> _premium;
    std::shared_ptr<Ecs::Input::InputContext> _input;
};

// The potion button: a cooldown timer while not ready, its label and a white icon when ready.
class PremiumBuffButtonBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "PremiumBuffButtonBehaviour"; }
    void SetTimer(float time);
    void SetReady();
    void UpdateTime();
    void Update() override { UpdateTime(); }
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Image> _icon;
    Platform::Weak<Platform::Ui::Label> _timer;
    Platform::Weak<Platform::Ui::Label> _label;
    Platform::Weak<Platform::Ui::Button> _button;

private:
    float _timeLeft = 0.0f;
    int _timeLeftInt = -1;
};

class HudButtonsPanel final : public AArchPanel {
public:
    HudButtonsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<HudButtonsModel> model,
                    std::shared_ptr<HudButtonsPresenter> presenter,
                    std::shared_ptr<Tolvar::Localization::ILocalization> localization);

    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, UiContext& context) override;

    void OnSmallOffer(const HudOfferData& data);
    void OnBundleOffer(const HudOfferData& data);
    void OnPremiumOffer(const HudOfferData& data);
    void OnPremiumBuff(const HudOfferData& data);

private:
    struct Button {
        const char* Child;
        void (HudButtonsModel::*Click)();
    };
    static const std::array<Button, 10>& Buttons();
    void OnUpdate();
    Ecs::Entity Child(const char* name) const;
    Platform::GameObject* ChildObject(const char* name) const;
    // A child the panel's every update reaches: found by name once, again only after its object went.
    Platform::GameObject* KeptChild(Platform::Weak<Platform::GameObject>& kept, const char* name) const;

    std::shared_ptr<HudButtonsModel> _model;
    std::shared_ptr<HudButtonsPresenter> _presenter;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::vector<Ecs::Entity> _connected;
    Platform::Weak<Platform::GameObject> _premiumOffer;
    Platform::Weak<Platform::GameObject> _premiumBuff;
    Platform::Weak<PremiumBuffButtonBehaviour> _premiumBuffButton;
};

}  // namespace Ui::HudWindow
