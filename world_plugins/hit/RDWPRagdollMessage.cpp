#include "world_plugins/hit/RDWPRagdollMessage.h"

#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "world_plugins/hit/MessageItem.h"

#include <cstring>

RDWPRagdollMessage::RDWPRagdollMessage() : actionManager(new GameActionManager()) {}

RDWPRagdollMessage::~RDWPRagdollMessage()
{
    delete actionManager;
    for (MessageItem* item : items)
        delete item;
    for (PendingMessage* line : pending)
        delete line;
}

void RDWPRagdollMessage::ShowRagdollMessage(Ragdoll* fighter, char const* text, float showFrames, float delayFrames)
{
    if (fighter == nullptr)
        return;
    if (text == nullptr)
        text = "";
    if (delayFrames == 0.0f) {
        for (MessageItem* item : items) {
            if (item->fighter == fighter) {
                item->UpdateMessage(text, showFrames);
                return;
            }
        }
        items.push_back(new MessageItem(fighter, text, showFrames));
        return;
    }
    auto* line = new PendingMessage();
    line->fighter = fighter;
    line->text.assign(text, strnlen(text, MessageItem::kMaxText));
    line->showTime = showFrames;
    line->actionId = actionManager->AddItem(std::make_unique<ActionScheduleItem>(delayFrames, true), this);
    pending.push_back(line);
}

void RDWPRagdollMessage::DidFinishAction(int actionId)
{
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i]->actionId != actionId)
            continue;
        PendingMessage* line = pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        ShowRagdollMessage(line->fighter, line->text.c_str(), line->showTime, 0.0f);
        delete line;
        return;
    }
}

void RDWPRagdollMessage::GoodbyeRagdoll(Ragdoll* fighter)
{
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i]->fighter == fighter) {
            delete items[i];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Its waiting lines would otherwise show over a fighter that no longer exists.
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i]->fighter != fighter)
            continue;
        actionManager->StopAction(pending[i]->actionId);
        delete pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RDWPRagdollMessage::Update(GameContext* /*context*/)
{
    for (size_t i = items.size(); i-- > 0;) {
        if (!items[i]->visible) {
            delete items[i];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RDWPRagdollMessage::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    for (MessageItem* item : items)
        item->Draw(graphic);
    graphic->PopColor();
}
