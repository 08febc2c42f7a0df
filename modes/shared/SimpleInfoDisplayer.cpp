#include "modes/shared/SimpleInfoDisplayer.h"

#include "app/GameGlobals.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "modes/shared/AvatarInfo.h"
#include "modes/shared/BotInfo.h"

#include <utility>

SimpleInfoDisplayer::SimpleInfoDisplayer(Ragdoll* first) { AddPlayer(first); }

SimpleInfoDisplayer::~SimpleInfoDisplayer()
{
    for (std::vector<BotInfo*>* cards : {&playerCards, &otherCards}) {
        for (BotInfo* card : *cards)
            delete card;
    }
    for (std::vector<InfoSlot*>* slots : {&playerSlots, &otherSlots}) {
        for (InfoSlot* slot : *slots)
            delete slot;
    }
}

b2Vec2 SimpleInfoDisplayer::GetSlotPosition(int index, float offset) const
{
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

void SimpleInfoDisplayer::Add(Ragdoll* fighter, std::vector<BotInfo*>& cards, std::vector<InfoSlot*>& slots,
                              bool leftSide)
{
    InfoSlot* slot = FreeSlotAtEnd(slots);
    if (slot == nullptr) {
        slot = new InfoSlot();
        const int index = static_cast<int>(slots.size());
        slot->position = GetSlotPosition(index, leftSide ? 0.0f : otherOffset);
        // The players' row mirrors the other one from the left edge.
        if (leftSide)
            slot->position.x = -slot->position.x;
        slots.push_back(slot);
    }
    auto* card = new BotInfo(fighter, slot, cardSize);
    card->Show(true);
    cards.push_back(card);
}

InfoSlot* SimpleInfoDisplayer::FreeSlotAtEnd(std::vector<InfoSlot*> const& slots)
{
    if (slots.empty() || slots.back()->occupant != nullptr)
        return nullptr;
    size_t i = slots.size() - 1;
    while (i > 0 && slots[i - 1]->occupant == nullptr)
        --i;
    return slots[i];
}

void SimpleInfoDisplayer::Leave(Ragdoll* fighter, std::vector<BotInfo*>& cards)
{
    if (fighter == nullptr)
        return;
    for (BotInfo* card : cards) {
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

void SimpleInfoDisplayer::UpdateRow(std::vector<BotInfo*>& cards, std::vector<InfoSlot*>& slots)
{
    for (size_t i = cards.size(); i-- > 0;) {
        if (!cards[i]->isShown) {
            delete cards[i];
            cards.erase(cards.begin() + static_cast<long>(i));
        }
    }
    int free = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        BotInfo* card = slots[i]->occupant;
        if (card == nullptr || !card->isShown) {
            free = static_cast<int>(i);
        } else if (card->IsMoving()) {
            free = -1;
        } else if (free >= 0) {
            card->SlideTo(slots[static_cast<size_t>(free)]);
            free = static_cast<int>(i);
        }
    }
}

void SimpleInfoDisplayer::Update()
{
    UpdateRow(playerCards, playerSlots);
    UpdateRow(otherCards, otherSlots);
}
