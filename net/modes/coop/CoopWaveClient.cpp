/*
 * Runs a joiner's side of the co-op modes: it builds local copies of the host's fighters, shows
 * what the host reports and sends the player's wishes back as requests. InitProcess opens the room
 * first, because the HUD parts are built around the own fighter it supplies. Host texts enter
 * through ActionFromServer, which updates the figures that the draw methods read each frame. Input
 * leaves through the Did methods and UseGem, and the host decides the outcome. The extreme variant
 * shares all this and brings its own handling of the welcome, of kind 3 and of the progress bar.
 */
#include "net/modes/coop/CoopWaveClient.h"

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
#include "fighters/factories/BotType.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/skills/RDSkillKi.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/ActionBarSupport.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanModeSupport.h"
#include "net/modes/LanHostRoom.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/modes/versus/VersusMessages.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/bones/NetBoneBrokenEffect.h"
#include "net/objects/power/NetPowerItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/power/NetPowerPotion.h"
#include "net/objects/ships/NetShipController.h"
#include "scene/BattleScene.h"
#include "widgets/HudSupport.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"
#include "world_plugins/pickups/MagicBolt.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace {

// The mana given to a bot's resized body, large enough that it does not run out in a fight.
constexpr float kForever = 1e9f;
constexpr float kAlmostDead = 100.0f;

using lan::FrameFactor;
using lan::Saved;

// The body size of a bot type on a joiner; every other type, and every player, 2.
float BotSize(int type)
{
    // BuildReplica compares the result with 2.0f exactly, which works because the default returns
    // that same literal. Type 14 gives 2.2 and gets a new body; type 0 gives 2 and keeps the stock
    // one.
    switch (type) {
    case 1: case 2: case 3: case 15: case 19: case 22: return 2.05f;
    case 4: case 16: case 17: case 18: case 23: case 24: return 2.1f;
    case 5: case 6: case 7: case 29: return 2.02f;
    case 8: case 9: case 10: case 11: case 12: return 2.03f;
    case 13: case 20: return 2.15f;
    case 14: case 21: return 2.2f;
    case 25: case 26: case 27: case 28: return 2.12f;
    default: return 2.0f;
    }
}

}  // namespace

CoopWaveClient::CoopWaveClient(GameProcessDelegate* delegate, char const* host)
    : CoopWaveClient(delegate, host, coop::CoopVariant::Waves)
{
}

// A null host turns into an empty address, since a std::string must not be built from a null
// pointer.
CoopWaveClient::CoopWaveClient(GameProcessDelegate* delegate, char const* host, coop::CoopVariant variant)
    : hostAddress(host != nullptr ? host : ""), variant_(variant)
{
    // Set in the body because the member is inherited, and an initializer list can name only the
    // class's own members and direct bases.
    processDelegate = delegate;
}

CoopWaveClient::~CoopWaveClient()
{
    delete actionManager;
    delete infoDisplayer;
    delete lostView;
    delete powers;
    delete weaponBag;
    delete shipController;
    delete room;
    room = nullptr;
    // The replay was built on boneBrokenEffect, so it goes while that plugin still exists;
    // RemovePlugins then lets the world delete the effect. The boss music is stopped there too,
    // through the sound manager, which belongs to the context and is not freed here.
    delete boneBrokenReplay;
    RemovePlugins({});
}

void CoopWaveClient::InitProcess()
{
    OpenShow();
    Setting const* saved = Saved();
    // Has to come before the next two lines, which use the boneBrokenEffect made here. The replay
    // and the effect then know each other: one holds the plugin, the other reports to it as its
    // delegate.
    InstallPlugins();
    boneBrokenReplay = new NetBoneBrokenEffect(boneBrokenEffect);
    boneBrokenEffect->brokenDelegate = boneBrokenReplay;
    shipController = new NetShipController();

    // The item draw hook, the own fighter in the lobby fighter's place, the first connect.
    room = new LanJoinerRoom(this, this, *socketLayer, hostAddress);
    room->Open(saved);
    // Read after Open, which puts the own fighter in place. The info displayer, the revive offer,
    // the powers and the bag are all tied to this one fighter, and GoodbyeRagdoll has to untie
    // them when it leaves.
    NetRagdoll* own = room->ownFighter;
    infoDisplayer = new SimpleInfoDisplayer(own);
    lostView = new LostView(this, own);
    lostView->SetCost(kReviveCost);
    powers = new LanPowers(own, this);
    powers->manager->AddPlayer(own);
    weaponBag = new NetWBag(this, own);
    weaponBag->InitListPosition();
    weaponBag->Refresh();
    kills = enemyTotal = finalGroup = 0;
}

// --- the host ---

void CoopWaveClient::Onboard(int) { room->SendJoin(Saved()); }

std::unique_ptr<NetRagdoll> CoopWaveClient::BuildReplica(NetData const& record, int type, SkinInfo const& look)
{
    // Replicas take the group of the own fighter's body, or -1 while there is no such fighter or
    // body.
    int const group = room->ownFighter != nullptr && room->ownFighter->bone != nullptr ? room->ownFighter->bone->Group() : -1;
    if (type == 1)
        return versus::BuildReplicaFighter(physicWorld, room->itemRegistry, group, 1, b2Vec2(0.0f, 0.0f), look);
    // A bot: its record's look carries the bot type, its skill and its armed flag, read here
    // raw and held to what this phone can show.
    int const botType = record.ints[5] >= 0 && record.ints[5] < kBotTypeCount ? record.ints[5] : 0;
    // The meaning of this int depends on the bot type: for type 0 it is an index into the
    // factory's bot colours, for the others a skill number. The record must hold at least eight
    // ints, as the indices 5 to 7 are read here.
    int32_t const second = record.ints[6];
    bool const armed = record.ints[7] == 1;
    std::unique_ptr<NetRagdoll> bot =
        versus::BuildReplicaFighter(physicWorld, room->itemRegistry, group, 2, b2Vec2(0.0f, 0.0f), SkinInfo());
    float const size = BotSize(botType);
    if (size != 2.0f) {
        // The body of the bot's own size, in place of the stock one.
        auto body = std::make_unique<RDBone>();
        body->CreateRagdollBone(physicWorld, b2Vec2(0.0f, 0.0f), size, group, RDBoneDef());
        body->ResetHealth(1.0f);
        body->ResetMana(kForever);
        body->DisableAllAction();
        // A disabled Box2D body is neither stepped nor collided with, so the new parts do not
        // disturb the fight from their starting place at the origin. Entries without a body are
        // passed over.
        for (size_t i = body->Bodies().size(); i-- > 0;) {
            if (body->Bodies()[i] != nullptr)
                body->Bodies()[i]->SetEnabled(false);
        }
        bot->SetBone(std::move(body));
    }
    bot->skinInfo.skinType = botType;
    // A bot wears the stock skin the host's bot wears, not a player's head and costume, so a
    // bot without a helmet shows the same face on both phones.
    bot->SetSkin(std::make_unique<RDSkin>());
    if (RD_FACTORY != nullptr && bot->skin != nullptr) {
        // Type 0 is the plain bot, told apart by colour alone. Every other type is dressed by the
        // factory and may carry a skill.
        if (botType != 0) {
            BotDef dress;
            dress.botType = static_cast<BotType>(botType);
            dress.armed = armed;
            RD_FACTORY->ChangeSkin(bot->skin.get(), dress);
            SkillTypeEnum const skill = static_cast<SkillTypeEnum>(second);
            // The number comes straight from the record, so just these three skills are built.
            // With any other value the bot keeps its costume and gets no skill here.
            if (skill == SKILL_FIRE || skill == SKILL_LIGHTNING || skill == SKILL_KI) {
                if (std::unique_ptr<RDSkill> made = RD_FACTORY->CreateRDSkill(skill, true)) {
                    // An enemy's ki burns purple, told at a glance from the players' yellow.
                    if (auto* ki = dynamic_cast<RDSkillKi*>(made.get())) {
                        ki->colour[0] = 0.5f;
                        ki->colour[1] = 0.3f;
                        ki->colour[2] = 0.5f;
                    }
                    // A plain pointer back to the bot. The bot owns the skill, so the skill does
                    // not outlive its delegate. Both this and the sound setting are done before
                    // made is moved away.
                    made->delegate = bot.get();
                    made->SetGameSoundText(bot->soundText);
                    bot->skill = std::move(made);
                    bot->BendingControl();
                }
            }
        } else if (second >= 0 && static_cast<size_t>(second) < RD_FACTORY->botColours.size()) {
            // Body and face share one colour. With six colours in the list, 5 picks the last,
            // while 6 or -1 leaves the skin as it was.
            bot->skin->bodyColor = bot->skin->faceColor = RD_FACTORY->botColours[static_cast<size_t>(second)];
            bot->skin->eyeColor = GameColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    return bot;
}

// Players (type 1) are entered with the info displayer and the power manager, bots with the
// displayer alone. GoodbyeRagdoll undoes both. Object 12 of type 1 is logged as "12 1".
void CoopWaveClient::ReplicaAdded(NetRagdoll* replica)
{
    LanEventLog::Write(room->frame, "fighter", std::to_string(replica->objectId) + " " + std::to_string(replica->type));
    if (replica->type == 1) {
        infoDisplayer->AddPlayer(replica);
        powers->manager->AddPlayer(replica);
    } else {
        infoDisplayer->AddRagdoll(replica);
    }
}

// The waves welcome carries no kill count, so kills keeps its value until a KillStatus or a new
// wave sets it.
void CoopWaveClient::TakeWelcome(coop::ServerMessage const& message)
{
    wave = message.wave;
    enemyTotal = message.enemyTotal;
    finalGroup = message.finalGroup;
}

// Of the bar's figures just kills starts over; enemyTotal and finalGroup stay as the last welcome
// set them.
void CoopWaveClient::TakeKindThree(coop::ServerMessage const& message)
{
    wave = message.wave;
    kills = 0;
    ++newWaves;
    Message(("Wave " + std::to_string(wave)).c_str(), 6.0f, GameColor(0.1f, 0.5f, 0.5f, 1.0f), 3.0f, 180.0f, 240.0f);
    if (battleScene != nullptr) {
        battleScene->StopFloating();
        battleScene->SpawFirework(true);
    }
    LanEventLog::Write(room->frame, "wave", std::to_string(wave));
}

// A text that fails to parse is dropped before any state changes. The message may point into the
// text buffer, so its contents are used up within this call and must not be stored.
void CoopWaveClient::ActionFromServer(char* text)
{
    coop::ServerMessage message;
    if (!coop::ReadServerAction(text, variant_, message))
        return;
    switch (message.kind) {
    case coop::Welcome:
        gameSpeed = message.speed;
        TakeWelcome(message);
        if (processDelegate != nullptr)
            processDelegate->ChangeGameSpeed(gameSpeed);
        return;
    case coop::GameSpeed:
        // Stored as well as applied, because ShowBossDown takes gameSpeed as the end of its slow
        // motion.
        gameSpeed = message.speed;
        if (processDelegate != nullptr)
            processDelegate->ChangeGameSpeed(gameSpeed);
        return;
    case coop::BossTime: {
        // Keeps the progress bar flashing until a KillStatus reports the boss dead.
        bossTime = true;
        ++bossTimes;
        ShowBossTime();
        LanEventLog::Write(room->frame, "boss");
        return;
    }
    // NewWave and WinGame share this value, so one label serves both variants. Which meaning
    // applies is settled by the class, as CoopExtremeClient has its own TakeKindThree.
    case 3:
        TakeKindThree(message);
        return;
    case coop::KillStatus:
        // The host sends the full count, not a step, so a repeated message does no harm to the
        // figure and the newest one always sets it right.
        kills = message.kills;
        ++killStatuses;
        if (message.bossDead) {
            ++bossDeaths;
            bossTime = false;
            ShowBossDown();
        }
        return;
    case coop::StartGame:
        ShowStart();
        started = true;
        // When this timer ends, DidFinishAction finds its id in beginTimer and plays "begin". The
        // started flag is set without waiting for it, so GetTimeTick returns 1 from now on.
        beginTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(180.0f, false), this);
        LanEventLog::Write(room->frame, "start");
        return;
    case coop::LifeBolt:
        for (Ragdoll* fighter : ragdollWorld->Ragdolls()) {
            auto* networked = dynamic_cast<NetRagdoll*>(fighter);
            // Owner ids are compared only among fighters of this room's registry. The loop stops
            // at the first match, so one message brings one bolt; an unknown owner brings none.
            if (networked != nullptr && networked->ownerId == message.ownerId && networked->itemRegistry == room->itemRegistry) {
                ++lifeBolts;
                magicBolt->LifeBolt(networked);
                break;
            }
        }
        return;
    case coop::BoneBroken:
        boneBrokenReplay->ApplyNetData(message.text, room->netClient);
        return;
    default:
        return;
    }
}

// --- requests ---

void CoopWaveClient::SendRequest(coop::PlayerActionKind kind) { room->Send(coop::PlayerAction(kind), false); }

// Like the requests below, this changes nothing on the own fighter; the wish goes to the host and
// the effect has to come back from there.
void CoopWaveClient::DidPowerUp() { SendRequest(coop::PowerUp); }

void CoopWaveClient::DidDefend() { SendRequest(coop::Defend); }

void CoopWaveClient::DidTeleport(b2Vec2 const& target) { room->Send(coop::TeleportToAction(target), false); }

void CoopWaveClient::DidTeleportActive() { SendRequest(coop::TeleportToggle); }

void CoopWaveClient::DidUseBagWeapon(RDItemTypeEnum type, int count) { room->Send(coop::BagWeaponAction(type, count), false); }

// The bubble and the sound come at once, while the healing or the mana is asked of the host.
// Health 99 gives the "almost die" line, 100 the other. Without an own fighter the bubble is left
// out, but the sound and the request still go.
void CoopWaveClient::UseGem(GemType gem)
{
    NetRagdoll* own = OwnFighter();
    if (gem == GEM_HEALTH_POTION) {
        bool const low = own != nullptr && own->bone != nullptr && own->bone->Health() < kAlmostDead;
        Say(own, low ? "Phewww, I'm almost die" : "I'm healing");
        Play("potiondrink");
        SendRequest(coop::GemHeal);
    } else if (gem == GEM_MANA_POTION) {
        Say(own, "My power is back");
        Play("potiondrink");
        SendRequest(coop::GemMana);
    }
}

void CoopWaveClient::DidRevive() { SendRequest(coop::Revive); }

void CoopWaveClient::GrantLife(Ragdoll* fighter) { Say(fighter, "I'm back"); }

// --- hits and departures ---

void CoopWaveClient::RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const&, HitType, void*)
{
    if (!lan::FeltHit(battleScene, victim, damage, OwnFighter()))
        return;
    // Just a player's fall is heard here, and health of exactly 0 already counts as fallen.
    if (victim->bone->Health() <= 0.0f && victim->type == 1)
        Play("death");
}

// Each part that holds the fighter has to let go of it here, or it would keep a dangling pointer.
// The room is told last, because the comparison with OwnFighter needs the room's own fighter still
// in place.
void CoopWaveClient::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (dynamic_cast<NetRagdoll*>(fighter) == nullptr)
        return;
    powers->manager->GoodbyeRagdoll(fighter);
    infoDisplayer->GoodbyeRagdoll(fighter);
    shipController->GoodbyeRagdoll(fighter);
    // The own fighter gone: the HUD parts that follow it stop at once.
    if (fighter == OwnFighter()) {
        lostView->ragdoll = nullptr;
        powers->potion->fighter = nullptr;
        weaponBag->fighter = nullptr;
    }
    room->GoodbyeRagdoll(fighter);
}

// --- the frame ---

void CoopWaveClient::Update()
{
    if (lostView->ragdoll != nullptr)
        lostView->Update(Touches());
    // The network step comes before ships, bag, cards and items, so they work with the fighters as
    // they stand after it. The bag's fighter is tested afterwards for the same reason.
    // RemoteControl comes last: the revive offer, the bag and the powers are given the touches
    // first.
    room->NetUpdate();
    shipController->BoardShips(room->RoomFighters());
    shipController->Update();
    if (weaponBag->fighter != nullptr)
        weaponBag->Update(Touches());
    infoDisplayer->Update();
    room->UpdateItems();
    powers->Update(Touches());
    room->RemoteControl(Touches());
}

// The label is a named string so that the pointer passed to DrawBar stays valid for the whole
// call.
void CoopWaveClient::DrawProgress(GameGraphic* graphic)
{
    std::string const label = "wave " + std::to_string(wave);
    hud.DrawBar(graphic, 2.5f, coop::BarFill(kills, enemyTotal, finalGroup), bossTime, label.c_str(), playerRagdoll,
                HorizonX(), FrameFactor());
}

// Paints from the field outwards: ships and powers first, then the bag, the cards, the bar and the
// counter, so later parts lie over earlier ones. The bag is skipped once its fighter is gone.
void CoopWaveClient::SufDrawLayer(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    shipController->DrawShips(graphic);
    powers->Draw(graphic);
    if (weaponBag->fighter != nullptr)
        weaponBag->Draw(graphic);
    lan::DrawCards(graphic, infoDisplayer);
    DrawProgress(graphic);
    hud.DrawKillCounter(graphic, kills);
    lan::CoverFilmWhileLost(battleScene, lostView, processDelegate);
}

// --- co-op extreme ---

void CoopExtremeClient::TakeWelcome(coop::ServerMessage const& message)
{
    // This welcome carries the kills, so a joiner who comes in mid-fight sees the right fill at
    // once. The message's wave is not copied, as it is never filled for this variant.
    enemyTotal = message.enemyTotal;
    kills = message.kills;
    finalGroup = message.finalGroup;
}

// The parameter has no name because kind 3 brings no figures here: its arrival alone means the
// win.
void CoopExtremeClient::TakeKindThree(coop::ServerMessage const&)
{
    ++wins;
    ShowWin();
    LanEventLog::Write(room->frame, "win");
}

void CoopExtremeClient::DrawProgress(GameGraphic* graphic)
{
    // A single fight has no wave to name, so the label is null. Row 2.2 instead of 2.5 puts the
    // bar 0.3 nearer the top edge.
    hud.DrawBar(graphic, 2.2f, coop::BarFill(kills, enemyTotal, finalGroup), bossTime, nullptr, playerRagdoll,
                HorizonX(), FrameFactor());
}
