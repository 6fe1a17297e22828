/*
 * Turns the text of the combat database into projectile prototypes made of typed statement
 * objects, and reports what is wrong with the shipped document. ReadCombatDatabase opens one
 * Reader, tests the header fields and then descends: ReadList walks an event list, ReadStatement
 * builds each statement and hands nested objects to ReadCondition, ReadBuilder, ReadArea and
 * ReadPower. They share the Reader's path of steps, so a failure deep down can tell where it
 * arose. The first failure throws CombatDataError and the half-built database is dropped.
 * LoadCombatDatabase gets the text through the asset catalogue; CheckShippedCombatData turns a
 * failed read into a line of text.
 */
#include "combat/CombatDatabaseReader.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "combat/DamagePowers.hpp"
#include "combat/ProjectileStatements.hpp"
#include "game/world/GameData.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"

namespace Ecs::Combat {

namespace {

using Json = nlohmann::json;

// Typed access to the fields of parsed objects: an absent field yields the caller's fallback, a
// present one of the wrong kind fails. References and pointers handed out lead into the parsed
// document or to static empty values, so the document must outlive their use.
class Reader {
public:
    explicit Reader(std::string where) : _where(std::move(where)) {}

    // Puts the document's name and the open steps in front of the message, as in "CombatDatabase,
    // prototype 0 'Arrow', CreateEvent 2, condition 1: unknown condition type ...". The functions
    // that end in Fail without returning a value rely on it being noreturn.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string place = _where;
        for (const std::string& step : _path) place += ", " + step;
        throw CombatDataError(place + ": " + what);
    }

    // Keeps the place of what is read for the messages.
    template <class F>
    auto In(std::string step, F&& f) {
        // The step is on the path just while f runs. Pop takes it off on a normal return and on a
        // throw alike, so later messages do not carry stale steps. Fail has built its text before
        // the unwinding starts, so the step is still in it.
        _path.push_back(std::move(step));
        struct Pop {
            std::vector<std::string>& path;
            ~Pop() { path.pop_back(); }
        } pop{_path};
        return f();
    }

    // Null means that the name is absent. A field written as null in the document comes back as a
    // pointer to a null value, which the typed readers refuse instead of falling back.
    const Json* Field(const Json& fields, const char* name) const {
        auto it = fields.find(name);
        return it == fields.end() ? nullptr : &*it;
    }
    float Float(const Json& f, const char* name, float fallback) const {
        const Json* v = Field(f, name);
        if (!v) return fallback;
        if (!v->is_number()) Fail(fmt::format("field '{}' must be a number", name));
        const double d = v->get<double>();
        // The bound lies just under the largest float, about 3.4028e38, so the cast below stays
        // finite. 1e39 is a valid double but is refused here.
        if (!std::isfinite(d) || std::abs(d) > 3.4e38) Fail(fmt::format("field '{}' is out of range", name));
        return static_cast<float>(d);
    }
    // Numbers do not count as truth values: a field written as 0 or 1 fails.
    bool Bool(const Json& f, const char* name, bool fallback) const {
        const Json* v = Field(f, name);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(fmt::format("field '{}' must be true or false", name));
        return v->get<bool>();
    }
    std::string Text(const Json& f, const char* name, const std::string& fallback = {}) const {
        const Json* v = Field(f, name);
        if (!v) return fallback;
        if (!v->is_string()) Fail(fmt::format("field '{}' must be text", name));
        return v->get<std::string>();
    }
    // Reads both values as doubles, which hold every 32-bit whole number exactly, so one method
    // serves float pairs and integer pairs. With `whole` set, 2.0 is refused because the parser
    // keeps it as a floating number, and each value must lie within -2147483647 to 2147483647, so
    // a caller's cast to int32 cannot overflow.
    std::array<double, 2> Pair(const Json& f, const char* name, std::array<double, 2> fallback, bool whole) const {
        const Json* v = Field(f, name);
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
            (whole && (!(*v)[0].is_number_integer() || !(*v)[1].is_number_integer())))
            Fail(fmt::format("field '{}' must be a list of two {}", name, whole ? "whole numbers" : "numbers"));
        std::array<double, 2> out{(*v)[0].get<double>(), (*v)[1].get<double>()};
        for (double d : out)
            if (!std::isfinite(d) || std::abs(d) > (whole ? 2147483647.0 : 3.4e38))
                Fail(fmt::format("field '{}' is out of range", name));
        return out;
    }
    // Compares the text with the table's names exactly, case included, and returns the paired
    // value. A value that is not text and a text that matches no name both end in the failure,
    // which lists the allowed names in table order, such as "None, Axe, Pickaxe".
    template <class E, std::size_t N>
    E Choice(const Json& f, const char* name, const std::array<std::pair<const char*, E>, N>& names, E fallback) const {
        const Json* v = Field(f, name);
        if (!v) return fallback;
        if (v->is_string())
            for (const auto& [text, value] : names)
                if (v->get<std::string>() == text) return value;
        std::string allowed;
        for (const auto& entry : names) allowed += (allowed.empty() ? "" : ", ") + std::string(entry.first);
        Fail(fmt::format("field '{}' must be one of {}", name, allowed));
    }
    // A standard exception from Parse becomes a CombatDataError with the field's name and the
    // place, so a bad sound event is reported like every other bad field.
    SoundEventId Sound(const Json& f, const char* name) const {
        const std::string text = Text(f, name);
        try {
            return SoundEventId::Parse(text);
        } catch (const std::exception& error) {
            Fail(fmt::format("field '{}': the sound event '{}' cannot be read: {}", name, text, error.what()));
        }
    }

    // An authored object {"type": ..., "fields": {...}}: its type name and its fields.
    std::pair<std::string, const Json*> Typed(const Json& entry, const char* kind) const {
        if (!entry.is_object()) Fail(fmt::format("a {} must be an object", kind));
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) Fail(fmt::format("a {} needs a text \"type\"", kind));
        // One static empty object serves entries without fields, so the returned pointer is never
        // null and stays valid after the call. An entry of nothing but {"type": "AgentDamage"} is
        // therefore complete.
        static const Json empty = Json::object();
        auto fields = entry.find("fields");
        if (fields != entry.end() && !fields->is_object())
            Fail(fmt::format("the fields of \"{}\" must be an object", type->get<std::string>()));
        return {type->get<std::string>(), fields == entry.end() ? &empty : &*fields};
    }

    const Json& List(const Json& f, const char* name) const {
        // Static because a reference to it is returned. Callers can loop over an absent list as
        // over one with no entries.
        static const Json empty = Json::array();
        const Json* v = Field(f, name);
        if (!v) return empty;
        if (!v->is_array()) Fail(fmt::format("field '{}' must be a list", name));
        return *v;
    }

private:
    std::string _where;
    // Open steps from the outermost to the innermost; In is what changes them.
    std::vector<std::string> _path;
};

// The left side is the spelling a document must use. A further enum value can be authored once it
// has a row here and the array size is raised to match; the same goes for the two tables below.
constexpr std::array<std::pair<const char*, EInstrumentType>, 6> Instruments{{{"None", EInstrumentType::None},
                                                                              {"Axe", EInstrumentType::Axe},
                                                                              {"Pickaxe", EInstrumentType::Pickaxe},
                                                                              {"Shovel", EInstrumentType::Shovel},
                                                                              {"Sword", EInstrumentType::Sword},
                                                                              {"Bow", EInstrumentType::Bow}}};
using P = Game::EResourceParticle;
constexpr std::array<std::pair<const char*, P>, 10> Particles{{{"None", P::None},
                                                               {"Leafs", P::Leafs},
                                                               {"WoodChips", P::WoodChips},
                                                               {"Sword", P::Sword},
                                                               {"Stone", P::Stone},
                                                               {"Dust", P::Dust},
                                                               {"Grass", P::Grass},
                                                               {"Fire", P::Fire},
                                                               {"Flare", P::Flare},
                                                               {"ArrowHit", P::ArrowHit}}};
using V = EVisualEffectsSettings;
constexpr std::array<std::pair<const char*, V>, 8> Visuals{{{"BulletBlood", V::BulletBlood},
                                                            {"BulletTrail", V::BulletTrail},
                                                            {"BodyDebris", V::BodyDebris},
                                                            {"CameraImpulse", V::CameraImpulse},
                                                            {"FirearmFlash", V::FirearmFlash},
                                                            {"FirearmShell", V::FirearmShell},
                                                            {"Explosions", V::Explosions},
                                                            {"GrenadeTrail", V::GrenadeTrail}}};

std::shared_ptr<AProjectileCondition> ReadCondition(Reader& r, const Json& entry) {
    auto [type, f] = r.Typed(entry, "condition");
    if (type != "CheckVisualSettingsCondition") r.Fail(fmt::format("unknown condition type \"{}\"", type));
    auto made = std::make_shared<CheckVisualSettingsCondition>();
    // An absent or empty list gives a condition with no settings and is not an error.
    const Json& list = r.List(*f, "_enabled");
    for (const Json& value : list) {
        // Choice reads a named field, so each bare list item is first wrapped in a small object.
        // The field is thus present and the BulletBlood fallback is not reached: a null or
        // misspelt item fails.
        const Json wrapped = {{"setting", value}};
        made->_enabled.push_back(r.Choice(wrapped, "setting", Visuals, V::BulletBlood));
    }
    return made;
}

// The attaching builder reads no fields, so whatever its entry carries there is ignored. An
// unknown type fails rather than being skipped, which keeps a misspelt builder from silently
// dropping out of its statement.
std::shared_ptr<AProjectileBuilder> ReadBuilder(Reader& r, const Json& entry) {
    auto [type, f] = r.Typed(entry, "builder");
    if (type == "AttachToBodyProjectileBuilder") return std::make_shared<AttachToBodyProjectileBuilder>();
    if (type == "PlaySoundProjectileBuilder") {
        auto made = std::make_shared<PlaySoundProjectileBuilder>();
        made->_id = r.Sound(*f, "_id");
        return made;
    }
    r.Fail(fmt::format("unknown builder type \"{}\"", type));
}

std::shared_ptr<ADamageArea> ReadArea(Reader& r, const Json& entry) {
    auto [type, f] = r.Typed(entry, "damage area");
    if (type == "TargetDamageArea") return std::make_shared<TargetDamageArea>();
    r.Fail(fmt::format("unknown damage area type \"{}\"", type));
}

// The fallbacks come from the freshly made object, so the defaults stay in the classes and a
// document states just what differs. A BaseDamagePower with nothing but a "_power" keeps its own
// instrument type, critical chance and critical multiplier.
std::shared_ptr<ADamagePower> ReadPower(Reader& r, const Json& entry) {
    auto [type, f] = r.Typed(entry, "damage power");
    if (type == "PlayerDamagePower") {
        auto made = std::make_shared<PlayerDamagePower>();
        made->_type = r.Choice(*f, "_type", Instruments, made->_type);
        return made;
    }
    if (type == "AgentDamage") return std::make_shared<AgentDamage>();
    if (type == "BaseDamagePower") {
        auto made = std::make_shared<BaseDamagePower>();
        made->_type = r.Choice(*f, "_type", Instruments, made->_type);
        made->_power = r.Float(*f, "_power", made->_power);
        made->_criticalChance = r.Float(*f, "_criticalChance", made->_criticalChance);
        made->_criticalMultiplier = r.Float(*f, "_criticalMultiplier", made->_criticalMultiplier);
        return made;
    }
    r.Fail(fmt::format("unknown damage power type \"{}\"", type));
}

// Picks the class by type name and fills it from the fields. Nested entries are read inside r.In,
// so a message names the condition, builder, area or power at fault. A new statement type needs a
// branch here, since the closing Fail otherwise rejects the entire document.
std::shared_ptr<AProjectileStatement> ReadStatement(Reader& r, const Json& entry) {
    auto [type, fp] = r.Typed(entry, "statement");
    const Json& f = *fp;
    if (type == "CreatePrefabStatement") {
        auto made = std::make_shared<CreatePrefabStatement>();
        made->Prefab = r.Text(f, "Prefab");
        // A missing name reads as empty text, so this one test refuses both cases.
        if (made->Prefab.empty()) r.Fail("field 'Prefab' must name an object template");
        const Json& conditions = r.List(f, "Conditions");
        for (std::size_t i = 0; i < conditions.size(); ++i)
            made->Conditions.push_back(
                r.In(fmt::format("condition {}", i), [&] { return ReadCondition(r, conditions[i]); }));
        const Json& builders = r.List(f, "Builders");
        for (std::size_t i = 0; i < builders.size(); ++i)
            made->Builders.push_back(r.In(fmt::format("builder {}", i), [&] { return ReadBuilder(r, builders[i]); }));
        return made;
    }
    if (type == "CreateProjectileStatement") {
        auto made = std::make_shared<CreateProjectileStatement>();
        made->ProjectileId = ProjectileId(r.Text(f, "ProjectileId"));
        return made;
    }
    if (type == "DealDamageStatement") {
        auto made = std::make_shared<DealDamageStatement>();
        // Both parts are required and have no default, so the pointers are tested before the
        // lambdas below dereference them.
        const Json* area = r.Field(f, "_area");
        const Json* power = r.Field(f, "_power");
        if (!area || !power) r.Fail("a DealDamageStatement needs an '_area' and a '_power'");
        made->_area = r.In("the area", [&] { return ReadArea(r, *area); });
        made->_power = r.In("the power", [&] { return ReadPower(r, *power); });
        // An absent or empty "_enhances" passes. One with entries fails, so that authored
        // enhancements are not dropped in silence.
        if (!r.List(f, "_enhances").empty()) r.Fail("no damage enhancement types exist");
        return made;
    }
    if (type == "CreateImpact") {
        auto made = std::make_shared<CreateImpact>();
        // The statement's own values go in as the fallback, so an absent pair leaves that force at
        // its default. Each pair is independent: a document may give one and omit the other.
        auto h = r.Pair(f, "_horizontalForce", {made->_horizontalForce.x, made->_horizontalForce.y}, false);
        auto v = r.Pair(f, "_verticalForce", {made->_verticalForce.x, made->_verticalForce.y}, false);
        made->_horizontalForce = {static_cast<float>(h[0]), static_cast<float>(h[1])};
        made->_verticalForce = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        return made;
    }
    if (type == "CreateJolt") {
        auto made = std::make_shared<CreateJolt>();
        // Here an absent number counts as zero and not as a default taken from the object.
        made->MinimalPower = r.Float(f, "MinimalPower", 0.0f);
        made->MaximumPower = r.Float(f, "MaximumPower", 0.0f);
        made->Duration = r.Float(f, "Duration", 0.0f);
        return made;
    }
    if (type == "CreateParticles") {
        auto made = std::make_shared<CreateParticles>();
        made->_particleType = r.Choice(f, "_particleType", Particles, made->_particleType);
        // Without the field the counts are 1 and 3. Asking for whole numbers makes the int32 casts
        // below exact; a pair such as [1, 2.5] is refused.
        auto count = r.Pair(f, "_particlesCountRandom", {1, 3}, true);
        made->_particlesCountRandom = {static_cast<std::int32_t>(count[0]), static_cast<std::int32_t>(count[1])};
        made->_offsetUp = r.Float(f, "_offsetUp", made->_offsetUp);
        made->_offsetForward = r.Float(f, "_offsetForward", made->_offsetForward);
        made->_invertNormal = r.Bool(f, "_invertNormal", made->_invertNormal);
        return made;
    }
    if (type == "PlaySoundStatement") {
        auto made = std::make_shared<PlaySoundStatement>();
        made->_id = r.Sound(f, "_id");
        return made;
    }
    if (type == "PunchRootStatement") {
        auto made = std::make_shared<PunchRootStatement>();
        made->_power = r.Float(f, "_power", 0.0f);
        made->_duration = r.Float(f, "_duration", 0.0f);
        return made;
    }
    r.Fail(fmt::format("unknown statement type \"{}\"", type));
}

// Keeps the statements in document order. An absent list gives an empty one, so a prototype may
// author just the events it needs. The step is the list's name and the index, for example
// "DamageEvent 0".
StatementList ReadList(Reader& r, const Json& prototype, const char* name) {
    StatementList out;
    const Json& list = r.List(prototype, name);
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(r.In(fmt::format("{} {}", name, i), [&] { return ReadStatement(r, list[i]); }));
    return out;
}

}  // namespace

// Hands out the database once every prototype has been read; a failure leaves by exception and
// frees what was built so far. Format and version are tested first, so a foreign document is
// refused for what it is before its contents are judged.
std::shared_ptr<CombatDatabase> ReadCombatDatabase(const std::string& text, const std::string& where) {
    Reader r(where);
    // With the parser's exceptions switched off, bad syntax gives a discarded value. The next line
    // reports that as a CombatDataError, together with valid JSON that is not an object, such as a
    // bare list.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) r.Fail("not a JSON object");
    if (r.Text(json, "format") != CombatDataNames::Format)
        r.Fail(fmt::format("the format must be \"{}\"", CombatDataNames::Format));
    const Json* version = r.Field(json, "version");
    // The version must be written as an integer: 1 passes, while 1.0, "1" and a missing version
    // fail. Its kind is tested before get converts it.
    if (!version || !version->is_number_integer() || version->get<long long>() != CombatDataNames::Version)
        r.Fail(fmt::format("only version {} is read", CombatDataNames::Version));
    auto database = std::make_shared<CombatDatabase>();
    database->DatabaseName = r.Text(json, "DatabaseName", database->DatabaseName);
    database->Version = r.Text(json, "Version", database->Version);
    const Json& projectiles = r.List(json, "Projectiles");
    for (std::size_t i = 0; i < projectiles.size(); ++i) {
        const Json& entry = projectiles[i];
        // No Id can be taken from something that is not an object, so this step carries the index
        // alone.
        if (!entry.is_object()) r.In(fmt::format("prototype {}", i), [&]() -> int { r.Fail("must be an object"); });
        // Read before the step is opened because the step's label quotes it. An empty Id is
        // refused inside the step, where the index still tells which entry is meant.
        const std::string id = r.Text(entry, "Id");
        r.In(fmt::format("prototype {} '{}'", i, id), [&] {
            if (id.empty()) r.Fail("needs a text \"Id\"");
            ProjectilePrototype prototype;
            prototype.Id = ProjectileId(id);
            prototype.CreateEvent = ReadList(r, entry, "CreateEvent");
            prototype.CompleteEvent = ReadList(r, entry, "CompleteEvent");
            prototype.DamageEvent = ReadList(r, entry, "DamageEvent");
            prototype.DamageEventOnce = ReadList(r, entry, "DamageEventOnce");
            // Prototypes keep the document's order. An Id that occurs twice is not refused here.
            database->Projectiles.push_back(std::move(prototype));
            return 0;
        });
    }
    return database;
}

// Goes from address to path to bytes. An address the catalogue lacks and a file the store lacks
// fail with different messages, because they are mended in different places.
std::shared_ptr<CombatDatabase> LoadCombatDatabase(const Platform::Files::ResourceStore& store,
                                                   const Platform::Assets::AssetCatalog& catalog) {
    const auto entry = catalog.Find(CombatDataNames::Address);
    if (!entry) throw CombatDataError(fmt::format("{}: not in the asset catalogue", CombatDataNames::Address));
    const auto bytes = store.Load(entry->path);
    if (!bytes)
        throw CombatDataError(fmt::format("{}: the file '{}' is missing", CombatDataNames::Address, entry->path));
    return ReadCombatDatabase(std::string(bytes->begin(), bytes->end()), CombatDataNames::Address);
}

// A combat document that cannot be read gives one line, as reading stops at its first failure.
// Unknown templates are gathered to the end, one line for each statement that shows one, so the
// same missing name can appear more than once.
std::vector<std::string> CheckShippedCombatData(const Platform::Files::ResourceStore& store,
                                                const Platform::Assets::AssetCatalog& catalog) {
    std::vector<std::string> problems;
    const auto documents = Game::LoadGameDataDocuments(store, catalog, problems);
    // The game data's own check lists its problems; without it the sound words cannot be read.
    if (!problems.empty()) return {};
    try {
        // Must come before the combat document is loaded, whose sound event ids need the game's id
        // factories.
        const Game::GameData game = Game::ReadGameData(documents);
        const auto database = LoadCombatDatabase(store, catalog);
        for (const ProjectilePrototype& prototype : database->Projectiles)
            for (const auto& statement : prototype.CreateEvent)
                if (const auto* show = dynamic_cast<const CreatePrefabStatement*>(statement.get())) {
                    // The reader keeps a template name as plain text without looking it up, so a
                    // misspelt one first shows in this comparison with the game's records.
                    bool known = false;
                    for (const Game::PrefabRecord& record : game.Prefabs->Prefabs)
                        known = known || record.Name == show->Prefab;
                    if (!known)
                        problems.push_back(
                            fmt::format("{}: prototype '{}' shows the template '{}', which GamePrefabs lacks",
                                        CombatDataNames::Address, prototype.Id.ToString(), show->Prefab));
                }
    } catch (const Game::GameDataError&) {
        // Same rule as for the problems above: a failure of the game data is left to its own
        // check. This handler stands before the general one so that it does not become a line
        // here.
        return {};
    } catch (const std::exception& error) {
        problems.push_back(error.what());
    }
    return problems;
}

// Runs the check on the default store with a freshly loaded catalogue. An exception that escapes
// either step becomes a single line, so the caller has one kind of result to print.
std::vector<std::string> CheckShippedCombatData() {
    const auto store = Platform::Files::ResourceStore::Default();
    try {
        return CheckShippedCombatData(store, Platform::Assets::AssetCatalog::Load(store));
    } catch (const std::exception& error) {
        return {fmt::format("catalog: {}", error.what())};
    }
}

}  // namespace Ecs::Combat
