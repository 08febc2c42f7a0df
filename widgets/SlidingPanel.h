#pragma once

class GameActionManager;

// How a panel (or a pair of buttons) moves: each show, hide or slide is two tweens started
// together, its slide or a first fade and then its fade, of which the owner keeps the second's
// number and waits for it. The first one's number is kept here, so that a move called off stops
// exactly its own two tweens, whatever numbers the action manager handed out.
struct SlidingPanel {
    // The move just started: `first`, then `second`. Returns `second`, the number the owner keeps.
    int Moved(int first, int second)
    {
        lead = first;
        return second;
    }
    // Calls off the move the owner keeps as `id`: both its tweens stop (reporting nothing more)
    // and both numbers are cleared. Nothing runs, and nothing is stopped, when `id` is 0.
    void Stop(GameActionManager* manager, int& id);

    int lead = 0;  // the first tween of the last move
};
