#include "net/modes/versus/VersusGameServer.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/SafeDelete.h"
#include "fighters/RagdollWorld.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/control/RDControlEasy.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcessDelegate.h"
#include "net/ImageReceiver.h"
#include "net/NetControl.h"
#include "net/NetNumber.h"
#include "net/UDPConnection.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/modes/versus/VersusMessages.h"
#include "net/objects/NetItem.h"
#include "scene/BattleScene.h"
#include "world_plugins/pickups/RDWPFood.h"
#include "world_plugins/pickups/RDWPWeapon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

Setting const* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

void InstallControl(Ragdoll* fighter, RDControl* control)
{
    if (fighter->bone != nullptr)
        fighter->bone->DisableAllAction();
    fighter->SetControl(control);
    fighter->controlEnabled = true;
}

void Welcome(RagdollWorld* world, Ragdoll* fighter)
{
    world->AddRagdoll(fighter);
    for (RDWorldPlugin* plugin : world->plugins)
        plugin->HelloRagdoll(fighter);
}

}  // namespace

VersusGameServer::~VersusGameServer()
{
    delete itemRegistry;
    itemRegistry = nullptr;
    delete netServer;
    netServer = nullptr;
    // Every fighter of the room leaves with the room; none keeps a pointer to the registry
    // that is gone.
    if (ragdollWorld != nullptr) {
        for (Ragdoll* fighter : ragdollWorld->ragdolls) {
            auto* networked = dynamic_cast<NetRagdoll*>(fighter);
            if (networked == nullptr)
                continue;
            networked->itemRegistry = nullptr;
            networked->active = false;
            if (networked->bone != nullptr) {
                networked->bone->health = networked->bone->maxHealth = 0.0f;
                networked->bone->DisableAllAction();
            }
            networked->dyingTime = 0.0f;
            networked->dyingCountdown = true;
        }
    }
    if (playerRagdoll != nullptr && ownFighter != nullptr && playerRagdoll->bone != nullptr && ownFighter->bone != nullptr)
        playerRagdoll->bone->CopyLocation(ownFighter->bone);
    if (playerRagdoll != nullptr)
        playerRagdoll->SetActive(true);
    for (ImageReceiver* receiver : receivers_) {
        receiver->Delete();
        SAFE_DELETE->AddSafeObject(receiver);
    }
    receivers_.clear();
    for (RDWorldPlugin* plugin : {foodPlugin_, weaponPlugin_}) {
        if (plugin != nullptr && ragdollWorld != nullptr)
            ragdollWorld->RemovePlugin(plugin);
        delete plugin;
    }
}

void VersusGameServer::InitProcess()
{
    Setting const* saved = Saved();
    gameSpeed = saved != nullptr && saved->speed > 0.0f ? saved->speed : 1.0f;
    zoom = saved != nullptr && saved->zoom > 0.0f ? saved->zoom : 1.0f;
    healthLevel = std::clamp(healthLevel, kMinRoomLevel, kMaxRoomLevel);
    strengthLevel = std::clamp(strengthLevel, kMinRoomLevel, kMaxRoomLevel);
    itemRegistry = new NetItemManager(this);
    netServer = new NetServer(this, *socketLayer);

    // The host's own fighter takes the lobby fighter's place.
    SkinInfo const look = ownPicture_.Look(saved, *socketLayer);
    b2Vec2 const position = playerRagdoll != nullptr ? playerRagdoll->GetPosition() : b2Vec2(0.0f, 5.0f);
    ownFighter = versus::BuildHostFighter(physicWorld, itemRegistry, position, look);
    ownPicture_.Wear(ownFighter);
    ownFighter->level = saved != nullptr ? std::clamp(saved->level, 1, JoinRequest::kMaxLevel) : 1;
    InstallControl(ownFighter, new RDControlEasy(GAME_CONTEXT));
    netServer->AddObject(ownFighter);
    Welcome(ragdollWorld, ownFighter);
    if (playerRagdoll != nullptr && playerRagdoll->bone != nullptr) {
        ownFighter->bone->CopyLocation(playerRagdoll->bone);
        playerRagdoll->SetActive(false);
    }
    VersusStats const stats = VersusStatsFor(healthLevel, strengthLevel);
    ownFighter->bone->health = ownFighter->bone->maxHealth = stats.health;
    ownFighter->bone->mana = ownFighter->bone->maxMana = stats.mana;
    ownFighter->bone->strength = stats.strength;

    if (laySword && RD_FACTORY != nullptr) {
        if (RDItem* sword = RD_FACTORY->CreateRDItem(ITEM_SWORD, ownFighter->GetPosition() + b2Vec2(3.0f, 0.0f)))
            ragdollWorld->AddItem(sword);
    }

    StartServer();
    WaitingRoomAdd(ownFighter);
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(gameSpeed);
}

void VersusGameServer::StartServer()
{
    serverOpen = netServer->server->Start();
    if (serverOpen) {
        announceTimer_ = kAnnouncePeriod;
        ownFighter->address = netServer->server->OwnAddress();
    } else {
        retryTimer_ = kRetryPeriod;
    }
}

std::string VersusGameServer::GetServerAddress() const
{
    return netServer != nullptr ? netServer->server->OwnAddress() : std::string();
}

void VersusGameServer::SetGameSpeed(float speed)
{
    if (!std::isfinite(speed))
        return;
    gameSpeed = std::clamp(speed, kMinGameSpeed, kMaxGameSpeed);
    if (netServer != nullptr)
        netServer->Action(PackModeAction(ServerGameSpeed, SpeedText(gameSpeed).c_str()).c_str(), 0);
}

void VersusGameServer::StartGame()
{
    if (started)
        return;
    announceTimer_ = 0.0f;
    netServer->Action(PackModeAction(ServerStartGame, "").c_str(), 0);
    if (battleScene != nullptr) {
        auto* food = new RDWPFood(battleScene, true, true);
        ragdollWorld->AddPlugin(food);
        foodPlugin_ = food;
        auto* weapon = new RDWPWeapon(battleScene);
        weapon->StartRockDrops();
        ragdollWorld->AddPlugin(weapon);
        weaponPlugin_ = weapon;
    }
    versus::AnnounceStart(battleScene, GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr);
    started = true;
    LanEventLog::Write(frame, "start", std::to_string(CountStanding()));
}

// --- joiners ---

void VersusGameServer::WelcomeNewPlayer(int connectionId)
{
    peers_[connectionId] = Peer();
    UDPConnection const* connection = netServer->server->FindConnection(connectionId);
    LanEventLog::Write(frame, "welcome",
                       std::to_string(connectionId) + " " + (connection != nullptr ? connection->Address() : std::string()));
    netServer->ActionTo(connectionId, PackModeAction(ServerWelcome, SpeedText(gameSpeed).c_str()).c_str(), 0);
    // A joiner that comes while the fight runs would otherwise never hear that it started,
    // and its power buttons would stay dead for the whole match.
    if (started)
        netServer->ActionTo(connectionId, PackModeAction(ServerStartGame, "").c_str(), 0);
    // The host's own custom picture is served from here once the picture of the own head can
    // be read as pixels (the picture stream plugs in at this point).
}

void VersusGameServer::GoodbyePlayer(int connectionId)
{
    auto const found = peers_.find(connectionId);
    NetRagdoll* fighter = FindPlayer(connectionId);
    if (fighter != nullptr) {
        if (fighter->bone != nullptr) {
            fighter->bone->health = 0.0f;
            fighter->bone->DisableAllAction();
        }
        fighter->dyingTime = 0.0f;
        fighter->dyingCountdown = true;
        WaitingRoomRemove(fighter);
    }
    if (found != peers_.end())
        peers_.erase(found);
    LanEventLog::Write(frame, "left", std::to_string(connectionId));
}

void VersusGameServer::ActionFromPlayer(int connectionId, char* text)
{
    auto found = peers_.find(connectionId);
    if (found == peers_.end())
        return;
    Peer& peer = found->second;
    if (++peer.messagesThisFrame > kMessagesPerFrame) {
        Drop(connectionId, "flood");
        return;
    }
    NetData record;
    if (text == nullptr || !record.UnpackData(text) || record.ints.empty()) {
        Strike(connectionId, peer, "unreadable");
        return;
    }
    if (record.ints[0] == kJoinRequestMark) {
        ReadJoin(connectionId, peer, record);
        return;
    }
    int32_t kind = 0;
    if (!ModeActionKind(record, kind) || kind < PlayerControlInput || kind > PlayerTeleportTo) {
        Strike(connectionId, peer, "unknown message");
        return;
    }
    if (peer.fighter == nullptr)
        return;
    ReadAction(peer, kind, record.text);
    if (peer.strikes > kMaxStrikes)
        Drop(connectionId, "bad messages");
}

void VersusGameServer::ReadJoin(int connectionId, Peer& peer, NetData const& record)
{
    JoinRequest request;
    // One fighter per connection: a second join would leave two fighters answering to one
    // joiner, and the joiner's own replica would be destroyed under it.
    if (peer.joined || !JoinRequest::Parse(record, request)) {
        Strike(connectionId, peer, peer.joined ? "second join" : "bad join");
        return;
    }
    peer.joined = true;
    NetRagdoll* fighter = CreatePlayer(connectionId, request.skin);
    peer.fighter = fighter;
    peer.control = static_cast<NetControl*>(fighter->control);
    std::vector<UDPConnection*> const& connections = netServer->server->Connections();
    for (size_t i = connections.size(); i-- > 0;) {
        if (connections[i]->Id() == connectionId) {
            fighter->address = connections[i]->Address();
            break;
        }
    }
    fighter->level = request.level;
    VersusStats const stats = VersusStatsFor(healthLevel, strengthLevel);
    fighter->bone->health = fighter->bone->maxHealth = stats.health;
    fighter->bone->mana = fighter->bone->maxMana = stats.mana;
    fighter->bone->strength = stats.strength;
    WaitingRoomAdd(fighter);
    if (request.skin.skinType == JoinRequest::kCustomSkin) {
        auto* receiver = new ImageReceiver(request.skin.pictureWidth, request.skin.pictureHeight, *socketLayer);
        receiver->ownerConnectionId = connectionId;
        receivers_.push_back(receiver);
        receiver->Load(fighter->address.c_str());
    }
    ++joinedCount_;
    LanEventLog::Write(frame, "joined",
                       std::to_string(connectionId) + " " + std::to_string(fighter->objectId) + " " + fighter->address);
}

void VersusGameServer::ReadAction(Peer& peer, int32_t kind, char* text)
{
    NetRagdoll* fighter = peer.fighter;
    switch (kind) {
    case PlayerControlInput:
        if (!fighter->controlEnabled || peer.control == nullptr || fighter->control != peer.control)
            return;
        // A real phone sends one text a frame; a burst beyond a few is no finger, only extra
        // control steps in one frame.
        if (++peer.controlsThisFrame > kControlTextsPerFrame)
            return;
        if (!peer.control->ApplyNetData(text))
            ++peer.strikes;
        return;
    case PlayerPowerUp:
        if (started && versus::IsStanding(fighter))
            PowerUpFighter(fighter);
        return;
    case PlayerDefend:
        if (started && versus::IsStanding(fighter))
            DefendFighter(fighter);
        return;
    case PlayerTeleportToggle:
        fighter->teleportFlag = fighter->teleportFlag == 0 ? 1 : 0;
        return;
    case PlayerTeleportTo: {
        float x = 0.0f, y = 0.0f;
        if (!ParseTeleport(text, x, y)) {
            ++peer.strikes;
            return;
        }
        if (versus::IsStanding(fighter))
            TeleportFighter(fighter, ClampToMap(b2Vec2(x, y)));
        return;
    }
    default:
        return;
    }
}

void VersusGameServer::Strike(int connectionId, Peer& peer, char const* why)
{
    if (++peer.strikes > kMaxStrikes)
        Drop(connectionId, why);
}

void VersusGameServer::Drop(int connectionId, char const* why)
{
    if (std::find(droppedConnections.begin(), droppedConnections.end(), connectionId) != droppedConnections.end())
        return;
    droppedConnections.push_back(connectionId);
    // Closed now; the next update reaps it and its fighter leaves as any leaver's does.
    if (UDPConnection* connection = netServer->server->FindConnection(connectionId))
        connection->Delete();
    LanEventLog::Write(frame, "dropped", std::to_string(connectionId) + " " + why);
}

b2Vec2 VersusGameServer::ClampToMap(b2Vec2 target) const
{
    if (battleScene == nullptr)
        return target;
    // Space maps have no ground area to hold a target to: the deck's surroundings instead.
    float const half = std::max(battleScene->playableWidth * 0.5f, 10.0f);
    b2Vec2 const centre = battleScene->fixedPoint;
    return b2Vec2(std::clamp(target.x, centre.x - half, centre.x + half),
                  std::clamp(target.y, centre.y - 20.0f, centre.y + 60.0f));
}

NetRagdoll* VersusGameServer::CreatePlayer(int connectionId, SkinInfo const& look)
{
    b2Vec2 const fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    NetRagdoll* fighter = versus::BuildHostFighter(physicWorld, itemRegistry, fixed + b2Vec2(0.0f, 5.0f), look);
    fighter->bone->SetRagdollPose(versus::FloatingPose());
    fighter->ownerId = connectionId;
    InstallControl(fighter, new NetControl(GAME_CONTEXT));
    Welcome(ragdollWorld, fighter);
    netServer->AddObject(fighter);
    return fighter;
}

NetRagdoll* VersusGameServer::FindPlayer(int connectionId)
{
    if (ragdollWorld == nullptr)
        return nullptr;
    for (Ragdoll* fighter : ragdollWorld->ragdolls) {
        auto* networked = dynamic_cast<NetRagdoll*>(fighter);
        if (networked != nullptr && networked->ownerId == connectionId && networked->itemRegistry == itemRegistry)
            return networked;
    }
    return nullptr;
}

int VersusGameServer::CountStanding() const
{
    int standing = 0;
    if (ragdollWorld == nullptr)
        return 0;
    // Only the fighters of this room: the lobby's switched-off fighter still has its health.
    for (Ragdoll* fighter : ragdollWorld->ragdolls) {
        if (versus::IsStanding(fighter) && static_cast<NetRagdoll*>(fighter)->itemRegistry == itemRegistry)
            ++standing;
    }
    return standing;
}

// --- the fight ---

void VersusGameServer::RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const&, HitType, void*)
{
    if (std::fabs(damage) < 1e-5f || victim == nullptr || victim->bone == nullptr)
        return;
    if (victim == ownFighter && battleScene != nullptr)
        battleScene->hurtFlash += 0.4f;
    if (victim->bone->health > 0.0f)
        return;
    if (victim->type == 1 && GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("death", 1.0f, false);
    if (gameOver || CountStanding() >= 2)
        return;
    gameOver = true;
    netServer->Action(PackModeAction(ServerGameOver, "").c_str(), 0);
    ending.Begin();
    NetRagdoll* winner = nullptr;
    for (Ragdoll* fighter : ragdollWorld->ragdolls) {
        if (versus::IsStanding(fighter) && static_cast<NetRagdoll*>(fighter)->itemRegistry == itemRegistry)
            winner = static_cast<NetRagdoll*>(fighter);
    }
    LanEventLog::Write(frame, "gameover", std::to_string(winner != nullptr ? winner->objectId : -1));
}

void VersusGameServer::GoodbyeRagdoll(Ragdoll* fighter)
{
    auto* networked = dynamic_cast<NetRagdoll*>(fighter);
    if (networked == nullptr)
        return;
    if (netServer != nullptr)
        netServer->RemoveObject(networked);
    for (auto& [id, peer] : peers_) {
        if (peer.fighter == networked) {
            peer.fighter = nullptr;
            peer.control = nullptr;
        }
    }
    if (networked == ownFighter)
        ownFighter = nullptr;
}

void VersusGameServer::DidRevemoNetItem(NetItem* replica)
{
    if (netServer != nullptr)
        netServer->RemoveObject(replica);
}

void VersusGameServer::DidAddNetItem(NetItem* replica)
{
    if (netServer != nullptr)
        netServer->AddObject(replica);
}

void VersusGameServer::WillSendSnapshot()
{
    if (itemRegistry != nullptr)
        itemRegistry->ConfirmSources(ragdollWorld);
}

// --- the own player's buttons ---

void VersusGameServer::DidPowerUp()
{
    if (started && versus::IsStanding(ownFighter))
        PowerUpFighter(ownFighter);
}

void VersusGameServer::DidDefend()
{
    if (started && versus::IsStanding(ownFighter))
        DefendFighter(ownFighter);
}

void VersusGameServer::DidTeleport(b2Vec2 const& point)
{
    if (versus::IsStanding(ownFighter))
        TeleportFighter(ownFighter, point);
}

void VersusGameServer::DidTeleportActive()
{
    if (ownFighter != nullptr)
        ownFighter->teleportFlag = ownFighter->teleportFlag == 0 ? 1 : 0;
}

// --- the frame ---

void VersusGameServer::Update()
{
    ++frame;
    float const step = FrameFactor();
    for (auto& [id, peer] : peers_) {
        peer.messagesThisFrame = 0;
        peer.controlsThisFrame = 0;
    }
    if (itemRegistry != nullptr)
        itemRegistry->Update(ragdollWorld);
    netServer->Update();
    FinishPictures();
    ownPicture_.Update();

    if (!serverOpen && (retryTimer_ -= step) <= 0.0f)
        StartServer();
    if (serverOpen && !started && announceTimer_ > 0.0f && (announceTimer_ -= step) <= 0.0f) {
        announceTimer_ = kAnnouncePeriod;
        std::string text = "1,";
        NetNumber::AppendInt(text, battleScene != nullptr ? static_cast<int32_t>(battleScene->nextMap) : 0);
        netServer->server->SendBroadcastData(text.c_str());
    }
    if (!started && startWithJoiners > 0 && joinedCount_ >= startWithJoiners)
        StartGame();

    if (playerRagdoll != nullptr && ownFighter != nullptr && playerRagdoll->bone != nullptr && ownFighter->bone != nullptr)
        playerRagdoll->bone->CopyLocation(ownFighter->bone);
    for (Ragdoll* fighter : ragdollWorld->ragdolls) {
        if (auto* networked = dynamic_cast<NetRagdoll*>(fighter))
            networked->onShip = false;
    }
    ending.Update(step, gameSpeed, processDelegate, battleScene, ownFighter);
    LogPoses();
}

void VersusGameServer::FinishPictures()
{
    for (size_t i = receivers_.size(); i-- > 0;) {
        ImageReceiver* receiver = receivers_[i];
        if (!receiver->IsFinished())
            continue;
        NetRagdoll* fighter = FindPlayer(receiver->ownerConnectionId);
        if (receiver->IsComplete() && fighter != nullptr && fighter->skin != nullptr) {
            std::vector<uint8_t> const& pixels = receiver->Data();
            GameImage* image = GameImage::FromPixels(reinterpret_cast<char const*>(pixels.data()), pixels.size(),
                                                     receiver->Width(), receiver->Height());
            if (image != nullptr)
                fighter->skin->SetFace(new GameSprite(image), true);
        }
        receiver->Delete();
        SAFE_DELETE->AddSafeObject(receiver);
        receivers_.erase(receivers_.begin() + static_cast<long>(i));
    }
}

void VersusGameServer::LogPoses()
{
    if (!LanEventLog::IsOpen() || frame % LanEventLog::kPoseEvery != 0)
        return;
    for (Ragdoll* fighter : ragdollWorld->ragdolls) {
        auto* networked = dynamic_cast<NetRagdoll*>(fighter);
        if (networked != nullptr && networked->active && networked->itemRegistry == itemRegistry)
            LanEventLog::Write(frame, "pose", versus::PoseLine(networked));
    }
    for (NetItem* item : itemRegistry->items) {
        if (item->sourceItem != nullptr)
            LanEventLog::Write(frame, "item", versus::ItemLine(item->objectId, item->itemType, item->sourceItem->GetPosition()));
    }
}
