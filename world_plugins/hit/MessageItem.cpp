/*
 * Shows a line of text and an underline beside a fighter's head, then fades them out after a
 * delay. Show stores the text and starts the fade that drives alpha, DidFinishAction hides the
 * message when that fade ends, and Draw places it at the head's current position.
 */
#include "world_plugins/hit/MessageItem.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"

#include <cstring>

MessageItem::MessageItem(Ragdoll* speaker, char const* line, float showFrames)
    : actionManager(std::make_unique<GameActionManager>()),
      fighter(speaker),
      underline(RDClothes::MakeSprite("game_images/sound_msg/msg_line"))
{
    // Height 3 with the proportions kept: a 30 by 6 picture becomes 15 by 3. A zero height would
    // divide by zero.
    if (underline != nullptr && underline->naturalSize.y > 0.0f)
        underline->size.Set(3.0f * underline->naturalSize.x / underline->naturalSize.y, 3.0f);
    Show(line, showFrames);
}

MessageItem::~MessageItem()
{
    // The fade goes before the opacity it drives.
    actionManager.reset();
}

void MessageItem::UpdateMessage(char const* line, float showFrames)
{
    // The old fade must stop first, or two fades would drive the same alpha.
    actionManager->StopAction(fadeActionId);
    fadeActionId = 0;
    Show(line, showFrames);
}

void MessageItem::Show(char const* line, float showFrames)
{
    visible = true;
    // At most kMaxText bytes are kept, and a null line becomes an empty text.
    text.assign(line != nullptr ? line : "", line != nullptr ? strnlen(line, kMaxText) : 0);
    ActionItemDef fade;
    fade.startValue = 1.0f;
    fade.endValue = 0.0f;
    fade.duration = kFadeTime;
    fade.delay = showFrames;
    fadeActionId = actionManager->AddAction(alpha, fade, this);
}

void MessageItem::DidFinishAction(int actionId)
{
    // The end of any action but the current fade must not hide a newer line.
    if (actionId != fadeActionId)
        return;
    visible = false;
    fadeActionId = 0;
}

void MessageItem::Draw(GameGraphic* graphic)
{
    if (!visible || fighter == nullptr || fighter->GetBone() == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.35f, 0.35f, 0.35f, alpha));
    const b2Vec2 head = fighter->GetBone()->Head()->GetPosition();
    if (underline != nullptr) {
        underline->position = head + b2Vec2(2.0f, 3.2f);
        underline->Draw(graphic);
    }
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(2.5f);
    graphic->DrawString(text.c_str(), head + b2Vec2(2.0f, 5.7f), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER,
                        false, false, false);
    graphic->PopColor();
}
