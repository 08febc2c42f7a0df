/*
 * Small sound, shake and drawing helpers that replicas share; those that need the running game
 * look it up through GAME_CONTEXT on each call and do nothing, or return a neutral value, without
 * it.
 */
#include "net/objects/NetFeedback.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"

namespace NetFeedback {

float FrameFactor()
{
    return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
}

void Play(GameSoundManager* sounds, char const* sound)
{
    if (sound != nullptr && sounds != nullptr)
        sounds->PlaySound(sound, 1.0f, false);
}

void Play(char const* sound)
{
    if (GAME_CONTEXT != nullptr)
        Play(GAME_CONTEXT->soundManager, sound);
}

void Shake(float strength)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
}

b2Vec2 DirectionOf(b2Vec2 v)
{
    float const length = v.Length();
    // The length test keeps a zero vector from being divided by zero; (3, 4) becomes (0.6, 0.8).
    return length >= kEpsilon ? (1.0f / length) * v : v;
}

void DrawBurstRing(GameGraphic* graphic, GameSprite* sprite, GameColor const& colour, float clock, float fullSize,
                   b2Vec2 const& centre)
{
    if (sprite == nullptr)
        return;
    graphic->SetColor(GameColor(colour.r, colour.g, colour.b, colour.a * clock));
    // Size and alpha run against each other: at clock 0.25 and fullSize 8 the side is 6 and a
    // quarter of the alpha is left.
    float const side = (1.0f - clock) * fullSize;
    sprite->size.Set(side, side);
    sprite->position = centre;
    sprite->Draw(graphic);
}

}  // namespace NetFeedback
