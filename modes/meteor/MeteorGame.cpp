/*
 * Runs a survival round in which the player guards the master, a floating fighter in the player's
 * own skin, from meteors, and the score is the seconds it lasts. InitProcess builds the parts and
 * starts two timers; their ends arrive in DidFinishAction, which spawns meteors and switches the
 * pace. Update moves the ring and the aura with the master and runs the clock. KillMaster starts a
 * fade, and when it ends `master` becomes null, so code using it checks first. A null lostView
 * means the round was never set up, and Update and both draw layers then do nothing.
 */
#include "modes/meteor/MeteorGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/shared/FloatingFighter.h"
#include "modes/meteor/BreakableItem.h"
#include "modes/meteor/MasterAura.h"
#include "modes/shared/ArcadeSupport.h"
#include "modes/shared/InfoDisplayer.h"
#include "scene/BattleScene.h"
#include "widgets/HudSupport.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr float kFirstMeteor = 60.0f;
constexpr float kPulseLow = 0.1f;
constexpr float kPulseHigh = 0.75f;
constexpr float kPulseTime = 120.0f;
constexpr float kFadeTime = 30.0f;
constexpr float kRingSize = 20.0f;
constexpr float kRingLift = 1.5f;
constexpr float kShowTime = 180.0f;

Setting* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

// A tween of `value` there and back for ever.
int Swing(GameActionManager* manager, float& value, float from, float to, float duration)
{
    // The tween writes into `value` for as long as it runs, so that must outlive it. No delegate
    // is given, as this tween has no end to report; the id returned is what StopAction needs.
    ActionItemDef def;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    def.repeat = 0;
    def.pingPong = true;
    return manager->AddAction(value, def, nullptr);
}

}  // namespace

MeteorGame::MeteorGame() = default;

MeteorGame::~MeteorGame()
{
    // Each meteor's destructor calls into the physics world to destroy its body, so they go here,
    // before any member or base class is torn down.
    while (!meteors.empty())
        meteors.pop_back();
}

// Needs both the game context and its setting, unlike Saved(), which gives null without a context.
int& MeteorGame::SavedRecord() { return GAME_CONTEXT->setting->meteorModeScore; }

void MeteorGame::InitProcess()
{
    // Leaving here skips InitLostView, which is what Update and the draw layers check for.
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    Setting* setting = Saved();
    hardcore = setting != nullptr && setting->selectedSpeedMode == 1;
    InitArcade();
    surviveSeconds = 0;
    secondClock = 0.0f;
    spawnTimer = Timer(kFirstMeteor);
    paceTimer = Timer(kFirstPace);
    master = nullptr;
    teleportWindow = 0.0f;
    // Hardcore begins in the fast phase and normal play in the slow one; paceTimer flips it from
    // then on.
    fastPhase = hardcore;
    bestSeconds = setting != nullptr ? setting->meteorModeScore : 0;
    // Bought once, the ring comes with the start of the round and its gem is not offered again.
    const bool bought = CONFIG != nullptr && CONFIG->meteorGem;
    if (!bought)
        gems.push_back({GEM_MORE_BARRIER, -1});
    InitLostView();
    InitHighScore();
    powerPotion = std::make_unique<PowerPotion>(playerRagdoll, false, true, false, true);
    powerPotion->isPotionHidden = true;
    powerPotion->powerBoostCost = powerPotion->superSpeedCost = powerPotion->defendCost =
        powerPotion->teleportCost = 0.0f;
    powerPotion->powerBoostDuration = 500.0f;
    powerPotion->delegate = this;
    powerPotion->SetScene(battleScene);
    InstallArcadePlugins();
    if (levelScore != nullptr)
        levelScore->enabled = false;
    ReadyPlayer(50.0f);
    // The master copies the player's skin, and StartRing puts the ring round the master, so the
    // order is player, master, ring.
    CreateMaster();
    if (bought)
        StartRing();
    StartRun("Protect Your Soul");
}

void MeteorGame::StartRing()
{
    ringBarrier = std::make_unique<RingBarrier>(this, physicWorld, kRingSize);
    ringBarrier->soundText = RD_FACTORY->soundText;
    // Without a master the ring waits; Update starts it when it makes a new one.
    if (master != nullptr)
        ringBarrier->StartBarrier(master);
}

void MeteorGame::CreateMaster()
{
    const b2Vec2 fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    std::unique_ptr<Ragdoll> made = RD_FACTORY->CreateCharacter(fixed + b2Vec2(0.0f, kMasterHeight));
    // Only a plain pointer is kept, since ownership passes to the world below. GoodbyeRagdoll
    // clears it when the world removes the fighter.
    master = made.get();
    RDBone* body = master->bone;
    body->ResetHealth(1.0f);
    body->SetStrength(0.0f);
    // First in the list: the world updates and draws it before the player.
    ragdollWorld->InsertRagdollFront(std::move(made));
    master->skin->Copy(playerRagdoll->skin.get());
    body->Stun(1e9f);
    body->SetRagdollPose(FloatingFighter::Pose());
    masterHover.StartBob(actionManager.get(), nullptr);
    masterAura = std::make_unique<MasterAura>();
    masterAlpha = kPulseLow;
    master->skin->alpha = kPulseLow;
    // The master starts half transparent and gets a canvas for that; PreDrawLayer makes the same
    // check on each draw.
    if (master->skin->canvas == nullptr)
        master->skin->canvas = RDSkin::GetCanvas();
    // After a revival an older pulse may still be known; two tweens would both write masterAlpha.
    actionManager->StopAction(masterPulseTween);
    masterPulseTween = Swing(actionManager.get(), masterAlpha, kPulseLow, kPulseHigh, kPulseTime);
}

void MeteorGame::Refresh()
{
    // The master wears a copy, so a change to the player's skin shows on it only after this call.
    if (master != nullptr)
        master->skin->Copy(playerRagdoll->skin.get());
}

void MeteorGame::UseGem(GemType type)
{
    if (type != GEM_MORE_BARRIER) {
        ArcadeGame::UseGem(type);
        return;
    }
    // InitProcess reads this flag, so the next round starts with the ring.
    if (CONFIG != nullptr)
        CONFIG->meteorGem = true;
    for (size_t i = gems.size(); i-- > 0;) {
        if (gems[i].type == GEM_MORE_BARRIER) {
            gems.erase(gems.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    StartRing();
    ragdollMessage->ShowRagdollMessage(playerRagdoll, "I'm feeling safe", kShowTime, 0.0f);
}

void MeteorGame::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (infoDisplayer != nullptr)
        infoDisplayer->GoodbyeRagdoll(fighter);
    // The world deletes it next; nothing may keep pointing at it.
    if (fighter == master)
        master = nullptr;
    // The ring would otherwise go on following a deleted fighter in Update.
    if (ringBarrier != nullptr && ringBarrier->target == fighter)
        ringBarrier->StopBarrier();
}

void MeteorGame::Update()
{
    if (lostView == nullptr)
        return;
    if (!arcade::Paused()) {
        const float ff = arcade::FrameFactor();
        if (teleportWindow > 0.0f)
            teleportWindow -= ff;
        lostView->Update(Touches());
        UpdatePotion();
        // KillMaster kills the player too, so a missing master with a living player means the
        // player has been revived. The round then goes on with a new master, and the meteors are
        // cleaned away before the ring starts again.
        if (master == nullptr && playerRagdoll->bone->Health() > 0.0f) {
            CreateMaster();
            CleanMeteor(50.0f);
            if (ringBarrier != nullptr)
                ringBarrier->StartBarrier(master);
        }
        UpdateMaster();
        if (master != nullptr) {
            const b2Vec2 neck = master->bone->Neck()->GetPosition();
            const b2Vec2 hip = master->bone->Hip()->GetPosition();
            // Three tenths of the way from neck to hip: with the neck at height 10 and the hip at
            // 6 the aura centres on 8.8.
            masterAura->Update(neck + 0.3f * (hip - neck));
        }
        if (ringBarrier != nullptr && ringBarrier->barrierBody != nullptr && ringBarrier->target != nullptr) {
            // The ring is carried by hand: picture, barrier and sensor are set to the same point
            // each frame, or they would drift apart from each other and the target.
            const b2Vec2 at = ringBarrier->target->GetPosition() + b2Vec2(0.0f, kRingLift);
            ringBarrier->sprite->position = at;
            ringBarrier->barrierBody->SetTransform(at, 0.0f);
            if (ringBarrier->sensorBody != nullptr)
                ringBarrier->sensorBody->SetTransform(at, 0.0f);
        }
        UpdateMeteor();
        UpdateScoreClock();
    }
    // Outside the pause check, so messages go on while the game is paused.
    infoDisplayer->Update();
}

void MeteorGame::UpdateMaster()
{
    // Written as "not above 0" so that a health that is not a number counts as dead as well.
    if (master == nullptr || !(master->bone->Health() > 0.0f))
        return;
    const b2Vec2 fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    masterHover.Hover(master->bone, physicWorld, fixed, kMasterHeight);
}

void MeteorGame::UpdateScoreClock()
{
    if (master == nullptr || !(master->bone->Health() > 0.0f))
        return;
    // The clock counts 60 frame units to a second and stands still while there is no living
    // master.
    secondClock += arcade::FrameFactor();
    if (secondClock < 60.0f)
        return;
    const int before = surviveSeconds++;
    // Keeps the fraction for the next second: 60.4 goes on from 0.4.
    secondClock -= std::floor(secondClock);
    // Compares the count before the step: with a best of 40 this fires on going from 40 to 41, not
    // on reaching 40.
    if (before == bestSeconds)
        CelebrateRecord();
}

// Needs a living `master` and a meteor that is still whole, since its body gives the centre and
// speed of the blow; call it before BreakRock. The player dies with the master.
void MeteorGame::KillMaster(BreakableItem* meteor)
{
    RDBone* body = master->bone;
    playerRagdoll->bone->Kill();
    body->Kill();
    // Long enough to keep the master through its fade; the end of the fade sets it to 0.
    master->dyingTime = 1000.0f;
    master->dyingCountdown = true;
    // The fade starts from the alpha now on show, so there is no jump in brightness. The pulse has
    // to stop first, as it writes the same variable.
    masterAlpha = master->skin->alpha;
    actionManager->StopAction(masterPulseTween);
    masterPulseTween = 0;
    // The blow throws the master's parts, the nearer ones harder.
    const b2Vec2 centre = meteor->body->GetPosition();
    const b2Vec2 push = 10.0f * meteor->body->GetLinearVelocity();
    // The divisor below, so a height of 0 is replaced by 1.
    const float reach = body->Height() > 0.0f ? body->Height() : 1.0f;
    for (b2Body* part : body->Bodies()) {
        if (part->GetType() != b2_dynamicBody)
            continue;
        // Falls from 1 at the meteor's centre to 0 one body height away. With height 12, a part 3
        // units off gets 0.75; at mass 2 and a meteor speed of 4 that adds 0.75 / 2 * 40 = 15.
        const float f = std::clamp(1.0f - b2Distance(part->GetPosition(), centre) / reach, 0.0f, 1.0f);
        part->SetAwake(true);
        const float inverseMass = part->GetMass() > 0.0f ? 1.0f / part->GetMass() : 0.0f;
        part->SetLinearVelocity(part->GetLinearVelocity() + (f * inverseMass) * push);
    }
    ActionItemDef fade;
    fade.startValue = masterAlpha;
    fade.endValue = 0.0f;
    fade.duration = kFadeTime;
    fade.followSpeed = true;
    // Here `this` is the delegate, so DidFinishAction hears of the end and lets go of the master.
    masterFadeTween = actionManager->AddAction(masterAlpha, fade, this);
    arcade::PlaySound("death");
    if (battleScene != nullptr)
        battleScene->hurtFlash += 0.8f;
    StartSlowMotion(0.1f, 180.0f);
}

// Draws a random delay that shrinks over the first 120 seconds. In the slow phase of normal play c
// is 150 at the start, giving 225 to 375 frame units, and 60 from 120 seconds on, giving 90 to
// 150. Hardcore counts as 60 seconds further on: its fast phase starts with c at 77.5, so 77 to
// 116.
int MeteorGame::NextSpawnDelay()
{
    const float base = (fastPhase ? 40.0f : 60.0f) - (hardcore ? 5.0f : 0.0f);
    const float t = static_cast<float>(surviveSeconds) + (hardcore ? 60.0f : 0.0f);
    const float ramp = std::max(0.0f, (120.0f - t) / 120.0f);
    const float top = fastPhase ? 120.0f : 150.0f;
    const float c = base + (top - base) * ramp;
    const int low = fastPhase ? static_cast<int>(c) : static_cast<int>(1.5f * c);
    const int high = fastPhase ? static_cast<int>(1.5f * c) : static_cast<int>(2.5f * c);
    // The + 1 makes `high` reachable and keeps the divisor above 0.
    return low + std::rand() % (high - low + 1);
}

void MeteorGame::DidFinishAction(int id)
{
    // Ids of finished tweens are set to 0, so an id of 0 would match one of them below.
    if (id == 0)
        return;
    if (id == spawnTimer) {
        SpawMeteor();
        // The timer runs once, so it is started again here or no more meteors would come.
        spawnTimer = Timer(static_cast<float>(NextSpawnDelay()));
    } else if (id == paceTimer) {
        // Each phase lasts 250 to 500 frame units, both included.
        paceTimer = Timer(250.0f + static_cast<float>(std::rand() % 251));
        fastPhase = !fastPhase;
    } else if (id == masterFadeTween) {
        masterFadeTween = 0;
        masterPulseTween = 0;
        if (master != nullptr) {
            master->bone->Kill();
            // Ends the long wait set by KillMaster, now that the master can no longer be seen.
            master->dyingTime = 0.0f;
            master->dyingCountdown = true;
            master->SetActive(false);
        }
        if (ringBarrier != nullptr)
            ringBarrier->StopBarrier();
        // Cleared after the ring has stopped; from here Update may create the next master.
        master = nullptr;
    } else {
        ArcadeGame::DidFinishAction(id);
    }
}

// Opens a window of 3 frame units, which Update counts down.
void MeteorGame::DidTeleport() { teleportWindow = 3.0f; }

void MeteorGame::PreDrawLayer(GameGraphic* graphic)
{
    if (lostView == nullptr)
        return;
    if (master != nullptr) {
        // The tweens write to the member and not to the skin, so they stay valid when the master
        // is deleted. The value is copied over on each draw.
        master->skin->alpha = masterAlpha;
        if (masterAlpha < 0.99999f && master->skin->canvas == nullptr)
            master->skin->canvas = RDSkin::GetCanvas();
    }
    // Not tied to the master: after its death no particles are added, and those left drift in to
    // the last centre and fade.
    if (masterAura != nullptr) {
        graphic->PushColor();
        graphic->SetColor(GameColor(0.8f, 0.5f, 0.9f, 1.0f));
        masterAura->Draw(graphic);
        graphic->PopColor();
    }
    // Meteors are painted over the aura and under the ring and the bolts.
    for (const std::unique_ptr<BreakableItem>& meteor : meteors)
        meteor->Draw(graphic);
    if (ringBarrier != nullptr)
        ringBarrier->Draw(graphic);
    DrawBolts(graphic);
}

void MeteorGame::SufDrawLayer(GameGraphic* graphic)
{
    if (lostView == nullptr)
        return;
    DrawPlayerHud(graphic);
    powerPotion->Draw(graphic);
    char clock[32];
    {
        // The inner braces end the life of `screen` before the high score is drawn.
        hud::ScreenSpace screen;
        graphic->PushColor();
        graphic->SetColor(GameColor(0.3f, 0.7f, 0.3f, graphic->color.a));
        graphic->text.SetFont("comic_sans.ttf");
        graphic->text.SetFontSize(3.7f);
        arcade::FormatClock(surviveSeconds, clock, sizeof(clock));
        graphic->DrawString(clock, b2Vec2(0.0f, WORLD_HEIGHT / 2.0f - 0.5f), 0.0f, TEXT_HALIGNMENT_CENTER,
                            TEXT_VALIGNMENT_TOP, false, false, false);
        graphic->PopColor();
    }
    // The best rises with the running count once passed: a record of 40 shows 52 after 52 seconds.
    // The buffer is free again, as the clock has been drawn.
    arcade::FormatClock(std::max(bestSeconds, surviveSeconds), clock, sizeof(clock));
    DrawHighScore(graphic, clock, 3.2f, 1.2f);
    CoverWhileLost();
}
