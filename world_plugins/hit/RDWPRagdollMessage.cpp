/*
 * A line without delay becomes a MessageItem at once; a delayed one waits in a second list, tied
 * by its action id to a timer. When the timer ends, DidFinishAction finds the line by that id and
 * sends it back through ShowRagdollMessage with no delay, so both ways share the rule of one
 * bubble per fighter. Both lists hold bare fighter pointers, which GoodbyeRagdoll must clear out
 * before the fighter is destroyed.
 */
#include "world_plugins/hit/RDWPRagdollMessage.h"

#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "world_plugins/hit/MessageItem.h"

#include <cstring>

RDWPRagdollMessage::RDWPRagdollMessage() : actionManager(std::make_unique<GameActionManager>()) {}

RDWPRagdollMessage::~RDWPRagdollMessage()
{
    // The timers go before the lines they were started for.
    actionManager.reset();
}

void RDWPRagdollMessage::ShowRagdollMessage(Ragdoll* fighter, char const* text, float showFrames, float delayFrames)
{
    if (fighter == nullptr)
        return;
    if (text == nullptr)
        text = "";
    if (delayFrames == 0.0f) {
        for (std::unique_ptr<MessageItem> const& item : items) {
            if (item->fighter == fighter) {
                item->UpdateMessage(text, showFrames);
                return;
            }
        }
        items.push_back(std::make_unique<MessageItem>(fighter, text, showFrames));
        return;
    }
    auto line = std::make_unique<PendingMessage>();
    line->fighter = fighter;
    // Copied, as the caller's text need not last until the timer ends; the length search stops at
    // the limit.
    line->text.assign(text, strnlen(text, MessageItem::kMaxText));
    line->showTime = showFrames;
    line->actionId = actionManager->AddItem(std::make_unique<ActionScheduleItem>(delayFrames, true), this);
    pending.push_back(std::move(line));
}

void RDWPRagdollMessage::DidFinishAction(int actionId)
{
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i]->actionId != actionId)
            continue;
        // Taken out of the list before it is shown, so the line cannot be found twice, while the
        // local owner keeps its text alive during the call.
        std::unique_ptr<PendingMessage> line = std::move(pending[i]);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        ShowRagdollMessage(line->fighter, line->text.c_str(), line->showTime, 0.0f);
        return;
    }
}

void RDWPRagdollMessage::GoodbyeRagdoll(Ragdoll* fighter)
{
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i]->fighter == fighter) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Its waiting lines would otherwise show over a fighter that no longer exists.
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i]->fighter != fighter)
            continue;
        // Stopped first, because the id is lost with the entry.
        actionManager->StopAction(pending[i]->actionId);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RDWPRagdollMessage::Update(GameContext* /*context*/)
{
    for (size_t i = items.size(); i-- > 0;) {
        // A faded bubble is deleted here and not in its own callback, where its tween manager
        // would be destroyed while still calling it.
        if (!items[i]->visible)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RDWPRagdollMessage::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    for (std::unique_ptr<MessageItem> const& item : items)
        item->Draw(graphic);
    graphic->PopColor();
}
