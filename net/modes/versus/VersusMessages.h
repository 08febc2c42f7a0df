#pragma once

#include "net/objects/NetRagdoll.h"

#include <cstdint>
#include <string>

// What a versus joiner asks of its host (ints [1, kind] of a PlayerAction).
enum PlayerActionKind : int32_t {
    PlayerControlInput = 0,    // fast channel: the camera and finger record of one frame
    PlayerPowerUp = 1,         // power boost and blast
    PlayerDefend = 2,          // the shield
    PlayerTeleportToggle = 3,  // arms or disarms the teleport
    PlayerTeleportTo = 4,      // "x,y" of the target in world units
};

// What a versus host tells its joiners (ints [1, kind] of a ServerAction).
enum ServerActionKind : int32_t {
    ServerWelcome = 0,    // to one joiner: the host's game speed
    ServerGameSpeed = 1,  // to all: the host's game speed
    ServerStartGame = 2,  // to all: the fight starts
    ServerGameOver = 3,   // to all, once: at most one fighter is left standing
};

// ints[0] of every mode message.
constexpr int32_t kModeActionMark = 1;
constexpr int32_t kJoinRequestMark = 2;

// The first message of a joiner: its look and its level. Every field comes from a peer, so
// Parse takes only the exact shape and holds each field to what the game can show.
struct JoinRequest {
    static constexpr size_t kInts = 9;
    static constexpr int32_t kMaxLevel = 999;
    // The colour palette's cells, and the costumes.
    static constexpr int32_t kColorCount = 14 * 25;
    static constexpr int32_t kClothesCount = 13;
    static constexpr int32_t kCustomSkin = 25;

    SkinInfo skin;
    int32_t level = 1;

    // The NetData text: [2, skin type, body, eye, face, clothes, width, height, level] "*".
    std::string Pack() const;
    // False unless the record has exactly nine ints and ints[0] is 2. Out-of-range fields are
    // held to the nearest sound value: an unknown skin type or costume becomes 0, colours are
    // clamped to the palette, the level to 1..kMaxLevel; a custom picture is kept only with
    // both sides 1..1024, otherwise the fighter shows the built-in head and nothing is fetched.
    static bool Parse(NetData const& record, JoinRequest& out);
};

// A mode message: [1, kind] "*" text.
std::string PackModeAction(int32_t kind, char const* text);
// The kind of a mode message, false unless it has at least two ints and ints[0] is 1.
bool ModeActionKind(NetData const& record, int32_t& kind);

// A game speed as the welcome carries it: up to six significant digits, no trailing zeros
// ("1", "0.5"), always with a decimal point whatever the locale.
std::string SpeedText(float speed);
// The speeds a host may ask for: the slowest slow motion to twice the normal speed.
constexpr float kMinGameSpeed = 0.025f;
constexpr float kMaxGameSpeed = 2.0f;
// Reads a speed text; false for anything that is not a finite number. The value is clamped
// to kMinGameSpeed..kMaxGameSpeed, so a host can neither freeze nor race a joiner's world.
bool ParseSpeed(char const* text, float& speed);

// A TeleportTo text "x,y" (three decimals each).
std::string TeleportText(float x, float y);
// Reads its first two fields as finite coordinates; false for fewer fields or bad numbers.
bool ParseTeleport(char* text, float& x, float& y);

// The stats a versus room gives every fighter from its two room levels (each 1 to 50).
struct VersusStats {
    float health;
    float mana;
    float strength;
};
VersusStats VersusStatsFor(int32_t healthLevel, int32_t strengthLevel);
// The room levels the dialog offers.
constexpr int32_t kMinRoomLevel = 1;
constexpr int32_t kMaxRoomLevel = 50;
