/*
 * Turns the database, constants, icons and prefabs texts into records, collecting problems as
 * lines instead of stopping at the first. Read drives one DataReader through the texts: the word
 * list comes first, because the id factories are built from it, then the records, then the
 * comparison of named ids with existing ones. ReadGameData throws if a line was collected,
 * CheckGameData returns the lines, and CheckShippedData goes on to templates, state-machine graphs
 * and sounds. The texts come from LoadGameDataDocuments or its asynchronous counterpart.
 */
#include "game/world/GameData.hpp"
#include "game/world/TemplateChecks.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "audio/SoundData.hpp"
#include "game/world/CodeWords.hpp"
#include "game/world/GameDataNames.hpp"
#include "game/world/JsonFields.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/files/ResourceStore.hpp"

namespace Ecs::Game {

using namespace Detail;

namespace {

// One id a record names, checked once every record is read.
struct Reference {
    // The id as text, so that ids of different types can go through the same check in Unknown.
    std::string Text;
    // Where the id is named, not where the missing record should be; the problem line points here.
    Place Where;
};

// The label of a record in problem lines: its list and its id text when it has one.
std::string Label(std::string_view list, std::size_t index, const Json& record, std::string_view key = "Id") {
    // The type is tested first because an entry may be any JSON value. With the list "Items", an
    // object whose Id is "Wood" gives Items "Wood", while a bare number at index 3 gives Items[3].
    if (record.is_object()) {
        const auto id = record.find(key);
        if (id != record.end() && id->is_string()) return fmt::format("{} \"{}\"", list, id->get<std::string>());
    }
    return fmt::format("{}[{}]", list, index);
}

// Reads the documents for one call of Read and remembers the ids they name along the way.
// ReadIdentifiers has to succeed before any of the record readers run, and CheckReferences belongs
// after the last of them. The object holds a reference to the problem list, which therefore has to
// outlive it.
class DataReader {
public:
    explicit DataReader(ProblemList& problems) : _problems(problems), _reader(problems, _words) {}

    // Checks a document's outer shape before any field is read. The first failing check returns,
    // so a document gets at most one line from here, and the empty result tells Read to leave that
    // document's records alone.
    std::optional<Json> Parse(std::string_view document, const std::string& text, std::string_view format) {
        Json json;
        try {
            // The parser reports bad text by throwing. Catching it here turns the failure into a
            // problem line, so the other documents are still parsed.
            json = Json::parse(text);
        } catch (const Json::exception& error) {
            _problems.Add(document, "", "", fmt::format("not a JSON document ({})", error.what()));
            return std::nullopt;
        }
        if (!json.is_object()) {
            _problems.Add(document, "", "", "expected an object at the top");
            return std::nullopt;
        }
        const auto f = json.find("format");
        const auto v = json.find("version");
        // The order of the tests matters: the iterator may only be dereferenced once it is known
        // not to be the end.
        if (f == json.end() || !f->is_string() || *f != format) {
            _problems.Add(document, "", "format", fmt::format("expected \"{}\"", format));
            return std::nullopt;
        }
        // The number must be stored as an integer, so 1.0 is refused as well as "1" and 2.
        if (v == json.end() || !v->is_number_integer() || *v != 1) {
            _problems.Add(document, "", "version", "expected 1");
            return std::nullopt;
        }
        return json;
    }

    // The word list, before anything else: the factories start from it.
    bool ReadIdentifiers(const Json& document, std::vector<std::string>& words) {
        const Place place{GameDataDocuments::DatabaseAddress, "", "Identifiers"};
        const auto found = document.find("Identifiers");
        if (found == document.end()) return _reader.Problem(place, "missing"), false;
        if (!found->is_array()) return _reader.Expected(place, "a list of words", *found), false;
        bool ok = true;
        // Goes on after a bad word, so that one run reports the faults of the whole list; the
        // result is false if there was even one.
        for (std::size_t i = 0; i < found->size(); ++i) {
            std::string word;
            const Place at = place.At(i);
            // An unreadable entry adds nothing to words, so later words move up one place. That
            // does no harm, because the false result makes Read give up the list.
            if (!_reader.Value(at, (*found)[i], word)) {
                ok = false;
                continue;
            }
            // The dot is barred from words. Because of the else chain a word gets one complaint at
            // most, and only a word that passes the first test enters _words, where a failed
            // insert reveals a duplicate.
            if (word.empty() || word.find('.') != std::string::npos)
                ok = false, _reader.Problem(at, fmt::format("'{}' is not a word (empty or holding '.')", word));
            else if (!_words.insert(word).second)
                ok = false, _reader.Problem(at, fmt::format("the word '{}' is listed twice", word));
            // Empty, dotted and repeated words are appended too, so the two checks after the loop
            // see the list with them in it.
            words.push_back(std::move(word));
        }
        // The emptiness test guards front(), so an empty list is reported here as well.
        if (words.empty() || words.front() != "None")
            ok = false, _reader.Problem(place.At(0), "the first word must be \"None\"");
        if (words.size() > 32768) ok = false, _reader.Problem(place, "more than 32768 words");
        return ok;
    }

    void ReadDatabase(const Json& document, GameDatabase& db) {
        Fields top(_reader, {GameDataDocuments::DatabaseAddress, "", ""}, document);
        // Parse has already checked the first two and ReadIdentifiers the third. They are looked
        // up again so that this Fields object does not take them for unknown fields.
        top.Find("format");
        top.Find("version");
        top.Find("Identifiers");
        top.Read("DatabaseName", db.DatabaseName);
        top.Read("Version", db.Version);
        // Each callback fills one freshly made record. Ids that point at other records are only
        // noted in the lists at the end of the class, because the record they name may come later
        // in the document.
        Records(top, "Items", db.Items, [&](Fields& f, Item& r) {
            f.Read("Id", r.Id);
            f.Read("SoundId", r.SoundId);
            f.Read("Type", r.Type);
            f.Read("Grade", r.Grade);
            f.Read("StackSize", r.StackSize);
            f.Read("CanBeDropped", r.CanBeDropped);
            f.Read("IsVisible", r.IsVisible);
            f.Read("IsImportant", r.IsImportant);
            f.Read("Weight", r.Weight);
            // A value out of range is reported but the record stays in the list, so reading goes
            // on and further problems are found. ReadGameData later refuses the whole data because
            // of the line.
            if (r.StackSize < 0) f.GetReader().Problem(f.GetPlace().In("StackSize"), "must be 0 or more");
            if (r.Weight < 0) f.GetReader().Problem(f.GetPlace().In("Weight"), "must be 0 or more");
        });
        Records(top, "Blocks", db.Blocks, [&](Fields& f, Block& r) {
            f.Read("Id", r.Id);
            f.Read("InstrumentType", r.InstrumentType);
            f.Read("GradeRequired", r.GradeRequired);
            f.Read("Health", r.Health);
            f.Read("Experience", r.Experience);
            Drops(f, "Resources", r.Resources);
            f.Read("DestroySound", r.DestroySound);
        });
        Records(top, "Characters", db.Characters, [&](Fields& f, Character& r) {
            f.Read("Id", r.Id);
            Nested(f, "Levels", r.Levels, [&](Fields& l, CharacterLevel& c) {
                l.Read("NextLevelExperience", c.NextLevelExperience);
                l.Read("ExperienceMultiplier", c.ExperienceMultiplier);
                l.Read("Health", c.Health);
                l.Read("HealthRegeneration", c.HealthRegeneration);
                Nested(l, "Attack", c.Attack, [&](Fields& a, CharacterAttack& x) {
                    a.Read("Type", x.Type);
                    a.Read("Damage", x.Damage);
                    a.Read("DamageMultiplier", x.DamageMultiplier);
                    a.Read("AoeDamage", x.AoeDamage);
                    a.Read("AoeDamageMultiplier", x.AoeDamageMultiplier);
                    a.Read("Lifesteal", x.Lifesteal);
                    a.Read("LifestealMultiplier", x.LifestealMultiplier);
                });
                l.Read("Resistance", c.Resistance);
                l.Read("ResistanceMultiplier", c.ResistanceMultiplier);
                l.Read("CarryWeight", c.CarryWeight);
                l.Read("CarryWeightMultiplier", c.CarryWeightMultiplier);
                l.Read("Speed", c.Speed);
                l.Read("SpeedMultiplier", c.SpeedMultiplier);
                l.Read("CriticalHitChance", c.CriticalHitChance);
                l.Read("CriticalHitMultiplier", c.CriticalHitMultiplier);
                l.Read("ResourceMultiplierChance", c.ResourceMultiplierChance);
                l.Read("ProductionMultiplier", c.ProductionMultiplier);
                l.Read("ResourceLostMultiplier", c.ResourceLostMultiplier);
            });
            // Level 0 is the first entry of Levels, so an empty list means that it is missing.
            if (r.Levels.empty()) f.GetReader().Problem(f.GetPlace().In("Levels"), "a character needs level 0");
        });
        // This also holds when the list is absent, is not an array or has no usable entry, since
        // db.Characters stays empty in those cases too.
        if (db.Characters.empty())
            _reader.Problem({GameDataDocuments::DatabaseAddress, "", "Characters"},
                            "the player's character is missing");
        Records(top, "Tools", db.Tools, [&](Fields& f, Tool& r) {
            // A tool is keyed by the item it belongs to, so its own id must exist among the items.
            // It is noted only after a successful read; otherwise an unreadable id would be
            // reported a second time as unknown.
            if (f.Read("Id", r.Id)) _items.push_back({r.Id.ToString(), f.GetPlace().In("Id")});
            f.Read("Type", r.Type);
            f.Read("Damage", r.Damage);
            f.Read("DamageMultiplier", r.DamageMultiplier);
            f.Read("CriticalChance", r.CriticalChance);
            f.Read("CriticalChanceMultiplier", r.CriticalChanceMultiplier);
            f.Read("AnimationDuration", r.AnimationDuration);
            f.Read("Range", r.Range);
            f.Read("Cooldown", r.Cooldown);
            f.Read("Grade", r.Grade);
            Nested(f, "Effects", r.Effects, [&](Fields& e, ToolEffect& x) {
                e.Read("Type", x.Type);
                e.Read("Add", x.Add);
                e.Read("Multiply", x.Multiply);
            });
        });
        Records(top, "Spawners", db.Spawners, [&](Fields& f, Spawner& r) {
            f.Read("Id", r.Id);
            Nested(f, "Entries", r.Entries, [&](Fields& e, SpawnRecord& x) {
                if (e.Read("Prefab", x.Prefab.Id)) _prefabs.push_back({x.Prefab.Id, e.GetPlace().In("Prefab")});
                // None is allowed and means that the entry names no agent, so it is kept out of
                // the check against the agent records.
                if (e.Read("AgentId", x.AgentId) && x.AgentId != AgentId::None())
                    _agents.push_back({x.AgentId.ToString(), e.GetPlace().In("AgentId")});
                e.Read("Cooldown", x.Cooldown);
                e.Read("Quantity", x.Quantity);
            });
        });
        Records(top, "Upgrades", db.Upgrades, [&](Fields& f, Upgrade& r) {
            f.Read("Id", r.Id);
            Nested(f, "Levels", r.Levels, [&](Fields& l, UpgradeLevel& x) {
                l.Read("Requirement", x.Requirement);
                Prices(l, "Price", x.Price);
                Nested(l, "Buffs", x.Buffs, [&](Fields& b, BuffValue& v) {
                    b.Read("Type", v.Type);
                    b.Read("Add", v.Add);
                    b.Read("Multiplier", v.Multiplier);
                });
            });
        });
        Records(top, "Manufactures", db.Manufactures, [&](Fields& f, Manufacture& r) {
            // A manufacture shares its id with a structure. The structures are read further down,
            // which is one reason why the comparison waits for CheckReferences.
            if (f.Read("Id", r.Id)) _structures.push_back({r.Id.ToString(), f.GetPlace().In("Id")});
            Nested(f, "Recipes", r.Recipes, [&](Fields& c, ManufactureRecipe& x) {
                c.Read("Id", x.Id);
                Nested(c, "Levels", x.Levels, [&](Fields& l, ManufactureRecipeLevel& v) {
                    l.Read("RequiredLevel", v.RequiredLevel);
                    Prices(l, "Result", v.Result);
                    Prices(l, "Requirements", v.Requirements);
                    l.Read("Duration", v.Duration);
                });
            });
        });
        Records(top, "Structures", db.Structures, [&](Fields& f, Structure& r) {
            f.Read("Id", r.Id);
            f.Read("Type", r.Type);
            f.Read("IsVisible", r.IsVisible);
            f.Read("Window", r.Window);
            Nested(f, "Levels", r.Levels, [&](Fields& l, StructureLevel& x) {
                if (l.Read("Prefab", x.Prefab)) _prefabs.push_back({x.Prefab, l.GetPlace().In("Prefab")});
                l.Read("PlayerLevel", x.PlayerLevel);
                Prices(l, "Price", x.Price);
            });
            if (r.Levels.empty()) f.GetReader().Problem(f.GetPlace().In("Levels"), "a structure needs level 0");
        });
        Records(top, "Agents", db.Agents, [&](Fields& f, Agent& r) {
            f.Read("Id", r.Id);
            // The state machine is named by its template, so it is checked against the prefab
            // names like the spawn entries are.
            if (f.Read("Fsm", r.Fsm.Id)) _prefabs.push_back({r.Fsm.Id, f.GetPlace().In("Fsm")});
            Drops(f, "Rewards", r.Rewards);
            f.Read("Experience", r.Experience);
            f.Read("Health", r.Health);
            f.Read("HealthRegeneration", r.HealthRegeneration);
            f.Read("HealthIdleDuration", r.HealthIdleDuration);
            f.Read("Defense", r.Defense);
            f.Read("DefensePercentage", r.DefensePercentage);
            f.Read("AttackType", r.AttackType);
            f.Read("AttackPower", r.AttackPower);
            f.Read("AttackDuration", r.AttackDuration);
            f.Read("AttackRadius", r.AttackRadius);
            f.Read("AttackCooldown", r.AttackCooldown);
            f.Read("AttackPause", r.AttackPause);
            f.Read("CriticalChance", r.CriticalChance);
            f.Read("CriticalDamageMultiplier", r.CriticalDamageMultiplier);
            f.Read("Speed", r.Speed);
            f.Read("SpeedVigilant", r.SpeedVigilant);
            f.Read("SpeedPursuit", r.SpeedPursuit);
            f.Read("SpeedTransformationDuration", r.SpeedTransformationDuration);
            f.Read("PerceptionRadius", r.PerceptionRadius);
            f.Read("PursuitDuration", r.PursuitDuration);
            f.Read("Pain", r.Pain);
            f.Read("Death", r.Death);
            f.Read("Attack", r.Attack);
        });
        Records(top, "Quests", db.Quests, [&](Fields& f, Quest& r) {
            f.Read("Id", r.Id);
            f.Read("Type", r.Type);
            f.Read("IsActive", r.IsActive);
            if (f.Read("Fsm", r.Fsm.Id)) _prefabs.push_back({r.Fsm.Id, f.GetPlace().In("Fsm")});
            Prices(f, "Rewards", r.Rewards);
            Nested(f, "Conditions", r.Conditions, [&](Fields& c, QuestCondition& x) {
                c.Read("IsVisible", x.IsVisible);
                c.Read("Id", x.Id);
                // A condition's key names a statistic, parsed at run time without adding words.
                StatisticsId key;
                // Reading into a StatisticsId first checks the text as an id; the record then
                // keeps only the text. After a failed read x.Key keeps its default.
                if (c.Read("Key", key)) x.Key = key.ToString();
                c.Read("Demand", x.Demand);
            });
        });
        Records(top, "QuestQueues", db.QuestQueues, [&](Fields& f, QuestQueue& r) {
            // A queue belongs to a structure and its Value lists quests, so one record feeds two
            // of the reference lists.
            if (f.Read("Id", r.Id)) _structures.push_back({r.Id.ToString(), f.GetPlace().In("Id")});
            f.ReadList("Value", r.Value, [&](const Place& p, const Json& v, QuestId& id) {
                // Returning false tells ReadList that the element could not be read, and its id is
                // then not noted either.
                if (!_reader.Value(p, v, id)) return false;
                _quests.push_back({id.ToString(), p});
                return true;
            });
        });
        Records(top, "Consumables", db.Consumables, [&](Fields& f, Consumable& r) {
            if (f.Read("Id", r.Id)) _items.push_back({r.Id.ToString(), f.GetPlace().In("Id")});
            f.Read("Cooldown", r.Cooldown);
            f.Read("Duration", r.Duration);
            Nested(f, "ItemBuffs", r.ItemBuffs, [&](Fields& b, ItemBuff& x) {
                b.Read("Buff", x.Buff);
                b.Read("Value", x.Value);
                b.Read("Multiplier", x.Multiplier);
            });
        });
    }

    // Fills the settings object in place. A group that is absent is never entered, so its members
    // keep the defaults set by the constructors.
    void ReadConstants(const Json& document, GameConstants& c) {
        Fields top(_reader, {GameDataDocuments::ConstantsAddress, "", ""}, document);
        top.Find("format");
        top.Find("version");
        Group(top, "PickUpBlockPhysics", [&](Fields& g) { Physics(g, c.PickUpBlockPhysics); });
        Group(top, "PickUpExperiencePhysics", [&](Fields& g) { Physics(g, c.PickUpExperiencePhysics); });
        top.Read("PickUpSpeed", c.PickUpSpeed);
        top.Read("PickUpDelay", c.PickUpDelay);
        top.Read("PickUpVerticalCurve", c.PickUpVerticalCurve);
        Group(top, "StructureButton", [&](Fields& g) {
            g.Read("Alpha", c.StructureButton.Alpha);
            g.Read("Scale", c.StructureButton.Scale);
            g.Read("Duration", c.StructureButton.Duration);
            g.Read("OffsetUp", c.StructureButton.OffsetUp);
        });
        Group(top, "AnimationSpeed", [&](Fields& g) {
            g.Read("Axe", c.AnimationSpeed.Axe);
            g.Read("Sword", c.AnimationSpeed.Sword);
            g.Read("Pickaxe", c.AnimationSpeed.Pickaxe);
            g.Read("Bow", c.AnimationSpeed.Bow);
        });
        Group(top, "Time", [&](Fields& g) {
            g.Read("DayBeginsAt", c.Time.DayBeginsAt);
            g.Read("RewardDelayHours", c.Time.RewardDelayHours);
            // The test runs on whatever the member holds after the read; hours 0 and 23 are both
            // accepted.
            if (c.Time.DayBeginsAt < 0 || c.Time.DayBeginsAt > 23)
                g.GetReader().Problem(g.GetPlace().In("DayBeginsAt"), "an hour of the day is 0 to 23");
        });
        Group(top, "Save", [&](Fields& g) { g.Read("PauseBeforeSave", c.Save.PauseBeforeSave); });
        Nested(top, "HudButtonSettings", c.HudButtonSettings, [&](Fields& g, HudButton& b) {
            g.Read("ButtonId", b.ButtonId);
            g.Read("Button", b.Button);
            g.Read("Default", b.Default);
        });
        Group(top, "Links", [&](Fields& g) {
            g.Read("Terms", c.Links.Terms);
            g.Read("Policy", c.Links.Policy);
            g.Read("Discord", c.Links.Discord);
            g.Read("AndroidSubscriptions", c.Links.AndroidSubscriptions);
        });
        top.ReadList("TopPanelItems", c.TopPanelItems, [&](const Place& p, const Json& v, ItemId& id) {
            if (!_reader.Value(p, v, id)) return false;
            // The place p is that of the single list element, so an unknown item is reported at
            // its own position in TopPanelItems.
            _items.push_back({id.ToString(), p});
            return true;
        });
        Group(top, "PlayerMovement", [&](Fields& g) {
            g.Read("AngleLerp", c.PlayerMovement.AngleLerp);
            g.Read("StepThreshold", c.PlayerMovement.StepThreshold);
            g.Read("SlowdownByAttackOrMiningMultiplier", c.PlayerMovement.SlowdownByAttackOrMiningMultiplier);
            g.Read("Joystick", c.PlayerMovement.Joystick);
            g.Read("CameraAngle", c.PlayerMovement.CameraAngle);
        });
        Group(top, "EnemyPositions", [&](Fields& g) {
            auto& e = c.EnemyPositions;
            g.Read("Enabled", e.Enabled);
            g.Read("CollisionsEnabled", e.CollisionsEnabled);
            g.Read("Pause", e.Pause);
            g.Read("PlayerRadius", e.PlayerRadius);
            g.Read("EnemyRadius", e.EnemyRadius);
            g.Read("Count", e.Count);
            g.Read("EachLineAngleOffset", e.EachLineAngleOffset);
            g.Read("DistanceToCenterCoef", e.DistanceToCenterCoef);
            g.Read("DotProductCoeficient", e.DotProductCoeficient);
            g.Read("PrefferedDistanceCoefficient", e.PrefferedDistanceCoefficient);
        });
        Group(top, "PlayerHealthRegeneration", [&](Fields& g) {
            g.Read("PerEachSecond", c.PlayerHealthRegeneration.PerEachSecond);
            g.Read("MultiplyByTick", c.PlayerHealthRegeneration.MultiplyByTick);
        });
        top.ReadList("TutorialQuests", c.TutorialQuests.Quests, [&](const Place& p, const Json& v, QuestId& id) {
            if (!_reader.Value(p, v, id)) return false;
            _quests.push_back({id.ToString(), p});
            return true;
        });
        top.Read("CameraOffset", c.CameraOffset);
        top.Read("Curvature", c.Curvature);
        // This id stands alone at the top of the document, so its place is written out by hand
        // instead of being taken from a nested Fields object.
        if (top.Read("ExperienceResourceId", c.ExperienceResourceId))
            _items.push_back(
                {c.ExperienceResourceId.ToString(), {GameDataDocuments::ConstantsAddress, "", "ExperienceResourceId"}});
    }

    // Reads the icon list, whose entries differ in type. Kind selects the class to create and its
    // extra fields; Id and Image are common to the three kinds and are read afterwards through the
    // base pointer.
    void ReadIcons(const Json& document, IconsDatabase& icons) {
        Fields top(_reader, {GameDataDocuments::IconsAddress, "", ""}, document);
        top.Find("format");
        top.Find("version");
        const Json* list = top.Find("Icons");
        if (list == nullptr) return;
        if (!list->is_array()) return _reader.Expected({GameDataDocuments::IconsAddress, "", "Icons"}, "a list", *list);
        // Ids already met, as text, used to find a second icon for the same id.
        std::set<std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            Fields f(_reader, {GameDataDocuments::IconsAddress, Label("Icons", i, entry), ""}, entry);
            if (!f.Valid()) continue;
            std::string kind;
            f.Read("Kind", kind);
            // Holds the base type so that the three kinds fit into one list. The derived pointers
            // below are used only while their own fields are read.
            std::shared_ptr<Icon> icon;
            if (kind == "Icon") {
                icon = std::make_shared<Icon>();
            } else if (kind == "IconWithRarity") {
                auto rarity = std::make_shared<IconWithRarity>();
                f.Read("Level", rarity->Level);
                f.Read("Grade", rarity->Grade);
                icon = rarity;
            } else if (kind == "IconWithBackground") {
                auto background = std::make_shared<IconWithBackground>();
                f.Read("Color", background->Color);
                f.Read("Background", background->Background);
                icon = background;
            } else {
                // The text is quoted only if Kind really is a string. A missing Kind or one of
                // another type is left to the Read above, which avoids a second and misleading
                // line about an empty name.
                if (f.Find("Kind", false) != nullptr && f.Find("Kind", false)->is_string())
                    _reader.Problem(f.GetPlace().In("Kind"),
                                    fmt::format("'{}' is not one of Icon, IconWithRarity, IconWithBackground", kind));
                // The fields of the other kinds are not reported as unknown on top.
                for (const char* other : {"Id", "Image", "Level", "Grade", "Color", "Background"}) f.Find(other, false);
                // Without a known kind no icon object exists, so the entry is dropped and its Id
                // is not entered in seen.
                continue;
            }
            const bool id = f.Read("Id", icon->Id);
            f.Read("Image", icon->Image);
            // An id that failed to read still has its default value. Testing id first keeps two
            // such icons from being reported as duplicates of each other.
            if (id && !seen.insert(icon->Id.ToString()).second)
                _reader.Problem(f.GetPlace().In("Id"), "a second icon with this id");
            icons.Icons.push_back(std::move(icon));
        }
    }

    // Reads the template table and then the prewarm list, which names entries of that table.
    // Neither a repeated name nor an empty address removes a record; both only add a problem.
    void ReadPrefabs(const Json& document, GamePrefabs& prefabs) {
        Fields top(_reader, {GameDataDocuments::PrefabsAddress, "", ""}, document);
        top.Find("format");
        top.Find("version");
        // Collects the names locally while duplicates are being looked for; insert fails for a
        // name that is already there.
        std::set<std::string> names;
        ListOf(top, "Prefabs", "Name", prefabs.Prefabs, [&](Fields& f, PrefabRecord& r) {
            if (f.Read("Name", r.Name) && !names.insert(r.Name).second)
                _reader.Problem(f.GetPlace().In("Name"),
                                fmt::format("Two prefabs with same name \"{}\" added!", r.Name));
            f.Read("Reference", r.Reference);
            if (r.Reference.empty()) _reader.Problem(f.GetPlace().In("Reference"), "the address is empty");
        });
        ListOf(top, "Prewarms", "Prefab", prefabs.Prewarms, [&](Fields& f, PrewarmPrefab& r) {
            // The name is noted and not looked up in names at once, so it goes through the same
            // check as the templates named by spawners, structures, agents and quests.
            if (f.Read("Prefab", r.Prefab)) _prefabs.push_back({r.Prefab, f.GetPlace().In("Prefab")});
            f.Read("IsFsm", r.IsFsm);
            f.Read("Count", r.Count);
            if (r.Count < 1) _reader.Problem(f.GetPlace().In("Count"), "must be 1 or more");
        });
        // Hands the names to CheckReferences. If this method never runs the set stays empty, which
        // is why that check is told whether the prefabs document was read.
        _prefabNames = std::move(names);
    }

    // Ids named across records and documents, against the records that exist.
    void CheckReferences(const GameDatabase& db, const IconsDatabase& icons, bool havePrefabs, bool haveIcons) {
        // Collects the ids of one record list as text, the form in which the references were
        // stored. A set is enough, since duplicates were reported by Records.
        const auto ids = [](const auto& records) {
            std::set<std::string> set;
            for (const auto& r : records) set.insert(r.Id.ToString());
            return set;
        };
        Unknown(_items, ids(db.Items), "item");
        Unknown(_agents, ids(db.Agents), "agent");
        Unknown(_quests, ids(db.Quests), "quest");
        Unknown(_structures, ids(db.Structures), "structure");
        // With no prefabs document _prefabNames is empty and every template named anywhere would
        // be reported as unknown, burying the one real problem, so the check is skipped.
        if (havePrefabs) Unknown(_prefabs, _prefabNames, "object template");
        // Every item, block and upgrade is shown with its icon.
        if (!haveIcons) return;
        // The same applies to the icons: without their document each item, block and upgrade would
        // seem to lack one, hence the return above.
        std::set<std::string> iconIds;
        for (const auto& icon : icons.Icons) iconIds.insert(icon->Id.ToString());
        const auto needIcons = [&](const auto& records, std::string_view list) {
            for (std::size_t i = 0; i < records.size(); ++i) {
                // A default id marks a record whose id could not be read or is None, for which
                // there is no icon to look for.
                if (records[i].Id == decltype(records[i].Id){}) continue;
                const auto text = records[i].Id.ToString();
                if (!iconIds.contains(text))
                    _reader.Problem({GameDataDocuments::IconsAddress, "Icons", ""},
                                    fmt::format("no icon for {} \"{}\"", list, text));
            }
        };
        needIcons(db.Items, "item");
        needIcons(db.Blocks, "block");
        needIcons(db.Upgrades, "upgrade");
    }

private:
    // Reads a list through ListOf and then looks for repeated ids. It is meant for records with a
    // member Id whose default value stands for no id. Repeated records stay in out, and each one
    // after the first gets its own line: three records with one id give two problems.
    template <class T, class Read>
    void Records(Fields& top, std::string_view list, std::vector<T>& out, Read&& read) {
        ListOf(top, list, "Id", out, read);
        std::map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // A record whose id could not be read was reported already.
            if (out[i].Id == decltype(out[i].Id){}) continue;
            const auto text = out[i].Id.ToString();
            // emplace leaves an existing entry alone and returns false in second, so the first
            // record with an id is the one accepted.
            if (!seen.emplace(text, i).second)
                _reader.Problem({top.GetPlace().Document, fmt::format("{} \"{}\"", list, text), "Id"},
                                "a second record with this id");
        }
    }

    // A list of records at the top of a document, each labelled by its `key` field.
    template <class T, class Read>
    void ListOf(Fields& top, std::string_view list, std::string_view key, std::vector<T>& out, Read&& read) {
        const Json* value = top.Find(list);
        // Nothing to read: out stays as it was, which for a new database means empty.
        if (value == nullptr) return;
        if (!value->is_array())
            return _reader.Expected({top.GetPlace().Document, "", std::string(list)}, "a list", *value);
        // The label uses the index in the document, not the one in out. If entry 1 of three is
        // unusable, out holds two records, yet a problem in the last one without an id is still
        // labelled with index 2.
        for (std::size_t i = 0; i < value->size(); ++i) {
            const Json& entry = (*value)[i];
            Fields f(_reader, {top.GetPlace().Document, Label(list, i, entry, key), ""}, entry);
            if (!f.Valid()) continue;
            // A new value for every entry, so a field that is absent or unreadable has the type's
            // default and nothing left over from the entry before.
            T record{};
            read(f, record);
            out.push_back(std::move(record));
        }
    }

    // Reads a list of objects inside a record. Unlike ListOf it takes the place of each element
    // from ReadList, so problems are located by field and position under the parent's label. Calls
    // can be nested, as Levels, Attack and Effects show.
    template <class T, class Read>
    void Nested(Fields& parent, std::string_view name, std::vector<T>& out, Read&& read) {
        parent.ReadList(name, out, [&](const Place& p, const Json& v, T& item) {
            Fields f(_reader, p, v);
            if (!f.Valid()) return false;
            read(f, item);
            return true;
        });
    }

    // Reads a single nested object rather than a list. The callback runs only if the field exists
    // and is valid as an object, so it need not test for either.
    template <class Read>
    void Group(Fields& parent, std::string_view name, Read&& read) {
        const Json* value = parent.Find(name);
        if (value == nullptr) return;
        Fields f(_reader, parent.GetPlace().In(name), *value);
        if (f.Valid()) read(f);
    }

    void Physics(Fields& g, PickUpBlockPhysicsSettings& s) {
        g.Read("Velocity", s.Velocity);
        g.Read("Friction", s.Friction);
        g.Read("OnlyUp", s.OnlyUp);
    }

    // Shared by everything that is a list of item and quantity: upgrade and structure prices,
    // recipe results and requirements, and quest rewards. Each item id is noted for the check
    // against the items.
    void Prices(Fields& parent, std::string_view name, std::vector<Price>& out) {
        Nested(parent, name, out, [&](Fields& f, Price& p) {
            if (f.Read("Id", p.Id)) _items.push_back({p.Id.ToString(), f.GetPlace().In("Id")});
            f.Read("Quantity", p.Quantity);
            if (p.Quantity < 0) _reader.Problem(f.GetPlace().In("Quantity"), "must be 0 or more");
        });
    }

    // Used for both the resources of a block and the rewards of an agent.
    void Drops(Fields& parent, std::string_view name, std::vector<BlockResource>& out) {
        Nested(parent, name, out, [&](Fields& f, BlockResource& r) {
            if (f.Read("Id", r.Id)) _items.push_back({r.Id.ToString(), f.GetPlace().In("Id")});
            f.Read("Chance", r.Chance);
            f.Read("Minimum", r.Minimum);
            f.Read("Maximum", r.Maximum);
            // Both ends are allowed: 0 and 1 pass, 1.2 is reported.
            if (r.Chance < 0 || r.Chance > 1) _reader.Problem(f.GetPlace().In("Chance"), "a chance is 0 to 1");
            // Equal bounds are fine and give a fixed amount. With Minimum 3 and Maximum 2 the
            // problem is placed at Maximum.
            if (r.Minimum > r.Maximum) _reader.Problem(f.GetPlace().In("Maximum"), "below Minimum");
        });
    }

    // Reports each mention, not each id: an item that is missing but named by two recipes gives
    // two lines, each with its own place, so both can be found.
    void Unknown(const std::vector<Reference>& references, const std::set<std::string>& known, std::string_view what) {
        for (const auto& reference : references)
            if (!known.contains(reference.Text))
                _reader.Problem(reference.Where, fmt::format("unknown {} '{}'", what, reference.Text));
    }

    ProblemList& _problems;
    // Has to stay declared before _reader, whose constructor receives it, because members are
    // built in the order of their declaration. ReadIdentifiers fills it.
    WordSet _words;
    Reader _reader;
    // Ids noted while reading, one list for each kind of target. They hold text and a place
    // instead of pointers, because the record vectors are still growing and would move their
    // elements.
    std::vector<Reference> _items, _agents, _quests, _structures, _prefabs;
    std::set<std::string> _prefabNames;
};

// A scratch word list for the factories while the records are read.
class WordList final : public Tolvar::Identifier::IIdDatabase {
public:
    explicit WordList(std::vector<std::string> words) : _words(std::move(words)) {}
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words;
};

// The shared core of loading and checking. It does not throw for the problems it collects, so the
// caller must look at the list before using the result. If the database or its word list is
// unusable, the returned data has neither records nor factories, and its pointers are null.
GameData Read(const GameDataDocuments& documents, ProblemList& problems, bool keepFactories) {
    GameData data;
    DataReader reader(problems);
    const auto database =
        reader.Parse(GameDataDocuments::DatabaseAddress, documents.Database, GameDataNames::DatabaseFormat);
    const auto constants =
        reader.Parse(GameDataDocuments::ConstantsAddress, documents.Constants, GameDataNames::ConstantsFormat);
    const auto icons = reader.Parse(GameDataDocuments::IconsAddress, documents.Icons, GameDataNames::IconsFormat);
    const auto prefabs =
        reader.Parse(GameDataDocuments::PrefabsAddress, documents.Prefabs, GameDataNames::PrefabsFormat);
    std::vector<std::string> words;
    // All four texts are parsed before this return, so a broken database does not hide a malformed
    // icons or prefabs document.
    if (!database || !reader.ReadIdentifiers(*database, words)) return data;
    // The records' ids are read through factories of exactly this list.
    data.Factories = std::make_unique<GameIdFactories>(WordList(words));
    data.Database = std::make_shared<GameDatabase>();
    // WordList was given a copy, so words is still whole here and for the check of code words
    // further down.
    data.Database->Identifiers = words;
    data.Constants = std::make_shared<GameConstants>();
    data.Icons = std::make_shared<IconsDatabase>();
    data.Prefabs = std::make_shared<GamePrefabs>();
    reader.ReadDatabase(*database, *data.Database);
    // The objects exist even if their document could not be parsed; they then hold defaults, and
    // the problem recorded by Parse tells the difference.
    if (constants) reader.ReadConstants(*constants, *data.Constants);
    if (icons) reader.ReadIcons(*icons, *data.Icons);
    if (prefabs) reader.ReadPrefabs(*prefabs, *data.Prefabs);
    reader.CheckReferences(*data.Database, *data.Icons, prefabs.has_value(), icons.has_value());
    for (auto& line : CheckCodeWords(words)) problems.Add(GameDataDocuments::DatabaseAddress, "", "Identifiers", line);
    // Dropped only now, because the record readers and CheckReferences have been working with ids
    // until this point.
    if (!keepFactories) data.Factories.reset();
    return data;
}

constexpr std::string_view SoundsAddress = "Sounds";

// The scripts a scene or template document starts on its objects (StartScriptSub's "script").
void CollectStartedScripts(const Json& value, const std::string& by,
                           std::vector<std::pair<std::string, std::string>>& named) {
    // Walks the whole JSON tree, since a start entry can sit at any depth. An object { type:
    // StartScriptSub, fields: { script: "Intro" } } in a scene adds the pair of "Intro" and that
    // scene's label. Numbers, texts and nulls end the walk.
    if (value.is_array()) {
        for (const Json& item : value) CollectStartedScripts(item, by, named);
        return;
    }
    if (!value.is_object()) return;
    const auto type = value.find("type");
    const auto fields = value.find("fields");
    // Comparing a type that is not a string simply gives false, so no separate type test is
    // needed.
    if (type != value.end() && *type == "StartScriptSub" && fields != value.end() && fields->is_object()) {
        const auto script = fields->find("script");
        if (script != fields->end() && script->is_string()) named.emplace_back(script->get<std::string>(), by);
    }
    // Goes into the members of a matching object too, so a start entry nested inside the fields of
    // another is found.
    for (const auto& [key, item] : value.items()) CollectStartedScripts(item, by, named);
}

// Every state-machine graph the game data names (agents, quests, graphs to prewarm, scripts the scenes
// and templates start) must be in the template table, in the asset catalogue and shipped: a missing one
// leaves its owner without a brain only once it is asked for in play.
void CheckGraphs(const GameData& data, const Platform::Files::ResourceStore& store,
                 const Platform::Assets::AssetCatalog& catalog, std::vector<std::string>& problems) {
    // Gathers the names first and checks them afterwards in the same order. data.Database must not
    // be null here, which the caller makes sure of.
    std::vector<std::pair<std::string, std::string>> named;  // graph, who names it
    for (const Agent& agent : data.Database->Agents) named.emplace_back(agent.Fsm.Id, "agent " + agent.Id.ToString());
    for (const Quest& quest : data.Database->Quests) named.emplace_back(quest.Fsm.Id, "quest " + quest.Id.ToString());
    // Only prewarm entries marked as state machines count; ordinary object templates in that list
    // are not graphs.
    if (data.Prefabs)
        for (const PrewarmPrefab& prewarm : data.Prefabs->Prewarms)
            if (prewarm.IsFsm) named.emplace_back(prewarm.Prefab, "the prewarm list");
    for (const auto& [address, entry] : catalog.Entries()) {
        if (entry.kind == Platform::Assets::AssetKind::Data) continue;
        const auto bytes = store.Load(entry.path);
        if (!bytes) continue;  // a missing scene or template is the asset check's to report
        // The last argument turns exceptions off: bad text gives a discarded value, which is
        // skipped below, and the search goes on with the next asset.
        const Json document = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
        const char* kind = entry.kind == Platform::Assets::AssetKind::Scene ? "scene " : "template ";
        if (!document.is_discarded()) CollectStartedScripts(document, kind + address, named);
    }
    std::vector<std::string> checked;
    for (const auto& [graph, by] : named) {
        // An empty name means that the owner has no graph. A graph named several times is checked
        // once, so a missing one named by an agent and then by a quest gives one line, naming the
        // agent.
        if (graph.empty() || std::find(checked.begin(), checked.end(), graph) != checked.end()) continue;
        checked.push_back(graph);
        const PrefabRecord* record = nullptr;
        if (data.Prefabs)
            for (const PrefabRecord& r : data.Prefabs->Prefabs)
                if (r.Name == graph) record = &r;
        // The chain runs from name to record, from the record's address to a catalogue entry, and
        // from there to a path. Each step needs the one before it, so the first break is reported
        // and the graph is left.
        if (record == nullptr) {
            problems.push_back(fmt::format("graph '{}' (named by {}): not in the template table", graph, by));
            continue;
        }
        const auto entry = catalog.Find(record->Reference);
        if (!entry) {
            problems.push_back(fmt::format("graph '{}' (named by {}): '{}' is not in the asset catalogue", graph, by,
                                           record->Reference));
            continue;
        }
        // Asks only whether the file is there; the graph is not opened or parsed at this point.
        if (!store.Find(entry->path))
            problems.push_back(
                fmt::format("graph '{}' (named by {}): the file '{}' is missing", graph, by, entry->path));
    }
}

// Copies one document's text into out. When something goes wrong, a line is added to problems and
// nothing is thrown, so the caller can go on to the next document and list the failures together.
void LoadDocument(const Platform::Files::ResourceStore& store, const Platform::Assets::AssetCatalog& catalog,
                  std::string_view address, std::string& out, std::vector<std::string>& problems) {
    const auto entry = catalog.Find(std::string(address));
    if (!entry) return problems.push_back(fmt::format("{}: not in the asset catalogue", address));
    try {
        const auto bytes = store.Load(entry->path);
        if (!bytes) return problems.push_back(fmt::format("{}: the file '{}' is missing", address, entry->path));
        out.assign(bytes->begin(), bytes->end());
    } catch (const std::exception& error) {
        problems.push_back(fmt::format("{}: {}", address, error.what()));
    }
}

}  // namespace

namespace Detail {

// Reads a curve from a list of keys. The result is assigned only at the very end, so out keeps its
// old value if any key is refused. An empty list passes and gives a curve without keys.
bool Reader::Value(const Place& place, const Json& value, Platform::Tweening::AnimationCurve& out) {
    if (!value.is_array()) return Expected(place, "a list of keys", value), false;
    std::vector<Platform::Tweening::Keyframe> keys;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& key = value[i];
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            return Expected(place.At(i), "a key [time, value] or [time, value, in, out]", key), false;
        // Starts at zero so that a key of two numbers has zero tangents until the second loop
        // computes them.
        float v[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; k < key.size(); ++k)
            if (!Value(place.At(i), key[k], v[k])) return false;
        // Times must rise strictly, which also keeps the divisions below from dividing by zero:
        // two keys at time 0.5 are refused.
        if (!keys.empty() && v[0] <= keys.back().time) return Problem(place.At(i), "key times must rise"), false;
        keys.push_back({v[0], v[1], v[2], v[3]});
    }
    // Keys given without tangents are joined by straight lines.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // keys and value share their indexes, because any refused key has already ended the
        // method. A key written with four numbers keeps its own tangents.
        if (value[i].size() == 4) continue;
        // For the keys (0, 0), (0.5, 1) and (1, 0) the middle one gets 1 / 0.5 = 2 coming in and
        // -1 / 0.5 = -2 going out. The first key's incoming and the last key's outgoing tangent
        // remain 0.
        if (i > 0) keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        if (i + 1 < keys.size())
            keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    }
    out = Platform::Tweening::AnimationCurve(std::move(keys));
    return true;
}

}  // namespace Detail

// The message shows the first problem and a count: three problems give the first one followed by
// "(and 2 more)". Moving the list into _problems is fine here, because the base class is
// initialised first and has finished reading it by then.
GameDataError::GameDataError(std::vector<std::string> problems)
    : std::runtime_error(problems.empty() ? std::string("The game data has problems")
                         : problems.size() == 1
                             ? problems.front()
                             : fmt::format("{} (and {} more)", problems.front(), problems.size() - 1)),
      _problems(std::move(problems)) {}

GameData ReadGameData(const GameDataDocuments& documents) {
    ProblemList problems;
    // The factories are kept, so on success the caller receives them together with the records
    // whose ids were read through them.
    GameData data = Read(documents, problems, true);
    // Nothing half-read is kept: the records and the factories go with the error.
    if (!problems.Empty()) throw GameDataError(problems.Lines());
    return data;
}

// Reads everything as ReadGameData does but returns the lines, an empty list meaning no problem.
// The records are thrown away, so the factories need not outlive the call to Read.
std::vector<std::string> CheckGameData(const GameDataDocuments& documents) {
    ProblemList problems;
    GameData data = Read(documents, problems, false);
    return problems.Lines();
}

// Tries all four documents even after a failure. One that could not be loaded stays empty, so
// problems should be looked at before the texts are parsed.
GameDataDocuments LoadGameDataDocuments(const Platform::Files::ResourceStore& store,
                                        const Platform::Assets::AssetCatalog& catalog,
                                        std::vector<std::string>& problems) {
    GameDataDocuments documents;
    LoadDocument(store, catalog, GameDataDocuments::DatabaseAddress, documents.Database, problems);
    LoadDocument(store, catalog, GameDataDocuments::ConstantsAddress, documents.Constants, problems);
    LoadDocument(store, catalog, GameDataDocuments::IconsAddress, documents.Icons, problems);
    LoadDocument(store, catalog, GameDataDocuments::PrefabsAddress, documents.Prefabs, problems);
    return documents;
}

std::vector<std::string> CheckShippedData(const Platform::Files::ResourceStore& store,
                                          const Platform::Assets::AssetCatalog& catalog) {
    std::vector<std::string> problems;
    const GameDataDocuments documents = LoadGameDataDocuments(store, catalog, problems);
    // Stops here because an empty text would also be reported as not being JSON, on top of the
    // line that gives the real cause.
    if (!problems.empty()) return problems;
    ProblemList found;
    // Keeps the factories, unlike CheckGameData, because data has to hold them while the sound
    // document is read below.
    const GameData data = Read(documents, found, true);
    // Nothing is lost by the assignment, since problems is known to be empty at this point.
    problems = found.Lines();
    for (std::string& problem : CheckTemplateAssets(store, catalog)) problems.push_back(std::move(problem));
    // Database is null when the document or its word list was refused, and CheckGraphs
    // dereferences it.
    if (data.Database) CheckGraphs(data, store, catalog, problems);
    // The sound document names its events and clips in the same word list.
    if (data.Factories) {
        std::string sounds;
        LoadDocument(store, catalog, SoundsAddress, sounds, problems);
        // If the load failed, its line is already in problems and there is no text to read.
        if (!sounds.empty()) {
            try {
                // The returned sound data is not needed; the call is made for the exception it
                // throws on a bad document.
                Ecs::Sounds::ReadSoundData(sounds, std::string(SoundsAddress));
            } catch (const std::exception& error) {
                problems.push_back(error.what());
            }
        }
    }
    return problems;
}

std::vector<std::string> CheckShippedData() {
    const auto store = Platform::Files::ResourceStore::Default();
    // A catalogue that cannot be loaded becomes a single line in the result, so callers get the
    // same kind of answer as for faulty data.
    try {
        return CheckShippedData(store, Platform::Assets::AssetCatalog::Load(store));
    } catch (const std::exception& error) {
        return {fmt::format("catalog: {}", error.what())};
    }
}

// Loads the same four texts through the asset system, one after the other, and throws one
// GameDataError with all failures at the end. The coroutine keeps only a reference to assets,
// which must therefore live until the task has finished.
Platform::Task<GameDataDocuments> LoadGameDataDocumentsAsync(Platform::Assets::AssetSystem& assets) {
    GameDataDocuments documents;
    std::vector<std::string> problems;
    const std::string_view addresses[] = {GameDataDocuments::DatabaseAddress, GameDataDocuments::ConstantsAddress,
                                          GameDataDocuments::IconsAddress, GameDataDocuments::PrefabsAddress};
    // Runs parallel to addresses, so both must keep the same order. The pointers stay valid across
    // the waits because documents lives in the coroutine's frame.
    std::string* targets[] = {&documents.Database, &documents.Constants, &documents.Icons, &documents.Prefabs};
    for (std::size_t i = 0; i < 4; ++i) {
        auto handle = assets.LoadAssetAsync(std::string(addresses[i]));
        try {
            const auto asset = co_await handle.Wait();
            // The bytes are copied into the document here, before the handle is released below.
            targets[i]->assign(asset->bytes.begin(), asset->bytes.end());
        } catch (const std::exception& error) {
            problems.push_back(fmt::format("{}: {}", addresses[i], error.what()));
        }
        // Placed after the try block so that the handle is released both when the load worked and
        // when it threw.
        assets.Release(handle);
    }
    if (!problems.empty()) throw GameDataError(std::move(problems));
    co_return documents;
}

}  // namespace Ecs::Game
