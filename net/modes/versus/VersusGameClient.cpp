#include "net/modes/versus/VersusGameClient.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameInput.h"
#include "app/ui/SafeDelete.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "modes/GameProcessDelegate.h"
#include "net/ImageReceiver.h"
#include "net/NetNumber.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/modes/versus/VersusMessages.h"
#include "net/objects/NetItem.h"
#include "net/objects/melee/NetMeleeItem.h"
#include "scene/BattleScene.h"
#include "widgets/SkinItem.h"

#include <algorithm>
#include <cmath>

namespace {

float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

Setting const* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

// Draws the item replicas inside the world's plug-in pass, before every other plug-in.
class ItemDrawHook : public RDWorldPlugin {
public:
    explicit ItemDrawHook(NetItemManager* registry) : registry(registry) {}
    void Draw(GameGraphic* graphic) override
    {
        if (registry == nullptr)
            return;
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

}  // namespace

VersusGameClient::VersusGameClient(GameProcessDelegate* delegate, char const* host)
    : hostAddress(host != nullptr ? host : "")
{
    processDelegate = delegate;
}

VersusGameClient::~VersusGameClient()
{
    if (ragdollWorld != nullptr) {
        for (size_t i = ragdollWorld->plugins.size(); i-- > 0;) {
            if (auto* hook = dynamic_cast<ItemDrawHook*>(ragdollWorld->plugins[i])) {
                ragdollWorld->RemovePlugin(hook);
                delete hook;
            }
        }
        for (Ragdoll* fighter : ragdollWorld->ragdolls) {
            auto* networked = dynamic_cast<NetRagdoll*>(fighter);
            if (networked == nullptr || networked->itemRegistry != itemRegistry)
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
    delete netClient;
    netClient = nullptr;
    delete itemRegistry;
    itemRegistry = nullptr;
    if (playerRagdoll != nullptr)
        playerRagdoll->SetActive(true);
    for (ImageReceiver* receiver : receivers_) {
        receiver->Delete();
        SAFE_DELETE->AddSafeObject(receiver);
    }
    receivers_.clear();
}

void VersusGameClient::InitProcess()
{
    Setting const* saved = Saved();
    gameSpeed = saved != nullptr && saved->speed > 0.0f ? saved->speed : 1.0f;
    zoom = saved != nullptr && saved->zoom > 0.0f ? saved->zoom : 1.0f;
    itemRegistry = new NetItemManager(nullptr);
    ragdollWorld->InsertPluginFront(new ItemDrawHook(itemRegistry));
    netClient = new NetClient(this, *socketLayer);

    replicaGroup_ = playerRagdoll != nullptr && playerRagdoll->bone != nullptr ? playerRagdoll->bone->group : -1;
    b2Vec2 const fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    SkinInfo const look = versus::OwnSkinInfo(saved);
    ownFighter = versus::BuildReplicaFighter(physicWorld, itemRegistry, replicaGroup_, 1, fixed + b2Vec2(0.0f, 5.0f), look);
    if (saved != nullptr && look.skinType == SKIN_TYPE_CUSTOM)
        ownFighter->skin->SetFace(SkinItem::GetSkin(SKIN_TYPE_CUSTOM, saved->selectedSkinExt), true);
    ragdollWorld->AddRagdoll(ownFighter);
    for (RDWorldPlugin* plugin : ragdollWorld->plugins)
        plugin->HelloRagdoll(ownFighter);
    if (playerRagdoll != nullptr && playerRagdoll->bone != nullptr) {
        float const oldY = playerRagdoll->GetPosition().y;
        playerRagdoll->bone->SetPosition(ownFighter->GetPosition());
        ownFighter->bone->CopyLocation(playerRagdoll->bone);
        playerRagdoll->SetActive(false);
        if (battleScene != nullptr) {
            battleScene->cameraCenter.x = fixed.x;
            battleScene->cameraCenter.y += ownFighter->GetPosition().y - oldY;
            battleScene->SetZoom(battleScene->zoom);
        }
    }
    touching = false;
    DoConnect();
}

void VersusGameClient::DoConnect()
{
    // The connect waits at most a few seconds of its own (UDPClient), never for ever.
    netClient->connected = netClient->client->Connect(hostAddress.c_str());
    waitingFirstData_ = netClient->connected;
    connectTimer_ = kConnectPeriod;
}

// --- the host's messages ---

void VersusGameClient::WelcomeOnboard(int ownId)
{
    if (ownFighter != nullptr)
        ownFighter->ownerId = ownId;
    JoinRequest request;
    request.skin = ownPicture_.Look(Saved(), *socketLayer);
    Setting const* saved = Saved();
    request.level = saved != nullptr ? std::clamp(saved->level, 1, JoinRequest::kMaxLevel) : 1;
    netClient->Action(request.Pack().c_str(), 0);
    LanEventLog::Write(frame, "joined", std::to_string(ownId));
}

void VersusGameClient::GoodbyeServer()
{
    if (leftRoom)
        return;
    leftRoom = true;
    LanEventLog::Write(frame, "lobby");
    if (processDelegate != nullptr) {
        processDelegate->DelayAds(60.0f);
        processDelegate->SwitchGame(PROCESS_LAN);
    }
}

void VersusGameClient::ActionFromServer(char* text)
{
    NetData record;
    int32_t kind = 0;
    if (text == nullptr || !record.UnpackData(text) || !ModeActionKind(record, kind))
        return;
    switch (kind) {
    case ServerWelcome:
    case ServerGameSpeed: {
        float speed = 0.0f;
        if (!ParseSpeed(record.text, speed))
            return;
        gameSpeed = speed;
        if (processDelegate != nullptr)
            processDelegate->ChangeGameSpeed(gameSpeed);
        return;
    }
    case ServerStartGame:
        versus::AnnounceStart(battleScene, GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr);
        started = true;
        LanEventLog::Write(frame, "start");
        return;
    case ServerGameOver:
        ++gameOvers;
        ending.Begin();
        LanEventLog::Write(frame, "gameover");
        return;
    default:
        return;
    }
}

NetObject* VersusGameClient::CreateNetObject(NetData const& record)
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
        NetRagdoll* replica = CreateReplica(record);
        return replica;
    }
    case NetObjectItem: {
        if (record.ints.size() < 3)
            return nullptr;
        NetItem* item = itemRegistry->CreateNetItem(static_cast<RDItemTypeEnum>(record.ints[2]));
        if (item == nullptr)
            return nullptr;
        item->ApplyNetData(record);
        itemRegistry->items.push_back(item);
        return item;
    }
    default:
        // Bot controls (the co-op fights') plug in here.
        return nullptr;
    }
}

NetRagdoll* VersusGameClient::CreateReplica(NetData const& record)
{
    SkinInfo const look = RecordLook(record);
    int const type = record.ints[3] == 1 ? 1 : 2;
    NetRagdoll* replica =
        versus::BuildReplicaFighter(physicWorld, itemRegistry, replicaGroup_, type, b2Vec2(0.0f, 0.0f), look);
    replica->ApplyNetData(record);
    if (replica->objectId != record.ints[0]) {
        // The record did not parse: nothing is shown for it, and it is asked again.
        delete replica;
        return nullptr;
    }
    ragdollWorld->AddRagdoll(replica);
    for (RDWorldPlugin* plugin : ragdollWorld->plugins)
        plugin->HelloRagdoll(replica);
    if (look.skinType == JoinRequest::kCustomSkin) {
        auto* receiver = new ImageReceiver(look.pictureWidth, look.pictureHeight, *socketLayer);
        receiver->ownerConnectionId = replica->ownerId;
        receivers_.push_back(receiver);
        // Load refuses anything but a dotted private address.
        receiver->Load(replica->address.c_str());
    }
    return replica;
}

void VersusGameClient::DestroyNetObject(NetObject* replica)
{
    if (NetItem* item = NetItem::FromObject(replica)) {
        itemRegistry->RemoveItem(item);
        return;
    }
    NetRagdoll* fighter = NetRagdoll::FromObject(replica);
    // The own fighter is the mode's: a marker that no longer lists it only unlists it.
    if (fighter == nullptr || fighter == ownFighter)
        return;
    if (fighter->bone != nullptr) {
        fighter->bone->health = 0.0f;
        fighter->bone->DisableAllAction();
    }
    fighter->dyingTime = 0.0f;
    fighter->dyingCountdown = true;
}

void VersusGameClient::RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const&, HitType, void*)
{
    if (std::fabs(damage) < 1e-5f || victim == nullptr || victim->bone == nullptr)
        return;
    if (victim == ownFighter && battleScene != nullptr)
        battleScene->hurtFlash += 0.4f;
    if (victim->type == 1 && victim->bone->health <= 0.0f && GAME_CONTEXT != nullptr &&
        GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("death", 1.0f, false);
}

void VersusGameClient::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (fighter == ownFighter)
        ownFighter = nullptr;
    if (netClient != nullptr) {
        auto& replicas = netClient->replicas;
        replicas.erase(std::remove(replicas.begin(), replicas.end(), dynamic_cast<NetObject*>(fighter)), replicas.end());
    }
}

// --- the own player's buttons ---

void VersusGameClient::SendAction(int32_t kind, char const* text, bool fast)
{
    if (netClient == nullptr || !netClient->connected)
        return;
    std::string const message = PackModeAction(kind, text);
    if (fast)
        netClient->FastAction(message.c_str(), 0);
    else
        netClient->Action(message.c_str(), 0);
}

void VersusGameClient::DidPowerUp()
{
    if (started)
        SendAction(PlayerPowerUp, "", false);
}

void VersusGameClient::DidDefend()
{
    if (started)
        SendAction(PlayerDefend, "", false);
}

void VersusGameClient::DidTeleport(b2Vec2 const& point) { SendAction(PlayerTeleportTo, TeleportText(point.x, point.y).c_str(), false); }

void VersusGameClient::DidTeleportActive() { SendAction(PlayerTeleportToggle, "", false); }

// --- the frame ---

void VersusGameClient::Update()
{
    ++frame;
    NetUpdate();
    if (playerRagdoll != nullptr && ownFighter != nullptr && playerRagdoll->bone != nullptr && ownFighter->bone != nullptr)
        playerRagdoll->bone->CopyLocation(ownFighter->bone);
    for (NetItem* item : itemRegistry->items)
        item->Update();
    UpdatePowers();
    RemoteControl();
    ending.Update(FrameFactor(), gameSpeed, processDelegate, battleScene, ownFighter);
    LogPoses();
}

void VersusGameClient::NetUpdate()
{
    if (leftRoom)
        return;
    if (netClient->connected) {
        if (!netClient->client->IsConnected()) {
            netClient->connected = false;
            GoodbyeServer();
            return;
        }
        netClient->ListenData();
    }
    FinishPictures();
    ownPicture_.Update();
    if ((connectTimer_ -= FrameFactor()) > 0.0f)
        return;
    if (!netClient->connected) {
        DoConnect();
    } else if (waitingFirstData_) {
        waitingFirstData_ = false;
        if (!netClient->client->ReceivedData()) {
            // Connected, but nothing came: a stale room or a host that stopped. Start over.
            delete netClient;
            netClient = new NetClient(this, *socketLayer);
            DoConnect();
        }
    }
}

void VersusGameClient::RemoteControl()
{
    if (ownFighter == nullptr || ownFighter->ownerId < 0 || GAME_CONTEXT == nullptr || GAME_CONTEXT->input == nullptr)
        return;
    Finger const* fingers = GAME_CONTEXT->input->fingers;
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
    SendAction(PlayerControlInput, text.c_str(), true);
    if (fingers[0].state == 2)
        touching = false;
}

void VersusGameClient::FinishPictures()
{
    for (size_t i = receivers_.size(); i-- > 0;) {
        ImageReceiver* receiver = receivers_[i];
        if (!receiver->IsFinished())
            continue;
        if (receiver->IsComplete()) {
            for (Ragdoll* fighter : ragdollWorld->ragdolls) {
                auto* networked = dynamic_cast<NetRagdoll*>(fighter);
                if (networked == nullptr || networked->ownerId != receiver->ownerConnectionId || networked->skin == nullptr)
                    continue;
                std::vector<uint8_t> const& pixels = receiver->Data();
                if (GameImage* image = GameImage::FromPixels(reinterpret_cast<char const*>(pixels.data()), pixels.size(),
                                                             receiver->Width(), receiver->Height()))
                    networked->skin->SetFace(new GameSprite(image), true);
                break;
            }
        }
        receiver->Delete();
        SAFE_DELETE->AddSafeObject(receiver);
        receivers_.erase(receivers_.begin() + static_cast<long>(i));
    }
}

void VersusGameClient::LogPoses()
{
    if (!LanEventLog::IsOpen() || frame % LanEventLog::kPoseEvery != 0 || netClient == nullptr)
        return;
    for (NetObject* object : netClient->replicas) {
        if (NetRagdoll* fighter = NetRagdoll::FromObject(object))
            LanEventLog::Write(frame, "pose", versus::PoseLine(fighter));
        else if (auto* melee = dynamic_cast<NetMeleeItem*>(object))
            LanEventLog::Write(frame, "item", versus::ItemLine(melee->objectId, melee->itemType, melee->position));
    }
}

void VersusGameClient::SufDrawLayer(GameGraphic*) {}
