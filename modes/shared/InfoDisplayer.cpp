#include "modes/shared/InfoDisplayer.h"

#include "app/GameGlobals.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"
#include "modes/shared/AvatarInfo.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/PlayerInfo.h"

InfoDisplayer::InfoDisplayer(Ragdoll* player) : playerInfo(new PlayerInfo(player)) {}

InfoDisplayer::~InfoDisplayer()
{
    for (size_t i = cards.size(); i-- > 0;)
        delete cards[i];
    for (InfoSlot* slot : slots)
        delete slot;
    delete playerInfo;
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
    InfoSlot* slot = nullptr;
    if (!slots.empty() && slots.back()->occupant == nullptr) {
        size_t i = slots.size() - 1;
        while (i > 0 && slots[i - 1]->occupant == nullptr)
            --i;
        slot = slots[i];
    } else {
        slot = new InfoSlot();
        slot->position = GetSlotPosition(static_cast<int>(slots.size()));
        slots.push_back(slot);
    }
    auto* card = new BotInfo(ragdoll, slot, cardSize);
    card->Show(true);
    cards.push_back(card);
}

void InfoDisplayer::Update()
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

void InfoDisplayer::Draw(GameGraphic* graphic)
{
    playerInfo->Draw(graphic);
    for (BotInfo* card : cards)
        card->Draw(graphic);
}

void InfoDisplayer::GoodbyeRagdoll(Ragdoll* ragdoll)
{
    for (BotInfo* card : cards) {
        if (card->avatar->ragdoll != ragdoll || ragdoll == nullptr)
            continue;
        card->Hide();
        // The fighter is deleted next; its look stays with the card until the card has faded.
        delete card->avatar->ownedSkin;
        card->avatar->ownedSkin = ragdoll->skin;
        ragdoll->skin = nullptr;
        if (card->avatar->ownedSkin != nullptr)
            card->avatar->ownedSkin->delegate = nullptr;
        card->avatar->ragdoll = nullptr;
        return;
    }
}
