/*
 * Turns the state of a run at its end into one JSON text and gathers, while the run goes on, the
 * tallies that the end state can't show. RunRecorder comes first: it wraps the analytics service
 * so that reported events are counted in maps it shares with the wrapper, and it listens for label
 * texts written in the UI world. BuildRunReport then joins those tallies with a snapshot made by
 * small helpers, which read the game scope, the game world and a few static tables, so it must run
 * before the scope is disposed. Rows from entity queries are sorted and coordinates rounded, so
 * equal states give equal text. WriteRunReport puts the finished text in its place.
 */
#include "main/RunReport.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeindex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/ecs/Destroyed.hpp"
#include "app/game/GameContext.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "app/notifications/GameNotificationsManager.hpp"
#include "audio/SoundContext.hpp"
#include "combat/BangFeature.hpp"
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
#include "game/quests/Tutorial.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "main/LayoutReport.hpp"
#include "persistence/DailyRewardSave.hpp"
#include "persistence/SettingsPresenter.hpp"
#include "platform/di/Scope.hpp"
#include "platform/di/TypeName.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/services/AnalyticsService.hpp"
#include "platform/services/Language.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "trade/BundleOffers.hpp"
#include "trade/TradeDatabase.hpp"
#include "ui/framework/WindowRegistration.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/hud/HudButtons.hpp"
#include "ui/offers/SmallOffers.hpp"

namespace Tolvar::Composition {

using Json = nlohmann::json;  // objects keep their keys sorted
using namespace Ecs::Game;

// ---------------------------------------------------------------- recording

namespace {
// Stands in front of the real analytics service and passes each call on to it. Only the two
// ReportEvent overloads are tallied; revenue goes through uncounted. The tallies are held by
// shared pointers, so neither this wrapper nor the recorder has to outlive the other.
class CountingAnalytics final : public Platform::Services::IAnalyticsService {
public:
    using Counts = std::shared_ptr<std::map<std::string, std::size_t>>;
    CountingAnalytics(std::shared_ptr<IAnalyticsService> inner, Counts counts, Counts paths)
        : _inner(std::move(inner)), _counts(std::move(counts)), _paths(std::move(paths)) {}
    void Activate(const Platform::Services::AnalyticsConfig& config) override { _inner->Activate(config); }
    bool IsActivated() const override { return _inner->IsActivated(); }
    void ReportEvent(const std::string& name) override {
        // Counting comes before forwarding, so the tally depends on whether the service was active
        // when the report arrived, not on what the inner call does.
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
        // Both maps grow together, so the counts of all paths grown from one event name add up to
        // the count of that name.
        ++(*_paths)[Path(name, parametersJson)];
    }
    // The sub-events are the keys that hold objects, down to the one that holds the parameter.
    static std::string Path(const std::string& name, const std::string& parametersJson) {
        std::string path = name;
        // Empty text is not valid JSON, so it is swapped for an empty object. With exceptions
        // turned off, malformed text yields a discarded value, which is no object: the loop below
        // doesn't run and the path is the bare event name.
        const Json parameters = Json::parse(parametersJson.empty() ? "{}" : parametersJson, nullptr, false);
        // The walk only moves a pointer down inside parameters, so that value must stay unchanged
        // until the loop ends.
        const Json* level = &parameters;
        // Goes down while there is exactly one key and it holds an object. For the event "quest"
        // with {"start":{"q1":{"time":5}}} the path grows to "quest/start", then "quest/start/q1",
        // and stops there because "time" holds a number. An empty object or one with two keys also
        // ends the walk.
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

// The maps are made here rather than on first use, so a recorder that never wrapped a service
// still has empty tallies to report.
RunRecorder::RunRecorder()
    : _events(std::make_shared<std::map<std::string, std::size_t>>()),
      _paths(std::make_shared<std::map<std::string, std::size_t>>()) {}

RunRecorder::~RunRecorder() {
    // The subscribed callback holds a plain pointer to this recorder, so it has to go before the
    // recorder does. The watched world must still exist at this point, since _ui does not keep it
    // alive.
    if (_ui && _textSet) _ui->Unsubscribe(_textSet);
}

// May be called for several services, whose events then land in the same two tallies. Wrapping a
// service that is already wrapped by this recorder would count its events twice.
std::shared_ptr<Platform::Services::IAnalyticsService> RunRecorder::CountEvents(
    std::shared_ptr<Platform::Services::IAnalyticsService> inner) {
    return std::make_shared<CountingAnalytics>(std::move(inner), _events, _paths);
}

void RunRecorder::WatchMessages(Platform::Ecs::World& ui) {
    // The subscription belongs to the world it was made in, so it is dropped before _ui is pointed
    // at the new one. Messages already collected are kept.
    if (_ui && _textSet) _ui->Unsubscribe(_textSet);
    _ui = &ui;
    // A message is shown when its text is written: directly, or by the localization of its key. The text
    // a widget is spawned with is no message.
    _textSet = ui.SubscribeSet<Ecs::Quendle::LabelText>(
        [this](Platform::Ecs::Entity entity, Ecs::Quendle::LabelText&) { OnText(entity); });
}

// Runs at each write of a label text in the watched world, so it first sorts out the labels that
// aren't HUD messages by their path.
void RunRecorder::OnText(Platform::Ecs::Entity entity) {
    using Ecs::Quendle::Path;
    const auto* path = _ui->TryGet<Path>(entity);
    if (!path) return;
    // Static, so the two names are built once and not at each text write.
    static const std::string label = "Hud.Message.Label";
    static const std::string special = "Hud.Message.SpecialItem";
    const std::string text = path->ToString();
    if (text != label && text != special) return;
    std::string shown = _ui->Get<Ecs::Quendle::LabelText>(entity).ToString();
    // Clearing a label writes an empty text, which is no message. A message written twice is
    // listed twice, in the order of the writes.
    if (!shown.empty()) _messages.push_back(std::move(shown));
}

// ---------------------------------------------------------------- the report

namespace {

// Three decimals, and no negative zero: the same state always writes the same text.
double Fixed(double value) {
    // 1.23456 becomes 1234.56, then 1235, then 1.235.
    const double rounded = std::round(value * 1000.0) / 1000.0;
    // -0.0004 rounds to -0.0, which compares equal to 0.0 and so leaves as plain zero. NaN
    // compares unequal and passes through; the JSON library writes it as null.
    return rounded == 0.0 ? 0.0 : rounded;
}

Json Vector(const Platform::Vector3& v) { return Json::array({Fixed(v.x), Fixed(v.y), Fixed(v.z)}); }

// Sums the quantities in a container by item id. A null container gives an empty object, so
// callers can hand over a pointer without checking it.
Json Contents(const InventoryContainer* container) {
    Json items = Json::object();
    if (!container) return items;
    // Cells of one item can hold more than 2^31 between them.
    std::map<std::string, std::int64_t> sums;
    for (const auto& cell : container->Cells) {
        // A cell slot can be null or empty; Item() is only read once both are ruled out.
        if (!cell || cell->IsEmpty()) continue;
        // Cells with the same item share one sum: cells of 5 and 7 give 12.
        sums[cell->Item()->ItemId.ToString()] += cell->Quantity();
    }
    for (const auto& [id, sum] : sums) items[id] = sum;
    return items;
}

// Gives the names that the report's readers see, so changing a text here changes the report's
// format. A value outside the enumerators drops out of the switch and becomes "Unknown".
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

// An overload of the quest version, chosen by the enum's type. A new enumerator needs its own case
// here, or it is reported as "Unknown".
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
    // Turns the table of names to types around. emplace keeps the first entry, so a type
    // registered under two names is reported by the one that comes first in the table.
    for (const auto& [name, type] : Tolvar::Quendle::WindowTypes::All()) byType.emplace(type, name);
    const auto& windows = stack->Stack();
    // The stack keeps its top window at the back, so it is walked in reverse.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // typeid is applied to the window object itself, not to the pointer, so it yields the
        // actual window class that the registration table knows.
        const std::type_index type(typeid(**it));
        auto found = byType.find(type);
        // A window that isn't registered still appears, under its C++ type name, so the list has
        // as many entries as the stack.
        names.push_back(found != byType.end() ? found->second : Platform::Di::DemangledName(type));
    }
    return names;
}

Json Quests(Platform::Di::Scope& game) {
    Json quests = Json::array();
    auto database = game.TryResolve<GameDatabase>();
    auto hub = game.TryResolve<QuestHub>();
    // Both are needed: the database says which quests there are, the hub what state each is in.
    // Without either, the list stays empty.
    if (!database || !hub) return quests;
    // Pointers are sorted instead of the quests, which leaves the database's own order alone. Ids
    // compare as text, so "Q10" comes before "Q9".
    std::vector<const Quest*> sorted;
    for (const Quest& quest : database->Quests) sorted.push_back(&quest);
    std::sort(sorted.begin(), sorted.end(),
              [](const Quest* a, const Quest* b) { return a->Id.ToString() < b->Id.ToString(); });
    for (const Quest* quest : sorted) {
        Json counters = Json::array();
        for (const QuestInfoEntry& line : QuestInfoEntry::Entries()) {
            // The entries of all quests share one table, which is scanned anew for each quest, so
            // counters keep the table's order. Headers are left out.
            if (line.Parent != quest->Id || line.Type == EQuestInfoEntryType::Header) continue;
            // Each inner pair starts with a string, which is what makes the JSON library build an
            // object here and not an array of arrays.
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
    // Null tells a reader that there was no player entity, as opposed to a player who is there but
    // not alive.
    if (player == Ecs::Entity::Null || !world.IsAlive(player)) return nullptr;
    Json out = Json::object();
    auto characteristics = game.TryResolve<PlayerCharacteristics>();
    out["level"] = characteristics ? characteristics->Level() : 0;
    const Json storage = Contents(GameResources::BaseContainer().get());
    // Experience is an item in the base container, not a component of the player. With no such
    // item, or no container, it is 0.
    out["experience"] = storage.value("Resource.Experience", 0);
    const auto* health = world.TryGet<Health>(player);
    out["health"] = health ? Fixed(health->Amount) : 0.0;
    out["maxHealth"] = health ? Fixed(health->Maximum) : 0.0;
    const auto* alive = world.TryGet<Alive>(player);
    // All three must hold: the Alive component exists, its flag is set and there is no Dead
    // component. A player without an Alive component is therefore reported as not alive, unlike
    // the agents below, where a missing component counts as living.
    out["alive"] = alive && alive->IsYes && !world.Has<Dead>(player);
    const auto* position = world.TryGet<Position>(player);
    out["position"] = Vector(position ? position->Vector : Platform::Vector3{});
    return out;
}

Json Bag(Ecs::World& world) {
    const Ecs::Entity player = GameExtensions::GetPlayer(world);
    // GetContainer is only reached for a living entity that has a container handle; otherwise the
    // bag is an empty object.
    if (player == Ecs::Entity::Null || !world.IsAlive(player) || !world.Has<ContainerHandle>(player))
        return Json::object();
    return Contents(&GameResources::GetContainer(world, player));
}

Json Structures(Ecs::World& world) {
    // The order of the tuple's fields is the sort order: id, then level, then state name. Points
    // with the same id thus come out in the same order whatever order the world visits them in.
    std::vector<std::tuple<std::string, int, std::string>> rows;
    Ecs::QueryDescription query;
    query.WithAll<StructurePoint, EStructureState>();
    world.ForEach<StructurePoint, EStructureState>(
        query, [&](Ecs::Entity e, StructurePoint& point, EStructureState& state) {
            const auto* level = world.TryGet<Level>(e);
            // A structure without a Level component is reported at level 0.
            rows.emplace_back(point.Id.ToString(), level ? level->Value : 0, StateName(state));
        });
    std::sort(rows.begin(), rows.end());
    Json out = Json::array();
    for (const auto& [id, level, state] : rows) out.push_back({{"id", id}, {"level", level}, {"state", state}});
    return out;
}

// The structures the tutorial still keeps locked, by id.
Json BlockedStructures() {
    std::vector<std::string> ids;
    for (const StructureId& id : TutorialVariables::BlockedStructures()) ids.push_back(id.ToString());
    // The order of the source collection doesn't reach the report.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The templates of the game's entities whose "!" marker shows.
Json Bangs(Platform::Di::Scope& game, Ecs::World& world) {
    auto feature = game.TryResolve<BangFeature>();
    std::vector<std::string> names;
    Ecs::QueryDescription query;
    query.WithAll<Bang>();
    std::vector<Ecs::Entity> marked;
    world.GetEntities(query, marked);
    for (const Ecs::Entity e : marked) {
        // Having the Bang component isn't enough, the feature must also say that the marker shows.
        // Without the feature nothing is listed.
        if (!feature || !feature->Shows(world.Reference(e))) continue;
        const auto* prefab = world.TryGet<Prefab>(e);
        // An entity without a template adds an empty name, and equal names are kept, so the list's
        // length is the number of markers showing.
        names.push_back(prefab ? prefab->Id : std::string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every button a tap at its centre reaches (the topmost graphic there is the button or a child of
// it no nearer button holds), by its path of object names, with that centre in screen pixels: what
// a script's `tap` may hit now.
void CollectButtons(const Platform::Transform& transform, const std::string& parent,
                    std::vector<std::pair<std::string, Json>>& out) {
    const Platform::GameObject& object = transform.GetGameObject();
    // Returning here also skips the children, which can't be active in the hierarchy under an
    // inactive parent.
    if (!object.IsActiveInHierarchy()) return;
    // The path is built on the way down: a "Close" under "Panel" under the root "Hud" becomes
    // "Hud/Panel/Close".
    const std::string path = parent.empty() ? object.GetName() : parent + "/" + object.GetName();
    const auto* button = object.GetComponent<Platform::Ui::Button>();
    const auto* rect = object.GetComponent<Platform::Ui::RectTransform>();
    if (button && rect && button->CanClick()) {
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre even of a turned
        // rectangle. (100, 50) and (300, 90) give (200, 70).
        const Platform::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        const auto hits = Platform::Ui::EventSystem().RaycastAll(centre);
        const Platform::GameObject* taken = nullptr;
        // Climbs from the topmost graphic to the nearest object that has a button. When a button
        // sits inside another, the inner one takes the tap. When a graphic with no button above it
        // covers the spot, taken stays null and the covered button is left out.
        if (!hits.empty())
            for (const Platform::Transform* t = &hits.front()->GetTransform(); t && !taken; t = t->GetParent())
                if (t->GetGameObject().GetComponent<Platform::Ui::Button>()) taken = &t->GetGameObject();
        if (taken == &object) out.emplace_back(path, Json::array({std::lround(centre.x), std::lround(centre.y)}));
    }
    // Children are visited even when this object isn't a button or can't be clicked, since buttons
    // further down may still be reachable.
    for (int i = 0; i < transform.GetChildCount(); ++i) CollectButtons(transform.GetChild(i), path, out);
}

Json Buttons() {
    std::vector<std::pair<std::string, Json>> found;
    Platform::SceneManager& scenes = Platform::SceneManager::Current();
    // Walks the roots of all scenes the manager holds, not just the game's own scene.
    for (int s = 0; s < scenes.GetSceneCount(); ++s)
        for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects())
            CollectButtons(root->GetTransform(), "", found);
    // Pairs sort by path first and then by centre, so siblings that share a name are ordered by x,
    // then y.
    std::sort(found.begin(), found.end());
    Json out = Json::array();
    for (const auto& [path, centre] : found) out.push_back({{"path", path}, {"centre", centre}});
    return out;
}

Json Agents(Ecs::World& world) {
    Json out = Json::object();
    Ecs::QueryDescription query;
    query.WithAll<AgentId>().WithNone<Dead>();
    world.ForEach<AgentId>(query, [&](Ecs::Entity e, AgentId& id) {
        const auto* alive = world.TryGet<Alive>(e);
        // Only an Alive component that says no excludes an agent; one without the component is
        // counted.
        if (alive && !alive->IsYes) return;
        const std::string name = id.ToString();
        // value() gives 0 for a name not seen yet, so three agents of one id step through 1, 2, 3.
        // It throws on a JSON null, which is why out is made as an object from the start.
        out[name] = out.value(name, 0) + 1;
    });
    return out;
}

Json AgentPositions(Ecs::World& world) {
    std::vector<std::pair<std::string, Platform::Vector3>> rows;
    Ecs::QueryDescription query;
    // The filter matches the one in Agents except that a Position is required too, so an agent
    // without one is counted there but has no row here.
    query.WithAll<AgentId, Position>().WithNone<Dead>();
    world.ForEach<AgentId, Position>(query, [&](Ecs::Entity e, AgentId& id, Position& position) {
        const auto* alive = world.TryGet<Alive>(e);
        if (alive && !alive->IsYes) return;
        rows.emplace_back(id.ToString(), position.Vector);
    });
    // Many agents share an id, so the coordinates break the tie. They are compared unrounded, so
    // two rows that print the same position can still have a fixed order.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second.x, a.second.z, a.second.y) <
               std::tie(b.first, b.second.x, b.second.z, b.second.y);
    });
    Json out = Json::array();
    for (const auto& [id, at] : rows) out.push_back({{"id", id}, {"position", Vector(at)}});
    return out;
}

// The view the last frame was drawn from, so what the report places can be found on the screen.
Json MainCamera() {
    const Platform::Render::Camera* camera = Platform::Render::Camera::GetMain();
    if (camera == nullptr) return nullptr;
    const Platform::Transform& t = camera->GetTransform();
    const Platform::Quaternion q = t.GetRotation();
    // The inner lists of plain numbers become arrays: the rotation as x, y, z, w and the screen as
    // width, height.
    return {{"position", Vector(t.GetPosition())},
            {"rotation", {Fixed(q.x), Fixed(q.y), Fixed(q.z), Fixed(q.w)}},
            {"fieldOfView", Fixed(camera->fieldOfView)},
            {"nearClipPlane", Fixed(camera->nearClipPlane)},
            {"farClipPlane", Fixed(camera->farClipPlane)},
            {"screen", {Fixed(camera->pixelSize.x), Fixed(camera->pixelSize.y)}}};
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
        // The name comes from the first source that has one: the block id, then the template, then
        // the scene object. If none applies, the id stays empty and the row is still written.
        if (const auto* block = world.TryGet<BlockId>(e))
            id = block->ToString();
        else if (const auto* prefab = world.TryGet<Prefab>(e))
            id = prefab->Id;
        else if (GameResources::TryGetArchBehaviour(world, e, behaviour) && behaviour)
            id = behaviour->GetGameObject().GetName();  // a resource placed in the scene
        const auto* health = world.TryGet<Health>(e);
        rows.push_back({id, resource.CurrentBlock, health ? health->Amount : 0.0, position.Vector});
    });
    // Same idea as for the agents: id first, then unrounded x, z and y to tell resources of one
    // kind apart.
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
    // Brains live in a world of their own, reached through the static context and not through the
    // game world the other helpers use. No context means an empty object.
    Ecs::Fsm::FsmContext* fsm = Ecs::Fsm::FsmContext::Static();
    if (!fsm) return out;
    Ecs::World& brains = fsm->Brains();
    for (const auto& [id, brain] : Ecs::Fsm::FsmResources::Brains()) {
        // The table can still list a brain whose entity is gone or already marked Destroyed; such
        // entries aren't counted. IsAlive is asked first, so Has is only called on a living
        // entity.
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
    // An id without parts has nothing to look up, so its own text is used.
    if (length == 0) return id.ToString();
    const std::vector<std::string>& words = Tolvar::Statistics::StatisticsId::Factory::Require().List();
    std::string name;
    for (int i = 0; i < length; ++i) {
        if (i > 0) name += '.';
        const int number = DoubleIdExtensions::GetPart(id.A, id.B, i);
        // If the list holds 100 words, the parts 3, 7 and 5021 give the words at 3 and 7 followed
        // by "#5021", joined by dots. The cast turns a negative number into a huge one, so the
        // same bounds check catches it.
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
    // Without characteristics the object stays empty, the same as the default BuildRunReport sets.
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
    // Keys are added only when their service resolves. A missing key therefore means that the
    // setting could not be read, not that it is off.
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
                // An entry may be null, disabled or without a notification. These checks must come
                // first, since the group is read through both pointers.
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

// Day numbers from 1 of the bits set in a mask over the calendar's days.
Json Days(std::uint32_t mask, int count) {
    Json days = Json::array();
    // Bit 0 is day 1: the mask 11 (binary 1011) with a count of 7 gives 1, 2, 4. Bits at or above
    // count are ignored. count must not exceed 32, because shifting a 32-bit value by its full
    // width is undefined.
    for (int d = 0; d < count; ++d)
        if ((mask >> d) & 1u) days.push_back(d + 1);
    return days;
}

Json DailyRewards(Platform::Di::Scope& game) {
    auto calendar = game.TryResolve<Save::DailyRewardSave>();
    // Null stands for no calendar at all, while a calendar with nothing claimed gives an object
    // with empty lists.
    if (!calendar) return nullptr;
    const Platform::DateTime start = calendar->StartDate;
    const int count = calendar->DayCount();
    return {{"calendar", calendar->Id},
            {"start", fmt::format("{:04}-{:02}-{:02}", start.Year(), start.Month(), start.Day())},
            {"claimed", Days(calendar->Days, count)},
            {"open", Days(calendar->Available, count)}};
}

Json HudOffers(Platform::Di::Scope& game) {
    // All three keys exist from the start, so a reader can tell a missing offer (null) from a
    // missing key.
    Json out = {{"small", nullptr}, {"bundle", nullptr}, {"shown", Json::array()}};
    // The presenter may be absent. The offers are then still described, but their "shown" flag is
    // false.
    auto presenter = game.TryResolve<Ui::HudWindow::HudButtonsPresenter>();
    if (auto model = game.TryResolve<Tolvar::Trade::SmallOfferModel>()) {
        const Tolvar::Trade::SmallOffer& current = model->Current;
        out["small"] = {{"shown", presenter && presenter->SmallOffer.Value().IsVisible},
                        {"offer", std::string(current.OfferId.Text())},
                        {"state", current.State == Tolvar::Trade::ESmallOfferState::Show ? "Show" : "Pause"},
                        {"reward", current.Reward.ToString()},
                        {"quantity", Fixed(current.Quantity)}};
        // Every offer put on show since the launch, in the order of its latest show.
        std::vector<std::pair<double, std::string>> shown;
        // Only the concrete asset class exposes the list of offers, hence the cast. With another
        // implementation of the interface the "shown" list stays empty.
        if (auto trade = game.TryResolve<Tolvar::Trade::ITradeDatabase>())
            if (const auto* asset = dynamic_cast<const Tolvar::Trade::TradeDatabaseAsset*>(trade.get()))
                for (const auto& offer : asset->AdvertiseOffers)
                    if (const auto* run = model->Run(offer->Id))
                        shown.emplace_back(run->Timestamp, std::string(offer->Id.Text()));
        // Sorts by the time of the show and, where times are equal, by offer id.
        std::sort(shown.begin(), shown.end());
        for (const auto& [at, id] : shown) out["shown"].push_back({{"offer", id}, {"at", Fixed(at)}});
    }
    // A processor without a current bundle leaves "bundle" null.
    if (auto bundles = game.TryResolve<Tolvar::Trade::BundleOfferProcessor>(); bundles && bundles->Current)
        out["bundle"] = {{"shown", presenter && presenter->BundleOffer.Value().IsVisible},
                         {"offer", std::string(bundles->Current->Id.Text())},
                         {"left", Fixed(bundles->Cooldown())}};
    return out;
}

}  // namespace

// Sets each default first and overwrites it only when a live game scope is there, so sections
// added here should get a default of the fitting type as well.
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
    for (const char* key : {"windows", "quests", "structures", "resources", "blockedStructures", "bangs", "buttons", "layout"})
        report[key] = Json::array();
    report["player"] = nullptr;
    report["dailyRewards"] = nullptr;
    report["hudOffers"] = nullptr;
    report["agentPositions"] = Json::array();
    // The camera is looked up statically and needs no game scope, so it is reported even when the
    // sections below keep their defaults.
    report["camera"] = MainCamera();
    Platform::Di::Scope* game = app.GameScope();
    // The application may still hold a scope that has been disposed; resolving from it is avoided
    // by this check.
    if (game && !game->Disposed()) {
        // The context is required here, unlike the services the helpers try to resolve, since the
        // world of most sections comes from it.
        Ecs::World& world = game->Resolve<GameContext>()->World;
        report["windows"] = Windows(*game);
        report["quests"] = Quests(*game);
        report["bag"] = Bag(world);
        report["storage"] = Contents(GameResources::BaseContainer().get());
        report["player"] = Player(*game, world);
        report["structures"] = Structures(world);
        report["blockedStructures"] = BlockedStructures();
        report["bangs"] = Bangs(*game, world);
        report["buttons"] = Buttons();
        report["layout"] = LayoutReport();
        report["statistics"] = Statistics(*game);
        report["brains"] = Brains();
        report["agents"] = Agents(world);
        report["agentPositions"] = AgentPositions(world);
        report["resources"] = Resources(world);
        report["sounds"] = Sounds(*game);
        report["dailyRewards"] = DailyRewards(*game);
        report["hudOffers"] = HudOffers(*game);
        report["tools"] = Tools(*game);
        report["upgrades"] = Upgrades(*game);
        report["settings"] = Settings(*game);
        report["notifications"] = Notifications(*game);
    }
    // Indents by one space per level and ends with a newline. The keys come out in sorted order,
    // not in the order of the assignments above.
    return report.dump(1) + "\n";
}

void WriteRunReport(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // With an error code passed in, a file that doesn't exist yet isn't an exception: both checks
    // below are false and the normal path creates it. status() looks through links, so a link to a
    // device is recognised as a device.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Replacing a FIFO or a device (/dev/null, /dev/stdout) with a file would break what it is for.
    if (std::filesystem::is_fifo(status) || std::filesystem::is_character_file(status)) {
        Platform::Files::WriteThrough(file, text);
        return;
    }
    // A link stays a link: the file it names is replaced.
    const std::filesystem::path target = Platform::Files::FollowLinks(file);
    // Leftovers are cleared for the resolved target, before the new write makes a temporary of its
    // own.
    Platform::Files::RemoveStaleTemporaries(target);
    Platform::Files::WriteFileAtomic(target, text);
}

}  // namespace Tolvar::Composition
