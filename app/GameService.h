#pragma once

#include "app/AdsService.h"

// The game's services on top of the Java bridge: the advertising state. One exists for
// the run, in GAME_SERVICE, created by the engine layer after the context.
class GameService {
public:
    // Takes ownership of the advertising state (which registers with GAME_CONTEXT's centre
    // when it is made, so make it after the context). Null: Update does nothing.
    explicit GameService(AdsService* ads);
    ~GameService();
    GameService(GameService const&) = delete;
    GameService& operator=(GameService const&) = delete;

    // Once per game tick, not while the game loop is suspended: paces the loading of both
    // kinds of advertisement by GAME_CONTEXT's frame factor and shows a rewarded video
    // that was asked for as soon as it is loaded. Nothing before the layer is ready.
    void Update();

    // Owned; may be null.
    AdsService* ads;
};
