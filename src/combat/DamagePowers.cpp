/*
 * Carries a hit from projectile to damage entities in two stages. First a damage power and an area
 * add their components to the request entity through the command buffer: the Damage record, the
 * area type, the target and a curve handle. Once those are applied, DealDamage takes the request,
 * lets the first accepting filter list the targets, scales the record by the curve for each and
 * passes it to the damage factory. The prototype's event lists run from there too. Projectile and
 * request share the combat world, while shooter and targets are looked up through the world named
 * in their own references.
 */
#include "combat/DamagePowers.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/ecs/Parent.hpp"
#include "combat/CombatContext.hpp"
#include "fsm/FsmComponents.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace Ecs::Combat {

namespace {

using Game::ECharacteristic;

// Throws instead of returning null, so callers can use the reference unchecked.
World& WorldOf(Entity entity) {
    World* world = World::Get(entity.WorldId);
    if (!world) throw MissingComponentException("The world of " + entity.ToString() + " is gone");
    return *world;
}

// Which two player characteristics feed the power, and the text that prints it. Format needs
// exactly four placeholders, in the order base, tool damage, multiplier, tool multiplier, because
// GetPowerString passes them so.
struct Formula {
    ECharacteristic Base;
    ECharacteristic Multiplier;
    const char* Format;
};

// Gathering tools draw on Production, weapons on Damage; both share the arithmetic in GetPower. A
// new instrument needs a case here, otherwise asking for its power throws.
Formula FormulaOf(EInstrumentType instrument) {
    switch (instrument) {
        case EInstrumentType::Axe:
        case EInstrumentType::Pickaxe:
        case EInstrumentType::Shovel:
            return {ECharacteristic::Production, ECharacteristic::ProductionMultiplier,
                    "(PP[{:.2f}]+TD[{:.2f}]) * (PPM[{:.2f}]+TDM[{:.2f}]-1)"};
        case EInstrumentType::Sword:
        case EInstrumentType::Bow:
            return {ECharacteristic::Damage, ECharacteristic::DamageMultiplier,
                    "(PD[{:.2f}]+TD[{:.2f}]) * (PDM[{:.2f}]+TDM[{:.2f}]-1)"};
        default:
            throw Platform::ArgumentOutOfRangeException("instrument", std::to_string(static_cast<int>(instrument)));
    }
}

struct Terms {
    double Base, ToolDamage, Multiplier, ToolMultiplier;
};

// Reads the four values for both GetPower and GetPowerString, so the printed formula cannot drift
// from the computed one. The chosen formula comes back through the last parameter.
Terms TermsOf(const Game::PlayerCharacteristics& player, EInstrumentType instrument, Formula& formula) {
    // The tool lookup comes first: an instrument without a tool fails on it whatever its kind.
    const double toolDamage = player.GetTool(instrument, ECharacteristic::Damage);
    const double toolMultiplier = player.GetTool(instrument, ECharacteristic::DamageMultiplier);
    formula = FormulaOf(instrument);
    return {player.Get(formula.Base), toolDamage, player.Get(formula.Multiplier), toolMultiplier};
}

}  // namespace

// ---------------------------------------------------------------- powers

double PlayerDamagePower::GetPower(const Game::PlayerCharacteristics& player, EInstrumentType instrument) {
    Formula formula{};
    const Terms t = TermsOf(player, instrument, formula);
    // Both multipliers count from 1, so one 1 is taken off and two neutral ones leave the sum
    // unchanged. Base 5, tool 3 and multipliers 1.2 and 1.5 give 8 * 1.7 = 13.6.
    return (t.Base + t.ToolDamage) * (t.Multiplier + t.ToolMultiplier - 1.0);
}

double PlayerDamagePower::GetPower(EInstrumentType instrument) {
    return GetPower(CombatDependencies::RequireCharacteristics(), instrument);
}

std::string PlayerDamagePower::GetPowerString(const Game::PlayerCharacteristics& player, EInstrumentType instrument) {
    Formula formula{};
    const Terms t = TermsOf(player, instrument, formula);
    // The format is picked at run time, so fmt cannot check it while compiling; a placeholder that
    // does not fit its argument throws here.
    return fmt::format(fmt::runtime(formula.Format), t.Base, t.ToolDamage, t.Multiplier, t.ToolMultiplier);
}

std::string PlayerDamagePower::GetPowerString(EInstrumentType instrument) {
    return GetPowerString(CombatDependencies::RequireCharacteristics(), instrument);
}

double PlayerDamagePower::GetLifesteal(const Game::PlayerCharacteristics& player, EInstrumentType instrument) {
    return instrument == EInstrumentType::Sword ? player.Get(ECharacteristic::Lifesteal).Amount : 0.0;
}

// The critical roll is made once per request, so every target of that request shares its outcome.
// Dealer and Normal keep the record's defaults.
void PlayerDamagePower::Calculate(CommandBuffer& buffer, Entity, Entity damage) {
    const Game::PlayerCharacteristics& player = CombatDependencies::RequireCharacteristics();
    Game::Damage record;
    record.Power = GetPower(player, _type);
    const double r = Platform::Random::Shared().Value();
    // Strict comparison: with a chance of 0.25 a draw of 0.1 is critical, a draw of exactly 0.25
    // is not.
    record.IsCritical = player.Get(ECharacteristic::CriticalChance).Amount > r;
    record.CriticalMultiplier = player.Get(ECharacteristic::CriticalMultiplier);
    record.Lifesteal = GetLifesteal(player, _type);
    record.Type = _type;
    buffer.Add(damage, record);
}

// Takes the numbers from the shooter's Agent entry in the database. The projectile must carry
// Parent and Normal; AgentId is optional.
void AgentDamage::Calculate(CommandBuffer& buffer, Entity projectile, Entity damage) {
    World& combat = WorldOf(projectile);
    const EntityReference shooter = combat.Get<Parent>(projectile).Reference;
    World* game = World::Get(shooter.Entity.WorldId);
    // Leaving without a record is the signal for a lost shooter: DealDamage finds no Damage on the
    // request and destroys it.
    if (!game || !game->IsAlive(shooter.Entity)) return;
    const Game::Agent& agent =
        Game::GameExtensions::GetAgent(*game, shooter.Entity, CombatDependencies::RequireDatabase());
    Game::Damage record;
    record.Power = agent.AttackPower;
    record.Type = agent.AttackType;
    record.Lifesteal = 0.0;
    const float r = Platform::Random::Shared().Value();
    record.IsCritical = r < agent.CriticalChance;
    record.CriticalMultiplier = static_cast<double>(agent.CriticalDamageMultiplier);
    // A projectile without its own AgentId yields a record whose dealer is None.
    const Game::AgentId* own = combat.TryGet<Game::AgentId>(projectile);
    record.Dealer = own ? *own : Game::AgentId::None();
    record.Normal = combat.Get<Game::Normal>(projectile).Vector;
    buffer.Add(damage, record);
}

// Uses only the configured fields, so neither the player's characteristics nor the database is
// needed.
void BaseDamagePower::Calculate(CommandBuffer& buffer, Entity, Entity damage) {
    Game::Damage record;
    record.Power = static_cast<double>(_power);
    record.Type = _type;
    record.Lifesteal = 0.0;
    const float r = Platform::Random::Shared().Value();
    record.IsCritical = r < _criticalChance;
    record.CriticalMultiplier = _criticalMultiplier;
    buffer.Add(damage, record);
}

// ---------------------------------------------------------------- areas

void TargetDamageArea::Build(CommandBuffer& buffer, Entity projectile, Entity damage) {
    // Constant 1 from 0 to 1, so the target takes the full power. One curve object is shared by
    // all requests.
    static const auto curve = std::make_shared<const Platform::Tweening::AnimationCurve>(
        Platform::Tweening::AnimationCurve::Linear(0, 1, 1, 1));
    const Target target = WorldOf(projectile).Get<Target>(projectile);
    buffer.Add(damage, EAreaType::Target);
    buffer.Add(damage, target);
    // Each request gets its own table entry for the shared curve; DealDamage removes it through
    // the handle, otherwise the table would grow with every hit.
    buffer.Add(damage, Game::GameResources::AnimationCurves().Add({curve}));
}

// A request without an area type is refused rather than treated as an error.
bool TargetAreaDamageFilter::Accepts(Entity combat) {
    const EAreaType* type = WorldOf(combat).TryGet<EAreaType>(combat);
    return type && *type == EAreaType::Target;
}

// Yields one entry of strength 1, or an empty list when the target is gone, in which case no
// damage event runs at all.
AreaList TargetAreaDamageFilter::ProcessArea(Entity combat) {
    AreaList list = Platform::ListPool<MultiplierEntityReference>::Get();
    const EntityReference target = WorldOf(combat).Get<Target>(combat).Reference;
    World* game = World::Get(target.Entity.WorldId);
    // The current reference of the aimed-at entity; one that is gone reaches nobody.
    if (game && game->IsAlive(target.Entity)) list->emplace_back(1.0f, game->Reference(target.Entity));
    return list;
}

// Limits the strength to 0..1: 1.4 becomes 1 and -0.2 becomes 0.
float ClampAreaPowerCalculator::GetPower(Entity, float linearPower) { return std::clamp(linearPower, 0.0f, 1.0f); }

// ---------------------------------------------------------------- dealer

CombatDamageDealer::CombatDamageDealer(std::vector<std::shared_ptr<IAreaDamageFilter>> filters,
                                       std::shared_ptr<Game::IDamageFactory> damage)
    : _filters(std::move(filters)), _damage(std::move(damage)) {}

// Filters are asked in constructor order and the first to accept wins, so order matters if two
// accept the same area. The pointer handed out is still owned by _filters.
bool CombatDamageDealer::TryGetFilter(Entity combat, IAreaDamageFilter*& filter) {
    for (const auto& candidate : _filters)
        if (candidate->Accepts(combat)) {
            filter = candidate.get();
            return true;
        }
    filter = nullptr;
    return false;
}

void CombatDamageDealer::DealDamage(Entity combat) {
    World& world = WorldOf(combat);
    // The request's curve goes back to the table however the request ends.
    struct CurveRelease {
        World& world;
        Entity request;
        ~CurveRelease() {
            // The event lists run before this destructor and may have ended the request, so it is
            // checked before its handle is read.
            if (!world.IsAlive(request)) return;
            if (const auto* handle = world.TryGet<Game::AnimationCurveHandle>(request))
                Game::GameResources::AnimationCurves().Remove(*handle);
        }
    } release{world, combat};
    IAreaDamageFilter* filter = nullptr;
    if (!TryGetFilter(combat, filter)) return;
    // A request whose power found no shooter, or whose shooter is gone, deals nothing.
    const Parent* parent = world.TryGet<Parent>(combat);
    // Checked here because DealDamageToAgent reads Damage and Parent without testing for them.
    if (!world.Has<Game::Damage>(combat) || parent == nullptr || !parent->Reference.IsAlive()) {
        world.Add(combat, Fsm::Destroyed{});
        return;
    }
    AreaList list = filter->ProcessArea(combat);
    for (const MultiplierEntityReference& entry : *list) DealDamageToAgent(combat, entry);
    // Depends on the list, not on hits: three targets run DamageEvent up to three times and
    // DamageEventOnce once, even if a listed target vanished meanwhile.
    if (!list->empty()) PropagateDamageEventOnce(combat);
    // Marked last, so the event lists work on a request that does not yet carry Destroyed.
    world.Add(combat, Fsm::Destroyed{});
}

void CombatDamageDealer::DealDamageToAgent(Entity combat, const MultiplierEntityReference& value) {
    // Tested per entry, since the events of an earlier target may have removed this one.
    if (!value.Reference.IsAlive()) return;
    World& world = WorldOf(combat);
    const Game::Damage prototype = world.Get<Game::Damage>(combat);
    // The entry's power is the position on the curve, not the multiplier itself; the curve's value
    // there scales the damage.
    const float multiplier = Game::GameResources::GetAnimationCurve(world, combat).Evaluate(value.Power);
    const Entity agent = world.Get<Parent>(combat).Reference.Entity;
    _damage->Deal(agent, value.Reference.Entity, prototype, multiplier);
    PropagateDamageEvent(combat, value);
}

void CombatDamageDealer::PropagateDamageEvent(Entity request, const MultiplierEntityReference& target) {
    World& world = WorldOf(request);
    const ProjectilePrototype& prototype = CombatResources::GetPrototype(world.Get<ProjectileId>(request));
    // Published under the request while its list runs, so the list's nodes can find the target
    // being hit. Forget erases the entry even when a node throws.
    CombatResources::Targets().insert_or_assign(request, target);
    struct Forget {
        Entity request;
        ~Forget() { CombatResources::Targets().erase(request); }
    } forget{request};
    CombatContextExtensions::ProcessProtype(world, request, prototype.DamageEvent, false);
}

// Runs after the per-target calls, whose Targets entries are already erased, so this list has no
// current target to look up there.
void CombatDamageDealer::PropagateDamageEventOnce(Entity request) {
    World& world = WorldOf(request);
    const ProjectilePrototype& prototype = CombatResources::GetPrototype(world.Get<ProjectileId>(request));
    CombatContextExtensions::ProcessProtype(world, request, prototype.DamageEventOnce, false);
}

}  // namespace Ecs::Combat
