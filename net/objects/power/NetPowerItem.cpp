/*
 * Carries out one fighter's boost, shield and teleport by counting timers down and changing the
 * fighter's body, skill and plug-ins as they run out. The host update ends a boost in two stages,
 * first the ki skill and, in a later update, the strong strikes. PushAwayEnemies works from the
 * centre DoBlast stored and the list DoPowerBoost emptied. A teleport moves through the fighter's
 * teleportFlag: 0 is idle, 1 armed, 2 done. The replica flag, set in the constructor, picks the
 * host or the replica path in the updates and in DoTeleport.
 */
#include "net/objects/power/NetPowerItem.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameUtility.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/SoundText.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDTeleportEffect.h"
#include "fighters/factories/RagdollFactory.h"
#include "net/objects/NetFeedback.h"
#include "fighters/plugins/RDPStrongAttack.h"
#include "fighters/skills/RDSkillKi.h"
#include "net/objects/NetRagdoll.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr float kBoostedRecovery = 2.0f;
constexpr float kBlastImpulse = 250.0f;
constexpr float kBlastStun = 40.0f;
// The part of the velocity left when a teleport lands or breaks off: a speed of 120 goes on as 36.
constexpr float kKeptVelocity = 0.3f;

using NetFeedback::DirectionOf;
using NetFeedback::FrameFactor;
using NetFeedback::kEpsilon;
using NetFeedback::Shake;

// A boost speeds up the wearing off of pain; its end gives the body its own rate back.
void SetRecoveryRate(RDBone* body, float rate)
{
    // The tuning is read whole, changed in one value and written back, so the body's other tuning
    // values stay as they are.
    BoneTuning tuning = body->Tuning();
    tuning.painDecay = rate;
    body->SetTuning(tuning);
}

}  // namespace

NetPowerItem::NetPowerItem(NetRagdoll* owner)
    : fighter(owner), blastSprite(WidgetSupport::MakeSprite("game_images/rdworld/smack"))
{
    if (RDBone* body = fighter->bone) {
        // A disabled head body marks a replica. The test is made once, so the body must already be
        // in that state when the item is made; without a bone or a head the item takes the host
        // path.
        replica = body->Head() != nullptr && !body->Head()->IsEnabled();
        savedRecoveryRate = body->Tuning().painDecay;
    }
    lastPosition = fighter->GetPosition();
    auto* ki = new RDSkillKi();
    ki->damage = 100.0f;
    ki->colour[0] = 0.8f;
    ki->colour[1] = 0.8f;
    ki->colour[2] = 0.2f;
    // The fighter owns ki from here on, which is why the destructor clears the slot instead of
    // deleting a pointer of its own.
    fighter->skill.reset(ki);
    ki->delegate = fighter;
    ki->SetGameSoundText(fighter->soundText);
}

// Apart from the sprite, the clean-up goes through the fighter, so the item has to be deleted
// while its fighter still exists.
NetPowerItem::~NetPowerItem()
{
    delete blastSprite;
    fighter->skill.reset();
    RemoveStrongAttack();
    if (RDBone* body = fighter->bone) {
        // Without a boost holding the rate, writing the saved one back could overwrite a newer
        // rate with an old one.
        if (recoveryHeld)
            SetRecoveryRate(body, savedRecoveryRate);
        body->SetDefending(false);
    }
}

bool NetPowerItem::IsAlive() const { return fighter->bone != nullptr && fighter->bone->Health() > 0.0f; }

void NetPowerItem::PowerPotionUpdate()
{
    if (fighter->bone == nullptr)
        return;
    if (replica)
        PowerPotionUpdateReplica();
    else
        PowerPotionUpdateHost();
}

void NetPowerItem::PowerPotionUpdateReplica()
{
    // Comparing the aura with the one already shown starts the blast once as the aura comes on,
    // not in each frame it lasts.
    bool const aura = fighter->bone->KiAura();
    if (auraShown && !aura) {
        auraShown = false;
        if (fighter->skill != nullptr)
            fighter->skill->StopSkill();
    } else if (!auraShown && aura) {
        auraShown = true;
        fighter->BendingControl();
        DoBlast();
    }
}

void NetPowerItem::PowerPotionUpdateHost()
{
    RDBone* body = fighter->bone;
    float const dt = FrameFactor() * WORLD_SPEED_RATIO;
    // A boost ends between strikes: a strike of unchanged power still running keeps it.
    bool const betweenStrikes = body->Striker() == nullptr || body->AttackPower() > lastAttackPower;
    // With a strike running, the timer goes on below zero and the boost lasts until betweenStrikes
    // holds. The strong-attack plug-in outlives the update that stops the skill and goes in a
    // later one, once the fighter no longer bends.
    if (fighter->IsBending()) {
        boostTimer -= dt;
        if (boostTimer <= 0.0f && betweenStrikes) {
            boostTimer = 0.0f;
            fighter->skill->StopSkill();
        }
    } else if (fighter->GetPlugin(PLUGIN_STRONG_ATTACK) != nullptr && betweenStrikes) {
        EndBoost();
        boostTimer = 0.0f;
    }
    // Stored after the comparison above, so the next update measures against this frame's power. A
    // striker whose power rose from 10 to 15 between two updates counts as starting a new strike,
    // and the boost may end there.
    lastAttackPower = body->AttackPower();

    if (body->Defending()) {
        defendTimer -= dt;
        if (defendTimer <= 0.0f || body->Striker() != nullptr) {
            defendTimer = 0.0f;
            body->SetDefending(false);
        }
    } else {
        // A shield lowered from elsewhere leaves its timer running; clearing it lets mana refill
        // and Defend be used again.
        defendTimer = 0.0f;
    }

    // Testing for equality works because an ended timer is set to exactly 0. A boost held past its
    // time by a strike is below 0 and still blocks the refill.
    if (boostTimer == 0.0f && defendTimer == 0.0f) {
        body->SetMana(body->Mana() + dt * manaRefillRate);
    }
}

void NetPowerItem::EndBoost()
{
    if (recoveryHeld && fighter->bone != nullptr)
        SetRecoveryRate(fighter->bone, savedRecoveryRate);
    recoveryHeld = false;
    RemoveStrongAttack();
}

void NetPowerItem::RemoveStrongAttack()
{
    // Takes away one plug-in at most, which suffices because DoPowerBoost adds one only when none
    // is there.
    for (size_t i = fighter->plugins.size(); i-- > 0;) {
        RDPlugin* plugin = fighter->plugins[i].get();
        if (plugin != nullptr && plugin->GetType() == PLUGIN_STRONG_ATTACK) {
            // Out of the list before it goes: its destructor gives the body its strength back.
            std::unique_ptr<RDPlugin> gone = std::move(fighter->plugins[i]);
            fighter->plugins.erase(fighter->plugins.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void NetPowerItem::DoPowerBoost()
{
    RDBone* body = fighter->bone;
    boostTimer = kBoostTime;
    if (fighter->GetPlugin(PLUGIN_STRONG_ATTACK) == nullptr)
        RagdollFactory::AddRDPlugin(fighter, std::make_unique<RDPStrongAttack>(fighter->damageMultiplier));
    if (body == nullptr)
        return;
    if (!fighter->IsBending()) {
        // A boost bought while the last one's strong strikes still linger finds the rate
        // boosted already: the body's own rate is the one saved before, and stays.
        if (!recoveryHeld) {
            savedRecoveryRate = body->Tuning().painDecay;
            recoveryHeld = true;
        }
        SetRecoveryRate(body, kBoostedRecovery);
        fighter->BendingControl();
    }
    body->EndPain();
    body->Thaw();
    // Emptying the list lets the coming blast throw enemies that an earlier one already threw.
    pushed.clear();
}

void NetPowerItem::DoBlast()
{
    blastTimer = 1.0f;
    // The centre stays where the blast began even if the fighter moves on; the pushes and the
    // drawn ring both use it.
    blastCentre = fighter->GetPosition();
    NetFeedback::Play("aura_start");
    if (fighter->soundText != nullptr)
        fighter->soundText->AddSoundText(SOUND_TEXT_KI, blastCentre);
    Shake(1.8f);
}

// Runs in each frame of a blast, so an enemy that comes within reach late is thrown too, while the
// pushed list spares those already thrown.
void NetPowerItem::PushAwayEnemies()
{
    RDBone* own = fighter->bone;
    if (own == nullptr)
        return;
    for (RDBone* other : fighter->FindOtherRagdollBone()) {
        if (other == nullptr || other->Hip() == nullptr || other->Group() == own->Group())
            continue;
        b2Vec2 const offset = other->Hip()->GetPosition() - blastCentre;
        float distance = offset.Length();
        b2Vec2 direction = offset;
        // Below kEpsilon the division is skipped, and a distance of 0 counts the enemy as within
        // reach.
        if (distance >= kEpsilon)
            direction = (1.0f / distance) * offset;
        else
            distance = 0.0f;
        // A standing enemy below the blast flies off sideways rather than into the ground.
        bool const standing = other->IsAnchored();
        // For example, (0.6, -0.8) is rebuilt from (0.6, 0.05), which is almost level and points
        // slightly up.
        if (direction.y < 0.0f && standing)
            direction = DirectionOf(b2Vec2(direction.x, 0.05f));
        if (distance >= kBlastReach || std::find(pushed.begin(), pushed.end(), other) != pushed.end())
            continue;
        pushed.push_back(other);

        // A hit of no damage: its stun, its stop and its telling.
        other->TakeHit(nullptr, 0.0f, kBlastStun, direction, HIT_BLAST, nullptr);

        b2Vec2 const neck = other->Neck() != nullptr ? other->Neck()->GetPosition() : other->Hip()->GetPosition();
        float const length = other->Height() > 0.0f ? other->Height() : 1.0f;
        for (size_t i = other->Bodies().size(); i-- > 0;) {
            b2Body* part = other->Bodies()[i];
            if (part == nullptr || part->GetType() != b2_dynamicBody)
                continue;
            // The push fades with the distance from the neck and ends at one body height: with a
            // height of 10, a part 4 away gets a factor of 0.6 and an impulse of 150, a part 10 or
            // more away gets none. The fallback length of 1 avoids a division by zero.
            float const factor = std::clamp(1.0f - (part->GetPosition() - neck).Length() / length, 0.0f, 1.0f);
            part->ApplyLinearImpulse((kBlastImpulse * factor) * direction, part->GetWorldCenter(), true);
        }
    }
}

void NetPowerItem::DampVelocity(float keep)
{
    if (fighter->bone == nullptr)
        return;
    std::vector<b2Body*> const& parts = fighter->bone->Bodies();
    for (size_t i = parts.size(); i-- > 0;) {
        b2Body* part = parts[i];
        if (part != nullptr && part->GetType() != b2_staticBody)
            part->SetLinearVelocity(keep * part->GetLinearVelocity());
    }
}

void NetPowerItem::TeleportUpdate()
{
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (size_t i = teleportEffects.size(); i-- > 0;) {
        if (teleportEffects[i]->life <= 0.0f) {
            teleportEffects.erase(teleportEffects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // A cancelled teleport must not leave hop time behind, or the next arming would carry on
    // toward the old target.
    if (fighter->teleportFlag == 0)
        hopTimer = 0.0f;
    if (replica) {
        if (fighter->teleportFlag == 2) {
            fighter->teleportFlag = 0;
            DoTeleport();
        }
        // Stored after DoTeleport, which needs the previous frame's position as the start of its
        // streak.
        lastPosition = fighter->GetPosition();
        return;
    }
    if (fighter->teleportFlag == 1)
        TeleportUpdateHost();
}

void NetPowerItem::TeleportUpdateHost()
{
    RDBone* body = fighter->bone;
    // IsAlive comes first because it also rules out a null bone, which the later terms
    // dereference. The test is repeated in each update while armed, so stun, freezing or mana
    // spent elsewhere cancels the teleport right up to its arrival.
    bool const able = IsAlive() && body->FreezeTimer() <= 0.0f && body->PainTimer() <= 0.0f && body->Mana() >= teleportCost;
    if (!able) {
        fighter->teleportFlag = 0;
        if (hopTimer > 0.0f)
            DampVelocity(kKeptVelocity);
        hopTimer = 0.0f;
        return;
    }
    // Armed but not aimed yet: Teleport sets the timer once there is a target.
    if (hopTimer <= 0.0f)
        return;
    // The hop is real time, not game time: a slowed game still teleports on cue.
    hopTimer -= FrameFactor();
    // With a frame factor of 1 the hop's 5 units run out in the fifth update. Mana is taken on
    // arrival, so a cancelled hop costs none.
    if (hopTimer <= 0.0f) {
        DoTeleport();
        body->SetMana(body->Mana() - teleportCost);
        fighter->teleportFlag = 2;
    }
}

void NetPowerItem::DoTeleport()
{
    // A replica's fighter already stands at its new place, so the streak runs from last frame's
    // position to the current one; on the host the move is still to come. Both ends are read
    // before SetPosition changes them.
    b2Vec2 const start = replica ? lastPosition : fighter->GetPosition();
    b2Vec2 const end = replica ? fighter->GetPosition() : teleportTarget;
    NetFeedback::Play("teleport");
    b2Vec2 const direction = DirectionOf(end - start);
    teleportEffects.push_back(std::make_unique<RDTeleportEffect>(fighter, start, direction, true));
    teleportEffects.push_back(std::make_unique<RDTeleportEffect>(fighter, end, direction, false));
    RDBone* body = fighter->bone;
    if (replica || body == nullptr)
        return;
    body->SetPosition(end);
    DampVelocity(kKeptVelocity);
    // Even with the landing point on the field, limbs can reach past its edge, so each part is
    // limited on its own and keeps its angle.
    for (b2Body* part : body->Bodies()) {
        if (part == nullptr)
            continue;
        b2Vec2 at = part->GetPosition();
        if (GameUtility::LimitPoint(at, bodyArea))
            part->SetTransform(at, part->GetAngle());
    }
}

void NetPowerItem::DrawBlast(GameGraphic* graphic)
{
    if (blastTimer <= 0.0f || graphic == nullptr || blastSprite == nullptr)
        return;
    graphic->PushColor();
    NetFeedback::DrawBurstRing(graphic, blastSprite, GameColor(0.8f, 0.8f, 0.2f, 0.4f), blastTimer, kBlastSize,
                               blastCentre);
    graphic->PopColor();
}
