#pragma once

#include <memory>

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

    std::unique_ptr<AvatarInfo> avatar;
    std::unique_ptr<GameSprite> infoBarSprite;  // only places the experience bar
    std::unique_ptr<GameSprite> expBarSprite;
    std::unique_ptr<GameSprite> lifeSprite;
    int lifeCount = 0;                     // the modes copy the revive offer's lives here
};
