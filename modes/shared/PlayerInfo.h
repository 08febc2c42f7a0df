#pragma once

class AvatarInfo;
class GameGraphic;
class GameSprite;
class Ragdoll;

// The player's corner of the HUD, top left: the head with its health, the experience bar
// with the level, and a heart per revive left.
class PlayerInfo {
public:
    explicit PlayerInfo(Ragdoll* player);
    ~PlayerInfo();
    PlayerInfo(PlayerInfo const&) = delete;
    PlayerInfo& operator=(PlayerInfo const&) = delete;

    // In screen space, in its own colours (not the caller's alpha).
    void Draw(GameGraphic* graphic);

    AvatarInfo* avatar = nullptr;          // owned
    GameSprite* infoBarSprite = nullptr;   // owned; only places the experience bar
    GameSprite* expBarSprite = nullptr;    // owned
    GameSprite* lifeSprite = nullptr;      // owned
    int lifeCount = 0;                     // the modes copy the revive offer's lives here
};
