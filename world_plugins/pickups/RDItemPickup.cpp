/*
 * Common behaviour of things eaten at the mouth: the lying body, the switch from lying to being
 * eaten, the fade and the floating gain. SetOwner is the turning point: before it Update runs the
 * ground life, after it the subclass's EatenUpdate, which calls FadeWhenDone with its own idea of
 * finished. Drawing matters to lifetime too, because DrawScore steps the timer that FadeWhenDone
 * waits for.
 */
#include "world_plugins/pickups/RDItemPickup.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "items/ItemStrike.h"

#include <cmath>
#include <cstdio>

RDItemPickup::RDItemPickup(RDItemTypeEnum type, char const* image, int value, float width, PhysicWorld* physics,
                           b2Vec2 position, float angle)
    : RDItemCommon(type, physics, image), size(width)
{
    usesLeft = value;
    if (sprite != nullptr && sprite->naturalSize.x > 0.0f)
        sprite->size.Set(width, width * sprite->naturalSize.y / sprite->naturalSize.x);
    // Without physics the item keeps its sized sprite but gets no body, which is why the
    // subclasses test body before using it.
    if (physics == nullptr)
        return;
    b2Body* ball = ItemStrike::MakeBall(physics, position, 0.45f * width);
    ball->SetTransform(position, angle);
    SetLyingBody(ball);
}

bool RDItemPickup::IsEatable() { return true; }
bool RDItemPickup::IsWeapon() { return false; }

void RDItemPickup::SetOwner(Ragdoll* fighter)
{
    // Eating reads the eater's group and mouth: there is nothing to do without one.
    if (fighter == nullptr)
        return;
    RDItemCommon::SetOwner(fighter);
    if (soundManager != nullptr && eatenSound != nullptr)
        soundManager->PlaySound(eatenSound, 1.0f, false);
    // usesLeft must already hold the amount really gained, since a gain below 1 shows no text.
    if (usesLeft >= 1) {
        scoreTimer = 1.0f;
        scorePosition = GetPosition();
    }
}

void RDItemPickup::Update(GameContext* context)
{
    if (!alive)
        return;
    if (owner == nullptr) {
        UnownedUpdate(context);
        return;
    }
    // Eating keeps its pace in slow motion.
    EatenUpdate(context != nullptr ? context->frameFactor : 1.0f);
}

b2Vec2 RDItemPickup::MouthPoint() const
{
    // Needs an owner; Update reaches the eating code only once there is one. At head angle 0 the
    // direction is -90 degrees, straight down.
    b2Body* head = owner->bone->Head();
    const float a = head->GetAngle() - 1.5708f;
    return head->GetPosition() + 0.5f * b2Vec2(std::cos(a), std::sin(a));
}

void RDItemPickup::FadeWhenDone(bool done, float frameFactor)
{
    if (!done) {
        opacity = 1.0f;
        return;
    }
    opacity -= 0.1f * frameFactor;
    // A faded item stays alive, though invisible, until its gain text has finished; dying sooner
    // would cut the text off.
    if (opacity <= 0.0f && scoreTimer <= 0.0f)
        alive = false;
}

void RDItemPickup::DrawScore(GameGraphic* graphic, GameColor colour)
{
    if (scoreTimer <= 0.0f || usesLeft == 0)
        return;
    char text[16];
    std::snprintf(text, sizeof(text), "+%d", static_cast<int>(usesLeft));
    graphic->PushColor();
    colour.a = scoreTimer;
    graphic->SetColor(colour);
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(2.2f);
    graphic->DrawString(text, scorePosition, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false, false);
    graphic->PopColor();
    const float ff = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    // Over the 50 frame units the text climbs 50 * 0.05 = 2.5 world units while its alpha falls
    // from 1 to 0.
    scorePosition.y += 0.05f * ff;
    scoreTimer -= ff / kScoreTime;
}
