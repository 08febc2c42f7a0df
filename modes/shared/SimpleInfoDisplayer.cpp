/*
 * Keeps two rows of cards in step with fighters that come and go. Add puts a card on a slot, Leave
 * starts its exit and takes over the fighter's skin, and UpdateRow later deletes the faded card
 * and moves up those behind it. Slots stay once made and are reused. GoodbyeRagdoll has to run
 * while the fighter still exists, because the skin is moved out of it.
 */
#include "modes/shared/SimpleInfoDisplayer.h"

#include "app/GameGlobals.h"
#include "app/Prefetch.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "modes/shared/AvatarInfo.h"
#include "modes/shared/BotInfo.h"

#include <memory>
#include <utility>

SimpleInfoDisplayer::SimpleInfoDisplayer(Ragdoll* first) { AddPlayer(first); }

SimpleInfoDisplayer::~SimpleInfoDisplayer()
{
    // Cards point at slots, so they go first; the implicit member order would destroy otherSlots
    // before otherCards.
    playerCards.clear();
    otherCards.clear();
    playerSlots.clear();
    otherSlots.clear();
}

b2Vec2 SimpleInfoDisplayer::GetSlotPosition(int index, float offset) const
{
    // With cardSize 5.5 and no offset, slot 0 is centred 4.75 in from the right edge and slot 1
    // 14.25 in.
    return b2Vec2(WORLD_WIDTH / 2.0f - 2.0f - cardSize / 2.0f - offset - (cardSize + 4.0f) * static_cast<float>(index),
                  WORLD_HEIGHT / 2.0f - 2.0f - cardSize / 2.0f);
}

b2Vec2 SimpleInfoDisplayer::GetHorizonSpace() const
{
    const b2Vec2 fourth = GetSlotPosition(3, 0.0f);
    return b2Vec2(WORLD_WIDTH / 2.0f - fourth.x, fourth.y);
}

void SimpleInfoDisplayer::AddPlayer(Ragdoll* fighter) { Add(fighter, playerCards, playerSlots, true); }

void SimpleInfoDisplayer::AddRagdoll(Ragdoll* fighter) { Add(fighter, otherCards, otherSlots, false); }

void SimpleInfoDisplayer::Add(Ragdoll* fighter, std::vector<std::unique_ptr<BotInfo>>& cards,
                              std::vector<std::unique_ptr<InfoSlot>>& slots, bool leftSide)
{
    InfoSlot* slot = FreeSlotAtEnd(slots);
    if (slot == nullptr) {
        const int index = static_cast<int>(slots.size());
        slots.push_back(std::make_unique<InfoSlot>());
        slot = slots.back().get();
        // Worked out once per slot, so later changes to cardSize or otherOffset do not move
        // existing slots.
        slot->position = GetSlotPosition(index, leftSide ? 0.0f : otherOffset);
        // The players' row mirrors the other one from the left edge.
        if (leftSide)
            slot->position.x = -slot->position.x;
    }
    cards.push_back(std::make_unique<BotInfo>(fighter, slot, cardSize));
    cards.back()->Show(true);
}

InfoSlot* SimpleInfoDisplayer::FreeSlotAtEnd(std::vector<std::unique_ptr<InfoSlot>> const& slots)
{
    if (slots.empty() || slots.back()->occupant != nullptr)
        return nullptr;
    // For slots taken, empty, taken, empty, empty this returns index 3; the gap at 1 is left to
    // the sliding cards.
    size_t i = slots.size() - 1;
    while (i > 0 && slots[i - 1]->occupant == nullptr)
        --i;
    return slots[i].get();
}

void SimpleInfoDisplayer::Leave(Ragdoll* fighter, std::vector<std::unique_ptr<BotInfo>> const& cards)
{
    // Cards already leaving have a null ragdoll, so a null fighter would match one of them.
    if (fighter == nullptr)
        return;
    for (const std::unique_ptr<BotInfo>& card : cards) {
        if (card->avatar->ragdoll != fighter)
            continue;
        card->Hide();
        // The fighter is deleted next; its look stays with the card until the card has faded.
        card->avatar->ownedSkin = std::move(fighter->skin);
        if (card->avatar->ownedSkin != nullptr)
            card->avatar->ownedSkin->delegate = nullptr;
        card->avatar->ragdoll = nullptr;
        return;
    }
}

void SimpleInfoDisplayer::GoodbyeRagdoll(Ragdoll* fighter)
{
    Leave(fighter, otherCards);
    Leave(fighter, playerCards);
}

void SimpleInfoDisplayer::UpdateRow(std::vector<std::unique_ptr<BotInfo>>& cards,
                                    std::vector<std::unique_ptr<InfoSlot>> const& slots)
{
    // The cards are only glanced at: all are asked for at once.
    for (std::unique_ptr<BotInfo> const& card : cards)
        PrefetchAhead(card.get());
    // From the back, so an erase does not shift the indices still to be visited.
    for (size_t i = cards.size(); i-- > 0;) {
        if (!cards[i]->isShown)
            cards.erase(cards.begin() + static_cast<long>(i));
    }
    // The nearest gap in front of the current slot. For empty, empty, A, B, card A slides to slot
    // 1 and B to slot 2; slot 0 is filled in a later frame. A moving card resets it to -1, so
    // those behind wait.
    int free = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        BotInfo* card = slots[i]->occupant;
        if (card == nullptr || !card->isShown) {
            free = static_cast<int>(i);
        } else if (card->IsMoving()) {
            free = -1;
        } else if (free >= 0) {
            card->SlideTo(slots[static_cast<size_t>(free)].get());
            free = static_cast<int>(i);
        }
    }
}

void SimpleInfoDisplayer::Update()
{
    UpdateRow(playerCards, playerSlots);
    UpdateRow(otherCards, otherSlots);
}
