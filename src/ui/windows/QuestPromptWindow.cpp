/*
 * Drives a quest dialog: it looks up the quest that a structure's queue offers, turns it into
 * texts, condition lines and rewards, and acts on the player's answer. The panel keeps the request
 * on opening and resolves it to a structure two frames later, before it fades in. The model then
 * writes the presenter's reactive properties, and subscriptions made in Build carry those values
 * into the view. Clicks run the other way, from the view into the model, which calls the quest hub
 * and the windows controller. The button steps rely on the request, structure and quest id that
 * the presenter stores.
 */
#include "ui/windows/QuestPromptWindow.hpp"

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "game/world/GameExtensions.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::QuestPromptWindow {

using Ecs::Entity;
using Ecs::Game::EQuestInfoEntryType;
using Ecs::Game::EQuestState;
using Ecs::Game::GameExtensions;
using Ecs::Game::Quest;
using Ecs::Game::QuestInfoEntry;
using Ecs::Game::StructureId;

namespace {
constexpr float ShowSeconds = 0.35f;
constexpr float HideSeconds = 0.2f;

// Shared ending for the switches over the quest state: a value outside the enum throws with its
// number as text. Being [[noreturn]], it lets a function that must return a value end with this
// call.
[[noreturn]] void BadState(EQuestState state) {
    throw Tolvar::Extensions::ArgumentOutOfRangeException("QuestState", std::to_string(static_cast<int>(state)));
}

// Gives null for the null entity, for a world that is not found and for an entity that is no
// longer alive, so callers need one check before they read components. The result holds only for
// the moment: look it up again after a wait.
Ecs::World* WorldOf(Entity entity) {
    if (entity == Entity::Null) return nullptr;
    Ecs::World* world = Ecs::World::Get(entity.WorldId);
    return world && world->IsAlive(entity) ? world : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- presenter

QuestPromptPresenter::QuestPromptPresenter() {
    // Both lists start with room for four elements. This is a starting capacity and not a limit: a
    // fifth reward or line makes the vector grow.
    std::vector<Ecs::Game::Price> rewards;
    rewards.reserve(4);
    Rewards.SetValue(std::move(rewards));
    std::vector<LineElementData> lines;
    lines.reserve(4);
    QuestData.SetValue(std::move(lines));
}

void QuestPromptPresenter::Dispose() {
    Rewards.Dispose();
    HeaderLabel.Dispose();
    DescriptionLabel.Dispose();
    RewardsHeader.Dispose();
    QuestId.Dispose();
    QuestState.Dispose();
    QuestData.Dispose();
}

// ---------------------------------------------------------------- model

QuestPromptModel::QuestPromptModel(std::shared_ptr<QuestPromptPresenter> presenter,
                                   std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                                   std::shared_ptr<Ecs::Game::QuestHub> quests,
                                   std::shared_ptr<const Tolvar::Localization::ILocalization> localization,
                                   std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : _presenter(std::move(presenter)),
      _windows(std::move(windows)),
      _quests(std::move(quests)),
      _localization(std::move(localization)),
      _sound(std::move(sound)) {}

// Runs before a fade-in and again after a claim that keeps the window open, so it has to overwrite
// the values of an earlier quest. Both early exits write no quest values and only send the window
// back.
void QuestPromptModel::OnOpen(Entity structure) {
    _presenter->Structure = structure;
    Ecs::World* game = WorldOf(structure);
    if (game == nullptr) {
        CreateEmptyWindow();
        return;
    }
    // The structure's own id, converted, serves as the queue's id, so the lookup needs no separate
    // link between the two.
    const auto queue = Ecs::Game::Convert<Ecs::Game::QuestQueueId>(game->Get<StructureId>(structure));
    const Quest* quest = _quests->GetQuestFor(queue);
    if (quest == nullptr) {
        CreateEmptyWindow();
        return;
    }
    // The state must be in the presenter before CreateConditionsLines runs, because that method
    // reads it back from there and does not take it as an argument.
    const EQuestState state = _quests->GetQuestState(quest->Id);
    _presenter->QuestState.SetValue(state);
    _presenter->QuestId.SetValue(quest->Id);

    std::string header;
    // A missing name is tolerated: the header falls back to the quest id followed by ".Name",
    // which tells the reader which text is absent.
    if (!_localization->TryGet(GameExtensions::Localization(quest->Id, "Name"), header))
        header = fmt::format("{0}.Name", quest->Id.ToString());
    _presenter->HeaderLabel.SetValue(std::move(header));
    _presenter->DescriptionLabel.SetValue(_localization->Get(
        GameExtensions::Localization(quest->Id, state == EQuestState::Completed ? "Reward" : "Description")));

    CreateConditionsLines(*quest);

    // Works on a copy of the property's list. The new rewards replace the old ones in the copy,
    // and SetValue hands it over whole, so no subscriber sees a half-filled list.
    std::vector<Ecs::Game::Price> rewards = _presenter->Rewards.Value();
    rewards.assign(quest->Rewards.begin(), quest->Rewards.end());
    _presenter->Rewards.SetValue(std::move(rewards));
    _presenter->RewardsHeader.SetValue(CreateRewardLabel(state));
}

void QuestPromptModel::CreateEmptyWindow() { _windows->Back().Forget(); }

// Failed and Rewarded quests get an empty heading, as OnClaim pays out for neither. A value
// outside the enum matches no case and ends in BadState.
std::string QuestPromptModel::CreateRewardLabel(EQuestState state) const {
    using Tolvar::Localization::LocalizationId;
    switch (state) {
        case EQuestState::None:
        case EQuestState::InProgress:
            return _localization->Get(LocalizationId::Create("Panel", "Quest", "YouWillGet"));
        case EQuestState::Completed:
            return _localization->Get(LocalizationId::Create("Panel", "Quest", "Reward"));
        case EQuestState::Failed:
        case EQuestState::Rewarded:
            return {};
    }
    BadState(state);
}

// A running quest takes its lines from the live info entries, the other states take them from the
// quest's own record. In that second group the done mark is on for Completed alone, so a Rewarded
// quest's lines are unmarked.
void QuestPromptModel::CreateConditionsLines(const Quest& quest) {
    std::vector<LineElementData> lines = _presenter->QuestData.Value();
    // The copy still holds the lines of the last showing; without this the new ones would be added
    // after them.
    lines.clear();
    switch (const EQuestState state = _presenter->QuestState.Value()) {
        case EQuestState::InProgress:
            DrawQuestEntriesConditions(lines, quest);
            break;
        case EQuestState::None:
        case EQuestState::Completed:
        case EQuestState::Failed:
        case EQuestState::Rewarded:
            DrawConditions(lines, quest, state == EQuestState::Completed);
            break;
        default:
            BadState(state);
    }
    _presenter->QuestData.SetValue(std::move(lines));
}

// The lines the HUD shows for the running quest, so their marks follow its live progress.
void QuestPromptModel::DrawQuestEntriesConditions(std::vector<LineElementData>& lines, const Quest& quest) const {
    for (const QuestInfoEntry& entry : QuestInfoEntry::Entries()) {
        // The entries are not grouped by quest here, so each one is matched by its parent and
        // those of other quests are passed over.
        if (entry.Parent != quest.Id) continue;
        switch (entry.Type) {
            // These entries give no line, so a quest that has no others ends with an empty list.
            case EQuestInfoEntryType::Header:
            case EQuestInfoEntryType::Complete:
                break;
            case EQuestInfoEntryType::BoolCondition:
                lines.push_back({entry.Complete, _localization->Get(entry.Label), {}});
                break;
            case EQuestInfoEntryType::ValueCondition: {
                // The text builder is shared, so it is cleared before use and emptied again when
                // the string is taken. The result is the current value, a slash and the demand.
                Tolvar::Text::StringFast& text = Tolvar::Text::StringFast::Shared();
                text.Clear();
                text.Append(entry.Value, 0).Append('/').Append(entry.Demand, 2);
                lines.push_back({entry.Complete, _localization->Get(entry.Label), text.ToStringAndClear()});
                break;
            }
            default:
                throw Tolvar::Extensions::ArgumentOutOfRangeException("Type",
                                                                      std::to_string(static_cast<int>(entry.Type)));
        }
    }
}

// The record's visible conditions, all marked as the quest's done state.
void QuestPromptModel::DrawConditions(std::vector<LineElementData>& lines, const Quest& quest, bool isCompleted) const {
    for (const Ecs::Game::QuestCondition& condition : quest.Conditions) {
        if (!condition.IsVisible) continue;
        std::string caption;
        try {
            // Parse can throw and TryGet can find nothing; both end with the raw key as the
            // caption, so one bad key does not stop the remaining lines.
            if (!_localization->TryGet(Tolvar::Localization::LocalizationId::Parse(condition.Key), caption))
                caption = condition.Key;
        } catch (const std::exception&) {
            // A key with a word no text uses is no text either.
            caption = condition.Key;
        }
        lines.push_back({isCompleted, std::move(caption), GetConditionValue(condition)});
    }
}

std::string QuestPromptModel::GetConditionValue(const Ecs::Game::QuestCondition& condition) {
    // A demand of 2.5 becomes "2.5", while a demand of 0 gives an empty string, so a plain
    // yes-or-no condition shows no number.
    return condition.Demand > 0.1 ? fmt::format("{}", condition.Demand) : std::string();
}

bool QuestPromptModel::OnlyCloses() const {
    // A default id means that no quest has been stored yet, so there is nothing to start or claim.
    if (_presenter->QuestId.Value() == Ecs::Game::QuestId{}) return true;
    Ecs::World* input = WorldOf(_presenter->Open);
    // The presence of the component decides, not the boolean in it: a request that carries false
    // also turns the buttons into plain closers. A request that is no longer alive counts as an
    // ordinary one.
    return input && input->Has<Ecs::Input::RequestBool>(_presenter->Open);
}

void QuestPromptModel::Click() {
    if (_sound) _sound->PlayUiClick();
}

Platform::Task<> QuestPromptModel::OnAccept() {
    Click();
    if (OnlyCloses()) {
        _windows->Back().Forget();
        co_return;
    }
    const Ecs::Game::QuestId id = _presenter->QuestId.Value();
    // The state is asked from the hub again and not taken from the presenter, because the quest
    // may have moved on since the window was filled.
    switch (_quests->GetQuestState(id)) {
        case EQuestState::None: {
            Platform::Task<Entity> start = _quests->CreateFsmAndRun(id);
            // The code below resumes once the brain exists. Structure and brain are both looked up
            // after the wait, since either may be gone by then; in that case the id is not stored
            // and the window still goes back.
            const Entity brain = co_await start;
            // The quest remembers which structure gave it.
            Ecs::World* game = WorldOf(_presenter->Structure);
            const StructureId* structure = game ? game->TryGet<StructureId>(_presenter->Structure) : nullptr;
            if (Ecs::World* brains = WorldOf(brain); brains && structure) {
                // The brain may already carry a structure id, which is then overwritten and not
                // added a second time.
                if (brains->Has<StructureId>(brain))
                    brains->Set(brain, *structure);
                else
                    brains->Add(brain, *structure);
            }
            _windows->Back().Forget();
            break;
        }
        case EQuestState::Completed:
            break;
        case EQuestState::InProgress:
        case EQuestState::Failed:
        case EQuestState::Rewarded:
            _windows->Back().Forget();
            break;
    }
}

void QuestPromptModel::OnClaim() {
    Click();
    if (OnlyCloses()) {
        _windows->Back().Forget();
        return;
    }
    const Ecs::Game::QuestId id = _presenter->QuestId.Value();
    // A claim in any other state ends here after the click sound, so the hub is asked for a reward
    // only when the quest is completed.
    if (_quests->GetQuestState(id) != EQuestState::Completed) return;
    // Asked while the quest is still active: the reward takes it off the active list.
    const bool close = _quests->QuestHasVariable(id, "CloseWindow");
    _quests->RewardQuest(id);
    // Without the variable the window refills from the same structure. OnOpen goes back by itself
    // when the queue has nothing more to offer.
    if (close)
        _windows->Back().Forget();
    else
        OnOpen(_presenter->Structure);
}

void QuestPromptModel::OnClose() {
    Click();
    _windows->Back().Forget();
}

// ---------------------------------------------------------------- panel

using Tolvar::Quendle::Callback;

QuestPromptPanel::QuestPromptPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                   std::shared_ptr<QuestPromptModel> model,
                                   std::shared_ptr<QuestPromptPresenter> presenter,
                                   std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel("Panel", std::move(loader), std::move(sound), ShowSeconds, HideSeconds),
      _model(std::move(model)),
      _presenter(std::move(presenter)) {}

// Cancelling makes a showing that still waits for its frames return false before it uses the
// panel's members.
QuestPromptPanel::~QuestPromptPanel() { _alive.Cancel(); }

void QuestPromptPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    using Ui::Common::CommonUiExtensions;
    Hold(CommonUiExtensions::SubscribeLabel(WindowPanels::Child(*this, "Header"), _presenter->HeaderLabel));
    Hold(CommonUiExtensions::SubscribeLabel(WindowPanels::Child(*this, "Description"), _presenter->DescriptionLabel));
    Hold(CommonUiExtensions::SubscribeLabel(WindowPanels::Child(*this, "RewardsHeader"), _presenter->RewardsHeader));
    // These callbacks point at this panel, so their subscriptions must not outlive it; each one is
    // given to Hold.
    Hold(_presenter->Rewards.Subscribe(
        Callback<void(const std::vector<Ecs::Game::Price>&)>::Bind<&QuestPromptPanel::OnRewards>(this)));
    Hold(_presenter->QuestState.Subscribe(Callback<void(const EQuestState&)>::Bind<&QuestPromptPanel::OnState>(this)));
    Hold(_presenter->QuestData.Subscribe(
        Callback<void(const std::vector<LineElementData>&)>::Bind<&QuestPromptPanel::OnData>(this)));
}

void QuestPromptPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // The handlers capture a raw model pointer, which stays valid while the panel keeps its shared
    // one. OnAccept is started without waiting for it, so the click can return before the quest
    // has started.
    WindowPanels::Bind(*this, "Accept", [model = _model.get()] { model->OnAccept().Forget(); });
    WindowPanels::Bind(*this, "Claim", [model = _model.get()] { model->OnClaim(); });
    WindowPanels::Bind(*this, "Close", [model = _model.get()] { model->OnClose(); });
}

// The names must match those in Subscribe: one left out here would keep its handler bound.
void QuestPromptPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Accept");
    WindowPanels::Unbind(*this, "Claim");
    WindowPanels::Unbind(*this, "Close");
}

// The request is kept twice: in the panel for BeforeFadeIn, and in the presenter for the model's
// OnlyCloses.
void QuestPromptPanel::Open(const Ecs::Entity& request) {
    _request = request;
    _presenter->Open = request;
}

Platform::Task<bool> QuestPromptPanel::BeforeFadeIn() {
    const Platform::CancellationToken alive = _alive.Token();
    // The token is taken into a local before the wait, and after a cancelled wait the method
    // leaves at once, because the panel may already be gone.
    const bool waited = co_await Platform::Frames(2, alive);
    if (!waited) co_return false;
    Ecs::Entity structure = Ecs::Entity::Null;
    // A dead request, a missing reference and a dead structure all leave the null entity, which
    // OnOpen answers by going back.
    if (Ecs::World* input = WorldOf(_request))
        if (const auto* reference = input->TryGet<Ecs::EntityReference>(_request); reference && reference->IsAlive())
            structure = reference->Entity;
    _model->OnOpen(structure);
    co_return true;
}

// The span only views the property's vector and copies nothing, so it must not be kept past the
// next change of the rewards.
void QuestPromptPanel::OnRewards(const std::vector<Ecs::Game::Price>& rewards) {
    if (auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Rewards"))
        drawer->Initialize(std::span<const Ecs::Game::Price>(rewards));
}

void QuestPromptPanel::OnState(const EQuestState& state) {
    // At most one of the two buttons shows: None and InProgress give Accept, Completed gives
    // Claim, and Failed and Rewarded give neither.
    WindowPanels::SetChildActive(*this, "Accept", state == EQuestState::None || state == EQuestState::InProgress);
    WindowPanels::SetChildActive(*this, "Claim", state == EQuestState::Completed);
}

void QuestPromptPanel::OnData(const std::vector<LineElementData>& lines) {
    if (auto* list = WindowPanels::ChildBehaviour<Ui::Common::ListElementsBehaviour>(*this, "QuestConditions"))
        list->Set(lines);
}

// ---------------------------------------------------------------- composition

void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    // The panel and the model must get the same presenter, or values written by one would not
    // reach the other.
    builder.Register<QuestPromptPresenter>().AsSelf();
    Ext::RegisterPanel<QuestPromptPanel, QuestPromptModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<QuestPromptPanel>> loader, Resolver& r) {
            return std::make_shared<QuestPromptPanel>(loader, r.Resolve<QuestPromptModel>(),
                                                      r.Resolve<QuestPromptPresenter>(),
                                                      r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            // The sound context comes from TryResolve and may be null, which Click checks. The
            // other services are used without a check and therefore come from Resolve.
            return std::make_shared<QuestPromptModel>(
                r.Resolve<QuestPromptPresenter>(), r.Resolve<Ecs::Quendle::ArchWindowsController>(),
                r.Resolve<Ecs::Game::QuestHub>(), r.Resolve<Tolvar::Localization::ILocalization>(),
                r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        });
    Ext::RegisterWindow<QuestPromptWindow>(builder, "QuestPrompt");
}

}  // namespace Ui::QuestPromptWindow
