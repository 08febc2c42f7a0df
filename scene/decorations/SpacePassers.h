#pragma once

#include "scene/decorations/SpaceBand.h"

#include <box2d/b2_math.h>

#include <vector>

// What the three spawners of passers-by share: the band, the countdown to the next one, where
// it enters and how fast it goes.
class SpacePasserSpawner {
public:
    // The first countdown is uniform in lo to hi frames, as is every one after a spawn.
    SpacePasserSpawner(float countdownLo, float countdownHi);

    // Counts down by this frame at the game speed; true when a passer-by is due, and the
    // countdown restarts.
    bool CountDown();
    // Where the next one enters and how it moves: at either edge of the band heading inwards,
    // at one of two heights above the flight (raised by `lift`), with a horizontal speed
    // uniform in `speedX` (lo, hi) and a vertical one in `speedY`.
    void EntryPoint(float flight, float lift, b2Vec2 speedX, b2Vec2 speedY, b2Vec2& position, b2Vec2& velocity) const;

    SpaceBand band;
    float countdown;
    float countdownLo;
    float countdownHi;
};

// A spawner with its passers-by, which it owns.
template <class Item>
class SpacePasserList : public SpacePasserSpawner {
public:
    using SpacePasserSpawner::SpacePasserSpawner;
    ~SpacePasserList()
    {
        for (Item* item : items)
            delete item;
    }
    SpacePasserList(SpacePasserList const&) = delete;
    SpacePasserList& operator=(SpacePasserList const&) = delete;

    std::vector<Item*> items;

protected:
    // Updates the items from the last to the first and deletes those `gone` says are over.
    template <class Gone>
    void UpdateItems(Gone gone)
    {
        for (size_t i = items.size(); i-- > 0;) {
            items[i]->Update();
            if (gone(items[i])) {
                delete items[i];
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
};
