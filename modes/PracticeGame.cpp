/*
 * Runs a sandbox fight against a wanted number of bots. InitProcess builds the views, the world
 * plug-ins and two timers. The settings panel's callbacks then change the bot count, level and
 * health, applying them to living bots and keeping them for later spawns. The spawn timer re-arms
 * itself and adds one bot when a check finds fewer than wanted. Update passes the frame's touches
 * to the bag, the panel and the potion unless the game is paused. Update, drawing and the timer
 * callbacks use what InitProcess creates without null checks, so it must run first.
 */
#include "modes/PracticeGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDPlugin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/DummyControl.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/control/RDControlEasy.h"
#include "fighters/factories/BotDef.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/ActionBarSupport.h"
#include "modes/shared/AvatarInfo.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/BotPlacement.h"
#include "modes/shared/BotPointer.h"
#include "modes/shared/PowerPotion.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"
#include "widgets/BotFace.h"
#include "widgets/HudSupport.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// Serves as "no limit" for the player's mana, for the vertical bounds of a strolling bot, and for
// its horizontal ones when there is no scene.
constexpr float kLasting = 1e9f;
constexpr float kPlayerHealth = 1000.0f;
constexpr float kBotSize = 2.0f;
constexpr float kBotDyingTime = 100.0f;
constexpr float kSpawnCheck = 60.0f;

bool Carried(ShipController* ships, Ragdoll* fighter)
{
    if (ships == nullptr)
        return false;
    return std::any_of(ships->ships.begin(), ships->ships.end(),
                       [fighter](SpaceShip* ship) { return ship->ragdoll == fighter; });
}

}  // namespace

PracticeGame::PracticeGame() = default;

PracticeGame::~PracticeGame()
{
    // The panel may have changed the battle's speed, so the saved one is put back for whatever
    // runs next, or 1 without settings.
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(GAME_CONTEXT != nullptr && GAME_CONTEXT->setting != nullptr
                                             ? GAME_CONTEXT->setting->speed
                                             : 1.0f);
    // The views go first, while the mode is whole; the bag and the potion undo their changes
    // to the player's fighter once the plug-ins have left.
    actionManager.reset();
    botPointer.reset();
    cards.reset();
    botSetting.reset();
    // The world took ownership of both plug-ins in AddPlugin, so they leave through it and are not
    // deleted here. Either pointer is null if InitProcess had no world to add them to.
    for (RDWorldPlugin* plugin : {static_cast<RDWorldPlugin*>(ragdollMessage), static_cast<RDWorldPlugin*>(boneBroken)}) {
        if (plugin != nullptr && ragdollWorld != nullptr)
            ragdollWorld->RemovePlugin(plugin);
    }
    weaponBag.reset();
    powerPotion.reset();
    defeatFace.reset();
}

void PracticeGame::InitProcess()
{
    gameSpeed = GetGameSpeed();
    soundManager = GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr;
    actionManager = std::make_unique<GameActionManager>();
    botPointer = std::make_unique<BotPointer>();
    botLevel = 0;
    botHealth = 3;
    botCount = 0;
    cards = std::make_unique<SimpleInfoDisplayer>(playerRagdoll);
    defeatFace.reset(WidgetSupport::MakeSprite("game_images/info/defeat_face"));
    hud::FitWidth(defeatFace.get(), 4.0f);
    if (ragdollWorld != nullptr) {
        ragdollMessage = ragdollWorld->AddPlugin(std::make_unique<RDWPRagdollMessage>());
        boneBroken = ragdollWorld->AddPlugin(std::make_unique<RDWPBoneBrokenEffect>());
    }
    // Needs the cards created above, because it hides the health bar on the player's first card.
    UpdateCharacterRagdoll();
    killCount = 0;
    weaponBag = std::make_unique<InfWeaponBag>(playerRagdoll, this, 7.0f, 2.0f);
    weaponBag->InitListPosition();

    // UseGem sets this flag on the shared configuration, not on the mode, so a later practice
    // session starts with it already set.
    const bool gem = CONFIG != nullptr && CONFIG->practiceGem;
    powerPotion = std::make_unique<PowerPotion>(playerRagdoll, true, true, gem, true);
    powerPotion->SetScene(battleScene);
    powerPotion->isPotionHidden = true;
    powerPotion->powerBoostCost = powerPotion->superSpeedCost = powerPotion->defendCost = powerPotion->teleportCost =
        0.0f;
    weaponBag->Refresh();

    botSetting = std::make_unique<BotSetting>(this);

    if (battleScene != nullptr) {
        battleScene->ClearAllMessage(0.0f);
        // The greeting is centred on x 0 on an ordinary map. On a space map it uses the camera's
        // centre if the map is wider than 150, otherwise the map's fixed point.
        float x = 0.0f;
        if (battleScene->IsSpaceMap())
            x = battleScene->playableWidth > 150.0f ? battleScene->cameraCenter.x : battleScene->fixedPoint.x;
        battleScene->AddMessage("Sharpen Your Skills", 5.0f, GameColor(0.0f, 0.0f, 0.5f, 1.0f), x, 3.0f, 60.0f, 180.0f);
    }
    // The wanted count was set to 0 above, so a check spawns nothing until DidAddBot has raised
    // it.
    ScheduleSpawn(kSpawnCheck);
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(gameSpeed);
    if (battleScene != nullptr)
        battleScene->StopFloating();
    beginTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(60.0f, false), this);
}

// Arms a single spawn check and remembers its id. DidFinishAction calls this again after each
// check; without that, beaten bots would no longer be replaced.
void PracticeGame::ScheduleSpawn(float frames)
{
    spawnTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(frames, true), this);
}

void PracticeGame::UpdateCharacterRagdoll()
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    RDBone* body = playerRagdoll->bone;
    // Running actions are stopped before the control is exchanged, so none carries over to the new
    // one.
    body->DisableAllAction();
    playerRagdoll->SetControl(std::make_unique<RDControlEasy>(GAME_CONTEXT));
    playerRagdoll->controlEnabled = true;
    playerRagdoll->SetPickupItemAbility(true, true, false);
    // The control was enabled just above, so being aboard a ship is what decides here: such a
    // fighter keeps its new control, but reset and switched off.
    if (Carried(shipController, playerRagdoll) && playerRagdoll->controlEnabled) {
        playerRagdoll->controlEnabled = false;
        if (playerRagdoll->control != nullptr) {
            body->DisableAllAction();
            playerRagdoll->control->Reset();
        }
    }
    body->EndPain();
    body->ResetEnergy(50.0f);
    body->ResetMana(kLasting);
    body->ResetHealth(kPlayerHealth);
    body->SetStrength(1.0f);
    // The player's health is not worth showing in a sandbox.
    if (!cards->playerCards.empty())
        cards->playerCards.front()->avatar->barColour.a = 0.0f;
}

// Offers a single entry. Until the practice flag is set it is the speed power, paid for by a video
// (-1); afterwards it is the custom bots, free of charge (0).
std::vector<GemInfo> PracticeGame::GetGems()
{
    GemInfo gem;
    if (CONFIG != nullptr && CONFIG->practiceGem) {
        gem.type = GEM_CUSTOM;
        gem.cost = 0;
    } else {
        gem.type = GEM_SPEED;
        gem.cost = -1;
    }
    return {gem};
}

void PracticeGame::Refresh()
{
    if (weaponBag != nullptr)
        weaponBag->Refresh();
}

void PracticeGame::UseGem(GemType type)
{
    if (type == GEM_CUSTOM) {
        // Only bots spawned from now on wear the chosen faces.
        customBots.clear();
        Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
        if (setting != nullptr) {
            // Only entries with their flag set are copied. If there are none the list stays empty
            // and new bots keep the factory's face.
            for (auto it = setting->customBots.rbegin(); it != setting->customBots.rend(); ++it) {
                if (it->flag)
                    customBots.push_back(*it);
            }
        }
        return;
    }
    if (type != GEM_SPEED)
        return;
    // From here on GetGems offers the custom bots instead of the speed power.
    if (CONFIG != nullptr)
        CONFIG->practiceGem = true;
    // The potion was built with the flag's earlier value, so the abilities must also be switched
    // on in the live object.
    powerPotion->hasSuperSpeed = powerPotion->hasDefend = powerPotion->hasPowerBoost = powerPotion->hasTeleport = true;
    powerPotion->UpdatePowerPosition();
    if (playerRagdoll != nullptr && playerRagdoll->bone != nullptr)
        playerRagdoll->bone->SetMana(playerRagdoll->bone->MaxMana());
    if (ragdollMessage != nullptr)
        ragdollMessage->ShowRagdollMessage(playerRagdoll, "I can move with super speed", 180.0f, 0.0f);
}

// Health is read as it stands after the hit, so zero or less on a bot means it is down. Damage is
// compared by its absolute size: a negative amount counts like a positive one, and a report
// without damage scores nothing.
void PracticeGame::RagdollBeAttacked(Ragdoll* victim, b2Body* /*part*/, float damage, b2Vec2 const& /*point*/,
                                     HitType /*type*/, void* /*source*/)
{
    if (victim == nullptr)
        return;
    // Added rather than set, so hits in quick succession strengthen the flash.
    if (victim == playerRagdoll && battleScene != nullptr)
        battleScene->hurtFlash += 0.4f;
    // Only the killing blow counts: a dead fighter takes no more damage.
    if (std::fabs(damage) >= 1e-5f && victim != playerRagdoll && victim->bone != nullptr &&
        victim->bone->Health() <= 0.0f && victim->GetDyingTime() > 0.0f)
        ++killCount;
}

void PracticeGame::GoodbyeRagdoll(Ragdoll* fighter)
{
    // The fighter is deleted after this report, so the cards must hear of it now. They are null
    // until InitProcess has built them.
    if (cards != nullptr)
        cards->GoodbyeRagdoll(fighter);
}

// Returns a snapshot that still includes bots whose health has run out, as long as they are
// active. Callers that want living bots must test the health themselves, but may use the bone
// without a null check. Don't keep the pointers between frames, as the world deletes fighters that
// leave.
std::vector<Ragdoll*> PracticeGame::Enemies() const
{
    std::vector<Ragdoll*> enemies;
    if (ragdollWorld == nullptr)
        return enemies;
    for (Ragdoll* fighter : ragdollWorld->Ragdolls()) {
        if (fighter != nullptr && fighter->active && fighter->type == 2 && fighter->bone != nullptr)
            enemies.push_back(fighter);
    }
    return enemies;
}

void PracticeGame::ChangeBotLevelAction(int level)
{
    botLevel = level;
    const std::vector<Ragdoll*> enemies = Enemies();
    for (size_t i = enemies.size(); i-- > 0;) {
        // Bots that are down are passed over, as SetBotControl would switch a control on for them
        // again.
        if (enemies[i]->bone->Health() > 0.0f)
            SetBotControl(enemies[i], level);
    }
}

void PracticeGame::ChangeBotHealthAction(int health)
{
    // Remembered for later spawns as well; the loop below covers the bots already in the world.
    botHealth = health;
    for (Ragdoll* enemy : Enemies()) {
        if (enemy->bone->Health() <= 0.0f)
            continue;
        enemy->bone->ResetHealth(static_cast<float>(health));
        enemy->bone->SetStrength(0.0f);
    }
}

// The panel's speed goes to the battle but into neither gameSpeed nor the settings, so the
// destructor can still bring back the saved one.
void PracticeGame::ChangeSpeedAction(float speed)
{
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(speed);
}

// Spawns at once instead of waiting for the timer. If no bot can be made, the raised count lets a
// later spawn check try again.
void PracticeGame::DidAddBot()
{
    ++botCount;
    SpawEnemyRagdoll();
}

// Removes at most one bot. With living bots at positions 0, 1 and 2 and the count dropping from 3
// to 2, the loop keeps 2 and 1 and kills 0. If a bot was already down and only two are living,
// nobody is killed: the lower count alone stops the replacement.
void PracticeGame::DidRemoveBot()
{
    --botCount;
    const std::vector<Ragdoll*> enemies = Enemies();
    int living = 0;
    // The last bot-count living bots of the list stay; the one before them collapses.
    for (size_t i = enemies.size(); i-- > 0;) {
        Ragdoll* enemy = enemies[i];
        if (enemy->bone->Health() <= 0.0f)
            continue;
        if (living < botCount) {
            ++living;
            continue;
        }
        enemy->bone->Kill();
        // Position 0 gets 10 and position 2 gets 30, against the 100 a spawned bot starts with.
        enemy->dyingTime = 10.0f * static_cast<float>(i + 1);
        enemy->dyingCountdown = true;
        return;
    }
}

void PracticeGame::SpawEnemyRagdoll()
{
    if (RD_FACTORY == nullptr || ragdollWorld == nullptr)
        return;
    std::unique_ptr<Ragdoll> made = RD_FACTORY->CreateEnemy(b2Vec2(0.0f, 0.0f), kBotSize);
    // The plain pointer stays usable after the unique_ptr is moved into the world, which owns the
    // fighter from then on.
    Ragdoll* fighter = made.get();
    if (fighter == nullptr)
        return;
    ApplyCustomSkin(fighter);
    fighter->dyingTime = kBotDyingTime;
    fighter->dyingCountdown = true;
    SetBotControl(fighter, botLevel);
    ragdollWorld->AddRagdoll(std::move(made));
    // Health and strength come after SetBotControl, whose fighting levels apply a definition with
    // life 400 and strength 50. In the opposite order that definition could replace the panel's
    // health and the zero strength.
    fighter->bone->ResetHealth(static_cast<float>(botHealth));
    fighter->bone->SetStrength(0.0f);
    // On a space map with ships the bot starts in a ship placed at the player's position;
    // otherwise it is dropped at a spawn point.
    if (battleScene != nullptr && battleScene->IsSpaceMap() && shipController != nullptr && playerRagdoll != nullptr)
        shipController->AddShip(fighter, playerRagdoll->GetPosition(), 0.0f);
    else
        Drop(fighter);
}

void PracticeGame::ApplyCustomSkin(Ragdoll* fighter)
{
    if (customBots.empty() || fighter == nullptr)
        return;
    // The empty check above also keeps the remainder from dividing by zero.
    CustomBot const& bot = customBots[static_cast<size_t>(std::rand()) % customBots.size()];
    // A face that cannot be made leaves the factory's face on.
    BotFace::ApplyFace(fighter->skin.get(), bot);
}

void PracticeGame::Drop(Ragdoll* fighter)
{
    const b2Vec2 p = battleScene != nullptr ? battleScene->GetSpawLocation(1.0f) : b2Vec2(0.0f, 0.0f);
    RDBone* body = fighter->bone;
    body->SetPosition(p);
    float s = GameRandom() * 150.0f - 75.0f;
    // Pushes the throw away from zero so that no bot just drops straight down. A random 0.8 gives
    // 45 and then 120; 0.2 gives -45 and then -120.
    s += s > 0.0f ? 75.0f : -75.0f;
    // Used as a divisor below, so a body without height counts as 1 high.
    const float h = body->Height() > 0.0f ? body->Height() : 1.0f;
    // The upper half is thrown one way and the lower half the other: the bot tumbles in.
    for (float side : {1.0f, -1.0f}) {
        const b2Vec2 centre(p.x, p.y + side * h / 2.0f);
        for (b2Body* part : body->Bodies()) {
            // The weight falls from 1 at the half's centre to 0 at a distance of h. With h 2, a
            // part 0.5 away gets 0.75. A part exactly at p is 1 away from both centres, gets 0.5
            // each way, and the two pushes cancel out.
            const float w = std::clamp(1.0f - (part->GetPosition() - centre).Length() / h, 0.0f, 1.0f);
            if (part->GetType() != b2_dynamicBody)
                continue;
            part->SetAwake(true);
            b2Vec2 v = part->GetLinearVelocity();
            // The throw acts as an impulse, so light parts gain more speed: 120 at weight 0.5 on a
            // mass of 2 adds 30. A part without mass gets nothing.
            v.x += side * s * w * (part->GetMass() > 0.0f ? 1.0f / part->GetMass() : 0.0f);
            part->SetLinearVelocity(v);
        }
    }
}

void PracticeGame::SetBotControl(Ragdoll* fighter, int level)
{
    if (fighter == nullptr || fighter->bone == nullptr)
        return;
    // Reaches 2 units beyond each edge of the playable width: a width of 60 gives 32 to either
    // side of x 0.
    const float half = battleScene != nullptr ? (battleScene->playableWidth + 4.0f) / 2.0f : kLasting;
    fighter->bone->DisableAllAction();
    if (level <= 0) {
        fighter->SetControl(nullptr);
        fighter->controlEnabled = false;
        return;
    }
    if (level == 1) {
        auto dummy = std::make_unique<DummyControl>();
        // The two points are opposite corners of the strolling area; only its width is really
        // limited.
        dummy->rangeLeft.Set(-half, -kLasting);
        dummy->rangeRight.Set(half, kLasting);
        fighter->SetControl(std::move(dummy));
        fighter->controlEnabled = true;
        return;
    }
    auto ai = std::make_unique<RDControlAI>(GAME_CONTEXT);
    // Must come before the move below, which leaves this pointer empty.
    bots::PlaceInScene(ai.get(), battleScene);
    fighter->SetControl(std::move(ai));
    fighter->controlEnabled = true;
    BotDef def;
    def.botType = BOT_GLOVE_FIGHTER;
    def.life = 400.0f;
    def.strength = 50.0f;
    def.powerFactor = 1.0f;
    // Level 2 is the first that fights and gives 30; level 3 gives 45.
    def.aiLevel = 15 * level;
    def.armed = false;
    def.size = 2.05f;
    def.comboChance = 0.15f;
    def.flyChance = 0.2f;
    def.leftHandItem = def.rightHandItem = ITEM_GLOVE;
    def.handPluginValue = 300.0f;
    if (RD_FACTORY != nullptr)
        RD_FACTORY->SetRagdollAbility(fighter, def);
}

void PracticeGame::Update()
{
    const bool paused = GAME_CONTEXT != nullptr && GAME_CONTEXT->paused;
    if (!paused) {
        weaponBag->Update(Touches());
        botSetting->Update(Touches());
        powerPotion->PowerPotionUpdate(Touches());
        if (powerPotion->blastValue > 0.0f)
            powerPotion->DecayBlast();
        powerPotion->TeleportUpdate(Touches());
        if (playerRagdoll != nullptr) {
            // Weapons and strong strikes hit as hard as bare hands: the bots are for practice.
            for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
                // Repeated every unpaused frame because the player can change items at any time;
                // clearing once at the start would miss a weapon taken later.
                if (RDItem* item = playerRagdoll->GetUsingItem(hand))
                    item->power = 0.0f;
            }
            // Only the first of the fighter's plug-ins is cleared, so this depends on the order in
            // which they were added.
            if (!playerRagdoll->plugins.empty() && playerRagdoll->plugins.front() != nullptr)
                playerRagdoll->plugins.front()->value = 0.0f;
        }
    }
    // Outside the pause check, so the cards are updated while the game is paused too.
    cards->Update();
}

void PracticeGame::DidFinishAction(int id)
{
    // Zero is what beginTimer holds once it has fired, so an id of 0 must not reach the
    // comparisons below.
    if (id == 0)
        return;
    if (id == spawnTimer) {
        // Beaten bots still count while they are active, so a replacement waits until one has
        // left. Each check adds one bot at most, even if several are lacking.
        if (static_cast<int>(Enemies().size()) < botCount)
            SpawEnemyRagdoll();
        // A random 0.5 makes the next check due after 90.
        ScheduleSpawn(GameRandom() * 60.0f + 60.0f);
    } else if (id == beginTimer) {
        beginTimer = 0;
        if (soundManager != nullptr)
            soundManager->PlaySound("begin", 1.0f, false);
    }
}

void PracticeGame::SufDrawLayer(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    for (const std::unique_ptr<BotInfo>& card : cards->playerCards)
        card->Draw(graphic);
    for (const std::unique_ptr<BotInfo>& card : cards->otherCards)
        card->Draw(graphic);
    if (ragdollWorld != nullptr)
        botPointer->Draw(graphic, ragdollWorld->Ragdolls().ToVector());
    DrawKillCounter(graphic);
    if (!hud::WeaponMenuShown(processDelegate))
        weaponBag->Draw(graphic);
    botSetting->Draw(graphic);
    powerPotion->Draw(graphic);
}

void PracticeGame::DrawKillCounter(GameGraphic* graphic)
{
    // Never used by name: its constructor and destructor do the work, so it has to live until the
    // end of the function to cover everything drawn here.
    hud::ScreenSpace screen;
    graphic->PushColor();
    const float fw = defeatFace->size.x;
    const float fh = defeatFace->size.y;
    // The number is centred on x0, followed by the "x" and the face. With a face 4 wide and a
    // number 3 wide, x0 is -2.2, the "x" sits at 0.3 and the face at 3.3.
    const float x0 = -0.2f - fw / 2.0f;
    const float y0 = WORLD_HEIGHT / 2.0f - fh / 2.0f - 0.2f;
    graphic->SetColor(GameColor(0.3f, 0.7f, 0.3f, 1.0f));
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(4.0f);
    char text[32];
    std::snprintf(text, sizeof(text), "%d", killCount);
    graphic->DrawString(text, b2Vec2(x0, y0), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false, false);
    TextFont* font = graphic->text.currentFont;
    // Read before the "x" is drawn, because lastSize would then describe that string and the face
    // would no longer move with the number's width.
    const float tw = font != nullptr ? font->lastSize.x : 0.0f;
    graphic->text.SetFontSize(2.0f);
    graphic->DrawString("x", b2Vec2(x0 + tw / 2.0f + 1.0f, y0), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER,
                        false, false, false);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    defeatFace->position.Set(x0 + tw / 2.0f + 2.0f + fw / 2.0f, y0);
    defeatFace->Draw(graphic);
    graphic->PopColor();
}
