#pragma once

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class BotInfo;
class Ragdoll;
struct InfoSlot;

// Two rows of fighter cards along the top edge for modes without the player's corner panel:
// players from the top left rightwards, everyone else from the top right leftwards. Cards drop
// into the earliest free slot at the end of their row, leave with their fighter, and the cards
// behind a freed slot slide towards the corner one slot at a time. Screen space.
class SimpleInfoDisplayer {
public:
    // A card for `first` (not owned) in the players' row.
    explicit SimpleInfoDisplayer(Ragdoll* first);
    // Deletes every card and then every slot of both rows (a card frees its slot as it goes).
    ~SimpleInfoDisplayer();
    SimpleInfoDisplayer(SimpleInfoDisplayer const&) = delete;
    SimpleInfoDisplayer& operator=(SimpleInfoDisplayer const&) = delete;

    void AddPlayer(Ragdoll* fighter);
    void AddRagdoll(Ragdoll* fighter);
    // A slot of a right-hand row: cardSize + 4 apart from the top right corner leftwards.
    b2Vec2 GetSlotPosition(int index, float offset) const;
    // The room left of the fourth slot and that slot's height.
    b2Vec2 GetHorizonSpace() const;
    // The fighter's cards (other row first) start leaving and keep its skin; nothing for a
    // fighter without a card.
    void GoodbyeRagdoll(Ragdoll* fighter);
    // Once per frame, paused or not: faded cards go and cards slide into gaps.
    void Update();

    // The row logic both HUDs share. The earliest slot of the free run at the end of a row,
    // or null when the last slot is taken.
    static InfoSlot* FreeSlotAtEnd(std::vector<std::unique_ptr<InfoSlot>> const& slots);
    // Drops the faded cards and slides the idle cards behind a free slot into it.
    static void UpdateRow(std::vector<std::unique_ptr<BotInfo>>& cards,
                          std::vector<std::unique_ptr<InfoSlot>> const& slots);
    // The first card of the fighter starts leaving and keeps its skin; nothing without one.
    static void Leave(Ragdoll* fighter, std::vector<std::unique_ptr<BotInfo>> const& cards);

    std::vector<std::unique_ptr<BotInfo>> playerCards;
    std::vector<std::unique_ptr<InfoSlot>> playerSlots;
    std::vector<std::unique_ptr<BotInfo>> otherCards;
    std::vector<std::unique_ptr<InfoSlot>> otherSlots;
    float cardSize = 5.5f;
    float otherOffset = 0.0f;

private:
    void Add(Ragdoll* fighter, std::vector<std::unique_ptr<BotInfo>>& cards,
             std::vector<std::unique_ptr<InfoSlot>>& slots, bool leftSide);
};
