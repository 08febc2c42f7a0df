/*
 * Runs an endless shooting mode in which the player holds two guns against enemies that arrive on
 * a timer. InitProcess sets up the run and starts two timers; DidFinishAction turns the first into
 * SpawnCheck, which calls SpawEnemyRagdoll and sets the timer anew, and the second into a switch
 * between calm and fast phases. RagdollBeAttacked counts kills and charges the support item.
 * Spawning draws enemy kinds from a deck and raises the limit on living enemies as more arrive.
 */
#include "modes/shooting/ShootingGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameUtility.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/factories/BotDef.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "modes/shared/ArcadeSupport.h"
#include "modes/shared/BotPlacement.h"
#include "widgets/HudSupport.h"
#include "modes/shared/InfoDisplayer.h"
#include "modes/shared/PowerPotion.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/space/ShipController.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

// The deck stores indices into this table, and FillDeck treats rows 0 and 1 as one group and 2 and
// 3 as another, so the order of the rows matters. One deck holds 120 + 60 + 30 + 10 = 220 enemies.
const ShootingGame::EnemyKind ShootingGame::kEnemyKinds[4] = {
    // perDeck life  aiLevel weapon     skill       darkBody redSecond
    {120, 30.0f, 100, ITEM_NONE, SKILL_NONE, false, false},
    {60, 60.0f, 100, ITEM_NONE, SKILL_NONE, true, false},
    {30, 60.0f, 120, ITEM_GUN, SKILL_NONE, true, true},
    {10, 90.0f, 150, ITEM_GUN, SKILL_KI, true, true},
};

namespace {

constexpr float kFirstSpawn = 180.0f;     // frame units from the start to the first spawn check
constexpr float kEnemyDyingTime = 100.0f;  // a dead enemy lies this long before it goes
constexpr float kEnemyRecovery = 4.0f;
constexpr float kShipLift = 10.0f;        // ships bring enemies in from this much higher
constexpr float kGunPower = 30.0f;
constexpr int kGunShots = 1000000000;
constexpr float kSniperPower = 1000.0f;
constexpr float kShowTime = 180.0f;
constexpr int kRecordFloor = 10;          // a saved best below this is no record to celebrate

Setting* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

}  // namespace

ShootingGame::ShootingGame() = default;

ShootingGame::~ShootingGame()
{
    // The world owns the plugin; this pointer is kept so that it can be taken out again. It has to
    // happen while the world still exists.
    if (boneBrokenEffect != nullptr && ragdollWorld != nullptr)
        ragdollWorld->RemovePlugin(boneBrokenEffect);
}

// Unlike Saved(), this needs the context and its settings to exist, since it returns a reference
// into them.
int& ShootingGame::SavedRecord() { return GAME_CONTEXT->setting->gunModeScore; }

// Built in two stages: 120 zeros with 60 ones, 30 twos with 10 threes, and then the 40 armed
// entries go into the 180 others.
std::vector<int32_t> ShootingGame::FillDeck()
{
    std::vector<int32_t> deck(static_cast<size_t>(kEnemyKinds[0].perDeck), 0);
    GameUtility::NormalFill<int32_t>(deck, kEnemyKinds[1].perDeck, 1);
    std::vector<int32_t> armed(static_cast<size_t>(kEnemyKinds[2].perDeck), 2);
    GameUtility::NormalFill<int32_t>(armed, kEnemyKinds[3].perDeck, 3);
    GameUtility::NormalFill<int32_t>(deck, armed);
    return deck;
}

void ShootingGame::InitProcess()
{
    // Without a player and its body nothing is set up and no timer starts.
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    Setting* setting = Saved();
    hardcore = setting != nullptr && setting->selectedSpeedMode == 1;
    InitArcade();
    spawnCount = 0;
    // The first rise of maxAlive comes after 5 spawns, the next after 10 more, then 15, then 20.
    // From 1 it therefore reaches the cap of 5 after 50 spawns.
    spawnStep = 5;
    maxAlive = 1;
    maxAliveCap = 5;
    slowMotionTween = 0;
    isSniperActive = hasSupport = false;
    supportCharge = 0.0f;
    bestKills = setting != nullptr ? setting->gunModeScore : 0;
    // The unlock decides between two paths: without it the sniper gem is offered, with it the
    // support item is ready from the start.
    const bool bought = CONFIG != nullptr && CONFIG->shootingGem;
    if (!bought)
        gems.push_back({GEM_SNIPER, -1});
    InitLostView();
    defeatFaceSprite = arcade::MakeSprite("game_images/info/defeat_face");
    hud::FitWidth(defeatFaceSprite.get(), 4.0f);
    InitHighScore();
    InstallArcadePlugins();
    if (ragdollWorld != nullptr) {
        auto cutter = std::make_unique<RDWPBoneBrokenEffect>();
        cutter->breakArmedRagdolls = true;
        cutter->dropCutWeapons = false;
        boneBrokenEffect = ragdollWorld->AddPlugin(std::move(cutter));
    }
    UpdateCharacterRagdoll();
    killCount = 0;
    powerPotion = std::make_unique<PowerPotion>(playerRagdoll, false, false, false, true);
    powerPotion->isPotionHidden = true;
    powerPotion->powerBoostCost = powerPotion->superSpeedCost = powerPotion->defendCost =
        powerPotion->teleportCost = 0.0f;
    powerPotion->SetScene(battleScene);
    spawnTimer = Timer(kFirstSpawn);
    paceTimer = Timer(kFirstPace);
    fastPhase = false;
    // Overrides the defaults set above, so it has to come after them. From 3 the limit reaches 6
    // after 5 + 10 + 15 = 30 spawns.
    if (hardcore) {
        fastPhase = true;
        maxAlive = 3;
        maxAliveCap = 6;
    }
    if (bought)
        InitSupportItem();
    StartRun("Shoot 'Em Up");
}

void ShootingGame::UpdateCharacterRagdoll()
{
    ReadyPlayer(100.0f);
    TakeGuns();
}

void ShootingGame::TakeGuns()
{
    for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
        // Each hand gets a gun of its own. Power and uses are set first, because the move empties
        // the pointer.
        std::unique_ptr<RDItem> gun = RD_FACTORY->CreateRDItem(ITEM_MODERN_GUN, b2Vec2(0.0f, 0.0f));
        gun->power = kGunPower;
        gun->usesLeft = kGunShots;
        playerRagdoll->TakeItem(std::move(gun), hand);
    }
}

void ShootingGame::TakeSniper()
{
    std::unique_ptr<RDItem> sniper = RD_FACTORY->CreateRDItem(ITEM_SNIPER, b2Vec2(0.0f, 0.0f));
    sniper->power = kSniperPower;
    sniper->usesLeft = 1;
    playerRagdoll->TakeItem(std::move(sniper), BODY_LEFT_HAND_BLOCK);
    // A null item empties the hand, so the right gun goes and the single sniper shot is all the
    // player holds.
    playerRagdoll->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
}

void ShootingGame::SpawnCheck()
{
    const int r = std::rand();
    int alive = 0;
    for (Ragdoll* fighter : ragdollWorld->Ragdolls())
        alive += fighter->active && fighter->type == 2 ? 1 : 0;
    // Fixed before the loop, so a rise of maxAlive during these spawns counts from the next check.
    // The fast phase allows one enemy more.
    const int limit = fastPhase ? maxAlive + 1 : maxAlive;
    if (alive < limit) {
        const int roll = r % 100;
        // 80 in 100 checks bring one enemy, 18 two and 2 three, cut to the room left: with a limit
        // of 3, two alive and a roll of 99, one enemy comes.
        const int group = roll < 80 ? 1 : (roll < 98 ? 2 : 3);
        for (int i = std::min(group, limit - alive); i > 0; --i)
            SpawEnemyRagdoll();
    }
    const float base = (fastPhase ? 45.0f : 60.0f) - (hardcore ? 5.0f : 0.0f);
    // The mask keeps the number within 0 to 32767, so u runs from 0 to 1 even where rand() gives
    // larger values. The wait is one to two times the base: 60 to 120 normally, 45 to 90 in the
    // fast phase, and 40 to 80 there in hardcore.
    const float u = static_cast<float>(std::rand() & 0x7fff) / 32767.0f;
    spawnTimer = Timer(base * (1.0f + u));
}

void ShootingGame::SpawEnemyRagdoll()
{
    // A new deck is made when the last entry has been drawn, so the mix of kinds holds over each
    // 220 enemies.
    if (enemyDeck.empty())
        enemyDeck = FillDeck();
    const EnemyKind& kind = kEnemyKinds[enemyDeck.front()];
    enemyDeck.erase(enemyDeck.begin());

    std::unique_ptr<Ragdoll> made = RD_FACTORY->CreateEnemy(b2Vec2(0.0f, 0.0f), 2.0f);
    // The raw pointer stays usable after the world has taken ownership below.
    Ragdoll* enemy = made.get();
    if (kind.darkBody)
        enemy->skin->bodyColor = GameColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (kind.redSecond)
        enemy->skin->eyeColor = GameColor(1.0f, 0.27f, 0.27f, 1.0f);
    // Has to follow the colours above, because a custom face copies bodyColor.
    ApplyCustomSkin(enemy);
    BotDef def;
    def.life = kind.life;
    def.strength = 1.0f;
    def.aiLevel = kind.aiLevel;
    def.armed = true;
    def.size = 2.0f;
    def.leftHandItem = kind.weapon;
    def.handPluginValue = 300.0f;
    def.skill = kind.skill;
    ragdollWorld->AddRagdoll(std::move(made));
    RDBone* body = enemy->bone;
    body->ResetHealth(def.life);
    body->SetStrength(def.strength);
    enemy->dyingTime = kEnemyDyingTime;
    enemy->dyingCountdown = true;
    BoneTuning tuning = body->Tuning();
    tuning.painDecay = kEnemyRecovery;
    body->SetTuning(tuning);
    if (RDControlAI* ai = bots::AIControlOf(enemy))
        bots::PlaceInScene(ai, battleScene);
    RD_FACTORY->SetRagdollAbility(enemy, def);
    if (shipController != nullptr && battleScene != nullptr) {
        // The point is raised by 10 just for the AddShip call and put back at once, so other users
        // of it see no change.
        battleScene->fixedPoint.y += kShipLift;
        shipController->AddShip(enemy, playerRagdoll->GetPosition(), 0.0f);
        battleScene->fixedPoint.y -= kShipLift;
    } else if (battleScene != nullptr) {
        body->SetPosition(battleScene->GetSpawLocation(1.0f));
    }
    // Counts spawns, not kills. The step keeps growing by 5 after the cap is reached, but maxAlive
    // then stays.
    if (++spawnCount >= spawnStep) {
        spawnCount = 0;
        spawnStep += 5;
        if (maxAlive < maxAliveCap)
            ++maxAlive;
    }
}

void ShootingGame::ApplyCustomSkin(Ragdoll* enemy)
{
    // An empty list must return here, as the pick below takes a remainder by its size.
    if (customBots.empty() || GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return;
    // One pick per enemy: if it turns out unsuitable, no other bot is tried and the factory's face
    // stays.
    CustomBot const& bot = customBots[static_cast<size_t>(std::rand()) % customBots.size()];
    // Only the player's own pictures make faces; a bot whose picture is gone keeps the
    // factory's face rather than losing it.
    if (bot.skinType != 25)
        return;
    const std::string name = "CustomSkin" + std::to_string(bot.skinNumber);
    GameImage* picture = GAME_CONTEXT->imageManager->FindLastImage(name.c_str());
    if (picture == nullptr)
        return;
    enemy->skin->SetFace(std::make_unique<GameSprite>(picture), true);
    enemy->skin->faceColor = enemy->skin->bodyColor;
}

void ShootingGame::RagdollBeAttacked(Ragdoll* victim, b2Body* /*part*/, float damage, b2Vec2 const& /*point*/,
                                     HitType /*type*/, void* /*source*/)
{
    // Lets through hits that carry damage and find the victim without health while its dyingTime
    // is above zero; others change neither score nor effects. The sign of the damage does not
    // matter.
    if (victim == nullptr || victim->bone == nullptr || std::abs(damage) < 0.00001f || victim->bone->Health() > 0.0f ||
        !(victim->dyingTime > 0.0f))
        return;
    if (victim == playerRagdoll) {
        arcade::PlaySound("death");
        if (battleScene != nullptr)
            battleScene->hurtFlash += 0.8f;
        StartSlowMotion(0.025f, 120.0f);
        return;
    }
    const int before = killCount++;
    // Kills made during the cooldown add no charge.
    if (hasSupport && supportCooldown <= 0.0f)
        supportCharge += kChargePerKill;
    // Compares the count before this kill, so a best of 12 is celebrated at kill 13. The equality
    // keeps later kills from repeating it, and a best below 10 gets no celebration.
    if (before >= kRecordFloor && before == bestKills)
        CelebrateRecord();
}

void ShootingGame::DidFinishAction(int id)
{
    // 0 means no timer. Without this check it would match spawnTimer after that has been cleared.
    if (id == 0)
        return;
    if (id == spawnTimer) {
        // Cleared before the call, since SpawnCheck stores the id of the next timer here; the
        // other order would wipe it and spawning would stop.
        spawnTimer = 0;
        SpawnCheck();
    } else if (id == paceTimer) {
        // Each phase lasts 250 to 500 frame units, then the other one begins.
        paceTimer = Timer(250.0f + static_cast<float>(std::rand() % 251));
        fastPhase = !fastPhase;
    } else {
        ArcadeGame::DidFinishAction(id);
    }
}

void ShootingGame::UseGem(GemType type)
{
    Setting* setting = Saved();
    switch (type) {
    case GEM_SNIPER:
        // This flag makes a later InitProcess skip the gem and set up the support item itself.
        if (CONFIG != nullptr)
            CONFIG->shootingGem = true;
        InitSupportItem();
        arcade::PlaySound("rife_reload");
        ragdollMessage->ShowRagdollMessage(playerRagdoll, "Yeah, nice", kShowTime, 0.0f);
        isSniperActive = true;
        TakeSniper();
        break;
    case GEM_CUSTOM:
        // Cleared first, so a repeated use does not add the same bots twice. Only flagged bots are
        // taken, the last saved first.
        customBots.clear();
        if (setting != nullptr) {
            for (auto it = setting->customBots.rbegin(); it != setting->customBots.rend(); ++it) {
                if (it->flag)
                    customBots.push_back(*it);
            }
        }
        break;
    default: ArcadeGame::UseGem(type); break;
    }
}

void ShootingGame::Update()
{
    // A pause stops the lost view, support item and potion, while the info display below goes on.
    if (!arcade::Paused() && lostView != nullptr) {
        lostView->Update(Touches());
        UpdateSupportItem();
        UpdatePotion();
    }
    if (infoDisplayer != nullptr)
        infoDisplayer->Update();
}

void ShootingGame::PreDrawLayer(GameGraphic* graphic) { DrawBolts(graphic); }

void ShootingGame::SufDrawLayer(GameGraphic* graphic)
{
    // Stands for a finished setup: powerPotion is used below without a check and is made in the
    // same InitProcess.
    if (lostView == nullptr)
        return;
    DrawPlayerHud(graphic);
    DrawSupportItem(graphic);
    powerPotion->Draw(graphic);
    DrawKillCounter(graphic);
    DrawHighScore(graphic);
    // Drawn last so that it lies over the displays above.
    CoverWhileLost();
}
