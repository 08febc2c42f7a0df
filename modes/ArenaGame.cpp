#include "modes/ArenaGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/melee/RDItemSword.h"
#include "items/melee/RDItemTraining.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/BotPlacement.h"
#include "scene/ArenaMap.h"
#include "scene/BattleScene.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// Where a bot comes in: on the higher platform on the side away from the player (x, and the
// height of the platform).
const b2Vec2 kBotSpawnRight(50.0f, 25.0f);
const b2Vec2 kBotSpawnLeft(-48.0f, 24.0f);

// The bot: a mid AI level wandering a little, with the modes' cooldowns and a modest share
// of every trick.
struct BotTuning {
    int level;
    int levelSpread;
    float health;
    float guardChance;
    float dodgeChance;
    float fleeChance;
    float comboChance;
    float flyChance;
    float blastCost;
};
constexpr BotTuning kBot{50, 10, 120.0f, 0.15f, 0.1f, 0.1f, 0.15f, 0.1f, 300.0f};
constexpr float kGuardCooldown = 120.0f;
constexpr float kDodgeCooldown = 240.0f;
constexpr float kBotReturnTime = 120.0f;
// The bot's sword: what a hit costs, how many hits it lasts, how long it lies once dropped.
constexpr float kSwordPower = 10.0f;
constexpr int kSwordUses = 12;
constexpr float kSwordGroundLife = 800.0f;

constexpr float kStickGroundLife = 800.0f;

// The weapon kinds laid out for practice, in the order they are placed: the thrown, fired and
// cast ones first, so that they lie on the ground nearest the player, then the tallest, which
// need open sky above them.
const RDItemTypeEnum kLaidWeapons[] = {
    ITEM_SHURIKEN, ITEM_KUNAI, ITEM_TREE_KNIFE, ITEM_ROCK, ITEM_SMALL_ROCK,
    ITEM_GUN, ITEM_SNIPER, ITEM_MODERN_GUN,
    ITEM_BOMB, ITEM_BOMB_FROZEN, ITEM_BOMB_BLASH,
    ITEM_FIRE, ITEM_AIR, ITEM_LIGHTNING, ITEM_ICE, ITEM_LAZER, ITEM_KI_BALL, ITEM_FIRE_SPEAR,
    ITEM_SPEAR, ITEM_LIGHTSABER,
    ITEM_SWORD, ITEM_SABRE, ITEM_CLAW, ITEM_GLOVE, ITEM_HAMMER, ITEM_AXE, ITEM_SAIS, ITEM_CSWORD,
    ITEM_SMALL_AXE, ITEM_PUMA_CLAW, ITEM_KATANA, ITEM_NAVY_SWORD,
};
// Stretches of the arena's top surfaces the weapons lie on, each filled from its right end
// leftwards, with the room above them up to the next platform's slab: the ground and the low
// left platform, each split where a platform above begins or ends, and the higher platform.
// All of them lie left of the player's start, off the bots' way down from the right.
struct WeaponShelf {
    float y;
    float right;
    float left;
    float headroom;
};
constexpr float kOpenSky = 1e9f;
const WeaponShelf kWeaponShelves[] = {
    {0.0f, -24.6f, -33.8f, kOpenSky},
    {0.0f, -34.2f, -61.8f, 10.8f},
    {0.0f, -62.2f, -74.8f, kOpenSky},
    {12.0f, -34.2f, -40.8f, kOpenSky},
    {12.0f, -41.2f, -54.8f, 10.8f},
    {12.0f, -55.2f, -61.8f, kOpenSky},
    {24.0f, -41.2f, -54.8f, kOpenSky},
};
constexpr float kWeaponGap = 0.1f;   // between the outlines of two neighbours
constexpr float kWeaponDrop = 0.05f; // how far above its surface a weapon is set down
// Where the probe item that measures a kind's outline is made: far below the arena.
const b2Vec2 kProbePlace(0.0f, -500.0f);
// Weapons that stand leaning are made leaning up to this many radians either way of upright;
// a body turned less than the slack off a quarter turn stands straight.
constexpr float kMaxLean = 0.2f;
constexpr float kUprightSlack = 1e-4f;
constexpr int kLeanSamples = 16;

// The sparring bot has the player's size.
constexpr float kFighterSize = 2.0f;
// The wave: the first wave of a wave fight on the first scenery map, at an easy level; its
// bots come in one at a time, a few seconds apart, two at most in the arena.
constexpr int kRosterMap = 4;
constexpr int kWaveLevel = 1;
constexpr float kWaveSpawnGap = 240.0f;
constexpr size_t kWaveBotsAtOnce = 2;

// How far an item's outline reaches left, right and down from the point it is made at.
struct Reach {
    float left = 0.0f;
    float right = 0.0f;
    float down = 0.0f;
    float up = 0.0f;
};

// The reach of `body`'s shapes turned by `angle`, its position at `offset` from the point made at.
void GrowReach(b2Body* body, b2Vec2 offset, float angle, Reach& reach)
{
    const b2Transform turned(offset, b2Rot(angle));
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, turned, child);
            reach.left = std::max(reach.left, -box.lowerBound.x);
            reach.right = std::max(reach.right, box.upperBound.x);
            reach.down = std::max(reach.down, -box.lowerBound.y);
            reach.up = std::max(reach.up, box.upperBound.y);
        }
    }
}

// The reach of any item of the probe's kind made at the probe's point. A kind that stands
// leaning is made with a fresh random lean each time, so all its leans count.
Reach ReachOfKind(RDItem* probe, b2Vec2 madeAt)
{
    Reach reach;
    b2Body* body = probe->GetBody();
    if (body == nullptr)
        return reach;
    const b2Vec2 offset = body->GetPosition() - madeAt;
    const float angle = body->GetAngle();
    const float quarter = 0.5f * b2_pi;
    const float upright = quarter * std::round(angle / quarter);
    GrowReach(body, offset, angle, reach);
    if (std::fabs(angle - upright) < kUprightSlack)
        return reach;
    for (int i = 0; i <= kLeanSamples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kLeanSamples);
        GrowReach(body, offset, upright + (2.0f * t - 1.0f) * kMaxLean, reach);
    }
    return reach;
}

}  // namespace

ArenaGame::ArenaGame(std::vector<AIPath> paths, std::vector<b2Vec2> ground)
    : arenaPaths(std::move(paths)), groundArea(std::move(ground))
{
}

ArenaGame::~ArenaGame()
{
    if (boneBroken != nullptr && ragdollWorld != nullptr)
        ragdollWorld->RemovePlugin(boneBroken);
}

void ArenaGame::InitProcess()
{
    // After the standard plug-ins, as every fighting mode installs it.
    if (ragdollWorld != nullptr) {
        boneBroken = ragdollWorld->AddPlugin(std::make_unique<RDWPBoneBrokenEffect>());
    }
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(GetGameSpeed());
    SpawnBot();
    AddSticks();
    LayOutWeapons();
}

bool ArenaGame::PlayerOnLeft() const { return playerRagdoll == nullptr || playerRagdoll->GetPosition().x <= 0.0f; }

void ArenaGame::SpawnBot()
{
    const b2Vec2 at = PlayerOnLeft() ? kBotSpawnRight : kBotSpawnLeft;
    std::unique_ptr<Ragdoll> made = RD_FACTORY->CreateEnemy(b2Vec2(at.x, at.y + 2.25f * kFighterSize), kFighterSize);
    bot = made.get();
    bot->bone->ResetHealth(kBot.health);
    // Dressed as the sword fighter, though its sword is the arena's own.
    BotDef look = BotFactory::MakeBot(BOT_SWORD_FIGHTER, BOT_ROLE_BOSS);
    RD_FACTORY->ChangeSkin(bot->skin.get(), look);
    bot->SetPickupItemAbility(true, true, false);
    SetUpBotControl(bot);
    ragdollWorld->AddRagdoll(std::move(made));
    ArmBot(bot);
}

void ArenaGame::SetUpBotControl(Ragdoll* fighter)
{
    auto driver = std::make_unique<RDControlAI>(GAME_CONTEXT);
    RDControlAI* ai = driver.get();
    ai->aimColour = GameColor(1.0f, 0.5f, 0.5f, 1.0f);
    // As the game modes set their bots: no aiming arrows on limb strikes, pauses before them.
    ai->telegraph = false;
    ai->UpdateAISpeed(kBot.level);
    ai->levelMin = kBot.level - kBot.levelSpread;
    ai->levelMax = kBot.level + kBot.levelSpread;
    ai->guardChance = kBot.guardChance;
    ai->guardCooldownBase = kGuardCooldown;
    ai->dodgeChance = kBot.dodgeChance;
    ai->dodgeCooldownBase = kDodgeCooldown;
    ai->fleeChance = kBot.fleeChance;
    ai->comboEnabled = true;
    ai->comboChance = kBot.comboChance;
    ai->flyChance = kBot.flyChance;
    ai->blastCost = kBot.blastCost;
    TeachArena(ai);
    fighter->SetControl(std::move(driver));
    fighter->controlEnabled = true;
}

void ArenaGame::TeachArena(RDControlAI* ai)
{
    // Enemies are sought a little beyond the walls, as the modes give (width + 4) / 2.
    float half = 0.0f;
    for (b2Vec2 const& p : groundArea)
        half = std::max(half, std::fabs(p.x));
    half += 2.0f;
    ai->areaMin = b2Vec2(-half, -1e9f);
    ai->areaMax = b2Vec2(half, 1e9f);
    ai->SetPaths(arenaPaths);
    ai->SetGroundArea(groundArea);
}

void ArenaGame::SpawnWaveBot(BotDef const& recipe)
{
    // As the wave modes spawn: made, dressed, given the recipe's stats, then armed.
    const b2Vec2 at = PlayerOnLeft() ? kBotSpawnRight : kBotSpawnLeft;
    std::unique_ptr<Ragdoll> made = RD_FACTORY->CreateEnemy(b2Vec2(at.x, at.y + 2.25f * recipe.size), recipe.size);
    Ragdoll* fighter = made.get();
    RD_FACTORY->ChangeSkin(fighter->skin.get(), recipe);
    fighter->bone->ResetHealth(recipe.life);
    fighter->bone->SetStrength(recipe.strength);
    RD_FACTORY->SetRagdollAbility(fighter, recipe);
    if (RDControlAI* ai = bots::AIControlOf(fighter))
        TeachArena(ai);
    ragdollWorld->AddRagdoll(std::move(made));
    waveBots.push_back(fighter);
}

void ArenaGame::UpdateWave(float ff)
{
    if (waveQueue.empty() && waveBots.empty()) {
        std::vector<std::vector<BotDef>> roster = BOT_FACTORY->GenerateWaveBots(kRosterMap);
        if (roster.empty())
            return;
        waveQueue = roster.front();
        BotFactory::SetBotLevel(waveQueue, kWaveLevel);
        waveTimer = kWaveSpawnGap;
    }
    if (waveTimer > 0.0f)
        waveTimer -= ff;
    if (waveTimer > 0.0f || waveQueue.empty() || waveBots.size() >= kWaveBotsAtOnce)
        return;
    const BotDef next = waveQueue.front();
    waveQueue.erase(waveQueue.begin());
    SpawnWaveBot(next);
    waveTimer = kWaveSpawnGap;
}

void ArenaGame::ArmBot(Ragdoll* fighter)
{
    auto sword = std::make_unique<RDItemSword>(physicWorld, fighter->bone->RightHandBlock()->GetPosition());
    sword->power = kSwordPower;
    sword->usesLeft = kSwordUses;
    sword->groundLife = kSwordGroundLife;
    fighter->TakeItem(std::move(sword), BODY_RIGHT_HAND_BLOCK);
}

void ArenaGame::AddSticks()
{
    const float x = playerRagdoll != nullptr ? playerRagdoll->GetPosition().x : 0.0f;
    for (float dx : {-12.0f, 12.0f}) {
        auto stick = std::make_unique<RDItemTraining>(physicWorld, b2Vec2(x + dx, 0.0f));
        stick->groundLife = kStickGroundLife;
        stick->power = 5.0f;
        stick->usesLeft = 3;
        ragdollWorld->AddItem(std::move(stick));
    }
}

void ArenaGame::LayOutWeapons()
{
    weaponSpots.clear();
    float cursors[std::size(kWeaponShelves)];
    for (size_t i = 0; i < std::size(kWeaponShelves); ++i)
        cursors[i] = kWeaponShelves[i].right;
    for (RDItemTypeEnum type : kLaidWeapons) {
        // A probe tells how far the kind's outline reaches from where it is made; it is gone
        // again before any weapon is laid.
        const Reach reach =
            ReachOfKind(RD_FACTORY->CreateRDItem(type, kProbePlace).get(), kProbePlace);
        const float width = reach.left + reach.right;
        const float height = kWeaponDrop + reach.down + reach.up;
        // The first shelf with room for it; a kind that fits nowhere is left out.
        for (size_t i = 0; i < std::size(kWeaponShelves); ++i) {
            WeaponShelf const& shelf = kWeaponShelves[i];
            if (cursors[i] - width < shelf.left || height > shelf.headroom)
                continue;
            WeaponSpot spot;
            spot.type = type;
            // Set down just above the surface: one made sunk into the ground is pushed out of
            // it with a twist.
            spot.place = b2Vec2(cursors[i] - reach.right, shelf.y + reach.down + kWeaponDrop);
            cursors[i] -= width + kWeaponGap;
            LayWeapon(spot);
            weaponSpots.push_back(spot);
            break;
        }
    }
}

void ArenaGame::LayWeapon(WeaponSpot& spot)
{
    std::unique_ptr<RDItem> item = RD_FACTORY->CreateRDItem(spot.type, spot.place);
    spot.itemId = item->itemId;
    spot.returnTimer = kWeaponReturnTime;
    ragdollWorld->AddItem(std::move(item));
}

bool ArenaGame::ItemInBattle(int32_t id) const
{
    for (RDItem* item : ragdollWorld->Items()) {
        if (item != nullptr && item->itemId == id)
            return true;
    }
    for (Ragdoll* fighter : ragdollWorld->Ragdolls()) {
        for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
            RDItem* held = fighter != nullptr ? fighter->GetUsingItem(hand) : nullptr;
            if (held != nullptr && held->itemId == id)
                return true;
        }
    }
    return false;
}

void ArenaGame::UpdateWeapons(float ff)
{
    for (WeaponSpot& spot : weaponSpots) {
        if (spot.itemId >= 0) {
            if (ItemInBattle(spot.itemId))
                continue;
            spot.itemId = -1;
            spot.returnTimer = kWeaponReturnTime;
        }
        spot.returnTimer -= ff;
        if (spot.returnTimer <= 0.0f)
            LayWeapon(spot);
    }
}

RDControlAI* ArenaGame::GetBotControl() const
{
    return bots::AIControlOf(bot);
}

void ArenaGame::GoodbyeRagdoll(Ragdoll* fighter)
{
    waveBots.erase(std::remove(waveBots.begin(), waveBots.end(), fighter), waveBots.end());
    if (fighter == bot) {
        bot = nullptr;
        botReturn = kBotReturnTime;
    }
}

void ArenaGame::Update()
{
    // The fight stands still while the game is paused.
    if (ragdollWorld == nullptr || (GAME_CONTEXT != nullptr && GAME_CONTEXT->paused))
        return;
    const float ff = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    if (bot == nullptr && playerRagdoll != nullptr) {
        botReturn -= ff;
        if (botReturn <= 0.0f)
            SpawnBot();
    }
    if (playerRagdoll != nullptr)
        UpdateWave(ff);
    UpdateWeapons(ff);
    // The laid weapons do not count: sticks come back once none lies in the arena.
    const bool stickLying = std::any_of(ragdollWorld->Items().begin(), ragdollWorld->Items().end(), [](RDItem* item) {
        return dynamic_cast<RDItemTraining*>(item) != nullptr;
    });
    if (!stickLying && playerRagdoll != nullptr && playerRagdoll->GetUsingItem(BODY_LEFT_HAND_BLOCK) == nullptr &&
        playerRagdoll->GetUsingItem(BODY_RIGHT_HAND_BLOCK) == nullptr)
        AddSticks();
}

float ArenaGame::GetViewOffset()
{
    // The arena's earth reaches far below its ground; the view stays low over it. Real maps
    // frame themselves.
    const bool arena = battleScene != nullptr && dynamic_cast<ArenaMap*>(battleScene->sceneMap) != nullptr;
    return arena ? ArenaMap::kViewOffset : GameProcess::GetViewOffset();
}
