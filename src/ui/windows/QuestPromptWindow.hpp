#pragma once
// The window "QuestPrompt": for a structure that gives quests (the elder's hut), the quest its queue
// offers now with its name, its description (its reward text once completed), its condition lines, its
// rewards, and the buttons Accept (start the quest), Claim (take the reward of a completed quest) and
// Close (leave it as it is; the back key does the same).
// The request names the structure by its StructureId and EntityReference; a request that also carries
// the boolean component came from a quest graph, which drives the quest itself: both buttons then only
// close the window. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/quests/QuestHub.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/Scope.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/CommonUiExtensions.hpp"

namespace Ui::QuestPromptWindow {

using Ui::Common::LineElementData;

// The window's values; every opening rewrites them all (but a queue without a quest, which only goes
// back), and they stay between openings.
class QuestPromptPresenter final : public Platform::Di::IDisposable {
public:
    QuestPromptPresenter();

    Ecs::Entity Structure = Ecs::Entity::Null;
    Ecs::Entity Open = Ecs::Entity::Null;
    // Refilled in place, then fired.
    Tolvar::Quendle::MutableProperty<std::vector<Ecs::Game::Price>> Rewards;
    Tolvar::Quendle::MutableProperty<std::string> HeaderLabel;
    Tolvar::Quendle::MutableProperty<std::string> DescriptionLabel;
    Tolvar::Quendle::MutableProperty<std::string> RewardsHeader;
    Tolvar::Quendle::MutableProperty<Ecs::Game::QuestId> QuestId;
    Tolvar::Quendle::MutableProperty<Ecs::Game::EQuestState> QuestState;
    Tolvar::Quendle::MutableProperty<std::vector<LineElementData>> QuestData;

    void Dispose() override;
};

class QuestPromptModel {
public:
    QuestPromptModel(std::shared_ptr<QuestPromptPresenter> presenter,
                     std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                     std::shared_ptr<Ecs::Game::QuestHub> quests,
                     std::shared_ptr<const Tolvar::Localization::ILocalization> localization,
                     std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    // Fills the presenter for the quest the structure's queue offers now; goes back when it offers none.
    // "QuestQueue with id '{0}' not found." for a structure without a queue; a missing description,
    // reward or rewards-heading text fails with the localization lookup's error.
    void OnOpen(Ecs::Entity structure);
    // None: starts the quest, gives its brain the structure's id and goes back (once the brain exists);
    // InProgress, Failed, Rewarded: goes back; Completed: nothing.
    Platform::Task<> OnAccept();
    // A completed quest is rewarded through the hub; then the window goes back when the quest's graph
    // has the variable "CloseWindow", else it shows the queue's next quest.
    void OnClaim();
    // Goes back and leaves the quest as it is: an offered quest stays offered.
    void OnClose();

    // The condition line's value: the demand in the general number format above 0.1, else empty.
    static std::string GetConditionValue(const Ecs::Game::QuestCondition& condition);

private:
    void CreateEmptyWindow();
    void CreateConditionsLines(const Ecs::Game::Quest& quest);
    void DrawConditions(std::vector<LineElementData>& lines, const Ecs::Game::Quest& quest, bool isCompleted) const;
    void DrawQuestEntriesConditions(std::vector<LineElementData>& lines, const Ecs::Game::Quest& quest) const;
    std::string CreateRewardLabel(Ecs::Game::EQuestState state) const;
    // A request from a quest graph: the graph decides, the buttons only close.
    bool OnlyCloses() const;
    void Click();

    std::shared_ptr<QuestPromptPresenter> _presenter;
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<Ecs::Game::QuestHub> _quests;
    std::shared_ptr<const Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
};

class QuestPromptPanel final : public Ecs::Quendle::AFadingPanel,
                               public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    QuestPromptPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<QuestPromptModel> model,
                     std::shared_ptr<QuestPromptPresenter> presenter, std::shared_ptr<Ecs::Sounds::SoundContext> sound);
    ~QuestPromptPanel() override;

    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Build(Ecs::World& world, Ecs::Entity window) override;
    // Keeps the request; the presenter is filled while the window shows.
    void Open(const Ecs::Entity& request) override;

private:
    Platform::Task<bool> BeforeFadeIn() override;
    void OnRewards(const std::vector<Ecs::Game::Price>& rewards);
    void OnState(const Ecs::Game::EQuestState& state);
    void OnData(const std::vector<LineElementData>& lines);

    std::shared_ptr<QuestPromptModel> _model;
    std::shared_ptr<QuestPromptPresenter> _presenter;
    // Ends a showing still waiting when the panel goes.
    Platform::CancellationSource _alive;
};

class QuestPromptWindow final : public Ecs::Quendle::ArchWindow {
public:
    QuestPromptWindow() : ArchWindow(Bag::Create<QuestPromptPanel>("QuestPrompt")) {}
};

// The presenter, the panel with its model over the view document at `address`, then the window
// "QuestPrompt".
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);

}  // namespace Ui::QuestPromptWindow
