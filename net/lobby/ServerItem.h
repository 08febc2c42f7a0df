#pragma once

#include "net/transport/ServerInfo.h"

#include <string>

class GameGraphic;
class GameSprite;

// One room of the room list: its map's picture with a badge of its game mode and, under it,
// the room's number. A room that cannot be joined shows the blank map and no badge; one of
// another API version also names the version it needs.
class ServerItem {
public:
    // Frame units a room stays listed after its last announcement was taken.
    static constexpr float kLife = 180.0f;

    // Copies the room and loads its two pictures.
    explicit ServerItem(ServerInfo room);
    // Frees both pictures.
    ~ServerItem();
    ServerItem(ServerItem const&) = delete;
    ServerItem& operator=(ServerItem const&) = delete;

    // Whether this game can join the room: the own API version and a game mode and map this
    // build knows. Anything else came from another build or a broken announcement, and
    // starting a mode from it would leave the lobby with nothing to run.
    static bool IsJoinable(ServerInfo const& room);
    // The pictures a room shows, as listed names.
    static char const* MapPictureName(ServerInfo const& room);
    static char const* ModeBadgeName(ServerInfo const& room);
    // A network API version as people read it: its tens, a point and its units (51 is 5.1).
    static std::string VersionText(int version);
    // "Require API: " and the version as VersionText writes it.
    static std::string RequiredApiText(int version);

    // The picture at the map picture's opacity times the current alpha, the badge at its
    // lower right, the needed version over a room of another version, the number under it.
    void Draw(GameGraphic* graphic);

    GameSprite* mapPicture = nullptr;  // owned; placed and sized by the room list
    GameSprite* modeBadge = nullptr;   // owned; sized and placed by Draw
    ServerInfo room;
    float life = kLife;  // frame units left

private:
    void DrawAPIRequest(GameGraphic* graphic, float alpha);
    void DrawServerId(GameGraphic* graphic, float alpha);
};
