/*
 * Shows quest tasks as lines of text under a header that folds open and shut. On update the model
 * checks a shared change flag, rebuilds the formatted lines inside the presenter and fires them;
 * the panel, subscribed since Build, copies them into its fixed set of label widgets. A click runs
 * through the presenter too: the header calls the model, the model flips Enabled, and the panel
 * answers by animating the header. Header and list are hidden while there are no lines.
 */
#include "ui/hud/QuestInfoPanel.hpp"

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/text/StringFast.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ui::HudWindow {

using Ecs::Game::EQuestInfoEntryType;
using Ecs::Game::QuestInfoEntry;
using Ecs::Quendle::LabelText;
using Ecs::Quendle::QuendleResources;
using Tolvar::Text::StringFast;

// ---------------------------------------------------------------- model

QuestInfoModel::QuestInfoModel(std::shared_ptr<QuestInfoPresenter> presenter,
                               std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                               std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : _presenter(std::move(presenter)), _localization(std::move(localization)), _sound(std::move(sound)) {}

void QuestInfoModel::OnClick() {
    _presenter->Enabled.SetValue(!_presenter->Enabled.Value());
    if (_sound) _sound->PlayUiClick();
}

void QuestInfoModel::OnUpdate() {
    if (!QuestInfoEntry::Changed()) return;
    // Taken down before the rebuild, so a change raised while it runs brings another rebuild on
    // the next update.
    QuestInfoEntry::Changed() = false;
    // Lines keep their characters' storage from one rebuild to the next.
    std::vector<std::vector<char>>& list = *_presenter->QuestLabel.Value();
    _count = 0;
    for (const QuestInfoEntry& entry : QuestInfoEntry::Entries()) AddQuest(list, _count++, entry);
    // Entries were written over the old lines, so the leftovers are cut here: going from five
    // lines to three rewrites 0 to 2 and drops 3 and 4. The list was edited in place, hence the
    // explicit Fire.
    list.resize(_count);
    _presenter->QuestLabel.Fire();
}

void QuestInfoModel::AddQuest(std::vector<std::vector<char>>& list, std::size_t index, const QuestInfoEntry& entry) {
    const std::string label = _localization->Get(entry.Label);
    StringFast& builder = StringFast::Shared();
    // The builder is shared, so it is cleared before use, and also before the throw below so that
    // no half-built line stays in it.
    builder.Clear();
    switch (entry.Type) {
        case EQuestInfoEntryType::Header:
            builder.Append(Header).Append(label).Append(HeaderEnd);
            break;
        case EQuestInfoEntryType::BoolCondition:
            builder.Append(entry.Complete ? ConditionComplete : ConditionInProgress)
                .Append(label)
                .Append("</color>")
                .Append('\t')
                .Append(entry.Complete ? BulletDone : Bullet);
            break;
        case EQuestInfoEntryType::ValueCondition:
            // The closing colour tag comes before the tab, so counter and bullet stand outside the
            // label's colour. A value of 3 with a demand of 10 gives label, space, tab, 3, slash,
            // 10, space, bullet.
            builder.Append(entry.Complete ? ConditionComplete : ConditionInProgress)
                .Append(label)
                .Append("</color>")
                .Append(' ')
                .Append('\t')
                .Append(static_cast<float>(entry.Value), 0)
                .Append('/')
                .Append(static_cast<float>(entry.Demand), 2)
                .Append(' ')
                .Append(entry.Complete ? BulletDone : Bullet);
            break;
        case EQuestInfoEntryType::Complete:
            builder.Append(ConditionGoBack).Append(label).Append("</color>");
            break;
        default:
            builder.Clear();
            throw Tolvar::Extensions::ArgumentOutOfRangeException(
                "Type", std::to_string(static_cast<std::int32_t>(entry.Type)));
    }
    int length = 0;
    // The span lasts only until the next text of the same length is taken from a StringFast, so
    // its characters are copied into the line at once. `length` marks where the text ends.
    const std::span<char> text = builder.ToCharArrayAndClear(length);
    if (index >= list.size()) list.resize(index + 1);
    list[index].assign(text.begin(), text.begin() + length);
}

// ---------------------------------------------------------------- header

void QuestHeaderBehaviour::Toggle(bool value) {
    // Without a tween runner neither the arrow nor the later elements move, while the group and
    // the first element are still set.
    auto* tweens = Platform::Tweening::TweenRunner::Current();
    const RotationTweenSettings& rotation = value ? _open : _closed;
    if (Platform::Transform* arrow = _arrow.Get(); arrow && tweens) {
        // Drops the earlier turn, found by the target set at the end of the chain; otherwise two
        // quick clicks would leave two tweens writing the same rotation.
        tweens->KillTarget(arrow);
        // The callback holds this weak reference and looks the arrow up at each step, so one
        // destroyed midway is skipped.
        auto target = _arrow;
        tweens
            ->To(Platform::Quaternion::Euler(rotation.Start.x, rotation.Start.y, rotation.Start.z),
                 Platform::Quaternion::Euler(rotation.End.x, rotation.End.y, rotation.End.z), rotation.Duration,
                 [target](Platform::Quaternion q) {
                     if (Platform::Transform* t = target.Get()) t->SetLocalRotation(q);
                 })
            .SetEase(rotation.Ease)
            .SetDelay(rotation.StartDelay)
            .SetTarget(arrow);
    }
    // Switched on for opening only; closing leaves the group active and just runs the scale
    // tweens.
    if (value)
        if (Platform::GameObject* group = _group.Get()) group->SetActive(true);
    // The first element keeps full scale in both directions, so the loop below starts at 1: of
    // four elements, 1 to 3 are tweened.
    if (!_transforms.empty())
        if (Platform::Transform* first = _transforms.front().Get()) first->SetLocalScale({1.0f, 1.0f, 1.0f});
    const FloatTweenSettings& scale = value ? _openCanvas : _closedCanvas;
    for (std::size_t i = 1; i < _transforms.size(); ++i) {
        Platform::Transform* element = _transforms[i].Get();
        if (element == nullptr || tweens == nullptr) continue;
        tweens->KillTarget(element);
        auto target = _transforms[i];
        tweens
            ->To(scale.Start, scale.End, scale.Duration,
                 [target](float y) {
                     // Only the height is animated; x and z are read back at each step and kept.
                     if (Platform::Transform* t = target.Get()) {
                         Platform::Vector3 s = t->GetLocalScale();
                         t->SetLocalScale({s.x, y, s.z});
                     }
                 })
            .SetEase(scale.Ease)
            .SetDelay(scale.StartDelay)
            .SetTarget(element);
    }
}

// Without this a cloned header would keep pointing at the original's arrow, group and elements,
// and its Toggle would move those. A new reference field needs its own line here.
void QuestHeaderBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_arrow, map);
    Platform::RemapReference(_group, map);
    for (auto& element : _transforms) Platform::RemapReference(element, map);
}

// ---------------------------------------------------------------- panel

QuestInfoPanel::QuestInfoPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                               std::shared_ptr<QuestInfoModel> model, std::shared_ptr<QuestInfoPresenter> presenter)
    : AArchPanel("QuestInfo", std::move(loader)), _model(std::move(model)), _presenter(std::move(presenter)) {
    // Pads to two digits: i = 8 gives "TaskEntry.09" and i = 9 gives "TaskEntry.10". The view must
    // have a widget for each name, as Child throws on a missing one.
    for (int i = 0; i < LineCount; ++i)
        _entries[static_cast<std::size_t>(i)] =
            std::string("TaskEntry.") + (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
}

Ecs::Entity QuestInfoPanel::Child(const std::string& name) const {
    if (!Children) throw std::logic_error("The panel 'QuestInfo' has no widgets");
    auto it = Children->find(name);
    if (it == Children->end()) throw std::out_of_range("The panel 'QuestInfo' has no widget '" + name + "'");
    return it->second;
}

void QuestInfoPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    // Set before the subscriptions, because OnQuestLabelChanged reaches the labels through it.
    _ui = &world;
    Hold(_presenter->QuestLabel.Subscribe(
        Tolvar::Quendle::Callback<void(const QuestLines&)>::Bind<&QuestInfoPanel::OnQuestLabelChanged>(this)));
    Hold(_presenter->Enabled.Subscribe(
        Tolvar::Quendle::Callback<void(const bool&)>::Bind<&QuestInfoPanel::OnToggle>(this)));
    // The panel starts open; this comes after the subscriptions so that OnToggle can hear it.
    _presenter->Enabled.SetValue(true);
}

void QuestInfoPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowAsyncEvent::OnShow,
                       Tolvar::Quendle::WindowBus::AsyncHandler::Bind<&QuestInfoPanel::OnShow>(this)));
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowEvent::OnUpdate,
                       Tolvar::Quendle::WindowBus::Listener::Bind<&QuestInfoPanel::OnUpdate>(this)));
}

Platform::Task<> QuestInfoPanel::OnShow() {
    // Enabled has not changed here, so it is fired by hand to run OnToggle with the current value
    // each time the panel is shown.
    _presenter->Enabled.Fire();
    const bool waited = co_await Platform::DelayMilliseconds(0);
    (void)waited;
}

void QuestInfoPanel::Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    // The handler captures the model's shared pointer and not the panel, so it keeps the model
    // alive until it is unsubscribed.
    QuendleResources::Subscribe(Child("Header"), [model = _model] { model->OnClick(); });
}

void QuestInfoPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    QuendleResources::Unsubscribe(Child("Header"));
}

void QuestInfoPanel::OnToggle(const bool& isEnabled) {
    Ecs::Entity header = Child("Header");
    auto* behaviour = QuendleResources::GetWidget(header).GetGameObject().GetComponent<QuestHeaderBehaviour>();
    if (behaviour == nullptr) throw std::logic_error("The widget 'Header' has no QuestHeaderBehaviour");
    behaviour->Toggle(isEnabled);
    // Runs after Toggle, which may have switched the group on, so the empty state has the last
    // word on header and list.
    ShowTasks();
}

// Looks only at `_empty`, not at whether the header is open. The list is found as "List" under the
// header's parent and is passed over if absent.
void QuestInfoPanel::ShowTasks() {
    Platform::Transform& header = QuendleResources::GetWidget(Child("Header")).GetGameObject().GetTransform();
    header.GetGameObject().SetActive(!_empty);
    if (Platform::Transform* view = header.GetParent())
        if (Platform::Transform* list = view->FindChild("List")) list->GetGameObject().SetActive(!_empty);
}

void QuestInfoPanel::OnQuestLabelChanged(const QuestLines& lines) {
    // Runs over the widgets, not the lines: with three lines the fourth widget onward is emptied,
    // and lines beyond the last widget are not shown.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Ecs::Entity widget = Child(_entries[i]);
        LabelText* label = _ui->TryGet<LabelText>(widget);
        if (label == nullptr) {
            _ui->Add(widget, LabelText(std::span<const char>()));
            label = _ui->TryGet<LabelText>(widget);
        }
        if (i < lines->size())
            label->Chars.assign((*lines)[i].begin(), (*lines)[i].end());
        else
            label->Chars.clear();
        label->HasChars = true;
        label->Length = static_cast<int>(label->Chars.size());
        QuendleResources::Refresh(widget);
    }
    // Visibility changes only when the list turns empty or stops being so. `_empty` is updated
    // first because ShowTasks reads it.
    if (_empty == lines->empty()) return;
    _empty = lines->empty();
    ShowTasks();
}

}  // namespace Ui::HudWindow
