/*
 * Turns mana into timed abilities for one fighter. A button press lands in ButtonEventHandler,
 * which checks the price and starts a timer or arms the teleport; PowerPotionUpdate then counts
 * the timers down and undoes their effects. The boost also sets off a blast whose fading value
 * drives both the throwing of enemies and its picture. A teleport passes through three states,
 * armed, jumping and arrived, and is paid for only on arrival. The fighter is used without a null
 * check, even in the destructor, so it must outlive this object, while its bone may be null.
 */
#include "modes/shared/PowerPotion.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/Prefetch.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameUtility.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/SoundText.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDTeleportEffect.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/plugins/RDPStrongAttack.h"
#include "fighters/skills/RDSkillKi.h"
#include "widgets/HudSupport.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>

namespace {

constexpr float kButtonSize = 7.0f;
constexpr float kButtonGap = 9.0f;
constexpr float kBlastReach = 25.0f;
constexpr float kBlastImpulse = 250.0f;
// A minimum for the distance of a hop before the target is limited to the ground area.
constexpr float kShortestHop = 20.0f;
constexpr float kHopSpeed = 120.0f;
constexpr float kTeleportDelay = 5.0f;  // frame units from the tap to the arrival
// Lengths below this count as zero, so that no direction is computed by dividing by almost
// nothing.
constexpr float kEpsilon = 1.1920929e-7f;
// The height at which buttons not on offer are parked; Draw compares against it to tell them from
// the laid-out ones.
constexpr float kOffscreen = 1e9f;

// Without a context a call counts as one whole frame unit, so timers still run.
float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

void Post(int id, void* data)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->PostNotification(id, data);
}

b2Vec2 Unit(b2Vec2 v)
{
    // Box2D leaves a vector of nearly zero length as it is, so a zero input comes back as zero and
    // not as NaN.
    v.Normalize();
    return v;
}

// A boost speeds up the wearing off of pain; its end gives the body its own rate back.
void SetRecoveryRate(RDBone* body, float rate)
{
    // The whole tuning is read, changed in one field and written back, which keeps the body's
    // other values.
    BoneTuning tuning = body->Tuning();
    tuning.painDecay = rate;
    body->SetTuning(tuning);
}

}  // namespace

PowerPotion::PowerPotion(Ragdoll* fighter, bool defend, bool powerBoost, bool superSpeed, bool teleport)
    : potionSprite(WidgetSupport::MakeSprite("game_images/rdworld/power_potion")),
      potionRateSprite(WidgetSupport::MakeSprite("game_images/rdworld/power_potion_rate")),
      ragdoll(fighter),
      blastSprite(WidgetSupport::MakeSprite("game_images/rdworld/smack")),
      hasDefend(defend),
      hasPowerBoost(powerBoost),
      hasSuperSpeed(superSpeed),
      hasTeleport(teleport)
{
    // With no bone yet, homeWorld stays null and the saved rate keeps its default of 1.
    if (RDBone* body = ragdoll->bone) {
        homeWorld = body->Physics();
        savedRecoveryRate = body->Tuning().painDecay;
        lastAttackClock = static_cast<float>(body->AttackCounter());
    }
    powerBoostButton.reset(hud::MakeButton("game_images/gem/power_boost", this, b2Vec2(0.0f, 0.0f), kButtonSize));
    superSpeedButton.reset(hud::MakeButton("game_images/gem/super_speed", this, b2Vec2(0.0f, 0.0f), kButtonSize));
    defendButton.reset(hud::MakeButton("game_images/gem/defend", this, b2Vec2(0.0f, 0.0f), kButtonSize));
    teleportButton.reset(hud::MakeButton("game_images/gem/teleport", this, b2Vec2(0.0f, 0.0f), kButtonSize));
    // All four buttons must exist by now, even those not on offer, because the layout writes to
    // each of them.
    UpdatePowerPosition();

    auto ki = std::make_unique<RDSkillKi>();
    ki->damage = 100.0f;
    ki->delegate = ragdoll;
    ki->SetGameSoundText(ragdoll->soundText);
    ragdoll->skill = std::move(ki);
}

PowerPotion::~PowerPotion()
{
    while (!teleportEffects.empty())
        teleportEffects.pop_back();
    ragdoll->skill.reset();
    RemoveStrongAttack();
    // The guard is lowered whether or not this object raised it.
    if (RDBone* body = ragdoll->bone) {
        // Only a boost still in force holds the recovery rate; otherwise it is the body's own.
        if (boostRecoverySaved)
            SetRecoveryRate(body, savedRecoveryRate);
        body->SetDefending(false);
    }
}

bool PowerPotion::Alive() const { return ragdoll->bone != nullptr && ragdoll->bone->Health() > 0.0f; }

void PowerPotion::UpdatePowerPosition()
{
    hud::FitWidth(potionSprite.get(), 8.0f);
    hud::FitWidth(potionRateSprite.get(), 8.0f);
    const float x0 = WORLD_WIDTH / 2.0f - 9.0f;
    const float y0 = -WORLD_HEIGHT / 2.0f + 5.5f;
    // The row is filled from right to left and x moves only for an enabled button, so a missing
    // ability leaves no hole: with just defend and teleport, defend sits at x0 and teleport at x0
    // - 9.
    float x = x0;
    for (auto [button, enabled] :
         {std::pair{powerBoostButton.get(), hasPowerBoost}, std::pair{defendButton.get(), hasDefend},
          std::pair{teleportButton.get(), hasTeleport}, std::pair{superSpeedButton.get(), hasSuperSpeed}}) {
        button->margin = 1.0f;
        if (button->sprite == nullptr)
            continue;
        button->sprite->size.Set(kButtonSize, kButtonSize);
        if (enabled) {
            button->sprite->position.Set(x, y0);
            x -= kButtonGap;
        } else {
            button->sprite->position.Set(0.0f, kOffscreen);
        }
    }
    // The 3.5 is half a button, so the gauge's lower edge floats 0.8 above the button row. This
    // needs the potion's height, which is why FitWidth runs first.
    const b2Vec2 gauge(x0 + 4.0f, y0 + 3.5f + potionSprite->size.y / 2.0f + 0.8f);
    potionSprite->position = gauge;
    potionRateSprite->position = gauge;
}

void PowerPotion::SetScene(BattleScene* battle)
{
    scene = battle;
    // Without a scene, a map or a ground polygon the areas from an earlier call stay in force.
    if (scene == nullptr || scene->sceneMap == nullptr)
        return;
    const std::vector<b2Vec2> area = scene->sceneMap->GetGroundArea();
    if (area.empty())
        return;
    innerArea = GameUtility::ShrinkPoints(area, -5.0f);
    outerArea = GameUtility::ShrinkPoints(area, -1.0f);
}

void PowerPotion::ButtonEventHandler(void* button, int event)
{
    RDBone* body = ragdoll->bone;
    if (event != 1 || body == nullptr)
        return;
    // The price is checked here as well as through the enabled flag, because another press may
    // have spent mana since that flag was set: from 210, a boost leaves 10 and a defend at 30 is
    // refused.
    const float mana = body->Mana();
    if (button == powerBoostButton.get()) {
        if (!hasPowerBoost || powerBoostTimer > 0.0f || mana < powerBoostCost)
            return;
        body->SetMana(mana - powerBoostCost);
        DoPowerBoost();
        DoBlast();
        if (delegate != nullptr)
            delegate->DidPowerBoost();
    } else if (button == superSpeedButton.get()) {
        // Super speed is refused while the body is in a physics world other than the one it had at
        // construction.
        if (body->Physics() != homeWorld || !hasSuperSpeed || superSpeedTimer > 0.0f || mana < superSpeedCost)
            return;
        body->SetMana(mana - superSpeedCost);
        superSpeedTimer = superSpeedDuration;
        // The listener gets the address of the live timer, not a copy of its value.
        Post(NOTIFICATION_SLOW_MOTION, &superSpeedTimer);
    } else if (button == defendButton.get()) {
        if (!hasDefend || defendTimer > 0.0f || mana < defendCost)
            return;
        // The guard is raised on trial and paid for only if the body still reports it afterwards.
        // A strike under way is stopped because PowerPotionUpdate drops the guard of a striking
        // body. Pain up to 30 is tolerated; more pain, freezing or death lowers the guard again at
        // no cost.
        body->SetDefending(true);
        if (Alive() && body->FreezeTimer() <= 0.0f && body->PainTimer() <= 30.0f) {
            body->ForceStopAttack();
            if (body->Defending()) {
                body->SetMana(body->Mana() - defendCost);
                defendTimer = defendDuration;
            }
        } else {
            body->SetDefending(false);
        }
    } else if (button == teleportButton.get()) {
        if (!hasTeleport || mana < teleportCost)
            return;
        // A second press disarms, and clearing the countdown also calls off an arrival still
        // pending. No mana is taken here; TeleportUpdate charges it on arrival.
        isTeleportArmed = !isTeleportArmed;
        teleportCountdown = 0.0f;
    }
}

void PowerPotion::DoPowerBoost()
{
    RDBone* body = ragdoll->bone;
    powerBoostTimer = powerBoostDuration;
    // One plug-in at most is added, which matches RemoveStrongAttack taking away just one.
    if (ragdoll->GetPlugin(PLUGIN_STRONG_ATTACK) == nullptr)
        RagdollFactory::AddRDPlugin(ragdoll, std::make_unique<RDPStrongAttack>(1.0f));
    if (body == nullptr)
        return;
    // The rate is saved only when no boost is running. During a boost the body already holds 2,
    // and saving that would make the boosted rate permanent.
    if (!ragdoll->IsBending()) {
        savedRecoveryRate = body->Tuning().painDecay;
        boostRecoverySaved = true;
        SetRecoveryRate(body, 2.0f);
        ragdoll->BendingControl();
    }
    body->EndPain();
    body->Thaw();
    // Lets the new blast throw enemies that the previous one already threw; DoBlast does not clear
    // the list itself.
    pushedList.clear();
}

void PowerPotion::DoBlast()
{
    // The centre is fixed here, so the blast stays where it began even if the fighter moves on.
    blastValue = 1.0f;
    blastCentre = ragdoll->GetPosition();
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("aura_start", 1.0f, false);
    if (ragdoll->soundText != nullptr)
        ragdoll->soundText->AddSoundText(SOUND_TEXT_KI, blastCentre);
    // A local passed by address: it is valid only until this method returns.
    float strength = 1.8f;
    Post(NOTIFICATION_IMPACT_SHAKING, &strength);
}

void PowerPotion::DecayBlast()
{
    // At frame factor 1 and a speed ratio of 1 the value drops by 0.09 a call and reaches 0 on the
    // twelfth; at a ratio near 0 it drops by about 0.04 and lasts some 25 calls.
    blastValue = std::max(0.0f, blastValue - FrameFactor() * (WORLD_SPEED_RATIO * 0.05f + 0.04f));
    // The push is repeated at each step, so an enemy that comes within reach while the blast fades
    // is thrown too.
    PushAwayEnemies();
}

void PowerPotion::PushAwayEnemies()
{
    RDBone* own = ragdoll->bone;
    if (own == nullptr)
        return;
    for (RDBone* other : ragdoll->FindOtherRagdollBone()) {
        // Bodies of the fighter's own group are spared, as are those without a hip, from which the
        // distance is measured.
        if (other == nullptr || other->Hip() == nullptr || other->Group() == own->Group())
            continue;
        b2Vec2 d = other->Hip()->GetPosition() - blastCentre;
        float r = d.Length();
        b2Vec2 u = d;
        if (r >= kEpsilon)
            u = (1.0f / r) * d;
        else
            r = 0.0f;
        const bool standing = other->IsAnchored();
        // Standing enemies below the blast fly off sideways rather than into the ground.
        if (u.y < 0.0f && standing) {
            // The downward part is replaced by a slight lift: a direction of (0.6, -0.8) becomes
            // (0.6, 0.05), or about (1.0, 0.08) once normalized.
            const b2Vec2 flat(u.x, 0.05f);
            u = flat.Length() >= kEpsilon ? Unit(flat) : flat;
        }
        if (r >= kBlastReach || std::find(pushedList.begin(), pushedList.end(), other) != pushedList.end())
            continue;
        // Listed before the hit, so later steps of the same blast pass this enemy over.
        pushedList.push_back(other);

        // The blast only pushes: a hit of no damage, with its pain and its stop.
        other->TakeHit(nullptr, 0.0f, 40.0f, u, HIT_BLAST, nullptr);

        const b2Vec2 neck = other->Neck() != nullptr ? other->Neck()->GetPosition() : other->Hip()->GetPosition();
        const float length = other->Height() > 0.0f ? other->Height() : 1.0f;
        // The push is strongest at the neck and fades to nothing one body height away, which tips
        // the body over instead of sliding it. In a body 10 high, a part 4 from the neck with mass
        // 2 gets 250 * 0.6 / 2 = 75 of extra speed.
        for (size_t i = other->Bodies().size(); i-- > 0;) {
            b2Body* part = other->Bodies()[i];
            if (part == nullptr || part->GetType() != b2_dynamicBody)
                continue;
            const float f = std::clamp(1.0f - (part->GetPosition() - neck).Length() / length, 0.0f, 1.0f);
            const float inverseMass = part->GetMass() > 0.0f ? 1.0f / part->GetMass() : 0.0f;
            part->SetAwake(true);
            part->SetLinearVelocity(part->GetLinearVelocity() + (kBlastImpulse * f * inverseMass) * u);
        }
    }
}

void PowerPotion::PowerPotionUpdate(GameInput* input)
{
    RDBone* body = ragdoll->bone;
    if (body == nullptr)
        return;
    const float f = FrameFactor();
    // The four buttons are looked at every frame: asked for at once.
    for (GameButton const* button :
         {powerBoostButton.get(), superSpeedButton.get(), defendButton.get(), teleportButton.get()})
        PrefetchAhead(button);
    {
        // The screen-space scope covers just the buttons; it closes before the timers are handled.
        hud::ScreenSpace screen;
        for (auto [button, cost] :
             {std::pair{powerBoostButton.get(), powerBoostCost}, std::pair{superSpeedButton.get(), superSpeedCost},
              std::pair{defendButton.get(), defendCost}, std::pair{teleportButton.get(), teleportCost}}) {
            button->enabled = body->Mana() >= cost;
            // A button that has become too expensive loses any press under way, so it cannot
            // complete later when mana returns.
            if (!button->enabled) {
                button->pressed = false;
                button->state = GameButton::kStateNormal;
            }
        }
        if (Alive()) {
            for (GameButton* button :
                 {powerBoostButton.get(), superSpeedButton.get(), defendButton.get(), teleportButton.get()})
                hud::PollButton(button, input);
        }
    }

    // A boost ends between strikes, never in the middle of one.
    const bool ready = body->Striker() == nullptr || static_cast<float>(body->AttackCounter()) > lastAttackClock;
    // A boost ends in two stages. While the fighter is bending, the timer runs, possibly below
    // zero while a strike finishes, and then the skill is stopped. Once bending is over, the
    // plug-in still being there is the sign that EndBoost has to clean up, also when the bending
    // ended for some other reason.
    if (ragdoll->IsBending()) {
        powerBoostTimer -= f;
        if (powerBoostTimer <= 0.0f && ready) {
            powerBoostTimer = 0.0f;
            ragdoll->skill->StopSkill();
        }
    } else if (ragdoll->GetPlugin(PLUGIN_STRONG_ATTACK) != nullptr && ready) {
        powerBoostTimer = 0.0f;
        EndBoost();
    }
    // Stored after the test above, which compares the counter with its value from the previous
    // call.
    lastAttackClock = static_cast<float>(body->AttackCounter());

    // The timer may dip below zero for one call, as 0.5 - 1 = -0.5, before it is set to 0; the
    // button handler treats both as finished.
    superSpeedTimer = superSpeedTimer > 0.0f ? superSpeedTimer - f : 0.0f;

    if (body->Defending()) {
        defendTimer -= f;
        // Starting a strike ends the guard early, and the mana paid for it is not returned.
        if (defendTimer <= 0.0f || body->Striker() != nullptr) {
            defendTimer = 0.0f;
            body->SetDefending(false);
        }
    } else {
        // A guard dropped from elsewhere clears its timer too; otherwise the button would refuse a
        // new press.
        defendTimer = 0.0f;
    }
}

void PowerPotion::EndBoost()
{
    if (boostRecoverySaved && ragdoll->bone != nullptr)
        SetRecoveryRate(ragdoll->bone, savedRecoveryRate);
    // Cleared so that the destructor does not write the saved rate a second time over whatever the
    // body has by then.
    boostRecoverySaved = false;
    RemoveStrongAttack();
}

void PowerPotion::RemoveStrongAttack()
{
    for (size_t i = ragdoll->plugins.size(); i-- > 0;) {
        if (ragdoll->plugins[i] != nullptr && ragdoll->plugins[i]->pluginType == PLUGIN_STRONG_ATTACK) {
            // Erasing shifts the later entries, so the method returns at once instead of carrying
            // on with the loop.
            ragdoll->plugins.erase(ragdoll->plugins.begin() + static_cast<long>(i));
            return;
        }
    }
}

void PowerPotion::DampVelocity(float keep)
{
    if (ragdoll->bone == nullptr)
        return;
    for (b2Body* part : ragdoll->bone->Bodies()) {
        if (part == nullptr)
            continue;
        part->SetAwake(true);
        // Only the linear speed is scaled and spin is left alone: a factor of 0.3 turns 120 into
        // 36.
        part->SetLinearVelocity(keep * part->GetLinearVelocity());
    }
}

void PowerPotion::TeleportUpdate(GameInput* input)
{
    // Runs before the armed check so that finished effects go away with no teleport pending. Going
    // backwards keeps the remaining indices valid after an erase.
    for (size_t i = teleportEffects.size(); i-- > 0;) {
        if (teleportEffects[i]->life <= 0.0f)
            teleportEffects.erase(teleportEffects.begin() + static_cast<long>(i));
    }
    RDBone* body = ragdoll->bone;
    if (!isTeleportArmed || body == nullptr)
        return;
    // Death, freezing, pain or too little mana calls the teleport off without charge. If the jump
    // had already begun, its speed is cut so that the fighter does not fly on.
    if (!Alive() || body->FreezeTimer() > 0.0f || body->PainTimer() > 0.0f || body->Mana() < teleportCost) {
        isTeleportArmed = false;
        if (teleportCountdown > 0.0f)
            DampVelocity(0.3f);
        teleportCountdown = 0.0f;
        return;
    }
    if (input != nullptr && input->fingers[0].state == 1) {
        // The tap is consumed so that code reading this finger later does not act on it as well.
        // Another tap before the arrival sets a new target and restarts the countdown.
        input->fingers[0].state = 0;
        Teleport(b2Vec2(input->fingers[0].camX, input->fingers[0].camY));
    }
    if (teleportCountdown > 0.0f) {
        // The call that takes the tap already counts: at frame factor 1 the countdown goes 5, 4,
        // 3, 2, 1, 0 and the arrival falls in the fifth call.
        teleportCountdown -= FrameFactor();
        if (teleportCountdown <= 0.0f) {
            DoTeleport();
            body->SetMana(body->Mana() - teleportCost);
            isTeleportArmed = false;
        }
    }
}

void PowerPotion::Teleport(b2Vec2 target)
{
    RDBone* body = ragdoll->bone;
    teleportTarget = target;
    teleportCountdown = kTeleportDelay;
    b2Vec2 s = ragdoll->GetPosition();
    // Works on a copy of the position, so limiting the start point does not move the fighter.
    GameUtility::LimitPoint(s, innerArea);
    // From a start at (0, 0), a tap at (3, 4) is 5 away; its direction (0.6, 0.8) is stretched to
    // 20, giving (12, 16). A tap right on the start has no direction and leaves the target there.
    const b2Vec2 d = target - s;
    const float length = d.Length();
    // Every hop is at least 20 long, so that a tap next to the fighter still moves it.
    teleportTarget = length >= kEpsilon ? s + std::max(length, kShortestHop) * ((1.0f / length) * d) : s + 0.0f * d;
    // Limiting comes after the stretching, so near the edge of the area a hop can still end up
    // shorter than 20.
    GameUtility::LimitPoint(teleportTarget, innerArea);
    if (Alive() && body != nullptr) {
        body->ForceStopMoving();
        body->DoJump(JUMP_DIRECTED, kHopSpeed * Unit(teleportTarget - s));
    }
}

void PowerPotion::DoTeleport()
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("teleport", 1.0f, false);
    // Measured afresh because the jump has carried the fighter away from where the tap found it.
    const b2Vec2 p = ragdoll->GetPosition();
    const b2Vec2 u = Unit(teleportTarget - p);
    // Both effects are created while the fighter is still at its departure point, one for that
    // point and one for the target.
    teleportEffects.push_back(std::make_unique<RDTeleportEffect>(ragdoll, p, u, true));
    teleportEffects.push_back(std::make_unique<RDTeleportEffect>(ragdoll, teleportTarget, u, false));
    if (delegate != nullptr)
        delegate->DidTeleport();
    RDBone* body = ragdoll->bone;
    if (body == nullptr)
        return;
    body->SetPosition(teleportTarget);
    DampVelocity(0.3f);
    // Moving the body as a whole can leave single parts outside the area, so each one that
    // LimitPoint had to correct is put back by itself, with its angle kept.
    for (b2Body* part : body->Bodies()) {
        if (part == nullptr)
            continue;
        b2Vec2 at = part->GetPosition();
        if (GameUtility::LimitPoint(at, outerArea))
            part->SetTransform(at, part->GetAngle());
    }
}

void PowerPotion::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr || !(hasDefend || hasPowerBoost || hasSuperSpeed))
        return;
    RDBone* body = ragdoll->bone;
    graphic->PushColor();
    {
        hud::ScreenSpace screen;
        if (!isPotionHidden && body != nullptr) {
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
            potionSprite->Draw(graphic);
            hud::ReserveArea(potionSprite.get());
            const float filled = hud::BarFraction(body->Mana(), body->MaxMana());
            const b2Vec2 size = potionRateSprite->size;
            if (filled > 0.0f && potionRateSprite->CurrentImage() != nullptr) {
                // The fill shows the lower part of the potion's picture, as liquid in it.
                const float top = -size.y / 2.0f + filled * size.y;
                // With a gauge 10 high and 0.3 of the mana left, the top edge lies at -5 + 3 = -2,
                // and the polygon covers the picture from there down.
                const std::vector<b2Vec2> fill = {b2Vec2(-size.x / 2.0f, top), b2Vec2(size.x / 2.0f, top),
                                                  b2Vec2(size.x / 2.0f, -size.y / 2.0f),
                                                  b2Vec2(-size.x / 2.0f, -size.y / 2.0f)};
                graphic->SetColor(GameColor(0.8f, 0.8f, 0.2f, 1.0f));
                graphic->drawing.DrawPolygon(potionRateSprite->CurrentImage(), fill, potionRateSprite->position, size.x,
                                             size.y, 0.0f, b2Vec2(0.0f, 0.0f), 0.0f);
            }
            std::ostringstream mana;
            mana << body->Mana();
            graphic->SetColor(GameColor(0.6f, 0.6f, 0.2f, 1.0f));
            graphic->text.SetFont("comic_sans.ttf");
            graphic->text.SetFontSize(1.8f);
            const b2Vec2 gauge = potionSprite->position;
            graphic->DrawString(mana.str().c_str(), b2Vec2(gauge.x, gauge.y + potionSprite->size.y / 2.0f - 0.2f), 0.0f,
                                TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM, false, false, false);
        }
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
        defendButton->Draw(graphic);
        powerBoostButton->Draw(graphic);
        superSpeedButton->Draw(graphic);
        // The green tint marks an armed teleport; that button is drawn last of the four, so the
        // others stay white.
        if (isTeleportArmed)
            graphic->SetColor(GameColor(0.7f, 1.0f, 0.7f, 1.0f));
        teleportButton->Draw(graphic);
        for (GameButton* button :
             {defendButton.get(), powerBoostButton.get(), superSpeedButton.get(), teleportButton.get()}) {
            // Parked buttons are left out, so they reserve no screen area.
            if (button->sprite != nullptr && button->sprite->position.y < kOffscreen)
                hud::ReserveArea(button);
        }
    }
    if (blastValue > 0.0f) {
        graphic->SetColor(GameColor(0.8f, 0.8f, 0.2f, 0.4f * blastValue));
        // The picture grows as it fades: at 0.5 it is 30 across with an alpha of 0.2, and it nears
        // 60 as the alpha nears 0. The screen-space scope has closed, so the centre is a world
        // position.
        const float side = (1.0f - blastValue) * 60.0f;
        blastSprite->size.Set(side, side);
        blastSprite->position = blastCentre;
        blastSprite->Draw(graphic);
    }
    graphic->PopColor();
    // Drawn after PopColor, so the effects start from the caller's colour and not from the
    // blast's.
    for (const std::unique_ptr<RDTeleportEffect>& effect : teleportEffects)
        effect->Draw(graphic);
}
