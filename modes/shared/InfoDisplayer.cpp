#include "modes/shared/InfoDisplayer.h"

#include "app/GameGlobals.h"
#include "fighters/body/Ragdoll.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/PlayerInfo.h"
#include "modes/shared/SimpleInfoDisplayer.h"

InfoDisplayer::InfoDisplayer(Ragdoll* player) : playerInfo(std::make_unique<PlayerInfo>(player)) {}

InfoDisplayer::~InfoDisplayer()
{
    for (size_t i = cards.size(); i-- > 0;)
        delete cards[i];
    for (InfoSlot* slot : slots)
        delete slot;
}

b2Vec2 InfoDisplayer::GetSlotPosition(int i) const
{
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
        slot = new InfoSlot();
        slot->position = GetSlotPosition(static_cast<int>(slots.size()));
        slots.push_back(slot);
    }
    auto* card = new BotInfo(ragdoll, slot, cardSize);
    card->Show(true);
    cards.push_back(card);
}

void InfoDisplayer::Update() { SimpleInfoDisplayer::UpdateRow(cards, slots); }

void InfoDisplayer::Draw(GameGraphic* graphic)
{
    playerInfo->Draw(graphic);
    for (BotInfo* card : cards)
        card->Draw(graphic);
}

void InfoDisplayer::GoodbyeRagdoll(Ragdoll* ragdoll) { SimpleInfoDisplayer::Leave(ragdoll, cards); }
