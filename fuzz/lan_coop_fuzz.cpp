// The co-op messages, one a line. A line starting with "W" or "X" is a host message as a
// joiner of co-op waves or co-op extreme reads it; "C" a ControlInput text replayed on a
// joiner's touch control; any other line a joiner's message to the host, read and then acted on
// by the host's request checks for connection 3, whose fighter has the touch control and the
// powers (a teleport, a boost, a shield). Each message read must hold its bounds and write
// back to a message that reads the same; a replay never moves the host's camera or input
// record; the host's fighter stays finite and on the field, with a bag choice it may act on.
#include "app/graphics/GameCamera.h"
#include "app/ui/GameInput.h"
#include "fuzz/LanFixture.h"
#include "net/replication/NetControl.h"
#include "net/objects/NetRecordFields.h"
#include "net/modes/coop/CoopHostRequests.h"
#include "net/modes/coop/CoopMessages.h"
#include "net/objects/bag/NetWBag.h"
#include "net/objects/power/NetPowerManager.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

using lanfuzz::Battle;
using lanfuzz::Finite;

namespace {

// The fighter's ownerId, the lookup in Host::FindPlayer and the sender passed to ActionFromPlayer
// all use this one id; if they differed, the requests would find no fighter to act on.
constexpr int32_t kConnection = 3;

// Kinds with a payload have their own writer, the rest are written as the bare kind. The round
// trip compares only written texts, so a new kind with fields needs a case here or its fields go
// uncompared.
std::string WriteBack(coop::PlayerMessage const& m)
{
    switch (m.kind) {
    case coop::ControlInput: return coop::ControlInputAction(m.text);
    case coop::BagWeapon: return coop::BagWeaponAction(m.weaponType, m.weaponCount);
    case coop::TeleportTo: return coop::TeleportToAction(m.target);
    default: return coop::PlayerAction(m.kind);
    }
}

void CheckPlayerMessage(std::string const& line)
{
    // The reader gets a copy, so `line` stays whole even if parsing cuts the text up. For an empty
    // line &text[0] is still valid: it points at the closing nul.
    std::string text = line;
    coop::PlayerMessage message;
    if (!coop::ReadPlayerAction(&text[0], message))
        return;
    LAN_CHECK(message.kind >= 0 && message.kind <= coop::kLastPlayerActionKind);
    if (message.kind == coop::TeleportTo)
        LAN_CHECK(Finite(message.target) && std::fabs(message.target.x) <= NetRecordFields::kMaxCoordinate &&
                  std::fabs(message.target.y) <= NetRecordFields::kMaxCoordinate);
    if (message.kind == coop::ControlInput)
        LAN_CHECK(message.text != nullptr);
    // The second writing is compared with the first, not with the input line, because a line may
    // spell a number in another way than the writer does and still be valid.
    std::string const written = WriteBack(message);
    std::string again = written;
    coop::PlayerMessage back;
    LAN_CHECK(coop::ReadPlayerAction(&again[0], back));
    LAN_CHECK(back.kind == message.kind && WriteBack(back) == written);
}

// The variant picks the welcome's form: waves carry the wave number, extreme the kill count. It
// must be the variant the message was read with, or the text would not read back the same.
std::string WriteBack(coop::ServerMessage const& m, coop::CoopVariant variant)
{
    bool const waves = variant == coop::CoopVariant::Waves;
    switch (m.kind) {
    case coop::Welcome:
        return waves ? coop::WavesWelcomeAction(m.speed, m.wave, m.enemyTotal, m.finalGroup)
                     : coop::ExtremeWelcomeAction(m.speed, m.enemyTotal, m.kills, m.finalGroup);
    case coop::GameSpeed: return coop::GameSpeedAction(m.speed);
    case coop::NewWave:
        // Extreme has no waves. Should its reader let a NewWave through, it is written as WinGame
        // here, and the comparison of kinds in CheckServerMessage stops the run.
        return waves ? coop::NewWaveAction(m.wave) : coop::ServerAction(coop::WinGame);
    case coop::KillStatus: return coop::KillStatusAction(m.kills, m.bossDead);
    case coop::LifeBolt: return coop::LifeBoltAction(m.ownerId);
    case coop::BoneBroken: return coop::BoneBrokenAction(m.text);
    default: return coop::ServerAction(static_cast<coop::ServerActionKind>(m.kind));
    }
}

void CheckServerMessage(std::string const& line, coop::CoopVariant variant)
{
    std::string text = line;
    coop::ServerMessage message;
    if (!coop::ReadServerAction(&text[0], variant, message))
        return;
    LAN_CHECK(message.kind >= 0 && message.kind <= coop::kLastServerActionKind);
    // Speed and counters are checked whatever the kind, so a message that carries none of them
    // must still leave values within bounds in the struct. A NaN speed fails too, since both
    // comparisons are then false.
    LAN_CHECK(message.speed >= coop::kMinGameSpeed && message.speed <= coop::kMaxGameSpeed);
    for (int32_t counter : {message.wave, message.enemyTotal, message.kills, message.finalGroup})
        LAN_CHECK(counter >= 0 && counter <= coop::kMaxCounter);
    if (message.kind == coop::BoneBroken)
        LAN_CHECK(message.text != nullptr);
    std::string const written = WriteBack(message, variant);
    std::string again = written;
    coop::ServerMessage back;
    LAN_CHECK(coop::ReadServerAction(&again[0], variant, back));
    LAN_CHECK(back.kind == message.kind && WriteBack(back, variant) == written);
}

// What a replay must leave as it was.
struct View {
    explicit View(GameContext* context)
        : zoom(context->camera->zoom), centre(context->camera->centre), scale(context->camera->scale),
          origin(context->camera->origin)
    {
        // Copied as raw bytes, padding included, so that the memcmp in operator== finds a
        // difference only where the input record was really written to.
        std::memcpy(fingers, context->input->fingers, sizeof fingers);
    }
    bool operator==(View const& o) const
    {
        // Exact comparison without a tolerance: a replay may not shift the camera by even a
        // rounding error.
        return zoom == o.zoom && centre == o.centre && scale == o.scale && origin == o.origin &&
               std::memcmp(fingers, o.fingers, sizeof fingers) == 0;
    }
    float zoom;
    b2Vec2 centre;
    float scale;
    b2Vec2 origin;
    Finger fingers[GameInput::kFingerCount];
};

// The text is parsed once for its bounds and then replayed from a fresh copy. The replay runs even
// when the parse refused the text, so a refused one must leave the camera and fingers alone as
// well.
void CheckControlInput(std::string const& line, NetControl& control)
{
    std::string text = line;
    NetControl::ControlInput input{};
    if (NetControl::ParseControlInput(&text[0], input)) {
        LAN_CHECK(input.zoom >= NetControl::kMinZoom && input.zoom <= NetControl::kMaxZoom);
        LAN_CHECK(std::fabs(input.cameraX) <= NetControl::kMaxCoordinate &&
                  std::fabs(input.cameraY) <= NetControl::kMaxCoordinate);
        for (auto const& slot : input.slots) {
            LAN_CHECK(slot.state >= 0 && slot.state <= 2 && (slot.moved == 0 || slot.moved == 1));
            LAN_CHECK(std::fabs(slot.x) <= NetControl::kMaxCoordinate && std::fabs(slot.y) <= NetControl::kMaxCoordinate);
        }
    }
    View const before(GAME_CONTEXT);
    text = line;
    control.ApplyNetData(&text[0]);
    LAN_CHECK(View(GAME_CONTEXT) == before);
}

// Stands in for the co-op host: the request checks call back here, and what they allow goes on to
// the powers. It keeps a reference to the power manager, which therefore has to outlive it.
class Host : public CoopHostRequestsDelegate {
public:
    Host(NetRagdoll* player, NetPowerManager& powers) : player(player), powers(powers) {}
    NetRagdoll* FindPlayer(int32_t connectionId) override { return connectionId == kConnection ? player : nullptr; }
    void JoinRequestFromPlayer(int32_t, char* text) override { LAN_CHECK(text != nullptr); }
    // Reviving is only allowed for a fighter that is down, so a request let through for a living
    // one stops the run.
    void RevivePlayer(NetRagdoll* fighter) override { LAN_CHECK(fighter->bone->Health() <= 0.0f); }
    void PowerUpPlayer(NetRagdoll* fighter) override { powers.PowerUp(fighter); }
    void DefendPlayer(NetRagdoll* fighter) override { powers.Defend(fighter); }
    void TeleportPlayer(NetRagdoll* fighter, b2Vec2 const& target) override
    {
        LAN_CHECK(Finite(target));
        powers.Teleport(fighter, target);
    }
    NetRagdoll* player;
    NetPowerManager& powers;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Battle calls this too, but only in its constructor's body, after its members are built.
    // Calling it first has the engine and the context ready before them.
    lanfuzz::StartOnce();
    Battle battle;
    // The host's fighter of connection 3: real bodies, steered by the joiner's touches.
    NetRagdoll* player = battle.fighters[0];
    // Battle switches the bodies off as a joiner's are. Here the physics world is stepped after
    // each request, and disabled bodies would not move in it.
    for (b2Body* body : player->GetBone()->Bodies())
        body->SetEnabled(true);
    player->ownerId = kConnection;
    auto made = std::make_unique<NetControl>(GAME_CONTEXT);
    auto* touches = made.get();
    player->SetControl(std::move(made));
    player->controlEnabled = true;
    NetPowerManager powers;
    powers.AddPlayer(player);
    Host host(player, powers);
    CoopHostRequests requests(&host);
    // Separate from the control the fighter owns: "C" lines replay on this one, while a
    // ControlInput request goes through the host's checks. It lives for the whole input, so later
    // lines meet the state earlier ones left.
    NetControl joinerTouches(GAME_CONTEXT);

    for (std::string const& line : lanfuzz::Lines(data, size)) {
        char const mark = line.empty() ? 0 : line[0];
        if (mark == 'W' || mark == 'X') {
            CheckServerMessage(line.substr(1), mark == 'W' ? coop::CoopVariant::Waves : coop::CoopVariant::Extreme);
            continue;
        }
        if (mark == 'C') {
            CheckControlInput(line.substr(1), joinerTouches);
            continue;
        }
        // This only reads and writes text. The same line then goes to the host's checks even if it
        // was refused here, so they have to cope with damaged requests too.
        CheckPlayerMessage(line);
        View const before(GAME_CONTEXT);
        std::string text = line;
        requests.ActionFromPlayer(kConnection, &text[0]);
        // Compared before the frame runs, so the check covers the request alone and not what the
        // updates below do.
        LAN_CHECK(View(GAME_CONTEXT) == before);
        // One host frame.
        requests.Update(1.0f);
        powers.Update();
        battle.physics->Update();
        LAN_CHECK(Battle::Placed(player));
        RDBone const* bone = player->GetBone();
        // Mana starts at the 1000 Battle gives it. Powers may neither spend it below zero nor gems
        // fill it past the maximum.
        LAN_CHECK(bone->Mana() >= 0.0f && bone->Mana() <= bone->MaxMana());
        LAN_CHECK(player->teleportFlag >= 0 && player->teleportFlag <= 2);
        LAN_CHECK(NetWBagItem::IsValidChoice(player->bagWeaponType, player->bagWeaponCount));
    }
    return 0;
}

// The seeds: every message as its writer writes it, a ControlInput text as a joiner's touch
// writes one, and the requests a joiner sends in a fight.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Without the seed folder this returns at once and fuzzing starts as usual.
    char const* folder = lanfuzz::SeedFolder();
    if (folder == nullptr)
        return 0;
    // Used twice: wrapped as a request to the host in "requests", and bare behind a "C" in
    // "touches", so both ways of replaying start from a well-formed text.
    std::string const touch = "1.500,-2.000,1.000,1,3.000,4.000,1,0,0.000,0.000,0";
    lanfuzz::WriteSeed(folder, "requests",
                       coop::ControlInputAction(touch) + "\n" + coop::PlayerAction(coop::PowerUp) + "\n" +
                           coop::PlayerAction(coop::Defend) + "\n" + coop::PlayerAction(coop::TeleportToggle) + "\n" +
                           coop::TeleportToAction(b2Vec2(12.5f, 3.0f)) + "\n" + coop::BagWeaponAction(1, 2) + "\n" +
                           coop::PlayerAction(coop::GemMana) + "\n" + coop::PlayerAction(coop::GemHeal) + "\n" +
                           coop::PlayerAction(coop::Revive) + "\n2,0*a join request");
    // The mark is read line by line, so every message needs its own "W", not just the first.
    lanfuzz::WriteSeed(folder, "waves",
                       "W" + coop::WavesWelcomeAction(1.0f, 3, 12, 4) + "\nW" + coop::GameSpeedAction(0.025f) +
                           "\nW" + coop::NewWaveAction(4) + "\nW" + coop::KillStatusAction(7, true) + "\nW" +
                           coop::LifeBoltAction(-1) + "\nW" + coop::ServerAction(coop::BossTime) + "\nW" +
                           coop::BoneBrokenAction("0,3.000,-2.000,1,1,6,0.000,0.000,4,0.000,0.000"));
    lanfuzz::WriteSeed(folder, "extreme",
                       "X" + coop::ExtremeWelcomeAction(1.5f, 30, 2, 1) + "\nX" + coop::ServerAction(coop::WinGame) +
                           "\nX" + coop::ServerAction(coop::StartGame) + "\nX" + coop::KillStatusAction(9, false));
    lanfuzz::WriteSeed(folder, "touches", "C" + touch + "\nC0,0,20,2,9999,-9999,1,1,0,0,0");
    // Ends the process before the fuzzer runs an input; returning would start a fuzzing run after
    // the seeds were written.
    std::exit(0);
}
