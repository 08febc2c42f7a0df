/*
 * Food that a fighter chews at its mouth. The base class handles lying, being taken and fading;
 * this code picks the picture and sound, then runs a bite timer and a chew timer one after the
 * other. The chew timer alone drives the shrinking in Draw, so the food keeps its full size
 * through the bite.
 */
#include "world_plugins/pickups/RDItemFood.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/SoundText.h"

namespace {

// A kind outside 0 to 4 falls back to the first picture.
char const* FoodImage(int kind)
{
    static char const* const kImages[] = {"food1", "food2", "food3", "food4", "food5"};
    return kind >= 0 && kind < 5 ? kImages[kind] : kImages[0];
}

}  // namespace

RDItemFood::RDItemFood(int foodKind, int value, float width, PhysicWorld* physics, b2Vec2 position)
    : RDItemPickup(ITEM_FOOD, FoodImage(foodKind), value, width, physics, position, 0.0f), kind(foodKind)
{
    eatenSound = "eating";
}

void RDItemFood::EatenUpdate(float ff)
{
    // Tested before the timers step, so the fade begins on the update after the last chew.
    FadeWhenDone(chewTimer <= 0.0f, ff);
    const b2Vec2 mouth = MouthPoint();
    if (body != nullptr)
        body->SetTransform(mouth, body->GetAngle());
    if (biteTimer > 0.0f) {
        biteTimer -= ff;
        if (biteTimer <= 0.0f && soundText != nullptr)
            soundText->AddSoundText(SOUND_TEXT_EATING, mouth);
    } else if (chewTimer > 0.0f) {
        chewTimer -= ff;
        if (chewTimer <= 0.0f && soundText != nullptr)
            soundText->AddSoundText(SOUND_TEXT_EATING, mouth);
    }
}

void RDItemFood::Draw(GameGraphic* graphic)
{
    if (!alive)
        return;
    if (sprite != nullptr && body != nullptr && sprite->naturalSize.x > 0.0f) {
        graphic->PushColor();
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
        // With 7.5 of the 15 chew units left the factor is 0.2 + 0.8 * 0.5 = 0.6 of the full
        // width.
        const float width = size * (0.2f + 0.8f * chewTimer / chewStart);
        sprite->size.Set(width, width * sprite->naturalSize.y / sprite->naturalSize.x);
        sprite->position = body->GetPosition();
        sprite->angle = body->GetAngle();
        sprite->Draw(graphic);
        graphic->PopColor();
    }
    DrawScore(graphic, GameColor(0.1f, 1.0f, 0.1f, 1.0f));
}
