/*
 * Lays out the player's panel and a row of enemy cards, each card tied to a slot that holds its
 * place. AddRagdoll finds or makes the slot, while moving and removing cards is left to
 * SimpleInfoDisplayer's row functions. Cards are given raw pointers to their slots, which stay
 * valid as the list grows because each slot is allocated on its own.
 */
#include "modes/shared/InfoDisplayer.h"

#include "app/GameGlobals.h"
#include "fighters/body/Ragdoll.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/PlayerInfo.h"
#include "modes/shared/SimpleInfoDisplayer.h"

InfoDisplayer::InfoDisplayer(Ragdoll* player) : playerInfo(std::make_unique<PlayerInfo>(player)) {}

InfoDisplayer::~InfoDisplayer()
{
    while (!cards.empty())
        cards.pop_back();
    slots.clear();
}

b2Vec2 InfoDisplayer::GetSlotPosition(int i) const
{
    // With cardSize 5.5 and slotOffset 5, slot 0 is centred 9.75 from the right edge and slot 1 at
    // 19.25.
    return b2Vec2(WORLD_WIDTH / 2.0f - 2.0f - cardSize / 2.0f - slotOffset - (cardSize + 4.0f) * static_cast<float>(i),
                  WORLD_HEIGHT / 2.0f - 2.0f - cardSize / 2.0f);
}

b2Vec2 InfoDisplayer::GetHorizonSpace() const
{
    const b2Vec2 fourth = GetSlotPosition(3);
    return b2Vec2(WORLD_WIDTH / 2.0f - fourth.x, fourth.y);
}

void InfoDisplayer::AddRagdoll(Ragdoll* ragdoll)
{
    InfoSlot* slot = SimpleInfoDisplayer::FreeSlotAtEnd(slots);
    if (slot == nullptr) {
        slots.push_back(std::make_unique<InfoSlot>());
        slot = slots.back().get();
        // Worked out once per slot, so slotOffset and cardSize have to be set before the first
        // card is added.
        slot->position = GetSlotPosition(static_cast<int>(slots.size()) - 1);
    }
    cards.push_back(std::make_unique<BotInfo>(ragdoll, slot, cardSize));
    cards.back()->Show(true);
}

void InfoDisplayer::Update() { SimpleInfoDisplayer::UpdateRow(cards, slots); }

void InfoDisplayer::Draw(GameGraphic* graphic)
{
    playerInfo->Draw(graphic);
    for (const std::unique_ptr<BotInfo>& card : cards)
        card->Draw(graphic);
}

void InfoDisplayer::GoodbyeRagdoll(Ragdoll* ragdoll) { SimpleInfoDisplayer::Leave(ragdoll, cards); }
