/*
 * Runs the host's side of a LAN room: it opens the server, announces the room, admits connections,
 * seats their fighters in the world and fetches custom pictures. Update drives the timers, the
 * server and the pictures once a frame. The connection callbacks share the peers table, keyed by
 * connection id: WelcomeNewPlayer makes an entry, ReadJoin gives it a fighter, GoodbyePlayer
 * erases it. Whatever depends on the game mode goes to the delegate. LanPowers, at the end, ties
 * the power manager to the player's own potion.
 */
#include "net/modes/LanHostRoom.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/SafeDelete.h"
#include "app/ui/ToastMessage.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/control/RDControlEasy.h"
#include "modes/shared/FloatingFighter.h"
#include "net/replication/NetControl.h"
#include "net/pictures/ImageReceiver.h"
#include "net/replication/NetData.h"
#include "net/transport/NetNumber.h"
#include "net/transport/UDPConnection.h"
#include "net/transport/UDPServer.h"
#include "net/lobby/LobbyView.h"
#include "net/lobby/NetPlayerInfo.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanModeSupport.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/power/NetPowerPotion.h"

#include <algorithm>
#include <cstdio>
#include <memory>

LanHostRoom::LanHostRoom(LanHostRoomDelegate* delegate, SocketLayer& sockets, RagdollWorld* world, int netMode)
    : delegate(delegate), sockets(sockets), world(world), netMode(netMode)
{
    netServer = new NetServer(this, sockets);
}

LanHostRoom::~LanHostRoom()
{
    // The pointer is nulled after the delete because GetServerAddress tests it. Picture receivers
    // are not deleted here: each is told to Delete, then handed to SAFE_DELETE.
    delete netServer;
    netServer = nullptr;
    for (ImageReceiver* receiver : receivers) {
        receiver->Delete();
        SAFE_DELETE->AddSafeObject(receiver);
    }
    receivers.clear();
}

void LanHostRoom::StartServer()
{
    serverOpen = netServer->server->Start();
    if (serverOpen) {
        // The first announcement comes one full period after opening, not at once.
        announceTimer = kAnnouncePeriod;
        failureTold = 0;
        if (waitingRoom != nullptr)
            waitingRoom->closedText.clear();
        // From here joiners can connect: what a script waits for before it sends any.
        LanEventLog::Write(frame, "open", netServer->server->OwnAddress());
    } else {
        // Update counts this down and calls StartServer again, so attempts repeat at this spacing
        // until one succeeds.
        retryTimer = kRetryPeriod;
        TellStartFailure();
    }
}

void LanHostRoom::TellStartFailure()
{
    using Failure = UDPServer::StartFailure;
    Failure const failure = netServer->server->LastStartFailure();
    char const* label = nullptr;
    char const* toast = nullptr;
    char const* line = nullptr;
    switch (failure) {
    case Failure::PortsInUse:
        label = kPortsInUseLabel;
        toast = "The LAN ports are in use:\nis another game running here?";
        line = "the LAN ports (TCP 44122, UDP 44123) are in use, so the room cannot open";
        break;
    case Failure::NoNetwork:
        label = kNoNetworkLabel;
        toast = "No private network found:\nnobody can hear this room";
        line = "no private network (10.x, 172.16-31.x or 192.168.x) is up, so nobody can hear the room";
        break;
    // Any other result leaves the label and the toast alone; the retry is already armed by
    // StartServer.
    default:
        return;
    }
    // Set on every failed attempt, ahead of the repeat check below, so a waiting room attached
    // between two attempts still gets its text.
    if (waitingRoom != nullptr)
        waitingRoom->closedText = label;
    // Retries repeat, so a failure is told only when it differs from the last one told: ports in
    // use, ports in use, no network gives two toasts, not three. A successful start resets this,
    // so a later failure is told again.
    if (failureTold == static_cast<int>(failure))
        return;
    failureTold = static_cast<int>(failure);
    std::fprintf(stderr, "tamberk_game: %s; trying again\n", line);
    LanEventLog::Write(frame, "unopened", label);
    if (TOAST_MESSAGE != nullptr)
        TOAST_MESSAGE->ShowMessage(toast, 3.5f, b2Vec2(0.0f, 0.0f), 300.0f, 0.0f, true);
}

std::string LanHostRoom::GetServerAddress() const
{
    return netServer != nullptr && serverOpen ? netServer->server->OwnAddress() : std::string();
}

void LanHostRoom::Update(float frameUnits, int map)
{
    ++frame;
    // The message allowance is per frame, so every count is cleared before the server runs and
    // this frame's messages are counted.
    for (auto& entry : peers)
        entry.second.messagesThisFrame = 0;
    netServer->Update();
    FinishPictures();
    ownPicture.Update();
    // The short circuit keeps the retry timer still while the server is open.
    if (!serverOpen && (retryTimer -= frameUnits) <= 0.0f)
        StartServer();
    // The timer restarts from a full period, not from the overshoot: with 1 unit left and a frame
    // of 3, the extra 2 are lost. The payload is the mode and the map with a comma between.
    if (serverOpen && announcing && announceTimer > 0.0f && (announceTimer -= frameUnits) <= 0.0f) {
        announceTimer = kAnnouncePeriod;
        std::string text;
        NetNumber::AppendInt(text, netMode);
        text += ',';
        NetNumber::AppendInt(text, map);
        netServer->server->SendBroadcastData(text.c_str());
    }
}

// Searches the world rather than peers. Ragdolls that are not networked are passed over, and when
// a registry is set, so are fighters tied to a different one. Null when nothing matches.
NetRagdoll* LanHostRoom::FindPlayer(int connectionId) const
{
    if (world == nullptr)
        return nullptr;
    for (Ragdoll* fighter : world->Ragdolls()) {
        auto* networked = dynamic_cast<NetRagdoll*>(fighter);
        if (networked != nullptr && networked->ownerId == connectionId &&
            (registry == nullptr || networked->itemRegistry == registry))
            return networked;
    }
    return nullptr;
}

// For a fighter about to go away: without this, ActionFromPlayer and GoodbyePlayer would hand on a
// stale pointer. The joined mark stays set, so the connection still cannot join a second time.
void LanHostRoom::ForgetFighter(NetRagdoll* fighter)
{
    for (auto& entry : peers) {
        if (entry.second.fighter == fighter)
            entry.second.fighter = nullptr;
    }
}

void LanHostRoom::WelcomeNewPlayer(int connectionId)
{
    // A fresh entry, so nothing carries over from an earlier use of the same id. It must exist
    // before messages arrive, since ActionFromPlayer ignores ids without one.
    peers[connectionId] = Peer();
    UDPConnection const* connection = netServer->server->FindConnection(connectionId);
    LanEventLog::Write(frame, "welcome",
                       std::to_string(connectionId) + " " + (connection != nullptr ? connection->Address() : std::string()));
    delegate->WelcomeNewPlayer(connectionId);
}

void LanHostRoom::GoodbyePlayer(int connectionId)
{
    auto const found = peers.find(connectionId);
    // Null when the connection left before joining; the delegate is told of the departure either
    // way.
    NetRagdoll* fighter = found != peers.end() ? found->second.fighter : nullptr;
    if (fighter != nullptr)
        lan::LetWorldRemove(fighter);
    if (found != peers.end())
        peers.erase(found);
    delegate->PlayerLeft(connectionId, fighter);
    LanEventLog::Write(frame, "left", std::to_string(connectionId));
}

void LanHostRoom::ActionFromPlayer(int connectionId, char* text)
{
    auto found = peers.find(connectionId);
    if (found == peers.end())
        return;
    Peer& peer = found->second;
    // Counted before any parsing, so unreadable messages use up the allowance too. Exactly
    // kMessagesPerFrame pass in a frame; the next one drops the connection.
    if (++peer.messagesThisFrame > kMessagesPerFrame) {
        Drop(connectionId, "flood");
        return;
    }
    // A look at the mark on a copy: the mode reads the message itself, in place.
    std::string copy = text != nullptr ? text : "";
    NetData record;
    if (text == nullptr || !record.UnpackData(copy.data()) || record.ints.empty()) {
        Strike(connectionId, "unreadable");
        return;
    }
    if (record.ints[0] == kJoinRequestMark) {
        ReadJoin(connectionId, peer, record);
        return;
    }
    // The mode is asked only when the mark is right, and its false answer costs a strike as well.
    // The fighter passed is null for a connection that has not joined yet.
    if (record.ints[0] != kModeActionMark || !delegate->ModeMessage(connectionId, peer.fighter, text))
        Strike(connectionId, "bad message");
}

void LanHostRoom::ReadJoin(int connectionId, Peer& peer, NetData const& record)
{
    JoinRequest request;
    // One fighter per connection: a second join would leave two fighters answering to one
    // joiner, and the joiner's own replica would be destroyed under it.
    if (peer.joined || !JoinRequest::Parse(record, request)) {
        Strike(connectionId, peer.joined ? "second join" : "bad join");
        return;
    }
    std::unique_ptr<NetRagdoll> built = delegate->CreateJoinerFighter(connectionId, request);
    // The delegate may decline by returning null. That costs no strike, and joined stays false, so
    // the connection may ask again.
    if (built == nullptr)
        return;
    NetRagdoll* fighter = SeatJoinerFighter(std::move(built), connectionId);
    peer.joined = true;
    peer.fighter = fighter;
    // The address has to be set before the picture branch below, which loads from it.
    if (UDPConnection* connection = netServer->server->FindConnection(connectionId))
        fighter->address = connection->Address();
    fighter->level = request.level;
    if (request.skin.skinType == JoinRequest::kCustomSkin) {
        auto* receiver = new ImageReceiver(request.skin.pictureWidth, request.skin.pictureHeight, sockets);
        // The receiver keeps the connection id, not the fighter, so FinishPictures can look the
        // fighter up again and cope with one that left during the transfer.
        receiver->ownerConnectionId = connectionId;
        receivers.push_back(receiver);
        receiver->Load(fighter->address.c_str());
    }
    ++joinedCount;
    delegate->JoinerFighterReady(connectionId, fighter);
    LanEventLog::Write(frame, "joined", std::to_string(connectionId) + " " + std::to_string(fighter->objectId));
}

void LanHostRoom::WillSendSnapshot()
{
    if (registry != nullptr)
        registry->ConfirmSources(world);
}

void LanHostRoom::DidRevemoNetItem(NetItem* replica) { netServer->RemoveObject(replica); }

void LanHostRoom::DidAddNetItem(NetItem* replica) { netServer->AddObject(replica); }

void LanHostRoom::StartGame(LobbyView* waitingRoom, std::string const& startAction)
{
    // Announcing ends before the start action goes out, so a room whose fight has begun is no
    // longer advertised.
    StopAnnouncing();
    HideWaitingRoom(waitingRoom);
    netServer->Action(startAction.c_str(), 0);
}

NetRagdoll* LanHostRoom::SeatOwnFighter(std::unique_ptr<NetRagdoll> built, Ragdoll* lobby, Setting const* saved)
{
    // The raw pointer is taken first because the world receives ownership through the move below;
    // afterwards it is only borrowed.
    NetRagdoll* fighter = built.get();
    ownPicture.Wear(fighter);
    // A saved level is forced into 1 to kMaxLevel: 0 becomes 1, and no saved setting also gives 1.
    fighter->level = saved != nullptr ? std::clamp(saved->level, 1, JoinRequest::kMaxLevel) : 1;
    lan::InstallControl(fighter, std::make_unique<RDControlEasy>(GAME_CONTEXT));
    netServer->AddObject(fighter);
    world->AddRagdoll(std::move(built));
    // The fighter takes over the lobby figure's place, then that figure is switched off so the two
    // do not stand together.
    if (lobby != nullptr && lobby->bone != nullptr) {
        fighter->bone->CopyLocation(lobby->bone);
        lobby->SetActive(false);
    }
    return fighter;
}

NetRagdoll* LanHostRoom::SeatJoinerFighter(std::unique_ptr<NetRagdoll> built, int connectionId)
{
    NetRagdoll* fighter = built.get();
    // A joiner's fighter floats in the lobby's pose while it waits for the fight.
    fighter->bone->SetRagdollPose(FloatingFighter::Pose());
    // FindPlayer matches on this id, so without it the joiner's picture could not find its
    // fighter.
    fighter->ownerId = connectionId;
    lan::InstallControl(fighter, std::make_unique<NetControl>(GAME_CONTEXT));
    world->AddRagdoll(std::move(built));
    netServer->AddObject(fighter);
    return fighter;
}

void LanHostRoom::Strike(int connectionId, char const* why)
{
    // The limit itself is tolerated: if kMaxStrikes were 3, the third strike would pass and the
    // fourth would drop the connection. An id without an entry is ignored.
    auto found = peers.find(connectionId);
    if (found != peers.end() && ++found->second.strikes > kMaxStrikes)
        Drop(connectionId, why);
}

void LanHostRoom::Drop(int connectionId, char const* why)
{
    // A connection can be condemned several times, for instance by more messages in the same
    // frame; remembering the id keeps the deletion and the log line to one.
    if (std::find(droppedConnections.begin(), droppedConnections.end(), connectionId) != droppedConnections.end())
        return;
    droppedConnections.push_back(connectionId);
    if (UDPConnection* connection = netServer->server->FindConnection(connectionId))
        connection->Delete();
    LanEventLog::Write(frame, "dropped", std::to_string(connectionId) + " " + why);
}

void LanHostRoom::FinishPictures()
{
    // Walks backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = receivers.size(); i-- > 0;) {
        ImageReceiver* receiver = receivers[i];
        if (!receiver->IsFinished())
            continue;
        NetRagdoll* fighter = FindPlayer(receiver->ownerConnectionId);
        // Finished does not mean complete: a transfer that ended short leaves the fighter's face
        // as it was. The receiver is released below in either case.
        if (receiver->IsComplete() && fighter != nullptr && fighter->skin != nullptr) {
            std::vector<uint8_t> const& pixels = receiver->Data();
            GameImage* image = GameImage::FromPixels(reinterpret_cast<char const*>(pixels.data()), pixels.size(),
                                                     receiver->Width(), receiver->Height());
            if (image != nullptr)
                fighter->skin->SetFace(std::make_unique<GameSprite>(image), true);
        }
        receiver->Delete();
        SAFE_DELETE->AddSafeObject(receiver);
        receivers.erase(receivers.begin() + static_cast<long>(i));
    }
}

// Does nothing for a view already hidden, so repeated calls are harmless. Otherwise it also lifts
// the no-attack mark from the listed fighters, which would otherwise stay on into the fight.
void HideWaitingRoom(LobbyView* view)
{
    if (view == nullptr || !view->visible)
        return;
    view->visible = false;
    for (NetPlayerInfo* row : view->rows) {
        if (row->ragdoll != nullptr && row->ragdoll->GetBone() != nullptr)
            row->ragdoll->GetBone()->SetNoAttack(false);
    }
}

// --- powers ---

LanPowers::LanPowers(NetRagdoll* own, NetPowerPotionDelegate* delegate)
    : manager(new NetPowerManager()), potion(new NetPowerPotion(own, delegate))
{
    // The potion takes its costs from the manager, so prices are set in one place.
    potion->powerUpCost = manager->powerUpCost;
    potion->defendCost = manager->defendCost;
    potion->teleportCost = manager->teleportCost;
}

LanPowers::~LanPowers()
{
    delete potion;
    delete manager;
}

void LanPowers::Update(GameInput* input)
{
    // The manager runs even without a fighter of one's own; only the potion needs one. Draw splits
    // the same way.
    manager->Update();
    if (potion->fighter == nullptr)
        return;
    potion->PowerPotionUpdate(input);
    potion->TeleportTargetUpdate(input);
}

void LanPowers::Draw(GameGraphic* graphic)
{
    manager->Draw(graphic);
    if (potion->fighter == nullptr)
        return;
    potion->DrawPotion(graphic);
    potion->DrawPowerButton(graphic);
}
