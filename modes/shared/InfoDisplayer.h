#pragma once

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class BotInfo;
class GameGraphic;
class PlayerInfo;
class Ragdoll;
struct InfoSlot;

// The single-player battle HUD: the player's corner panel and a row of enemy cards along the
// top edge from the right. Cards drop into the free slots at the end of the row, and those
// left of a gap slide right, one slot per slide, until the gap is closed.
class InfoDisplayer {
public:
    // The player's panel; no slots or cards yet.
    explicit InfoDisplayer(Ragdoll* player);
    // Deletes the cards (last first), the slots and the player's panel; a card frees its slot
    // as it goes, so the cards go before the slots.
    ~InfoDisplayer();
    InfoDisplayer(InfoDisplayer const&) = delete;
    InfoDisplayer& operator=(InfoDisplayer const&) = delete;

    // A card for `ragdoll` (not owned), dropping into the first of the free slots at the end
    // of the row, or into a new slot.
    void AddRagdoll(Ragdoll* ragdoll);
    // Once per frame, also while paused: drops the faded cards and slides cards into gaps.
    void Update();
    // The player's panel, then every card, in screen space.
    void Draw(GameGraphic* graphic);
    // Starts the leave of the card that shows `ragdoll` and hands it the fighter's skin, so that
    // it still draws while the fighter is deleted. Nothing for a fighter without a card.
    void GoodbyeRagdoll(Ragdoll* ragdoll);

    // Screen-space centre of slot i: from the top right leftwards, cardSize + 4 apart.
    b2Vec2 GetSlotPosition(int i) const;
    // The room left of the fourth slot: (W/2 - its x, its y).
    b2Vec2 GetHorizonSpace() const;

    std::vector<std::unique_ptr<BotInfo>> cards;
    std::unique_ptr<PlayerInfo> playerInfo;
    std::vector<std::unique_ptr<InfoSlot>> slots;  // never removed
    float cardSize = 5.5f;
    float slotOffset = 0.0f;        // room kept free at the top right (the spawn toggle's)
};
