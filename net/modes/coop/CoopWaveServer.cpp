/*
 * Runs the host's side of a co-op fight: bots come from a queue one at a time, kills are counted
 * and the joiners are told of each change. A spawn timer drives it: when it fires, a bot may be
 * built, registered with the server and dropped in, and the timer is armed again. Hits raise the
 * kill count, while a bot's removal from the world decides whether the final group or the next
 * wave is due. InitProcess must come first, since most other methods use the room, managers and
 * views it creates. The extreme mode keeps this machinery and replaces the roster, welcome, win
 * and progress bar.
 */
#include "net/modes/coop/CoopWaveServer.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDef.h"
#include "fighters/body/RDSkin.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/control/RDControlEasy.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/CampaignGame.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/ActionBarSupport.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/BotPlacement.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/replication/NetControl.h"
#include "net/replication/NetData.h"
#include "net/lobby/LobbyView.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanModeSupport.h"
#include "net/modes/coop/CoopMessages.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/bones/NetBoneBrokenEffect.h"
#include "net/objects/bots/NetBotControlManager.h"
#include "net/objects/power/NetPowerItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/power/NetPowerPotion.h"
#include "scene/BattleScene.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"
#include "widgets/HudSupport.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"
#include "world_plugins/pickups/MagicBolt.h"
#include "world_plugins/pickups/RDWPFood.h"
#include "world_plugins/pickups/RDWPWeapon.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

// A stand-by amount for a new bot's health and mana. The health is replaced by the recipe's life
// when the bot is spawned; the mana is not touched again by the spawning code here.
constexpr float kForever = 1e9f;
constexpr float kManaGem = 1000000.0f;
constexpr float kAlmostDead = 100.0f;
// Both half the width of the random range in Drop and the amount then added away from zero, so the
// push can't come out weak.
constexpr float kDropPush = 75.0f;

using lan::FrameFactor;
using lan::Saved;

void GiveSoundWords(Ragdoll* fighter)
{
    fighter->soundText = RD_FACTORY != nullptr ? RD_FACTORY->soundText : nullptr;
}

}  // namespace

CoopWaveServer::CoopWaveServer() = default;

CoopWaveServer::CoopWaveServer(int netMode) : netMode_(netMode) {}

// Views and managers that hold fighter pointers go before the fighters are released, and the
// release comes before the item manager is deleted because it still needs that registry. The lobby
// fighter is restored only once the room is gone.
CoopWaveServer::~CoopWaveServer()
{
    delete lobbyView;
    lobbyView = nullptr;
    delete actionManager;
    delete infoDisplayer;
    delete spawnSetting;
    delete lostView;
    delete powers;
    for (size_t i = bagItems.size(); i-- > 0;)
        delete bagItems[i];
    bagItems.clear();
    delete weaponBag;
    delete botControlManager;
    // Only the own fighter leaves with the room; the bots and the joiners' fighters stay in the
    // world until the main screen clears it, and none keeps a pointer to the registry that is
    // gone.
    lan::ReleaseFighters(ragdollWorld, itemManager, lan::Leaving::OwnOnly, ownFighter);
    delete itemManager;
    itemManager = nullptr;
    delete room;
    room = nullptr;
    lan::RestoreLobbyFighter(playerRagdoll, ownFighter);
    delete boneBrokenEvents;
    RemovePlugins({foodPlugin, weaponPlugin});
}

// The order follows the dependencies: the room needs the plugins' world, the item manager needs
// the room, the bot control manager needs the room's server, and the own fighter needs both room
// and item manager. The HUD parts take the own fighter, so they come after it. The waiting room is
// attached before the server starts.
void CoopWaveServer::InitProcess()
{
    OpenShow();
    kills = 0;

    if (battleScene != nullptr) {
        // Food and weapons drop for the players; the joiners see them through the items.
        auto food = std::make_unique<RDWPFood>(battleScene, true, true);
        auto weapon = std::make_unique<RDWPWeapon>(battleScene);
        // These raw pointers are taken before the plugins are moved away, because the destructor
        // names them again when it removes the plugins.
        foodPlugin = food.get();
        weaponPlugin = weapon.get();
        std::vector<std::unique_ptr<RDWorldPlugin>> middle;
        middle.push_back(std::move(food));
        middle.push_back(std::move(weapon));
        InstallPlugins(std::move(middle));
    } else {
        InstallPlugins();
    }
    boneBrokenEvents = new NetBoneBrokenEffect(boneBrokenEffect);
    boneBrokenEffect->brokenDelegate = boneBrokenEvents;

    room = new LanHostRoom(this, *socketLayer, ragdollWorld, netMode_);
    itemManager = new NetItemManager(room);
    room->registry = itemManager;
    botControlManager = new NetBotControlManager(room->netServer);

    CreateNetCharacter();
    ApplyPlayerStats(ownFighter);

    spawnSetting = new BotSpawningSetting(this);
    infoDisplayer = new SimpleInfoDisplayer(ownFighter);
    infoDisplayer->otherOffset = spawnSetting->reservedWidth;
    lostView = new LostView(this, ownFighter);
    lostView->SetCost(kReviveCost);

    powers = new LanPowers(ownFighter, this);
    if (battleScene != nullptr)
        powers->manager->SetScene(battleScene);
    powers->manager->AddPlayer(ownFighter);

    bagItems.push_back(new NetWBagItem(ownFighter));
    weaponBag = new NetWBag(this, ownFighter);
    weaponBag->InitListPosition();
    weaponBag->Refresh();

    lobbyView = new LobbyView(this, true);
    room->waitingRoom = lobbyView;
    room->StartServer();
    // May still be empty here if the server isn't open yet; Update asks again each frame until the
    // address is known or the game starts.
    ownFighter->address = room->GetServerAddress();
    lobbyView->AddPlayer(ownFighter);
    GenerateBots();
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(gameSpeed);
}

// --- fighters ---

void CoopWaveServer::CreateNetCharacter()
{
    Setting const* saved = Saved();
    SkinInfo look = room->ownPicture.Look(saved, room->sockets);
    // The network fighter appears where the lobby's fighter stands, or at (0, 5) when there is
    // none.
    b2Vec2 const position = playerRagdoll != nullptr ? playerRagdoll->GetPosition() : b2Vec2(0.0f, 5.0f);
    ownFighter = room->SeatOwnFighter(CreateNetPlayer(position, look), playerRagdoll, saved);
}

std::unique_ptr<NetRagdoll> CoopWaveServer::CreateNetPlayer(b2Vec2 position, SkinInfo const& look)
{
    // All players share the single-player character's group: they never strike one another.
    int const group = RD_FACTORY != nullptr ? RD_FACTORY->playerGroup : physicWorld->NextGroup();
    return versus::BuildPlayerFighter(physicWorld, itemManager, position, group, look);
}

std::unique_ptr<NetRagdoll> CoopWaveServer::CreateJoinerFighter(int, JoinRequest const& request)
{
    // Joiners enter 5 units above the scene's fixed point, so with a fixed point of (3, 2) the
    // fighter is built at (3, 7).
    b2Vec2 const fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    return CreateNetPlayer(fixed + b2Vec2(0.0f, 5.0f), request.skin);
}

// Completes a joiner's fighter: its stats are set, then it gets its row, card, powers and bag
// item. GoodbyeRagdoll undoes these registrations, so anything added here needs its counterpart
// there.
void CoopWaveServer::JoinerFighterReady(int connectionId, NetRagdoll* fighter)
{
    (void)connectionId;
    ApplyPlayerStats(fighter);
    lobbyView->AddPlayer(fighter);
    infoDisplayer->AddPlayer(fighter);
    powers->manager->AddPlayer(fighter);
    bagItems.push_back(new NetWBagItem(fighter));
    // Optional automatic start: with startWithJoiners at 2 the fight begins as the second joiner's
    // fighter is ready, while 0 turns this off.
    if (!started && startWithJoiners > 0 && room->JoinedCount() >= startWithJoiners)
        StartGame();
}

// Builds a plain bot that belongs to the caller and isn't yet in the world or known to the server.
// Strength, health and looks are defaults which SpawEnemyRagdoll then overrides from the recipe.
std::unique_ptr<NetRagdoll> CoopWaveServer::CreateNetEnemy(b2Vec2 position, float size)
{
    int const group = RD_FACTORY != nullptr ? RD_FACTORY->enemyGroup : physicWorld->NextGroup();
    auto body = std::make_unique<RDBone>();
    body->CreateRagdollBone(physicWorld, position, size, group, RDBoneDef());
    body->SetStrength(1.0f);
    body->ResetHealth(kForever);
    body->ResetEnergy(30.0f);
    body->ResetMana(kForever);
    BoneTuning tuning = body->Tuning();
    tuning.hitStun = 30.0f;
    body->SetTuning(tuning);
    auto bot = std::make_unique<NetRagdoll>(itemManager);
    bot->SetBone(std::move(body));
    GiveSoundWords(bot.get());
    auto skin = std::make_unique<RDSkin>();
    // The palette index, not the colour itself, goes into skinInfo. Index 0 stands when there is
    // no factory or its palette is empty.
    int colour = 0;
    if (RD_FACTORY != nullptr && !RD_FACTORY->botColours.empty()) {
        colour = RD_FACTORY->GetRandomColorID();
        skin->bodyColor = RD_FACTORY->botColours[static_cast<size_t>(colour)];
    }
    bot->SetSkin(std::move(skin));
    bot->skinInfo.bodyColor = colour;
    // Type 2 is how the rest of this code knows a bot: the alive count, the kill count and the
    // end-of-wave checks all test for it.
    bot->type = 2;
    auto control = std::make_unique<RDControlAI>(GAME_CONTEXT);
    control->levelMax = 1;
    control->levelMin = 1;
    control->UpdateAISpeed(1);
    control->aimColour = GameColor{1.0f, 0.5f, 0.5f, 1.0f};
    lan::InstallControl(bot.get(), std::move(control));
    return bot;
}

// Used for a new fighter and again by GrantLife, which is why it also thaws the body and ends its
// pain.
void CoopWaveServer::ApplyPlayerStats(NetRagdoll* fighter)
{
    if (fighter == nullptr || fighter->bone == nullptr)
        return;
    // A positive playerLevel overrides the fighter's own level, and the result is kept within 1
    // and kMaxLevel. With playerLevel 0 and a fighter of level 0, the stats are those of level 1.
    int const level = std::clamp(playerLevel > 0 ? playerLevel : fighter->level, 1, JoinRequest::kMaxLevel);
    RDBone* body = fighter->bone;
    body->ResetHealth(PlayerHealth(level));
    body->ResetMana(PlayerMana(level));
    body->SetStrength(PlayerStrength(level));
    body->Thaw();
    body->EndPain();
}

NetRagdoll* CoopWaveServer::FindPlayer(int32_t connectionId) { return room != nullptr ? room->FindPlayer(connectionId) : nullptr; }

// Counts by the active flag and type alone. Health isn't looked at, so a struck-down bot still
// counts while it is active, and the next wave waits for its body to go.
int CoopWaveServer::CountAliveBots() const
{
    int alive = 0;
    if (ragdollWorld == nullptr)
        return 0;
    for (Ragdoll* fighter : ragdollWorld->Ragdolls())
        alive += fighter != nullptr && fighter->active && fighter->type == 2 ? 1 : 0;
    return alive;
}

// --- the rosters ---

std::vector<std::vector<BotDef>> CoopWaveServer::MakeRoster(bool story)
{
    // A roster source, when set, wins over both the wave and the story roster.
    if (rosterSource)
        return rosterSource();
    BotFactory local;
    // Without the shared factory a local one makes the roster, which is returned by value and so
    // outlives it.
    BotFactory* factory = BOT_FACTORY != nullptr ? BOT_FACTORY : &local;
    if (!story)
        return factory->GenerateWaveBots();
    int const map = battleScene != nullptr ? static_cast<int>(battleScene->nextMap) : 4;
    std::vector<std::vector<BotDef>> groups = factory->GenerateBots(map, CoopExtremeServer::kStoryStage);
    // The space ships have no bosses of their own: a scenery map's stage stands in.
    if (groups.empty())
        groups = factory->GenerateBots(4, CoopExtremeServer::kStoryStage);
    return groups;
}

// Flattens the groups into one queue but remembers the size of the last, because that is the boss
// group. Groups of 5, 4 and 1 give enemyTotal 10 and finalGroup 1. The queue is appended to, so it
// must be empty beforehand for enemyTotal to match the new roster.
void CoopWaveServer::FillQueue(std::vector<std::vector<BotDef>> const& groups, int level)
{
    finalGroup = groups.empty() ? 0 : static_cast<int>(groups.back().size());
    for (std::vector<BotDef> const& group : groups)
        botQueue.insert(botQueue.end(), group.begin(), group.end());
    enemyTotal = static_cast<int>(botQueue.size());
    BotFactory::SetBotLevel(botQueue, level);
}

// Each wave adds 3 levels: wave 1 uses enemyLevel itself, wave 2 enemyLevel + 3 and wave 3
// enemyLevel + 6.
void CoopWaveServer::GenerateBots() { FillQueue(MakeRoster(false), enemyLevel + 3 * wave - 3); }

// Carries no kill count. A phone that joins in mid-wave learns it from the next kill status, which
// holds the total rather than a step of one.
std::string CoopWaveServer::WelcomeMessage() const
{
    return coop::WavesWelcomeAction(gameSpeed, wave, enemyTotal, finalGroup);
}

// --- joiners ---

void CoopWaveServer::WelcomeNewPlayer(int connectionId)
{
    room->netServer->ActionTo(connectionId, WelcomeMessage().c_str(), 0);
}

bool CoopWaveServer::ModeMessage(int connectionId, NetRagdoll* fighter, char* text)
{
    (void)fighter;
    // The check parses a copy, so the request handler below gets the text untouched even if the
    // reader writes into its buffer. False means that the text is no co-op request.
    std::string copy = text;
    coop::PlayerMessage message;
    if (!coop::ReadPlayerAction(copy.data(), message))
        return false;
    // A refused request (nothing to revive, a gem too soon, a bad bag choice) is no fault
    // of the connection: the honest phone sends those too.
    requests.ActionFromPlayer(connectionId, text);
    return true;
}

// Drops the connection's requests and its waiting-room row only; the other registrations of the
// fighter end in GoodbyeRagdoll.
void CoopWaveServer::PlayerLeft(int connectionId, NetRagdoll* fighter)
{
    requests.GoodbyePlayer(connectionId);
    if (fighter != nullptr)
        lobbyView->RemovePlayer(fighter);
}

void CoopWaveServer::PowerUpPlayer(NetRagdoll* fighter) { powers->manager->PowerUp(fighter); }

void CoopWaveServer::DefendPlayer(NetRagdoll* fighter) { powers->manager->Defend(fighter); }

void CoopWaveServer::TeleportPlayer(NetRagdoll* fighter, b2Vec2 const& target)
{
    powers->manager->Teleport(fighter, target);
}

// --- the game ---

void CoopWaveServer::SetGameSpeed(float speed)
{
    // NaN must be stopped here, because std::clamp would pass it through: every comparison with
    // NaN is false.
    if (!std::isfinite(speed))
        return;
    gameSpeed = std::clamp(speed, coop::kMinGameSpeed, coop::kMaxGameSpeed);
    // Before InitProcess there is no room, so the speed is only stored; joiners get it later with
    // their welcome.
    if (room != nullptr)
        room->netServer->Action(coop::GameSpeedAction(gameSpeed).c_str(), 0);
}

void CoopWaveServer::StartGame()
{
    // A second call would announce the start again and restart the timers, so it ends here.
    if (started)
        return;
    room->StartGame(lobbyView, coop::ServerAction(coop::StartGame));
    ShowStartMessages();
    started = true;
    RestartSpawnTimer(kFirstSpawnDelay);
    beginTimer = RealTimer(kFirstSpawnDelay);
    LanEventLog::Write(room->frame, "start", std::to_string(enemyTotal));
}

void CoopWaveServer::RestartSpawnTimer(float frames)
{
    // The pending timer is stopped first, so one spawn timer at most is running and a boss or wave
    // delay replaces the ordinary one instead of adding to it.
    actionManager->StopAction(spawnTimer);
    spawnTimer = actionManager->WorldSchedule(frames, this);
}

int CoopWaveServer::RealTimer(float frames)
{
    return actionManager->AddItem(std::make_unique<ActionScheduleItem>(frames, false), this);
}

void CoopWaveServer::ScheduleSpawEnemy(int alive)
{
    bool const fast = spawnSetting != nullptr && spawnSetting->isFastSpawning;
    RestartSpawnTimer(CampaignGame::SpawnDelay(fast, alive, static_cast<int>(botQueue.size()), finalGroup, std::rand()));
}

// Arms the timer afresh, so a change of the spawn speed takes effect at once and not after the old
// delay has run out.
void CoopWaveServer::DidSpawningSpeedChange() { ScheduleSpawEnemy(CountAliveBots()); }

void CoopWaveServer::SpawEnemyRagdoll()
{
    if (botQueue.empty())
        return;
    // Copied, not referenced, because the erase on the next line would leave a reference dangling.
    BotDef const recipe = botQueue.front();
    botQueue.erase(botQueue.begin());
    std::unique_ptr<NetRagdoll> built = CreateNetEnemy(b2Vec2(0.0f, 0.0f), recipe.size);
    NetRagdoll* bot = built.get();
    if (RD_FACTORY != nullptr)
        RD_FACTORY->ChangeSkin(bot->skin.get(), recipe);
    bot->bone->SetStrength(recipe.strength);
    bot->bone->ResetHealth(recipe.life);
    bot->dyingTime = kBotDyingTime;
    bot->dyingCountdown = true;
    // The world owns the bot from here on; the raw pointer taken earlier is what the remaining
    // steps use.
    ragdollWorld->AddRagdoll(std::move(built));
    if (RDControlAI* ai = bots::AIControlOf(bot))
        bots::PlaceInScene(ai, battleScene);
    if (RD_FACTORY != nullptr)
        RD_FACTORY->SetRagdollAbility(bot, recipe);
    if (battleScene != nullptr && battleScene->IsSpaceMap() && shipController != nullptr) {
        float const y = playerRagdoll != nullptr ? playerRagdoll->GetPosition().y : 0.0f;
        shipController->AddShip(bot, b2Vec2(battleScene->GetSpawLocation(1.0f).x, y), 0.0f);
    } else {
        Drop(bot);
    }
    infoDisplayer->AddRagdoll(bot);
    // Filled in before the bot is handed to the server. For a bot type other than 0, the colour
    // fields carry something else: bodyColor holds the skill and eyeColor 1 or 0 for armed or not.
    // Type 0 keeps its palette index.
    bot->skinInfo.skinType = recipe.botType;
    if (recipe.botType != 0) {
        bot->skinInfo.bodyColor = recipe.skill;
        bot->skinInfo.eyeColor = recipe.armed ? 1 : 0;
    }
    room->netServer->AddObject(bot);
    // Comes after AddObject, as does the log line, which writes the bot's objectId.
    botControlManager->Add(bot);
    LanEventLog::Write(room->frame, "bot", std::to_string(bot->objectId));
}

void CoopWaveServer::Drop(Ragdoll* bot)
{
    RDBone* body = bot->bone;
    b2Vec2 const p = battleScene != nullptr ? battleScene->GetSpawLocation(1.0f) : b2Vec2(0.0f, 10.0f);
    body->SetPosition(p);
    // Gives -75 to 75, which the next line moves away from zero: 30 becomes 105 and -30 becomes
    // -105. The push is therefore between 75 and 150 in strength, to either side.
    float v = static_cast<float>(std::rand() & 0x7fff) / 32767.0f * 150.0f - kDropPush;
    v += v > 0.0f ? kDropPush : -kDropPush;
    float const s = body->Height();
    // The height is the divisor below, so a body without one is only placed and gets no push.
    if (s <= 0.0f)
        return;
    // The upper half one way, the lower half the other: it tumbles in.
    for (float sign : {1.0f, -1.0f}) {
        b2Vec2 const centre(p.x, p.y + sign * s / 2.0f);
        for (size_t i = body->Bodies().size(); i-- > 0;) {
            b2Body* part = body->Bodies()[i];
            if (part == nullptr || part->GetType() != b2_dynamicBody)
                continue;
            // The weight falls from 1 at the half's centre to 0 one body height away. With a
            // height of 4, a part 1 unit off gets 0.75. A part exactly at p is 2 units from both
            // centres, gets 0.5 each way, and the two pushes cancel out.
            float const w = std::clamp(1.0f - (part->GetPosition() - centre).Length() / s, 0.0f, 1.0f);
            part->SetAwake(true);
            b2Vec2 velocity = part->GetLinearVelocity();
            float const mass = part->GetMass();
            // Dividing by the mass makes the push act like an impulse: with v 100 and weight 0.75,
            // a part of mass 2 gains 37.5 in speed.
            velocity.x += sign * v * w * (mass > 0.0f ? 1.0f / mass : 0.0f);
            part->SetLinearVelocity(velocity);
        }
    }
}

void CoopWaveServer::RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const&, HitType, void*)
{
    if (!lan::FeltHit(battleScene, victim, damage, ownFighter))
        return;
    if (victim->bone->Health() > 0.0f)
        return;
    // A fallen player only gets the sound; just bots move the kill count.
    if (victim->type != 2) {
        Play("death");
        return;
    }
    // Each bot counts once, however its body is struck after its fall.
    if (!counted_.insert(victim).second)
        return;
    ++kills;
    // The last kill of the roster counts as the boss's, whichever bot it was: with enemyTotal 10,
    // the tenth kill sends the boss flag.
    bool const bossDown = kills == enemyTotal;
    room->netServer->Action(coop::KillStatusAction(kills, bossDown).c_str(), 0);
    LanEventLog::Write(room->frame, "kill", std::to_string(kills) + (bossDown ? " boss" : ""));
    if (!bossDown)
        return;
    bossDead = true;
    ShowBossDown();
}

// Removes the fighter from each list that holds its pointer before it is deleted, then, for a bot,
// decides what comes next. A new holder of fighter pointers has to be cleared here too.
void CoopWaveServer::GoodbyeRagdoll(Ragdoll* fighter)
{
    auto* networked = dynamic_cast<NetRagdoll*>(fighter);
    if (networked == nullptr)
        return;
    // The waiting room keeps no row of a fighter that is about to be deleted.
    if (lobbyView != nullptr)
        lobbyView->RemovePlayer(networked);
    powers->manager->GoodbyeRagdoll(fighter);
    for (size_t i = bagItems.size(); i-- > 0;) {
        if (bagItems[i]->fighter == networked) {
            delete bagItems[i];
            bagItems.erase(bagItems.begin() + static_cast<long>(i));
            break;
        }
    }
    infoDisplayer->GoodbyeRagdoll(fighter);
    botControlManager->Remove(fighter);
    room->netServer->RemoveObject(networked);
    room->ForgetFighter(networked);
    // The set holds bare addresses. A later bot could be allocated at the same one, and its kill
    // would then be taken for a repeat.
    counted_.erase(fighter);
    if (networked == ownFighter)
        ownFighter = nullptr;
    if (!started || fighter->type != 2)
        return;
    // The leaving bot is taken as still counted, so 1 means that it was the last, and the delay
    // below is chosen for alive - 1.
    int const alive = CountAliveBots();
    // Only the final group is left in the queue and the field is empty. With groups of 5, 4 and 1
    // this happens as the ninth bot leaves. The test for finalGroup > 0 matters because an empty
    // queue would otherwise equal a final group of 0, and the return would keep the roster from
    // being cleared.
    if (alive == 1 && static_cast<int>(botQueue.size()) == finalGroup && finalGroup > 0) {
        BossTime();
        return;
    }
    ScheduleSpawEnemy(alive - 1);
    // Runs after the ordinary scheduling on purpose: NewWave restarts the timer with its own
    // delay, which replaces the one just set.
    if (alive == 1 && botQueue.empty())
        RosterCleared();
}

void CoopWaveServer::BossTime()
{
    RestartSpawnTimer(kBossDelay);
    ShowBossTime();
    room->netServer->Action(coop::ServerAction(coop::BossTime).c_str(), 0);
    ++bossTimesSent;
    LanEventLog::Write(room->frame, "boss");
}

void CoopWaveServer::RosterCleared()
{
    if (battleScene != nullptr)
        battleScene->SpawFirework(true);
    NewWave();
}

void CoopWaveServer::NewWave()
{
    // Raised before GenerateBots, which derives the bots' level from it. The kills go back to 0 so
    // that they can be compared with the new roster's total.
    ++wave;
    kills = 0;
    bossDead = false;
    GenerateBots();
    Message(("Wave " + std::to_string(wave)).c_str(), 6.0f, GameColor(0.1f, 0.5f, 0.5f, 1.0f), 3.0f, 180.0f, 240.0f);
    if (battleScene != nullptr)
        battleScene->StopFloating();
    RestartSpawnTimer(kNewWaveDelay);
    room->netServer->Action(coop::NewWaveAction(wave).c_str(), 0);
    ++newWavesSent;
    LanEventLog::Write(room->frame, "wave", std::to_string(wave));
}

// --- timers ---

void CoopWaveServer::DidFinishAction(int id)
{
    // 0 is what spawnTimer holds when nothing is pending, so such an id must not reach the
    // comparison below.
    if (id == 0)
        return;
    if (id == spawnTimer) {
        int alive = CountAliveBots();
        if (CampaignGame::SpawnsNow(alive, static_cast<int>(botQueue.size()), finalGroup, maxAliveBots)) {
            SpawEnemyRagdoll();
            // Counts the bot just added, so the next delay fits the new number without another
            // walk over the world.
            ++alive;
        }
        // This timer has run out; clearing the id keeps the restart from stopping an action that
        // is already finished. The timer is armed again even if no bot came, so the check repeats.
        spawnTimer = 0;
        ScheduleSpawEnemy(alive);
        return;
    }
    CoopMode::DidFinishAction(id);
}

// --- the own player's buttons, gems and revive ---

void CoopWaveServer::DidPowerUp()
{
    if (ownFighter != nullptr)
        powers->manager->PowerUp(ownFighter);
}

void CoopWaveServer::DidDefend()
{
    if (ownFighter != nullptr)
        powers->manager->Defend(ownFighter);
}

void CoopWaveServer::DidTeleport(b2Vec2 const& target)
{
    if (ownFighter != nullptr)
        powers->manager->Teleport(ownFighter, target);
}

void CoopWaveServer::DidTeleportActive()
{
    if (ownFighter != nullptr)
        ownFighter->teleportFlag = ownFighter->teleportFlag == 0 ? 1 : 0;
}

void CoopWaveServer::UseGem(GemType gem)
{
    if (ownFighter == nullptr || ownFighter->bone == nullptr)
        return;
    RDBone* body = ownFighter->bone;
    if (gem == GEM_HEALTH_POTION) {
        // Read before the refill, since the words depend on how low the health was.
        float const before = body->Health();
        body->SetHealth(body->MaxHealth());
        if (body->Health() <= 0.0f)
            body->DisableAllAction();
        Say(ownFighter, before < kAlmostDead ? "Phewww, I'm almost die" : "I'm healing");
        Play("potiondrink");
    } else if (gem == GEM_MANA_POTION) {
        body->SetMana(body->Mana() + kManaGem);
        Say(ownFighter, "My power is back");
        Play("potiondrink");
    }
}

void CoopWaveServer::DidRevive()
{
    if (ownFighter != nullptr)
        ReviveRagdoll(ownFighter);
}

// Gives no health itself. It starts the bolt here and tells the joiners to show theirs; the stats
// return in GrantLife.
void CoopWaveServer::ReviveRagdoll(NetRagdoll* fighter)
{
    if (fighter == nullptr)
        return;
    if (magicBolt != nullptr)
        magicBolt->LifeBolt(fighter);
    room->netServer->Action(coop::LifeBoltAction(fighter->ownerId).c_str(), 0);
    LanEventLog::Write(room->frame, "lifebolt", std::to_string(fighter->ownerId));
}

void CoopWaveServer::GrantLife(Ragdoll* fighter)
{
    auto* networked = dynamic_cast<NetRagdoll*>(fighter);
    if (networked == nullptr || networked->bone == nullptr)
        return;
    ApplyPlayerStats(networked);
    // Follows ApplyPlayerStats because that sets the maximum for the fighter's level, to which the
    // mana is then filled.
    networked->bone->SetMana(networked->bone->MaxMana());
    if (NetPowerItem* item = powers->manager->FindItem(networked)) {
        item->DoPowerBoost();
        item->DoBlast();
    }
    Say(networked, "I'm back");
    // Request state is kept by connection, so the grant is reported only for an owner id of 0 or
    // more.
    if (networked->ownerId >= 0)
        requests.LifeGranted(networked->ownerId);
}

// --- the frame ---

void CoopWaveServer::Update()
{
    float const step = FrameFactor();
    lobbyView->Update(Touches());
    if (lostView != nullptr)
        lostView->Update(Touches());
    itemManager->Update(ragdollWorld);
    botControlManager->Update(GAME_CONTEXT);
    requests.Update(step);
    room->Update(step, battleScene != nullptr ? static_cast<int>(battleScene->nextMap) : 0);
    if (!started && room->serverOpen && ownFighter != nullptr && ownFighter->address.empty())
        ownFighter->address = room->GetServerAddress();
    lan::FollowOwnFighter(playerRagdoll, ownFighter);
    lan::MarkShipRiders(ragdollWorld, shipController);
    if (!boneBrokenEvents->queue.empty())
        room->netServer->Action(coop::BoneBrokenAction(boneBrokenEvents->GetNetData()).c_str(), 0);
    for (NetWBagItem* item : bagItems)
        item->Update();
    weaponBag->Update(Touches());
    if (started)
        spawnSetting->Update(Touches());
    infoDisplayer->Update();
    powers->Update(Touches());
}

void CoopWaveServer::DrawProgress(GameGraphic* graphic)
{
    std::string const label = "wave " + std::to_string(wave);
    // True once the first bot of the final group has left the queue: with finalGroup 1, as soon as
    // the queue is empty. It lasts until the next wave refills the queue.
    bool const flashing = static_cast<int>(botQueue.size()) < finalGroup;
    hud.DrawBar(graphic, 2.5f, coop::BarFill(kills, enemyTotal, finalGroup), flashing, label.c_str(), playerRagdoll,
                HorizonX(), FrameFactor());
}

void CoopWaveServer::SufDrawLayer(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    powers->Draw(graphic);
    weaponBag->Draw(graphic);
    // The waiting room's strip lies over the top of the view, where the fight's cards, bar
    // and counter would show through it: they come with the fight.
    if (!lobbyView->visible) {
        lan::DrawCards(graphic, infoDisplayer);
        spawnSetting->Draw(graphic);
        DrawProgress(graphic);
        hud.DrawKillCounter(graphic, kills);
    }
    lobbyView->Draw(graphic);
    lan::CoverFilmWhileLost(battleScene, lostView, processDelegate);
}

// --- co-op extreme ---

void CoopExtremeServer::GenerateBots()
{
    kills = 0;
    FillQueue(MakeRoster(true), enemyLevel);
}

std::string CoopExtremeServer::WelcomeMessage() const
{
    return coop::ExtremeWelcomeAction(gameSpeed, enemyTotal, kills, finalGroup);
}

void CoopExtremeServer::WinTheGame()
{
    ShowWin();
    room->netServer->Action(coop::ServerAction(coop::WinGame).c_str(), 0);
    ++winsSent;
    LanEventLog::Write(room->frame, "win");
}

void CoopExtremeServer::DrawProgress(GameGraphic* graphic)
{
    // Unlike in the waves mode, no new roster follows to end the flashing, so the boss's death has
    // to stop it.
    bool const flashing = static_cast<int>(botQueue.size()) < finalGroup && !bossDead;
    hud.DrawBar(graphic, 2.2f, coop::BarFill(kills, enemyTotal, finalGroup), flashing, nullptr, playerRagdoll,
                HorizonX(), FrameFactor());
}
