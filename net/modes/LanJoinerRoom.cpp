#include "net/modes/LanJoinerRoom.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameInput.h"
#include "app/ui/SafeDelete.h"
#include "app/ui/ToastMessage.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "modes/GameProcess.h"
#include "modes/GameProcessDelegate.h"
#include "net/pictures/ImageReceiver.h"
#include "net/transport/NetNumber.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanModeSupport.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/modes/versus/VersusMessages.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/bots/NetBotControl.h"
#include "scene/BattleScene.h"
#include "widgets/SkinItem.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

// Draws the item replicas inside the world's plug-in pass, before every other plug-in.
class ItemDrawHook : public RDWorldPlugin {
public:
    explicit ItemDrawHook(NetItemManager* registry) : registry(registry) {}
    void Draw(GameGraphic* graphic) override
    {
        for (NetItem* item : registry->items)
            item->Draw(graphic);
    }
    NetItemManager* registry;
};

// The look a host's record claims, held to what this phone can show (the same bounds as the
// host puts on a join).
SkinInfo RecordLook(NetData const& record)
{
    NetData join;
    join.ints = {kJoinRequestMark, record.ints[5], record.ints[6], record.ints[7], record.ints[8],
                 record.ints[9],   record.ints[10], record.ints[11], 1};
    JoinRequest request;
    JoinRequest::Parse(join, request);
    return request.skin;
}

size_t CountFighters(std::vector<NetObject*> const& replicas)
{
    return static_cast<size_t>(std::count_if(replicas.begin(), replicas.end(), [](NetObject const* object) {
        return object->kind == NetObjectFighter;
    }));
}

void ShowToast(char const* text)
{
    // Long enough to be read, and to last until the next try of a connection that retries.
    if (TOAST_MESSAGE != nullptr)
        TOAST_MESSAGE->ShowMessage(text, 3.5f, b2Vec2(0.0f, 0.0f), 240.0f, 0.0f, true);
}

}  // namespace

LanJoinerRoom::LanJoinerRoom(LanJoinerRoomDelegate* delegate, GameProcess* mode, SocketLayer& sockets,
                             std::string hostAddress)
    : delegate(delegate), mode(mode), sockets(sockets), hostAddress(std::move(hostAddress))
{
}

LanJoinerRoom::~LanJoinerRoom()
{
    RagdollWorld* world = mode->ragdollWorld;
    // Out of the world first; deleted once the fighters are released.
    std::unique_ptr<RDWorldPlugin> hook;
    if (world != nullptr && drawHook != nullptr)
        hook = world->RemovePlugin(drawHook);
    lan::ReleaseFighters(world, itemRegistry, lan::Leaving::Everyone, ownFighter);
    hook.reset();
    drawHook = nullptr;
    delete netClient;
    netClient = nullptr;
    delete itemRegistry;
    itemRegistry = nullptr;
    lan::RestoreLobbyFighter(mode->playerRagdoll, ownFighter);
    for (ImageReceiver* receiver : receivers) {
        receiver->Delete();
        SAFE_DELETE->AddSafeObject(receiver);
    }
    receivers.clear();
}

void LanJoinerRoom::Open(Setting const* saved)
{
    itemRegistry = new NetItemManager(nullptr);
    drawHook = mode->ragdollWorld->InsertPluginFront(std::make_unique<ItemDrawHook>(itemRegistry));
    netClient = new NetClient(this, sockets);

    Ragdoll* lobby = mode->playerRagdoll;
    BattleScene* scene = mode->battleScene;
    replicaGroup = lobby != nullptr && lobby->bone != nullptr ? lobby->bone->Group() : -1;
    b2Vec2 const fixed = scene != nullptr ? scene->fixedPoint : b2Vec2(0.0f, 0.0f);
    SkinInfo const look = versus::OwnSkinInfo(saved);
    std::unique_ptr<NetRagdoll> own = versus::BuildReplicaFighter(mode->physicWorld, itemRegistry, replicaGroup, 1,
                                                                  fixed + b2Vec2(0.0f, 5.0f), look);
    // Without a face to show, the built-in head it was dressed with stays.
    if (saved != nullptr && look.skinType == SKIN_TYPE_CUSTOM) {
        if (std::unique_ptr<GameSprite> face = SkinItem::GetSkin(SKIN_TYPE_CUSTOM, saved->selectedSkinExt))
            own->skin->SetFace(std::move(face), true);
    }
    ownFighter = own.get();
    mode->ragdollWorld->AddRagdoll(std::move(own));
    if (lobby != nullptr && lobby->bone != nullptr) {
        float const oldY = lobby->GetPosition().y;
        lobby->bone->SetPosition(ownFighter->GetPosition());
        ownFighter->bone->CopyLocation(lobby->bone);
        lobby->SetActive(false);
        if (scene != nullptr) {
            scene->cameraCenter.x = fixed.x;
            scene->cameraCenter.y += ownFighter->GetPosition().y - oldY;
            scene->SetZoom(scene->zoom);
        }
    }
    touching = false;
    DoConnect();
}

void LanJoinerRoom::DoConnect()
{
    // The connect waits at most a few seconds of its own (UDPClient), never for ever.
    netClient->connected = netClient->client->Connect(hostAddress.c_str());
    connectTimer = kConnectPeriod;
    connectedFor = 0.0f;
    welcomedFor = 0.0f;
    welcomed = false;
}

void LanJoinerRoom::NetUpdate()
{
    ++frame;
    if (!leftRoom) {
        if (netClient->connected && !netClient->client->IsConnected()) {
            netClient->connected = false;
            GoodbyeServer();
        } else {
            if (netClient->connected)
                netClient->ListenData();
            FinishPictures();
            ownPicture.Update();
            float const units = FrameFactor();
            if (!netClient->connected) {
                if ((connectTimer -= units) <= 0.0f) {
                    ShowToast(kTryingText);
                    DoConnect();
                }
            } else if (!welcomed) {
                connectedFor += units;
                // Nothing at all came (a stale room, a host that stopped), or the host never
                // finished its welcome: a half-made join is closed rather than kept for ever.
                if (connectedFor >= kConnectPeriod && !netClient->client->ReceivedData())
                    Reconnect("silent");
                else if (connectedFor >= kWelcomeWait)
                    Reconnect("no welcome");
            } else if (!netClient->receivedSnapshot && (welcomedFor += units) >= kSnapshotWait) {
                // Welcomed on the reliable channel, yet no snapshot: the fast channel does not
                // reach this phone (a firewall that drops what comes in by UDP).
                LanEventLog::Write(frame, "nodata");
                std::fprintf(stderr, "tamberk_game: no game data from the host %s: is UDP port 44123 blocked?\n",
                             hostAddress.c_str());
                netClient->client->Stop();
                netClient->connected = false;
                LeaveRoom(kNoDataText);
            }
        }
    }
    lan::FollowOwnFighter(mode->playerRagdoll, ownFighter);
}

void LanJoinerRoom::Reconnect(char const* why)
{
    LanEventLog::Write(frame, "reconnect", why);
    ShowToast(kTryingText);
    // What this connection made goes with it; the own fighter waits for its next id.
    netClient->ClearInactiveObject("");
    delete netClient;
    netClient = new NetClient(this, sockets);
    if (ownFighter != nullptr) {
        // Its next record, before the new client lists it, must not look up the old client.
        ownFighter->ownerId = -1;
        ownFighter->delegate = nullptr;
    }
    touching = false;
    DoConnect();
}

void LanJoinerRoom::LeaveRoom(char const* said)
{
    if (leftRoom)
        return;
    leftRoom = true;
    ShowToast(said);
    LanEventLog::Write(frame, "lobby");
    if (GameProcessDelegate* screen = mode->processDelegate) {
        screen->DelayAds(60.0f);
        screen->SwitchGame(PROCESS_LAN);
    }
    delegate->LeftRoom();
}

bool LanJoinerRoom::Capped(size_t live, size_t cap, bool& said, char const* what)
{
    if (live < cap)
        return false;
    if (!said) {
        said = true;
        LanEventLog::Write(frame, "capped", std::string(what) + " " + std::to_string(cap));
        std::fprintf(stderr, "tamberk_game: the host %s sends more %s than a room holds; past %zu they are dropped\n",
                     hostAddress.c_str(), what, cap);
    }
    return true;
}

void LanJoinerRoom::SendJoin(Setting const* saved)
{
    JoinRequest request;
    request.skin = ownPicture.Look(saved, sockets);
    request.level = saved != nullptr ? std::clamp(saved->level, 1, JoinRequest::kMaxLevel) : 1;
    Send(request.Pack(), false);
}

std::vector<Ragdoll*> LanJoinerRoom::RoomFighters() const
{
    std::vector<Ragdoll*> fighters;
    for (Ragdoll* fighter : mode->ragdollWorld->Ragdolls()) {
        auto* networked = dynamic_cast<NetRagdoll*>(fighter);
        if (networked != nullptr && networked->itemRegistry == itemRegistry)
            fighters.push_back(fighter);
    }
    return fighters;
}

void LanJoinerRoom::UpdateItems()
{
    for (NetItem* item : itemRegistry->items)
        item->Update();
}

void LanJoinerRoom::Send(std::string const& message, bool fast)
{
    if (netClient == nullptr || !netClient->connected)
        return;
    if (fast)
        netClient->FastAction(message.c_str(), 0);
    else
        netClient->Action(message.c_str(), 0);
}

void LanJoinerRoom::RemoteControl(GameInput const* input)
{
    if (ownFighter == nullptr || ownFighter->ownerId < 0 || GAME_CONTEXT == nullptr || input == nullptr)
        return;
    Finger const* fingers = input->fingers;
    if (fingers[0].state == 1)
        touching = true;
    else if (!touching)
        return;
    GameCamera const* camera = GAME_CONTEXT->camera;
    std::string text;
    NetNumber::AppendFloat(text, camera != nullptr ? camera->centre.x : 0.0f);
    text += ',';
    NetNumber::AppendFloat(text, camera != nullptr ? camera->centre.y : 0.0f);
    text += ',';
    NetNumber::AppendFloat(text, camera != nullptr ? camera->zoom : 1.0f);
    for (int i = 0; i < 2; ++i) {
        Finger const& finger = fingers[i];
        bool const moved = finger.prevX != finger.x || finger.prevY != finger.y;
        text += ',';
        NetNumber::AppendInt(text, finger.state);
        text += ',';
        NetNumber::AppendFloat(text, finger.camX);
        text += ',';
        NetNumber::AppendFloat(text, finger.camY);
        text += ',';
        NetNumber::AppendInt(text, moved ? 1 : 0);
    }
    Send(PackModeAction(0, text.c_str()), true);
    if (fingers[0].state == 2)
        touching = false;
}

void LanJoinerRoom::WelcomeOnboard(int ownId)
{
    if (ownFighter != nullptr)
        ownFighter->ownerId = ownId;
    delegate->Onboard(ownId);
    LanEventLog::Write(frame, "joined", std::to_string(ownId));
}

void LanJoinerRoom::GoodbyeServer()
{
    // The host quit, or dropped this phone: either way its room is gone for us. A connection
    // that closes before any welcome is a room that could not be joined.
    LeaveRoom(welcomed ? kHostLeftText : kNotJoinedText);
}

void LanJoinerRoom::ActionFromServer(char* text)
{
    // The host's first message after its Onboard completes the welcome.
    if (netClient != nullptr && netClient->ownId >= 0)
        welcomed = true;
    delegate->ActionFromServer(text);
}

NetObject* LanJoinerRoom::CreateNetObject(NetData const& record)
{
    switch (record.ints[1]) {
    case NetObjectFighter: {
        if (record.ints.size() < NetRagdoll::kRecordInts)
            return nullptr;
        if (record.ints[2] == netClient->ownId && netClient->ownId >= 0) {
            // The own fighter is built here at the start and listed once; a second record
            // with our id (a confused or hostile host) would make two replicas share it.
            if (ownFighter == nullptr ||
                std::find(netClient->replicas.begin(), netClient->replicas.end(), ownFighter) != netClient->replicas.end())
                return nullptr;
            ownFighter->ApplyNetData(record);
            return ownFighter->objectId == record.ints[0] ? ownFighter : nullptr;
        }
        if (Capped(CountFighters(netClient->replicas), kMaxFighters, fightersCapSaid, "fighters"))
            return nullptr;
        return CreateReplica(record);
    }
    case NetObjectItem: {
        if (record.ints.size() < 3 || Capped(itemRegistry->items.size(), kMaxItems, itemsCapSaid, "items"))
            return nullptr;
        NetItem* item = itemRegistry->CreateNetItem(static_cast<RDItemTypeEnum>(record.ints[2]));
        if (item == nullptr)
            return nullptr;
        item->ApplyNetData(record);
        if (item->objectId != record.ints[0]) {
            // A record the family refused: listed under no id, it would be made again and
            // again; it is asked again with the next snapshot instead.
            delete item;
            return nullptr;
        }
        itemRegistry->items.push_back(item);
        return item;
    }
    case NetObjectBotControl:
        return NetBotControl::CreateReplica(record, netClient);
    default:
        return nullptr;
    }
}

NetRagdoll* LanJoinerRoom::CreateReplica(NetData const& record)
{
    SkinInfo const look = RecordLook(record);
    int const type = record.ints[3] == 1 ? 1 : 2;
    std::unique_ptr<NetRagdoll> built = delegate->BuildReplica(record, type, look);
    if (built == nullptr)
        return nullptr;
    built->ApplyNetData(record);
    // The record did not parse: nothing is shown for it, and it is asked again.
    if (built->objectId != record.ints[0])
        return nullptr;
    NetRagdoll* replica = built.get();
    mode->ragdollWorld->AddRagdoll(std::move(built));
    if (type == 1 && look.skinType == JoinRequest::kCustomSkin) {
        auto* receiver = new ImageReceiver(look.pictureWidth, look.pictureHeight, sockets);
        receiver->ownerConnectionId = replica->ownerId;
        receivers.push_back(receiver);
        // Load refuses anything but a dotted private address.
        receiver->Load(replica->address.c_str());
    }
    delegate->ReplicaAdded(replica);
    return replica;
}

void LanJoinerRoom::DestroyNetObject(NetObject* replica)
{
    if (NetItem* item = NetItem::FromObject(replica)) {
        itemRegistry->RemoveItem(item);
        return;
    }
    NetRagdoll* fighter = NetRagdoll::FromObject(replica);
    // The own fighter is the mode's: a marker that no longer lists it only unlists it. A bot
    // control goes with its fighter.
    if (fighter == nullptr || fighter == ownFighter)
        return;
    lan::LetWorldRemove(fighter);
}

void LanJoinerRoom::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (fighter == ownFighter)
        ownFighter = nullptr;
    if (netClient == nullptr)
        return;
    NetBotControl::ForgetFighter(netClient, fighter);
    auto& replicas = netClient->replicas;
    replicas.erase(std::remove(replicas.begin(), replicas.end(), dynamic_cast<NetObject*>(fighter)), replicas.end());
}

void LanJoinerRoom::FinishPictures()
{
    for (size_t i = receivers.size(); i-- > 0;) {
        ImageReceiver* receiver = receivers[i];
        if (!receiver->IsFinished())
            continue;
        if (receiver->IsComplete()) {
            for (Ragdoll* fighter : mode->ragdollWorld->Ragdolls()) {
                auto* networked = dynamic_cast<NetRagdoll*>(fighter);
                // Only players wear pictures: the bots share the host's owner id.
                if (networked == nullptr || networked->type != 1 || networked->ownerId != receiver->ownerConnectionId ||
                    networked->skin == nullptr)
                    continue;
                std::vector<uint8_t> const& pixels = receiver->Data();
                if (GameImage* image = GameImage::FromPixels(reinterpret_cast<char const*>(pixels.data()), pixels.size(),
                                                             receiver->Width(), receiver->Height()))
                    networked->skin->SetFace(std::make_unique<GameSprite>(image), true);
                break;
            }
        }
        receiver->Delete();
        SAFE_DELETE->AddSafeObject(receiver);
        receivers.erase(receivers.begin() + static_cast<long>(i));
    }
}
