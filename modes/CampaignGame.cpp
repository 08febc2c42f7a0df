/*
 * Runs a fight against a roster of bots that come in one by one, the last set of the roster being
 * the bosses. Timers drive it: when the spawn timer ends, DidFinishAction brings in a bot if the
 * field allows and sets the next wait, while a departure reported to GoodbyeRagdoll restarts that
 * wait or announces the bosses. Hits reach RagdollBeAttacked, which counts the fallen and starts
 * the slow motion. Score and coins go into the saved settings, from whose level the player's stats
 * are worked out. InitProcess builds views, plug-ins and roster in an order the destructor has to
 * respect when taking them down.
 */
#include "modes/CampaignGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/Config.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/control/RDControlEasy.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/ActionBarSupport.h"
#include "modes/shared/BossMusic.h"
#include "modes/shared/BotPlacement.h"
#include "modes/shared/BotPointer.h"
#include "modes/shared/InfoDisplayer.h"
#include "modes/shared/PlayerInfo.h"
#include "modes/shared/PowerPotion.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/SceneMessage.h"
#include "scene/SpaceMessage.h"
#include "scene/space/ShipController.h"
#include "widgets/HudSupport.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/hit/RDWPDamageEffect.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"
#include "world_plugins/pickups/MagicBolt.h"
#include "world_plugins/pickups/RDWPFood.h"
#include "world_plugins/pickups/RDWPWeapon.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

// Added to the scene's flash for each hit on the player, so hits in quick succession add up.
constexpr float kHurtFlash = 0.4f;
// Damage smaller than this in either direction is no hit at all: no flash, and no check for a
// fall.
constexpr float kMinDamage = 1e-5f;
constexpr float kFastSpawnDelay = 60.0f;
// Caps the target at 300 steps of 1000 points. Level 24 is the first to reach it, as 24 * 25 / 2
// is exactly 300.
constexpr int kMostTargetSteps = 300;
constexpr float kPotionMana = 1000000.0f;
constexpr float kStrengthGem = 0.3f;
// Below this much health the health potion's bubble sounds relieved.
constexpr float kAlmostDead = 100.0f;
// Serves twice in Drop: as half the width of the random range and as the least push.
constexpr float kDropPush = 75.0f;
constexpr float kMessageY = 3.0f;

void ClampRatio(float& value) { value = std::max(0.0f, std::min(1.0f, value)); }

}  // namespace

CampaignGame::CampaignGame() = default;

CampaignGame::~CampaignGame()
{
    // The views go first, while the mode is whole: the lost view calls back into it as it
    // goes. The bag and the potion undo their changes to the player's fighter once the
    // plug-ins have left.
    actionManager.reset();
    botPointer.reset();
    infoDisplayer.reset();
    lostView.reset();
    spawnSetting.reset();
    // Last installed first, as the world's departures go.
    RDWorldPlugin* plugins[] = {boneBrokenPlugin, magicBoltPlugin, levelScorePlugin, damagePlugin,
                                weaponPlugin,     foodPlugin,      messagePlugin,    coinPlugin};
    // The pointers are set only when InitProcess has a ragdoll world, hence the null checks.
    for (RDWorldPlugin* plugin : plugins) {
        if (plugin != nullptr && ragdollWorld != nullptr)
            ragdollWorld->RemovePlugin(plugin);
    }
    weaponBag.reset();
    powerPotion.reset();
    barSprite.reset();
    capSprite.reset();
    defeatFaceSprite.reset();
    // Needs only the sound manager, so it can run with the action manager already gone.
    StopBossMusic();
}

// Null without a game context, so callers check the result before reading or writing the save.
Setting* CampaignGame::Saved() const { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }
bool CampaignGame::Paused() const { return GAME_CONTEXT != nullptr && GAME_CONTEXT->paused; }
float CampaignGame::FrameFactor() const { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

// Level 1 gives 900 health, level 10 gives 1170.
float CampaignGame::PlayerHealth(int level) { return 870.0f + 30.0f * static_cast<float>(level); }
float CampaignGame::PlayerMana(int level) { return 990.0f + 10.0f * static_cast<float>(level); }
float CampaignGame::PlayerStrength(int level, float bonus)
{
    return (1.0f + bonus) * (47.0f + 3.0f * static_cast<float>(level));
}

// Grows with the triangle number of the level: level 3 needs 1 + 2 + 3 = 6 steps, so 6000 points.
// A negative level counts as 0 and gives a target of 0.
int CampaignGame::TargetScore(int level)
{
    // In 64 bits: a damaged save's huge level must not overflow the triangle number.
    const long long n = std::max(0, level);
    // The cap is applied while the number is still 64 bits wide; narrowing first could cut a huge
    // value into a wrong one.
    return 1000 * static_cast<int>(std::min<long long>(n * (n + 1) / 2, kMostTargetSteps));
}

// With three bosses and room for four bots, the recipe taken at three left waits for an empty
// field, the one at two left comes in as soon as fewer than four are alive, and the last waits for
// an empty field again.
bool CampaignGame::SpawnsNow(int alive, int remaining, int bossSetSize, int maxAlive)
{
    // The bosses, and a lone last bot, wait for a clear field.
    if (remaining == bossSetSize || remaining == 1)
        return alive == 0;
    return alive < maxAlive;
}

// Picks the wait in frame units, the first matching case winning: 60 with fast spawning, 45 to 90
// on an empty field, 120 to 240 once the first boss is out, 90 to 240 with one bot alive,
// otherwise 150 to 360. The random number is passed in, so the same arguments give the same delay.
float CampaignGame::SpawnDelay(bool fast, int alive, int remaining, int bossSetSize, int r)
{
    r = std::abs(r);
    if (fast)
        return kFastSpawnDelay;
    if (alive == 0)
        return static_cast<float>(45 + r % 46);
    if (remaining < bossSetSize)
        return static_cast<float>(120 + r % 121);
    if (alive == 1)
        return static_cast<float>(90 + r % 151);
    return static_cast<float>(150 + r % 211);
}

// Finds the place of the current map in the configured list. A map that is not listed gives 0, the
// same as the first one, so the result cannot tell whether the map was found.
int CampaignGame::CampaignIndex() const
{
    if (CONFIG == nullptr || battleScene == nullptr)
        return 0;
    // Runs from the back, so a map listed twice gives its last place. The test lowers the unsigned
    // index before use, which ends the loop at 0 without wrapping inside the body.
    for (size_t i = CONFIG->maps.size(); i-- > 0;) {
        if (CONFIG->maps[i] == battleScene->nextMap)
            return static_cast<int>(i);
    }
    return 0;
}

// Ordinary maps centre their messages at 0. On a space map wider than 150 the message goes where
// the camera is, on a narrower one to the fixed point.
float CampaignGame::MessageX() const
{
    if (battleScene == nullptr || !battleScene->IsSpaceMap())
        return 0.0f;
    return battleScene->playableWidth > 150.0f ? battleScene->cameraCenter.x : battleScene->fixedPoint.x;
}

// Also false when the fighter's body belongs to another physics world than the mode's; EnemyFell
// asks this before it treats the fight as won.
bool CampaignGame::PlayerInBattleWorld() const
{
    return playerRagdoll != nullptr && playerRagdoll->bone != nullptr && physicWorld != nullptr &&
           playerRagdoll->bone->Physics() == physicWorld;
}

// The order matters: the info display takes its offset from the spawn setting and its life count
// from the lost view, and the spawn timer starts only once the roster is there.
void CampaignGame::InitProcess()
{
    Setting* setting = Saved();
    gameSpeed = GetGameSpeed();
    gameZoom = GetViewZoom();
    soundManager = GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr;
    actionManager = std::make_unique<GameActionManager>();
    botPointer = std::make_unique<BotPointer>();

    spawnSetting = std::make_unique<BotSpawningSetting>(this);
    if (setting != nullptr && setting->selectedSpeedMode == 1) {
        // Hardcore: fast spawning, for good, and the toggle shows it.
        spawnSetting->isFastSpawning = true;
        spawnSetting->isLocked = true;
        if (GameButton* button = spawnSetting->toggleButton.get()) {
            button->toggled = false;
            if (button->sprite != nullptr)
                button->sprite->frameIndex = 0;
        }
    }
    infoDisplayer = std::make_unique<InfoDisplayer>(playerRagdoll);
    infoDisplayer->slotOffset = spawnSetting->reservedWidth;
    lostView = std::make_unique<LostView>(this, playerRagdoll);
    // A copy taken at the start; GrantLife copies the count again after a revive.
    infoDisplayer->playerInfo->lifeCount = lostView->lifeCount;

    barSprite.reset(WidgetSupport::MakeSprite("framework_images/rectangle_mask"));
    capSprite.reset(WidgetSupport::MakeSprite("framework_images/circle_mask"));
    // DrawBar takes the bar's thickness from this height, so changing it changes the whole bar.
    capSprite->size.Set(1.0f, 1.0f);
    defeatFaceSprite.reset(WidgetSupport::MakeSprite("game_images/info/defeat_face"));
    hud::FitWidth(defeatFaceSprite.get(), 3.0f);

    // The world takes ownership of the plug-ins, and the mode keeps the returned pointers for its
    // own calls and for removal. A plug-in added here also needs its place in the destructor's
    // list, which runs in the reverse order.
    if (ragdollWorld != nullptr) {
        auto coin = std::make_unique<RDWPCoin>(physicWorld, this, 100);
        coin->soundManager = soundManager;
        auto message = std::make_unique<RDWPRagdollMessage>();
        auto food = std::make_unique<RDWPFood>(battleScene, true, true);
        auto weapon = std::make_unique<RDWPWeapon>(battleScene);
        auto damage = std::make_unique<RDWPDamageEffect>();
        auto levelScore = std::make_unique<RDWPLevelScore>(playerRagdoll, this);
        // The score gem sets the same value during a fight, so the saved doubling and the gem do
        // not multiply.
        levelScore->spotsPerFighter = CONFIG != nullptr && CONFIG->x2Score ? 2 : 1;
        const b2Vec2 boltSource = battleScene != nullptr ? battleScene->GetSpawLocation(1.0f) : b2Vec2(0.0f, 0.0f);
        auto magicBolt = std::make_unique<RDWPMagicBolt>(this, boltSource);
        auto boneBroken = std::make_unique<RDWPBoneBrokenEffect>();
        coinPlugin = ragdollWorld->AddPlugin(std::move(coin));
        messagePlugin = ragdollWorld->AddPlugin(std::move(message));
        foodPlugin = ragdollWorld->AddPlugin(std::move(food));
        weaponPlugin = ragdollWorld->AddPlugin(std::move(weapon));
        damagePlugin = ragdollWorld->AddPlugin(std::move(damage));
        levelScorePlugin = ragdollWorld->AddPlugin(std::move(levelScore));
        magicBoltPlugin = ragdollWorld->AddPlugin(std::move(magicBolt));
        boneBrokenPlugin = ragdollWorld->AddPlugin(std::move(boneBroken));
    }
    UpdateCharacterRagdoll();

    killCount = 0;
    GenerateBots();
    weaponBag = std::make_unique<WeaponBag>();
    weaponBag->fighter = playerRagdoll;
    weaponBag->bagDelegate = this;
    // Without a fighter the bag still exists but stays idle, which is why Update and Refresh look
    // at its fighter as well as at the bag.
    if (playerRagdoll != nullptr) {
        weaponBag->InitListPosition();
        powerPotion = std::make_unique<PowerPotion>(playerRagdoll, true, true, false, true);
        powerPotion->SetScene(battleScene);
    }

    if (battleScene != nullptr) {
        battleScene->ClearAllMessage(0.0f);
        ShowOpening();
    }
    // Starts the chain of spawns; from here on, each ended spawn timer sets the next one in
    // DidFinishAction.
    RestartSpawnTimer(kFirstSpawnDelay);
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(gameSpeed);
    if (battleScene != nullptr)
        battleScene->StopFloating();
    beginTimer = RealTimer(kBeginSoundDelay);
}

// Hands the fighter to touch control, ending its running actions before the old control is
// replaced. Energy is set here and not in ApplyPlayerStats, which runs again at level-ups and
// revives.
void CampaignGame::UpdateCharacterRagdoll()
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    RDBone* body = playerRagdoll->bone;
    auto touch = std::make_unique<RDControlEasy>(GAME_CONTEXT);
    body->DisableAllAction();
    playerRagdoll->SetControl(std::move(touch));
    playerRagdoll->controlEnabled = true;
    playerRagdoll->SetPickupItemAbility(true, true, false);
    body->EndPain();
    body->ResetEnergy(50.0f);
    ApplyPlayerStats();
}

// Works everything out afresh from the saved level and the current strength bonus, so a strength
// gem keeps its effect through level-ups and revives. Without a save the level counts as 0.
void CampaignGame::ApplyPlayerStats()
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    Setting* setting = Saved();
    const int level = setting != nullptr ? setting->level : 0;
    RDBone* body = playerRagdoll->bone;
    body->ResetHealth(PlayerHealth(level));
    body->ResetMana(PlayerMana(level));
    body->SetStrength(PlayerStrength(level, strengthBonus));
}

// Returns the bot sets in fighting order, with the bosses' set last, as FillRoster expects. The
// result is empty without a factory or a scene.
std::vector<std::vector<BotDef>> CampaignGame::MapRoster(bool story, int stage) const
{
    if (BOT_FACTORY == nullptr || battleScene == nullptr)
        return {};
    const int map = battleScene->nextMap;
    std::vector<std::vector<BotDef>> sets =
        story ? BOT_FACTORY->GenerateBots(map, stage) : BOT_FACTORY->GenerateWaveBots(map);
    // The space ships have no bosses of their own: they bring those of the campaign map they
    // stand for, or the fight would have no bots at all.
    if (sets.empty() && CONFIG != nullptr && !CONFIG->maps.empty()) {
        // CampaignIndex falls back to 0, and the list is known not to be empty here, so the index
        // is valid even for a map that is not listed.
        const int campaignMap = CONFIG->maps[static_cast<size_t>(CampaignIndex())];
        sets = story ? BOT_FACTORY->GenerateBots(campaignMap, stage) : BOT_FACTORY->GenerateWaveBots(campaignMap);
    }
    return sets;
}

// Flattens the sets into one queue with the bosses at its end, which lets the number of recipes
// left tell the phase of the fight. Sets of 4, 5 and 2 bots give a wave of 11 with a boss set of
// 2.
void CampaignGame::FillRoster(std::vector<std::vector<BotDef>> const& sets, int botLevel)
{
    roster.clear();
    // Calling back() on an empty list is undefined, so no sets means no bosses.
    bossSetSize = sets.empty() ? 0 : static_cast<int>(sets.back().size());
    for (std::vector<BotDef> const& set : sets)
        roster.insert(roster.end(), set.begin(), set.end());
    waveSize = static_cast<int>(roster.size());
    // Levels are set on the roster's own copies; the sets passed in stay as they were.
    BotFactory::SetBotLevel(roster, botLevel);
}

// Counts the active fighters of type 2. A fighter that has fallen but is still active is included,
// since health is not looked at.
int CampaignGame::CountAliveEnemies() const
{
    if (ragdollWorld == nullptr)
        return 0;
    int alive = 0;
    for (Ragdoll* fighter : ragdollWorld->Ragdolls())
        alive += fighter != nullptr && fighter->active && fighter->type == 2;
    return alive;
}

// Measures the kills against the bots before the bosses. With 11 bots, 2 of them bosses, 3 kills
// give 3 / 9, a third; from the ninth kill on it stays at 1, although boss kills are counted too.
// A wave of bosses alone starts at 1, which also avoids dividing by zero.
float CampaignGame::ProgressFraction() const
{
    const int normal = waveSize - bossSetSize;
    if (normal <= 0)
        return 1.0f;
    return std::min(1.0f, static_cast<float>(killCount) / static_cast<float>(normal));
}

// Stops the pending wait first, so there is one spawn timer at a time and the stored id is the one
// DidFinishAction has to recognise.
void CampaignGame::RestartSpawnTimer(float frames)
{
    if (actionManager == nullptr)
        return;
    actionManager->StopAction(spawnTimer);
    spawnTimer = actionManager->WorldSchedule(frames, this);
}

// Returns 0 when no timer could be made, an id that DidFinishAction ignores.
int CampaignGame::RealTimer(float frames)
{
    if (actionManager == nullptr)
        return 0;
    return actionManager->AddItem(std::make_unique<ActionScheduleItem>(frames, false), this);
}

// The number alive comes from the caller, because right after an arrival or during a departure the
// caller knows better than a fresh count would.
void CampaignGame::ScheduleSpawEnemy(int aliveEnemies)
{
    const bool fast = spawnSetting != nullptr && spawnSetting->isFastSpawning;
    RestartSpawnTimer(SpawnDelay(fast, aliveEnemies, Remaining(), bossSetSize, std::rand()));
}

// Replaces the running wait at once, so a switch to fast spawning is felt before the old delay
// would have ended.
void CampaignGame::DidSpawningSpeedChange() { ScheduleSpawEnemy(CountAliveEnemies()); }

// Takes the next recipe off the queue and builds its bot: looks and stats first, then into the
// world, then scene and abilities, and last its way into the arena.
void CampaignGame::SpawEnemyRagdoll()
{
    if (roster.empty() || RD_FACTORY == nullptr || ragdollWorld == nullptr)
        return;
    // Copied, because erasing the front element would leave a reference to it dangling.
    const BotDef recipe = roster.front();
    roster.erase(roster.begin());
    std::unique_ptr<Ragdoll> made = RD_FACTORY->CreateEnemy(b2Vec2(0.0f, 0.0f), recipe.size);
    // Stays usable after the unique pointer is moved, since the world then owns the same object.
    Ragdoll* fighter = made.get();
    RD_FACTORY->ChangeSkin(fighter->skin.get(), recipe);
    ApplyCustomSkin(fighter);
    fighter->bone->ResetHealth(recipe.life);
    fighter->bone->SetStrength(recipe.strength);
    fighter->dyingTime = 100.0f;
    fighter->dyingCountdown = true;
    ragdollWorld->AddRagdoll(std::move(made));
    if (RDControlAI* ai = bots::AIControlOf(fighter))
        bots::PlaceInScene(ai, battleScene);
    RD_FACTORY->SetRagdollAbility(fighter, recipe);
    // On a space map a ship brings the bot, aimed at where the player stands now; elsewhere, or
    // without a ship controller, the bot drops in at a spawn place.
    if (battleScene != nullptr && battleScene->IsSpaceMap() && shipController != nullptr) {
        const b2Vec2 target = playerRagdoll != nullptr ? playerRagdoll->GetPosition() : b2Vec2(0.0f, 0.0f);
        shipController->AddShip(fighter, target, 0.0f);
    } else {
        Drop(fighter);
    }
    if (infoDisplayer != nullptr)
        infoDisplayer->AddRagdoll(fighter);
}

void CampaignGame::Drop(Ragdoll* fighter)
{
    RDBone* body = fighter->bone;
    if (body == nullptr)
        return;
    const b2Vec2 p = battleScene != nullptr ? battleScene->GetSpawLocation(1.0f) : b2Vec2(0.0f, 0.0f);
    body->SetPosition(p);
    // Gives a random push of 75 to 150 to either side and nothing weaker. A draw of 0 becomes -75
    // and then -150, the largest draw becomes 75 and then 150. Masking to 15 bits keeps the range
    // the same whatever the platform's RAND_MAX is.
    float f = static_cast<float>(std::rand() & 0x7fff) / 32767.0f * 150.0f - kDropPush;
    f += f > 0.0f ? kDropPush : -kDropPush;
    const float h = body->Height();
    // The height is the divisor of the weights below, so a body without one is placed but not
    // pushed.
    if (h <= 0.0f)
        return;
    // The upper half one way, the lower half the other: it tumbles in.
    for (float sign : {1.0f, -1.0f}) {
        const b2Vec2 centre(p.x, p.y + sign * h / 2.0f);
        for (b2Body* part : body->Bodies()) {
            if (part->GetType() != b2_dynamicBody)
                continue;
            // The weight falls evenly from 1 at the centre to 0 one body height away. A part at
            // the upper centre gets 1 from the first pass and 0 from the second; a part at
            // mid-height gets 0.5 from each, and the two pushes cancel out.
            float w = 1.0f - (part->GetPosition() - centre).Length() / h;
            ClampRatio(w);
            part->SetAwake(true);
            b2Vec2 v = part->GetLinearVelocity();
            const float mass = part->GetMass();
            // Dividing by the mass makes this act like an impulse, so heavy parts gain less speed
            // than light ones. A part without mass gains none.
            v.x += sign * f * w * (mass > 0.0f ? 1.0f / mass : 0.0f);
            part->SetLinearVelocity(v);
        }
    }
}

void CampaignGame::ApplyCustomSkin(Ragdoll* /*fighter*/) {}

// Reads the victim's health instead of subtracting the damage itself: a hit that finds the health
// at or below zero is taken as a fall.
void CampaignGame::RagdollBeAttacked(Ragdoll* victim, b2Body* /*part*/, float damage, b2Vec2 const& /*point*/,
                                     HitType /*type*/, void* /*source*/)
{
    if (victim == nullptr || victim->bone == nullptr || std::fabs(damage) < kMinDamage)
        return;
    if (victim == playerRagdoll && battleScene != nullptr)
        battleScene->hurtFlash += kHurtFlash;
    if (victim->bone->Health() > 0.0f)
        return;
    if (victim == playerRagdoll)
        PlayerFell();
    else
        EnemyFell(victim);
}

void CampaignGame::PlayerFell()
{
    Play("death");
    StartSlowDown();
}

// Counts kills of ordinary bots and bosses alike. While recipes are left that is all; with the
// roster empty the boss music stops, and the final sound and slow motion follow only when the
// player has no targets left.
void CampaignGame::EnemyFell(Ragdoll* /*victim*/)
{
    ++killCount;
    if (!roster.empty())
        return;
    StopBossMusic();
    if (PlayerInBattleWorld() && ragdollWorld != nullptr && ragdollWorld->GetTargetRagdolls(playerRagdoll).empty()) {
        Play("boss_death");
        StartSlowDown();
    }
}

// A fall during a running slow motion does not start it again. The tween runs from the slow speed
// back to the mode's own, each value arriving through ActionStateChange, and its id is cleared
// when it ends.
void CampaignGame::StartSlowDown()
{
    if (slowDownTween != 0 || actionManager == nullptr)
        return;
    ActionItemDef slow;
    slow.curve = hud::kEaseIn;
    slow.power = hud::kFourth;
    slow.startValue = kSlowDownFrom;
    slow.endValue = gameSpeed;
    slow.duration = kSlowDownTime;
    slowDownTween = actionManager->InterpolateValue(slow, this);
}

void CampaignGame::StopBossMusic() { boss_music::Stop(soundManager, bossMusic); }

void CampaignGame::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (fighter == nullptr)
        return;
    // Comes before the check below, so the display lets go of the fighter even when the mode
    // ignores the removal.
    if (infoDisplayer != nullptr)
        infoDisplayer->GoodbyeRagdoll(fighter);
    if (IgnoresRemovals())
        return;
    // The leaving bot is taken to be still in this count. One alive therefore means the field is
    // about to be empty, and the schedule gets one less.
    const int alive = CountAliveEnemies();
    // The last ordinary bot leaves with exactly the bosses still to come. The test for a size
    // above 0 keeps a roster without bosses from announcing them when nothing is left.
    if (alive == 1 && Remaining() == bossSetSize && bossSetSize > 0)
        BossTime();
    else
        ScheduleSpawEnemy(alive - 1);
    // The type is checked so that the player's own departure cannot pass for the defeat of the
    // last bot.
    if (roster.empty() && CountAliveEnemies() == 1 && fighter->type == 2)
        RosterCleared();
}

// Works on the last message in the list, so callers add theirs before calling this.
void CampaignGame::FloatAfterLastSpaceMessage()
{
    if (battleScene == nullptr || battleScene->spaceMessages == nullptr || battleScene->spaceMessages->items.empty())
        return;
    battleScene->StopFloating();
    battleScene->floatingTrigger = battleScene->spaceMessages->items.back()->GetBottom() - 20.0f;
    battleScene->floatingDuration = -1.0f;
}

void CampaignGame::KeepLastSceneMessage()
{
    if (battleScene != nullptr && battleScene->sceneMessages != nullptr && !battleScene->sceneMessages->items.empty())
        battleScene->sceneMessages->items.back()->KeepShowing();
}

// The message has to be added before the two calls that follow it, as both act on the last one in
// their list.
void CampaignGame::ShowGameOver(float textSize)
{
    if (battleScene != nullptr) {
        battleScene->ClearAllMessage(300.0f);
        battleScene->AddMessage("GAME OVER", textSize, GameColor(0.0f, 0.0f, 0.0f, 1.0f), MessageX(), 0.0f, 60.0f,
                                180.0f);
        FloatAfterLastSpaceMessage();
        KeepLastSceneMessage();
    }
    if (processDelegate != nullptr)
        processDelegate->GameOver();
}

// Takes the place of the usual schedule after a departure, so the timer set here is what brings in
// the first boss.
void CampaignGame::BossTime()
{
    RestartSpawnTimer(kBossDelay);
    if (battleScene != nullptr) {
        battleScene->ClearAllMessage(300.0f);
        battleScene->AddMessage("Boss Time", 8.0f, GameColor(0.5f, 0.0f, 0.0f, 1.0f), MessageX(), kMessageY, 60.0f,
                                180.0f);
        FloatAfterLastSpaceMessage();
    }
    boss_music::Start(soundManager, actionManager.get(), this, bossMusic, bossMusicFade);
}

void CampaignGame::DidFinishAction(int id)
{
    // Ids that are not in use are 0 and would otherwise match the first comparison.
    if (id == 0)
        return;
    if (id == beginTimer) {
        beginTimer = 0;
        Play("begin");
    } else if (id == spawnTimer) {
        int alive = CountAliveEnemies();
        // When the field is full nobody comes in, but a new wait is set all the same, so the
        // attempt is repeated. With an empty roster the spawn call returns without doing anything.
        if (SpawnsNow(alive, Remaining(), bossSetSize, maxAliveEnemies)) {
            SpawEnemyRagdoll();
            // The newcomer counts for the next delay, which depends on how many are alive.
            ++alive;
        }
        // This timer has ended, so its id is cleared before ScheduleSpawEnemy reaches the code
        // that stops a pending one.
        spawnTimer = 0;
        ScheduleSpawEnemy(alive);
    } else if (id == slowDownTween) {
        slowDownTween = 0;
    } else if (id == bossMusicFade) {
        boss_music::FadeEnded(soundManager, actionManager.get(), this, bossMusic, bossMusicFade);
    }
}

// Passes on the running values of the two tweens. The slow motion's speed goes only to the
// delegate; gameSpeed stays as it is, being the value the tween returns to.
void CampaignGame::ActionStateChange(int id, float value)
{
    if (id == 0)
        return;
    if (id == slowDownTween) {
        if (processDelegate != nullptr)
            processDelegate->ChangeGameSpeed(value);
    } else if (id == bossMusicFade) {
        boss_music::Fade(soundManager, bossMusic, value);
    }
}

void CampaignGame::GameOver()
{
    if (Setting* setting = Saved())
        setting->Save("setting.dat");
}

void CampaignGame::Refresh()
{
    if (weaponBag != nullptr && weaponBag->fighter != nullptr)
        weaponBag->Refresh();
}

void CampaignGame::Say(char const* text)
{
    if (messagePlugin != nullptr)
        messagePlugin->ShowRagdollMessage(playerRagdoll, text, kBubbleTime, 0.0f);
}

void CampaignGame::Play(char const* sound)
{
    if (soundManager != nullptr)
        soundManager->PlaySound(sound, 1.0f, false);
}

// Changes the settings in memory only; they are written at the next level-up or by GameOver.
void CampaignGame::TakeCoin(int coins)
{
    if (Setting* setting = Saved())
        setting->coin += coins;
}

// The score has to pass the target, not just reach it, and the surplus is carried over. At level 2
// with a target of 3000, going from 2900 to 3150 gives level 3, 150 points and a new target of
// 6000.
void CampaignGame::DidScore(int points)
{
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    setting->score += points;
    if (setting->score <= setting->targetScore)
        return;
    setting->level += 1;
    setting->score -= setting->targetScore;
    setting->targetScore = TargetScore(setting->level);
    // Written only after level, score and target have all changed, so the file holds a matching
    // set. The new level's stats are applied in GrantLevel, not here.
    setting->Save("setting.dat");
    if (magicBoltPlugin != nullptr)
        magicBoltPlugin->LevelBolt(playerRagdoll);
}

// Fills the fighter the potion belongs to, and does nothing without a potion.
void CampaignGame::FillPotionMana()
{
    if (powerPotion != nullptr && powerPotion->ragdoll != nullptr && powerPotion->ragdoll->bone != nullptr)
        powerPotion->ragdoll->bone->SetMana(powerPotion->ragdoll->bone->MaxMana());
}

// Shared by level-ups and revives. Stats are restored even without a potion; the boost, the blast
// and the notice to the delegate need one.
void CampaignGame::RestoreAndBoost()
{
    ApplyPlayerStats();
    FillPotionMana();
    if (powerPotion == nullptr)
        return;
    powerPotion->DoPowerBoost();
    powerPotion->DoBlast();
    if (powerPotion->delegate != nullptr)
        powerPotion->delegate->DidPowerBoost();
}

// DidScore has already raised the saved level, so both the stats and the bubble use the new one.
void CampaignGame::GrantLevel(Ragdoll* /*fighter*/)
{
    RestoreAndBoost();
    Setting* setting = Saved();
    const std::string text = "I reach level " + std::to_string(setting != nullptr ? setting->level : 0);
    Say(text.c_str());
    Play("level_up");
}

void CampaignGame::GrantLife(Ragdoll* /*fighter*/)
{
    RestoreAndBoost();
    Say("I'm back");
    if (infoDisplayer != nullptr && lostView != nullptr)
        infoDisplayer->playerInfo->lifeCount = lostView->lifeCount;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr) {
        float length = kReviveSlowMotion;
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_SLOW_MOTION, &length);
    }
}

// No gems while the revive offer is up.
void CampaignGame::LostViewDidShow()
{
    hud::SetGemButtonEnabled(processDelegate, false);
    if (processDelegate != nullptr)
        processDelegate->GameLost();
}

void CampaignGame::LostViewDidHide() { hud::SetGemButtonEnabled(processDelegate, true); }

// Restores nothing itself; stats, bubble, life count and slow motion are the work of GrantLife.
void CampaignGame::DidRevive()
{
    if (magicBoltPlugin != nullptr)
        magicBoltPlugin->LifeBolt(playerRagdoll);
}

// Restores stats and mana as a revive does, but without boost, blast or bubble.
void CampaignGame::DoRevenge()
{
    lifeCount -= 1;
    ApplyPlayerStats();
    FillPotionMana();
}

void CampaignGame::UseGem(GemType type)
{
    RDBone* body = playerRagdoll != nullptr ? playerRagdoll->bone : nullptr;
    Setting* setting = Saved();
    const int level = setting != nullptr ? setting->level : 0;
    switch (type) {
    case GEM_LEVEL_UP:
        // Set rather than added, so a second gem does not stack. It stays in the member because
        // ApplyPlayerStats needs it again later.
        strengthBonus = kStrengthGem;
        if (body != nullptr)
            body->SetStrength(PlayerStrength(level, strengthBonus));
        Say("I'm stronger now");
        Play("power_up");
        break;
    case GEM_SPEED:
        if (powerPotion != nullptr) {
            // Switches all four powers on, and only then updates their positions, so that the
            // layout takes the new set into account.
            powerPotion->hasDefend = powerPotion->hasPowerBoost = true;
            powerPotion->hasSuperSpeed = powerPotion->hasTeleport = true;
            powerPotion->UpdatePowerPosition();
        }
        FillPotionMana();
        Say("Great, I got speed power");
        break;
    case GEM_HEALTH_POTION:
        if (body != nullptr) {
            // Read before healing, since the bubble depends on how low the health was.
            const float before = body->Health();
            body->RestoreHealth(body->MaxHealth());
            Say(before < kAlmostDead ? "Phewww, I'm almost die" : "I'm healing");
            Play("potiondrink");
        }
        break;
    case GEM_MANA_POTION:
        if (powerPotion != nullptr && powerPotion->ragdoll != nullptr && powerPotion->ragdoll->bone != nullptr) {
            RDBone* potionBody = powerPotion->ragdoll->bone;
            potionBody->SetMana(potionBody->Mana() + kPotionMana);
        }
        Say("My power is back");
        Play("potiondrink");
        break;
    case GEM_X2_SCORE:
        if (levelScorePlugin != nullptr)
            levelScorePlugin->spotsPerFighter = 2;
        Say("I will level up faster");
        break;
    default:
        break;
    }
}

// Everything driven by touches stops while the game is paused; the info display goes on updating.
void CampaignGame::Update()
{
    if (!Paused()) {
        if (lostView != nullptr)
            lostView->Update(Touches());
        if (weaponBag != nullptr && weaponBag->fighter != nullptr)
            weaponBag->Update(Touches());
        if (spawnSetting != nullptr)
            spawnSetting->Update(Touches());
        if (powerPotion != nullptr) {
            powerPotion->PowerPotionUpdate(Touches());
            if (powerPotion->blastValue > 0.0f)
                powerPotion->DecayBlast();
            powerPotion->TeleportUpdate(Touches());
        }
    }
    if (infoDisplayer != nullptr)
        infoDisplayer->Update();
}

void CampaignGame::PreDrawLayer(GameGraphic* graphic)
{
    if (magicBoltPlugin == nullptr)
        return;
    for (size_t i = magicBoltPlugin->bolts.size(); i-- > 0;)
        magicBoltPlugin->bolts[i]->PreDraw(graphic);
}

// Later drawings lie over earlier ones, so the order of the calls is the stacking order, with the
// kill counter on top of the views.
void CampaignGame::SufDrawLayer(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    if (infoDisplayer != nullptr)
        infoDisplayer->Draw(graphic);
    if (spawnSetting != nullptr)
        spawnSetting->Draw(graphic);
    if (botPointer != nullptr && ragdollWorld != nullptr)
        botPointer->Draw(graphic, ragdollWorld->Ragdolls().ToVector());
    // The bag makes way while the weapon menu is shown.
    if (weaponBag != nullptr && !hud::WeaponMenuShown(processDelegate))
        weaponBag->Draw(graphic);
    if (powerPotion != nullptr)
        powerPotion->Draw(graphic);
    DrawProcess(graphic);
    // The kill counter: the count, an "x" and the defeat face in one line.
    {
        hud::ScreenSpace screen;
        graphic->PushColor();
        // The opacity in force on entry is used for each colour below, so the counter fades
        // together with its layer.
        const float a = graphic->color.a;
        hud::FitWidth(defeatFaceSprite.get(), 3.0f);
        const float x0 = -0.2f - defeatFaceSprite->size.x / 2.0f;
        const float y0 = KillCounterY();
        char count[16];
        std::snprintf(count, sizeof(count), "%d", killCount);
        graphic->SetColor(GameColor(0.3f, 0.7f, 0.3f, a));
        graphic->text.SetFont("comic_sans.ttf");
        graphic->text.SetFontSize(3.0f);
        graphic->DrawString(count, b2Vec2(x0, y0), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false,
                            false);
        const TextFont* font = graphic->text.currentFont;
        // The width of the number just drawn, read before the font changes for the "x". Sign and
        // face move right by half of it: with the face 3 wide and a number 4 wide, the number is
        // centred at -1.7, the "x" at 1.3 and the face at 3.8.
        const float w = font != nullptr ? font->lastSize.x : 0.0f;
        graphic->text.SetFontSize(2.0f);
        graphic->DrawString("x", b2Vec2(x0 + w / 2.0f + 1.0f, y0), 0.0f, TEXT_HALIGNMENT_CENTER,
                            TEXT_VALIGNMENT_CENTER, false, false, false);
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
        defeatFaceSprite->position.Set(x0 + w / 2.0f + 2.0f + defeatFaceSprite->size.x / 2.0f, y0);
        defeatFaceSprite->Draw(graphic);
        graphic->PopColor();
    }
    if (lostView != nullptr && lostView->isShown && battleScene != nullptr && battleScene->filmCover != nullptr) {
        // The view darkens behind the offer, and under a menu that faded the pause button.
        battleScene->filmCover->opacity =
            std::max(lostView->fadeValue, 1.0f - hud::ActionBarOpacity(processDelegate));
    }
}

float CampaignGame::KillCounterY() const { return WORLD_HEIGHT / 2.0f - 5.2f; }

// Draws the progress bar centred on x = 0, with the player's portrait at the point reached.
void CampaignGame::DrawBar(GameGraphic* graphic, float y, float lengthScale, char const* label)
{
    hud::ScreenSpace screen;
    graphic->PushColor();
    const float a = graphic->color.a;
    const float horizon = infoDisplayer != nullptr ? infoDisplayer->GetHorizonSpace().x : 0.0f;
    // The length follows the room between the info slots, held between 25 and 40 before scaling.
    // At 40 with a quarter done, the bar runs from -20 to 20 and the head stands at -10.
    const float m = std::max(25.0f, std::min(40.0f, WORLD_WIDTH - 2.0f * horizon)) * lengthScale;
    const float l = -m / 2.0f;
    const float p = ProgressFraction();
    const float head = l + m * p;

    float t = 0.0f;
    // Pulses only once the first boss has left the queue, and only in modes that want it.
    if (Remaining() < bossSetSize && PulsesInBossPhase()) {
        // Climbs from 0 to 2 in about 40 frame units and starts over; the fold below turns that
        // into a rise and a fall, so 1.5 gives 0.5. It advances with each draw, so drawing the bar
        // twice in a frame would double the pace.
        bossPulse += FrameFactor() * 0.05f;
        if (bossPulse > 2.0f)
            bossPulse = 0.0f;
        t = bossPulse <= 1.0f ? bossPulse : 2.0f - bossPulse;
    }
    const GameColor track(0.6f, 0.6f, 0.6f, a);
    // Goes from green at t = 0 to red at t = 1, and stays green while nothing pulses.
    const GameColor fill(0.3f + 0.7f * t, 0.7f - 0.6f * t, 0.3f - 0.2f * t, a);
    const float thickness = capSprite->size.y;
    graphic->SetColor(track);
    barSprite->size.Set(m, thickness);
    barSprite->position.Set(0.0f, y);
    barSprite->Draw(graphic);
    graphic->SetColor(fill);
    // The same sprite serves for track and fill, so size and position are set anew before each
    // draw.
    barSprite->size.Set(head - l, thickness);
    barSprite->position.Set(l + (head - l) / 2.0f, y);
    barSprite->Draw(graphic);
    capSprite->position.Set(l, y);
    capSprite->Draw(graphic);
    // The right end takes the fill colour only when the bar is full; the left end always has it.
    graphic->SetColor(p >= 1.0f ? fill : track);
    capSprite->position.Set(l + m, y);
    capSprite->Draw(graphic);
    if (label != nullptr) {
        graphic->SetColor(GameColor(0.1f, 0.6f, 0.6f, a));
        graphic->text.SetFont("comic_sans.ttf");
        graphic->text.SetFontSize(2.3f);
        graphic->DrawString(label, b2Vec2(0.2f, y + 0.2f), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM, false,
                            false, false);
    }
    // Drawn last, so that the portrait covers the seam between fill and track, and in white, so
    // that the bar's colours do not tint it.
    if (playerRagdoll != nullptr && playerRagdoll->skin != nullptr) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
        playerRagdoll->skin->DrawAvartar(graphic, 2.5f, b2Vec2(head, y), true);
    }
    graphic->PopColor();
}

void CampaignGame::Draw(GameGraphic* graphic)
{
    // The offer fades with the action bar when a menu covers the fight.
    const float opacity = hud::ActionBarOpacity(processDelegate);
    // An offer faded this far would not be visible, so its drawing is skipped.
    if (graphic == nullptr || lostView == nullptr || opacity <= 0.00001f)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
    lostView->Draw(graphic);
    graphic->PopColor();
}
