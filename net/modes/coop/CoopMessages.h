#pragma once

#include <box2d/b2_math.h>

#include <cstdint>
#include <string>

// The action messages of the two co-op modes: what a joiner asks of its host and what a host
// tells its joiners. Each is a NetData text with ints [1, kind] and a text; the numbers in the
// texts are plain decimals, the game speed written as a standard stream writes a float.
// Readers take texts from a peer that may send anything: a message that is short, of another
// mark or kind, or carries a number that is malformed, not finite or out of bounds is dropped
// whole (false), and nothing is changed.
namespace coop {

// Joiner to host, the same in both co-op modes.
enum PlayerActionKind : int32_t {
    ControlInput = 0,  // fast channel; the camera and touch record
    Revive = 1,
    PowerUp = 2,
    BagWeapon = 3,  // ints [1, 3, weapon type, count]
    Defend = 4,
    GemHeal = 5,
    GemMana = 6,
    TeleportToggle = 7,
    TeleportTo = 8,  // text "x,y", three decimals each
};
constexpr int32_t kLastPlayerActionKind = TeleportTo;

// Host to joiners. Kind 3 is NewWave in co-op waves and WinGame in co-op extreme.
enum ServerActionKind : int32_t {
    Welcome = 0,
    GameSpeed = 1,
    BossTime = 2,
    NewWave = 3,
    WinGame = 3,
    KillStatus = 4,
    StartGame = 5,
    LifeBolt = 6,  // ints [1, 6, owner connection id], -1 for the host's own fighter
    BoneBroken = 7,
};
constexpr int32_t kLastServerActionKind = BoneBroken;

// Which host's messages a joiner reads: the Welcome and kind 3 differ.
enum class CoopVariant { Waves, Extreme };

// The mark in ints[0] of a mode action; a join request carries 2 there.
constexpr int32_t kActionMark = 1;

// A received game speed is held here: a host may send any number, and the slow motion of a
// boss death goes down to the lower bound.
constexpr float kMinGameSpeed = 0.025f;
constexpr float kMaxGameSpeed = 2.0f;
// No wave, bot count or kill count comes anywhere near this.
constexpr int32_t kMaxCounter = 1000000;

// --- writers, joiner side ---
// A message of a kind without ints or text of its own (Revive, PowerUp, Defend, GemHeal,
// GemMana, TeleportToggle).
std::string PlayerAction(PlayerActionKind kind);
std::string ControlInputAction(std::string const& record);
std::string BagWeaponAction(int32_t type, int32_t count);
std::string TeleportToAction(b2Vec2 const& target);

// --- writers, host side ---
// The speed as a standard stream writes a float: six significant digits, no trailing zeros.
std::string SpeedText(float speed);
std::string WavesWelcomeAction(float speed, int32_t wave, int32_t enemyTotal, int32_t finalGroup);
std::string ExtremeWelcomeAction(float speed, int32_t enemyTotal, int32_t kills, int32_t finalGroup);
std::string GameSpeedAction(float speed);
// A message of a kind without ints or text of its own (BossTime, WinGame, StartGame).
std::string ServerAction(ServerActionKind kind);
std::string NewWaveAction(int32_t wave);
std::string KillStatusAction(int32_t kills, bool bossDead);
std::string LifeBoltAction(int32_t ownerConnectionId);
std::string BoneBrokenAction(std::string const& batch);

// --- readers ---
// One joiner message as the host reads it.
struct PlayerMessage {
    PlayerActionKind kind = ControlInput;
    int32_t weaponType = 0;   // BagWeapon
    int32_t weaponCount = 0;  // BagWeapon
    b2Vec2 target{0.0f, 0.0f};  // TeleportTo, finite and within reach of any map
    char* text = nullptr;       // ControlInput: its record, in the buffer read
};
// Reads a mode action of a joiner, cutting the text in place (text must outlive the result).
// A join request (mark 2) is no mode action: false here too.
bool ReadPlayerAction(char* text, PlayerMessage& out);

// One host message as a joiner reads it.
struct ServerMessage {
    int32_t kind = Welcome;
    float speed = 1.0f;  // Welcome, GameSpeed; held to kMinGameSpeed..kMaxGameSpeed
    int32_t wave = 0;         // Welcome (waves), NewWave
    int32_t enemyTotal = 0;   // Welcome
    int32_t kills = 0;        // Welcome (extreme), KillStatus
    int32_t finalGroup = 0;   // Welcome
    bool bossDead = false;    // KillStatus
    int32_t ownerId = 0;      // LifeBolt
    char* text = nullptr;     // BoneBroken: the event batch, in the buffer read
};
// Reads a host message of the given mode, cutting the text in place. Counters must be whole
// numbers from 0 to kMaxCounter; what the HUD divides by them it guards itself.
bool ReadServerAction(char* text, CoopVariant variant, ServerMessage& out);

}  // namespace coop
