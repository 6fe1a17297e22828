// The HUD's panel "QuestInfo": the current tasks as rich-text lines (headers, conditions with a check
// box and a count, finished tasks), rebuilt from the quest code's list when it raises its flag, in up to
// ten line widgets; a tap on the header folds the list in or out.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/hud/HudWindow.hpp"

namespace Ui::HudWindow {

// The formatted lines, each its own characters; the one list object is reused.
using QuestLines = std::shared_ptr<std::vector<std::vector<char>>>;

class QuestInfoPresenter final : public Platform::Di::IDisposable {
public:
    QuestInfoPresenter() : QuestLabel(std::make_shared<std::vector<std::vector<char>>>()) {}
    // Whether the list is unfolded.
    Tolvar::Quendle::MutableProperty<bool> Enabled{false};
    Tolvar::Quendle::MutableProperty<QuestLines> QuestLabel;
    void Dispose() override {
        Enabled.Dispose();
        QuestLabel.Dispose();
    }
};

class QuestInfoModel {
public:
    static constexpr const char* BulletDone = " <sprite name=\"CheckMark\">";
    static constexpr const char* Bullet = " <sprite name=\"CheckMarkEmpty\">";
    static constexpr const char* BulletWarning = " <sprite name=\"Yellow\">";
    static constexpr const char* Header = "<color=#ECC57E><size=32>";
    static constexpr const char* HeaderEnd = "</color></size>";
    static constexpr const char* ConditionInProgress = " <sprite name=\"BulletinEmpty\"> </color>";
    static constexpr const char* ConditionInProgressEnd = "</color>";
    static constexpr const char* ConditionComplete = " <sprite name=\"BulletinFull\"> <color=#696A6A>";
    static constexpr const char* ConditionCompleteEnd = "</color>";
    static constexpr const char* ConditionGoBack = " <sprite name=\"BulletinEmpty\"><color=#02F202>";
    static constexpr const char* ConditionGoBackEnd = "</color>";

    QuestInfoModel(std::shared_ptr<QuestInfoPresenter> presenter,
                   std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                   std::shared_ptr<Ecs::Sounds::SoundContext> sound);
    // Folds or unfolds the list, with the click sound.
    void OnClick();
    // Rebuilds the lines when the quest code raised its flag.
    void OnUpdate();
    // Appends the entry's line; a type outside the enumeration throws.
    void AddQuest(std::vector<std::vector<char>>& list, std::size_t index, const Ecs::Game::QuestInfoEntry& entry);

private:
    std::shared_ptr<QuestInfoPresenter> _presenter;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::size_t _count = 0;
};

// Authored tweens of the header: the arrow's rotation and the folding elements' vertical scale.
struct RotationTweenSettings {
    Platform::Vector3 Start{};
    Platform::Vector3 End{};
    float Duration = 0.25f;
    Platform::Tweening::Ease Ease = Platform::Tweening::Ease::Unset;
    float StartDelay = 0.0f;
};
struct FloatTweenSettings {
    float Start = 0.0f;
    float End = 1.0f;
    float Duration = 0.25f;
    Platform::Tweening::Ease Ease = Platform::Tweening::Ease::Unset;
    float StartDelay = 0.0f;
};

class QuestHeaderBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "QuestHeaderBehaviour"; }
    // Unfolds (true) or folds the list; folding leaves the list's group active.
    void Toggle(bool value);
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Transform> _arrow;
    RotationTweenSettings _closed;
    RotationTweenSettings _open{{}, {0.0f, 0.0f, 180.0f}};
    Platform::Weak<Platform::GameObject> _group;
    FloatTweenSettings _closedCanvas{1.0f, 0.0f};
    FloatTweenSettings _openCanvas{0.0f, 1.0f};
    std::vector<Platform::Weak<Platform::Transform>> _transforms;
};

class QuestInfoPanel final : public AArchPanel {
public:
    static constexpr int LineCount = 10;

    QuestInfoPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<QuestInfoModel> model,
                   std::shared_ptr<QuestInfoPresenter> presenter);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, UiContext& context) override;

    Platform::Task<> OnShow();
    void OnUpdate() { _model->OnUpdate(); }
    void OnToggle(const bool& isEnabled);
    void OnQuestLabelChanged(const QuestLines& lines);

private:
    Ecs::Entity Child(const std::string& name) const;
    // With no task to list the header and the list are hidden, not left as an empty bar.
    void ShowTasks();

    std::array<std::string, LineCount> _entries;
    std::shared_ptr<QuestInfoModel> _model;
    std::shared_ptr<QuestInfoPresenter> _presenter;
    Ecs::World* _ui = nullptr;
    bool _empty = false;
};

}  // namespace Ui::HudWindow
