#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/BotFactory.h"
#include "fighters/PhysicWorld.h"
#include "fighters/RDBone.h"
#include "fighters/RDClothes.h"
#include "fighters/RDControlAI.h"
#include "fighters/RDControlEasy.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"
#include "fighters/RagdollFactory.h"
#include "fighters/RagdollWorld.h"
#include "items/RDItemSword.h"
#include "items/RDItemTraining.h"
#include "scene/ArenaMap.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

const char* const kTitleText = "TamberkGame";
const char* const kFont = "comic_sans.ttf";
// Title height as a share of the screen height.
constexpr float kTitleScreenShare = 0.08f;
// Where a bot comes in: on the higher platform on the side away from the player (x, and the
// height of the platform).
const b2Vec2 kBotSpawnRight(50.0f, 25.0f);
const b2Vec2 kBotSpawnLeft(-48.0f, 24.0f);
// The sparring bot has the player's size.
constexpr float kFighterSize = 2.0f;
constexpr float kPlayerStartX = -10.0f;
// A map places the player's hip this far above its fixed point.
constexpr float kPlacementLift = 12.0f;
// The wave: the first wave of a wave fight on the first scenery map, at an easy level; its
// bots come in one at a time, a few seconds apart, two at most in the arena.
constexpr int kRosterMap = 4;
constexpr int kWaveLevel = 1;
constexpr float kWaveSpawnGap = 240.0f;
constexpr size_t kWaveBotsAtOnce = 2;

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

// Draws screen-fixed things under the camera of a freshly started screen.
class ScreenView {
public:
    explicit ScreenView(GameCamera* camera) : camera_(camera)
    {
        if (camera_ == nullptr)
            return;
        camera_->BackupCamera();
        camera_->zoom = 1.0f;
        camera_->centre.SetZero();
        camera_->UpdateCamera();
    }
    ~ScreenView()
    {
        if (camera_ != nullptr)
            camera_->RestoreCamera();
    }
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

private:
    GameCamera* camera_;
};

}  // namespace

ScreenMain::ScreenMain() = default;

ScreenMain::~ScreenMain()
{
    // The map, fighters and items destroy their bodies through the physics world.
    scene.reset();
    world.reset();
    physics.reset();
    if (RD_FACTORY == factory.get())
        RD_FACTORY = nullptr;
    if (BOT_FACTORY == rosters.get())
        BOT_FACTORY = nullptr;
}

void ScreenMain::StartScreen()
{
    physics = std::make_unique<PhysicWorld>();
    world = std::make_unique<RagdollWorld>(this);
    factory = std::make_unique<RagdollFactory>(physics.get(), nullptr);
    rosters = std::make_unique<BotFactory>();
    RD_FACTORY = factory.get();
    BOT_FACTORY = rosters.get();
    AddPlayer();
    // The map is loaded with the player in the world, so that it is placed on it.
    scene = std::make_unique<BattleScene>(this, physics.get(), world.get());
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    scene->isShakingEnabled = setting != nullptr && setting->shakingEffect;
    scene->SetZoom(setting != nullptr && setting->zoom > 0.0f ? setting->zoom : 1.0f);
    const int map = setting != nullptr ? setting->selectedMap : SCENE_MAP_FLAT_SHIP;
    // The practice fight keeps the view low over the arena's ground.
    scene->SetOffset(ArenaMap::kViewOffset);
    scene->ChangeMap(static_cast<SceneMapEnum>(map), false);
    SpawnBot();
    AddSticks();
    LayOutWeapons();
}

void ScreenMain::AddPlayer()
{
    player = factory->CreateCharacter(b2Vec2(kPlayerStartX, 2.25f * kFighterSize));
    // No game mode sets the player's stats yet: it keeps the factory's, and never falls.
    // Dark eyes, so that they show on the light head picture.
    player->skin->eyeColor = GameColor(0.1f, 0.1f, 0.1f, 1.0f);
    player->skin->SetFace(RDClothes::MakeSprite("game_images/skin/stick/head/head0"), false);
    player->SetControl(new RDControlEasy(GAME_CONTEXT));
    player->controlEnabled = true;
    world->AddRagdoll(player);
}

void ScreenMain::SpawnBot()
{
    const bool playerOnLeft = player == nullptr || player->GetPosition().x <= 0.0f;
    const b2Vec2 at = playerOnLeft ? kBotSpawnRight : kBotSpawnLeft;
    bot = factory->CreateEnemy(b2Vec2(at.x, at.y + 2.25f * kFighterSize), kFighterSize);
    bot->bone->health = bot->bone->maxHealth = kBot.health;
    // Dressed as the sword fighter, though its sword is the screen's own.
    BotDef look = BotFactory::MakeBot(BOT_SWORD_FIGHTER, BOT_ROLE_BOSS);
    factory->ChangeSkin(bot->skin, look);
    bot->SetPickupItemAbility(true, true, false);
    SetUpBotControl(bot);
    world->AddRagdoll(bot);
    ArmBot(bot);
}

void ScreenMain::SetUpBotControl(Ragdoll* fighter)
{
    auto* ai = new RDControlAI(GAME_CONTEXT);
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
    fighter->SetControl(ai);
    fighter->controlEnabled = true;
}

void ScreenMain::TeachArena(RDControlAI* ai)
{
    // Enemies are sought a little beyond the playable width, as the modes give (width + 4) / 2.
    const float half = 0.5f * (scene->playableWidth + 4.0f);
    ai->areaMin = b2Vec2(-half, -1e9f);
    ai->areaMax = b2Vec2(half, 1e9f);
    ai->SetPaths(arenaPaths);
    ai->SetGroundArea(groundArea);
}

void ScreenMain::SpawnWaveBot(BotDef const& recipe)
{
    // As the wave modes spawn: made, dressed, given the recipe's stats, then armed.
    const bool playerOnLeft = player == nullptr || player->GetPosition().x <= 0.0f;
    const b2Vec2 at = playerOnLeft ? kBotSpawnRight : kBotSpawnLeft;
    Ragdoll* fighter = factory->CreateEnemy(b2Vec2(at.x, at.y + 2.25f * recipe.size), recipe.size);
    factory->ChangeSkin(fighter->skin, recipe);
    fighter->bone->health = fighter->bone->maxHealth = recipe.life;
    fighter->bone->strength = recipe.strength;
    factory->SetRagdollAbility(fighter, recipe);
    if (fighter->control != nullptr && fighter->control->controlType == 3)
        TeachArena(static_cast<RDControlAI*>(fighter->control));
    world->AddRagdoll(fighter);
    waveBots.push_back(fighter);
}

void ScreenMain::UpdateWave(float ff)
{
    if (waveQueue.empty() && waveBots.empty()) {
        std::vector<std::vector<BotDef>> roster = rosters->GenerateWaveBots(kRosterMap);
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

void ScreenMain::ArmBot(Ragdoll* fighter)
{
    auto* sword = new RDItemSword(physics.get(), fighter->bone->rightHandBlock->GetPosition());
    sword->power = kSwordPower;
    sword->usesLeft = kSwordUses;
    sword->groundLife = kSwordGroundLife;
    fighter->TakeItem(sword, BODY_RIGHT_HAND_BLOCK);
}

void ScreenMain::AddSticks()
{
    const float x = player != nullptr ? player->GetPosition().x : 0.0f;
    for (float dx : {-12.0f, 12.0f}) {
        auto* stick = new RDItemTraining(physics.get(), b2Vec2(x + dx, 0.0f));
        stick->groundLife = kStickGroundLife;
        stick->power = 5.0f;
        stick->usesLeft = 3;
        world->AddItem(stick);
    }
}

void ScreenMain::LayOutWeapons()
{
    weaponSpots.clear();
    float cursors[std::size(kWeaponShelves)];
    for (size_t i = 0; i < std::size(kWeaponShelves); ++i)
        cursors[i] = kWeaponShelves[i].right;
    for (RDItemTypeEnum type : kLaidWeapons) {
        // A probe tells how far the kind's outline reaches from where it is made.
        RDItem* probe = factory->CreateRDItem(type, kProbePlace);
        const Reach reach = ReachOfKind(probe, kProbePlace);
        delete probe;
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

void ScreenMain::LayWeapon(WeaponSpot& spot)
{
    RDItem* item = factory->CreateRDItem(spot.type, spot.place);
    spot.itemId = item->itemId;
    spot.returnTimer = kWeaponReturnTime;
    world->AddItem(item);
}

bool ScreenMain::ItemInBattle(int32_t id) const
{
    for (RDItem* item : world->items) {
        if (item != nullptr && item->itemId == id)
            return true;
    }
    for (Ragdoll* fighter : world->ragdolls) {
        for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
            RDItem* held = fighter != nullptr ? fighter->GetUsingItem(hand) : nullptr;
            if (held != nullptr && held->itemId == id)
                return true;
        }
    }
    return false;
}

void ScreenMain::UpdateWeapons(float ff)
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

RDControlAI* ScreenMain::GetBotControl() const
{
    if (bot == nullptr || bot->control == nullptr || bot->control->controlType != 3)
        return nullptr;
    return static_cast<RDControlAI*>(bot->control);
}

void ScreenMain::RagdollBeAttacked(Ragdoll* /*victim*/, b2Body* /*part*/, float /*damage*/, b2Vec2 const& /*point*/,
                                   HitType /*type*/, void* /*source*/)
{
}

void ScreenMain::GoodbyeRagdoll(Ragdoll* fighter)
{
    waveBots.erase(std::remove(waveBots.begin(), waveBots.end(), fighter), waveBots.end());
    if (fighter == bot) {
        bot = nullptr;
        botReturn = kBotReturnTime;
    }
    if (fighter == player)
        player = nullptr;
}

void ScreenMain::DidLoadMap()
{
    SceneMap* map = scene->sceneMap;
    arenaPaths = map != nullptr ? map->GetAIPaths() : std::vector<AIPath>();
    groundArea = map != nullptr ? map->GetGroundArea() : std::vector<b2Vec2>();
    if (player == nullptr)
        return;
    player->bone->SetPosition(scene->fixedPoint + b2Vec2(0.0f, kPlacementLift));
    UpdateSceneCamera(true);
}

void ScreenMain::SufDrawLayer(GameGraphic* graphic)
{
    if (!world)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor());
    world->Draw(graphic);
    graphic->PopColor();
}

void ScreenMain::UpdateScene()
{
    GameContext* context = GAME_CONTEXT;
    if (context != nullptr && context->paused)
        return;
    scene->Update();
    GameCamera* camera = context != nullptr ? context->camera : nullptr;
    // The fighters live in the fight layer, which is drawn lowered while the scene floats:
    // touches are read in that view.
    const bool lowered = camera != nullptr && scene->isFloating && scene->IsSpaceMap();
    if (lowered) {
        camera->BackupCamera();
        camera->centre.y -= scene->floatingOffset;
        camera->UpdateCamera();
    }
    world->Update(context);
    if (lowered)
        camera->RestoreCamera();
}

void ScreenMain::UpdateSceneCamera(bool immediate)
{
    if (player == nullptr || player->bone == nullptr)
        return;
    // The circles at the joint points; the hand and foot blocks swing too far to follow.
    RDBone* body = player->bone;
    b2Vec2 sum(0.0f, 0.0f);
    int count = 0;
    for (b2Body* part : body->bodies) {
        if (part == nullptr || part == body->leftHandBlock || part == body->rightHandBlock ||
            part == body->leftFootBlock || part == body->rightFootBlock)
            continue;
        sum += part->GetPosition();
        ++count;
    }
    if (count > 0)
        scene->UpdateCameraPosition((1.0f / static_cast<float>(count)) * sum, immediate);
}

void ScreenMain::Update()
{
    if (!world)
        return;
    GameContext* context = GAME_CONTEXT;
    const float ff = context != nullptr ? context->frameFactor : 1.0f;
    physics->Update();
    UpdateScene();
    UpdateSceneCamera(false);
    if (bot == nullptr && player != nullptr) {
        botReturn -= ff;
        if (botReturn <= 0.0f)
            SpawnBot();
    }
    if (player != nullptr)
        UpdateWave(ff);
    UpdateWeapons(ff);
    // The laid weapons do not count: sticks come back once none lies in the arena.
    const bool stickLying = std::any_of(world->items.begin(), world->items.end(), [](RDItem* item) {
        return dynamic_cast<RDItemTraining*>(item) != nullptr;
    });
    if (!stickLying && player != nullptr && player->GetUsingItem(BODY_LEFT_HAND_BLOCK) == nullptr &&
        player->GetUsingItem(BODY_RIGHT_HAND_BLOCK) == nullptr)
        AddSticks();
}

void ScreenMain::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    if (scene)
        scene->Draw(graphic);
    {
        // A missing font leaves the screen without its title.
        ScreenView view(graphic->camera);
        graphic->SetColor(GameColor());
        graphic->text.SetFont(kFont);
        graphic->text.SetFontSize(WORLD_HEIGHT * kTitleScreenShare);
        graphic->DrawString(kTitleText, b2Vec2(0.0f, WORLD_HEIGHT * 0.35f), 0.0f, TEXT_HALIGNMENT_CENTER,
                            TEXT_VALIGNMENT_CENTER, false, false, false);
    }
    graphic->PopColor();
}
