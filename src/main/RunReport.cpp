#include "main/RunReport.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "app/ecs/Destroyed.hpp"
#include "app/game/GameContext.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "app/notifications/GameNotificationsManager.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/extensions/EnumNames.hpp"
#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "foundation/statistics/StatisticsDictionary.hpp"
#include "foundation/statistics/StatisticsId.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmResources.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "persistence/SettingsPresenter.hpp"
#include "platform/di/Scope.hpp"
#include "platform/di/TypeName.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/services/AnalyticsService.hpp"
#include "platform/services/Language.hpp"
#include "ui/framework/WindowRegistration.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Tolvar::Composition {

using Json = nlohmann::json;  // objects keep their keys sorted
using namespace Ecs::Game;

// ---------------------------------------------------------------- recording

namespace {
class CountingAnalytics final : public Platform::Services::IAnalyticsService {
public:
    using Counts = std::shared_ptr<std::map<std::string, std::size_t>>;
    CountingAnalytics(std::shared_ptr<IAnalyticsService> inner, Counts counts, Counts paths)
        : _inner(std::move(inner)), _counts(std::move(counts)), _paths(std::move(paths)) {}
    void Activate(const Platform::Services::AnalyticsConfig& config) override { _inner->Activate(config); }
    bool IsActivated() const override { return _inner->IsActivated(); }
    void ReportEvent(const std::string& name) override {
        Count(name);
        _inner->ReportEvent(name);
    }
    void ReportEvent(const std::string& name, const std::string& parametersJson) override {
        Count(name, parametersJson);
        _inner->ReportEvent(name, parametersJson);
    }
    void ReportRevenue(const Platform::Services::AnalyticsRevenue& revenue) override { _inner->ReportRevenue(revenue); }
    void ReportAdRevenue(double amount, const std::string& currencyCode, const std::string& network) override {
        _inner->ReportAdRevenue(amount, currencyCode, network);
    }
    void RequestStartupParams(Platform::Services::StartupParamsCallback callback,
                              const std::vector<std::string>& identifiers) override {
        _inner->RequestStartupParams(std::move(callback), identifiers);
    }

private:
    // As the service sees it: reports before activation are dropped, so they are not counted.
    void Count(const std::string& name, const std::string& parametersJson = {}) {
        if (!_inner->IsActivated()) return;
        ++(*_counts)[name];
        ++(*_paths)[Path(name, parametersJson)];
    }
    // The sub-events are the keys that hold objects, down to the one that holds the parameter.
    static std::string Path(const std::string& name, const std::string& parametersJson) {
        std::string path = name;
        const Json parameters = Json::parse(parametersJson.empty() ? "{}" : parametersJson, nullptr, false);
        const Json* level = &parameters;
        while (level->is_object() && level->size() == 1 && level->begin()->is_object()) {
            path += "/" + level->begin().key();
            level = &*level->begin();
        }
        return path;
    }
    std::shared_ptr<IAnalyticsService> _inner;
    Counts _counts;
    Counts _paths;
};
}  // namespace

RunRecorder::RunRecorder()
    : _events(std::make_shared<std::map<std::string, std::size_t>>()),
      _paths(std::make_shared<std::map<std::string, std::size_t>>()) {}

RunRecorder::~RunRecorder() {
    if (_ui && _textSet) _ui->Unsubscribe(_textSet);
}

std::shared_ptr<Platform::Services::IAnalyticsService> RunRecorder::CountEvents(
    std::shared_ptr<Platform::Services::IAnalyticsService> inner) {
    return std::make_shared<CountingAnalytics>(std::move(inner), _events, _paths);
}

void RunRecorder::WatchMessages(Platform::Ecs::World& ui) {
    if (_ui && _textSet) _ui->Unsubscribe(_textSet);
    _ui = &ui;
    // A message is shown when its text is written: directly, or by the localization of its key. The text
    // a widget is spawned with is no message.
    _textSet = ui.SubscribeSet<Ecs::Quendle::LabelText>(
        [this](Platform::Ecs::Entity entity, Ecs::Quendle::LabelText&) { OnText(entity); });
}

void RunRecorder::OnText(Platform::Ecs::Entity entity) {
    using Ecs::Quendle::Path;
    const auto* path = _ui->TryGet<Path>(entity);
    if (!path) return;
    static const std::string label = "Hud.Message.Label";
    static const std::string special = "Hud.Message.SpecialItem";
    const std::string text = path->ToString();
    if (text != label && text != special) return;
    std::string shown = _ui->Get<Ecs::Quendle::LabelText>(entity).ToString();
    if (!shown.empty()) _messages.push_back(std::move(shown));
}

// ---------------------------------------------------------------- the report

namespace {

// Three decimals, and no negative zero: the same state always writes the same text.
double Fixed(double value) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

Json Vector(const Platform::Vector3& v) { return Json::array({Fixed(v.x), Fixed(v.y), Fixed(v.z)}); }

Json Contents(const InventoryContainer* container) {
    Json items = Json::object();
    if (!container) return items;
    for (const auto& cell : container->Cells) {
        if (!cell || cell->IsEmpty()) continue;
        const std::string id = cell->Item()->ItemId.ToString();
        items[id] = items.value(id, 0) + cell->Quantity();
    }
    return items;
}

const char* StateName(EQuestState state) {
    switch (state) {
        case EQuestState::None:
            return "None";
        case EQuestState::InProgress:
            return "InProgress";
        case EQuestState::Completed:
            return "Completed";
        case EQuestState::Failed:
            return "Failed";
        case EQuestState::Rewarded:
            return "Rewarded";
    }
    return "Unknown";
}

const char* StateName(EStructureState state) {
    switch (state) {
        case EStructureState::NotBuilt:
            return "NotBuilt";
        case EStructureState::Building:
            return "Building";
        case EStructureState::Built:
            return "Built";
        case EStructureState::Upgrading:
            return "Upgrading";
        case EStructureState::Working:
            return "Working";
    }
    return "Unknown";
}

// The open windows by registered name, top first.
Json Windows(Platform::Di::Scope& game) {
    Json names = Json::array();
    auto stack = game.TryResolve<Ecs::Quendle::ArchWindowsController>();
    if (!stack) return names;
    std::map<std::type_index, std::string> byType;
    for (const auto& [name, type] : Tolvar::Quendle::WindowTypes::All()) byType.emplace(type, name);
    const auto& windows = stack->Stack();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const std::type_index type(typeid(**it));
        auto found = byType.find(type);
        names.push_back(found != byType.end() ? found->second : Platform::Di::DemangledName(type));
    }
    return names;
}

Json Quests(Platform::Di::Scope& game) {
    Json quests = Json::array();
    auto database = game.TryResolve<GameDatabase>();
    auto hub = game.TryResolve<QuestHub>();
    if (!database || !hub) return quests;
    std::vector<const Quest*> sorted;
    for (const Quest& quest : database->Quests) sorted.push_back(&quest);
    std::sort(sorted.begin(), sorted.end(),
              [](const Quest* a, const Quest* b) { return a->Id.ToString() < b->Id.ToString(); });
    for (const Quest* quest : sorted) {
        Json counters = Json::array();
        for (const QuestInfoEntry& line : QuestInfoEntry::Entries()) {
            if (line.Parent != quest->Id || line.Type == EQuestInfoEntryType::Header) continue;
            counters.push_back({{"line", line.Id},
                                {"label", line.Label.ToString()},
                                {"value", Fixed(line.Value)},
                                {"demand", Fixed(line.Demand)},
                                {"complete", line.Complete}});
        }
        quests.push_back({{"id", quest->Id.ToString()},
                          {"state", StateName(hub->GetQuestState(quest->Id))},
                          {"counters", counters}});
    }
    return quests;
}

Json Player(Platform::Di::Scope& game, Ecs::World& world) {
    const Ecs::Entity player = GameExtensions::GetPlayer(world);
    if (player == Ecs::Entity::Null || !world.IsAlive(player)) return nullptr;
    Json out = Json::object();
    auto characteristics = game.TryResolve<PlayerCharacteristics>();
    out["level"] = characteristics ? characteristics->Level() : 0;
    const Json storage = Contents(GameResources::BaseContainer.get());
    out["experience"] = storage.value("Resource.Experience", 0);
    const auto* health = world.TryGet<Health>(player);
    out["health"] = health ? Fixed(health->Amount) : 0.0;
    out["maxHealth"] = health ? Fixed(health->Maximum) : 0.0;
    const auto* alive = world.TryGet<Alive>(player);
    out["alive"] = alive && alive->IsYes && !world.Has<Dead>(player);
    const auto* position = world.TryGet<Position>(player);
    out["position"] = Vector(position ? position->Vector : Platform::Vector3{});
    return out;
}

Json Bag(Ecs::World& world) {
    const Ecs::Entity player = GameExtensions::GetPlayer(world);
    if (player == Ecs::Entity::Null || !world.IsAlive(player) || !world.Has<ContainerHandle>(player))
        return Json::object();
    return Contents(&GameResources::GetContainer(world, player));
}

Json Structures(Ecs::World& world) {
    std::vector<std::tuple<std::string, int, std::string>> rows;
    Ecs::QueryDescription query;
    query.WithAll<StructurePoint, EStructureState>();
    world.ForEach<StructurePoint, EStructureState>(
        query, [&](Ecs::Entity e, StructurePoint& point, EStructureState& state) {
            const auto* level = world.TryGet<Level>(e);
            rows.emplace_back(point.Id.ToString(), level ? level->Value : 0, StateName(state));
        });
    std::sort(rows.begin(), rows.end());
    Json out = Json::array();
    for (const auto& [id, level, state] : rows) out.push_back({{"id", id}, {"level", level}, {"state", state}});
    return out;
}

Json Agents(Ecs::World& world) {
    Json out = Json::object();
    Ecs::QueryDescription query;
    query.WithAll<AgentId>().WithNone<Dead>();
    world.ForEach<AgentId>(query, [&](Ecs::Entity e, AgentId& id) {
        const auto* alive = world.TryGet<Alive>(e);
        if (alive && !alive->IsYes) return;
        const std::string name = id.ToString();
        out[name] = out.value(name, 0) + 1;
    });
    return out;
}

Json Resources(Ecs::World& world) {
    struct Row {
        std::string Id;
        int Stage;
        double Health;
        Platform::Vector3 At;
    };
    std::vector<Row> rows;
    Ecs::QueryDescription query;
    query.WithAll<StaticResource, Position>().WithNone<Dead>();
    world.ForEach<StaticResource, Position>(query, [&](Ecs::Entity e, StaticResource& resource, Position& position) {
        std::string id;
        AArchBehaviour* behaviour = nullptr;
        if (const auto* block = world.TryGet<BlockId>(e))
            id = block->ToString();
        else if (const auto* prefab = world.TryGet<Prefab>(e))
            id = prefab->Id;
        else if (GameResources::TryGetArchBehaviour(world, e, behaviour) && behaviour)
            id = behaviour->GetGameObject().GetName();  // a resource placed in the scene
        const auto* health = world.TryGet<Health>(e);
        rows.push_back({id, resource.CurrentBlock, health ? health->Amount : 0.0, position.Vector});
    });
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.Id, a.At.x, a.At.z, a.At.y) < std::tie(b.Id, b.At.x, b.At.z, b.At.y);
    });
    Json out = Json::array();
    for (const Row& r : rows)
        out.push_back({{"id", r.Id}, {"stage", r.Stage}, {"health", Fixed(r.Health)}, {"position", Vector(r.At)}});
    return out;
}

Json Brains() {
    Json out = Json::object();
    Ecs::Fsm::FsmContext* fsm = Ecs::Fsm::FsmContext::Static();
    if (!fsm) return out;
    Ecs::World& brains = fsm->Brains();
    for (const auto& [id, brain] : Ecs::Fsm::FsmResources::Brains()) {
        if (!brains.IsAlive(brain.Reference) || brains.Has<Ecs::Destroyed>(brain.Reference)) continue;
        const std::string name = brain.Graph ? brain.Graph->Name : std::string("(no graph)");
        out[name] = out.value(name, 0) + 1;
    }
    return out;
}

// A counter's name may hold plain numbers where words go (the mined resource's scene id), which the
// word list need not reach: those parts show as "#N" instead of failing the report.
std::string StatisticsName(const Tolvar::Statistics::StatisticsId& id) {
    using Tolvar::Identifier::DoubleIdExtensions;
    const int length = DoubleIdExtensions::GetLength(id.A);
    if (length == 0) return id.ToString();
    const std::vector<std::string>& words = Tolvar::Statistics::StatisticsId::Factory::Require().List();
    std::string name;
    for (int i = 0; i < length; ++i) {
        if (i > 0) name += '.';
        const int number = DoubleIdExtensions::GetPart(id.A, id.B, i);
        name += static_cast<std::size_t>(number) < words.size() ? words[static_cast<std::size_t>(number)]
                                                                : "#" + std::to_string(number);
    }
    return name;
}

Json Statistics(Platform::Di::Scope& game) {
    Json out = Json::object();
    if (auto store = game.TryResolve<Tolvar::Statistics::StatisticsDictionary>())
        for (const auto& [id, entry] : *store) out[StatisticsName(id)] = Fixed(entry.Total);
    return out;
}

// The player's tool of each instrument by the instrument's name.
Json Tools(Platform::Di::Scope& game) {
    Json out = Json::object();
    if (auto characteristics = game.TryResolve<PlayerCharacteristics>())
        for (const auto& [type, tool] : characteristics->Source.Tools)
            out[std::string(Tolvar::Extensions::EnumToString(type))] = tool.Id.ToString();
    return out;
}

Json Upgrades(Platform::Di::Scope& game) {
    Json out = Json::object();
    if (auto characteristics = game.TryResolve<PlayerCharacteristics>())
        for (const auto& [id, level] : characteristics->Upgrades) out[id.ToString()] = level;
    return out;
}

Json Settings(Platform::Di::Scope& game) {
    Json out = Json::object();
    if (auto sound = game.TryResolve<Ecs::Sounds::SoundContext>()) {
        out["music"] = sound->MusicEnabled();
        out["sound"] = sound->SoundEnabled();
    }
    if (auto values = game.TryResolve<Save::SettingsPresenter>()) out["notifications"] = values->Notifications.Value();
    if (auto languages = game.TryResolve<Tolvar::Localization::ILocalizationLanguageSettings>())
        out["language"] = std::string(Platform::LanguageName(languages->CurrentLanguage()));
    return out;
}

// The local notifications waiting to be handed to the system, by group.
Json Notifications(Platform::Di::Scope& game) {
    Json out = Json::object();
    if (auto notifications = game.TryResolve<Ecs::Notifications::GameNotificationsFacade>())
        if (auto* manager = notifications->Manager())
            for (const auto& pending : manager->PendingNotifications()) {
                if (!pending || pending->Disabled || !pending->Notification) continue;
                const std::string& group = pending->Notification->Group();
                out[group] = out.value(group, 0) + 1;
            }
    return out;
}

Json Sounds(Platform::Di::Scope& game) {
    Json out = Json::object();
    if (auto sounds = game.TryResolve<Ecs::Sounds::PlaySoundFeature>())
        for (const auto& [id, count] : sounds->RaisedById()) out[id.ToString()] = count;
    return out;
}

}  // namespace

std::string BuildRunReport(const Application& app, const RunRecorder& recorder, int frames) {
    Json report = Json::object();
    report["frames"] = frames;
    report["scene"] = app.CurrentScene();
    report["hudMessages"] = recorder.HudMessages();
    Json analytics = Json::object();
    for (const auto& [name, count] : recorder.AnalyticsEvents()) analytics[name] = count;
    report["analytics"] = analytics;
    Json paths = Json::object();
    for (const auto& [path, count] : recorder.AnalyticsPaths()) paths[path] = count;
    report["analyticsEvents"] = paths;
    // Without a game scope (a run that ended before the game scene) the keys are there, empty.
    for (const char* key :
         {"bag", "storage", "statistics", "brains", "agents", "sounds", "tools", "upgrades", "settings"})
        report[key] = Json::object();
    for (const char* key : {"windows", "quests", "structures", "resources"}) report[key] = Json::array();
    report["player"] = nullptr;
    Platform::Di::Scope* game = app.GameScope();
    if (game && !game->Disposed()) {
        Ecs::World& world = game->Resolve<GameContext>()->World;
        report["windows"] = Windows(*game);
        report["quests"] = Quests(*game);
        report["bag"] = Bag(world);
        report["storage"] = Contents(GameResources::BaseContainer.get());
        report["player"] = Player(*game, world);
        report["structures"] = Structures(world);
        report["statistics"] = Statistics(*game);
        report["brains"] = Brains();
        report["agents"] = Agents(world);
        report["resources"] = Resources(world);
        report["sounds"] = Sounds(*game);
        report["tools"] = Tools(*game);
        report["upgrades"] = Upgrades(*game);
        report["settings"] = Settings(*game);
        report["notifications"] = Notifications(*game);
    }
    return report.dump(1) + "\n";
}

void WriteRunReport(const std::filesystem::path& file, const std::string& text) {
    Platform::Files::WriteFileAtomic(file, text);
}

}  // namespace Tolvar::Composition
