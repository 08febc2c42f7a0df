/*
 * Gives a coin a picture and a round physics body that drops onto the ground. TakeCoin removes the
 * body and starts two animations, fading and swelling. When the swelling ends, DidFinishAction
 * clears `active`, and Draw paints nothing from then on. The physics world is not owned and must
 * outlive a coin that still has a body.
 */
#include "world_plugins/pickups/RDCoin.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDClothes.h"
#include "fighters/physics/PhysicWorld.h"

RDCoin::RDCoin(PhysicWorld* physics, b2Vec2 position, b2Vec2 velocity, int coinValue)
    : sprite(RDClothes::MakeSprite("game_images/rdworld/coin")), physicWorld(physics), value(coinValue)
{
    if (sprite != nullptr) {
        sprite->position = position;
        sprite->size.Set(kSize, kSize);
    }
    // Without a physics world the coin has no body, but it can still be drawn and taken.
    if (physics != nullptr) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = position;
        def.allowSleep = true;
        def.awake = true;
        body = physics->world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f * kSize;
        b2FixtureDef fixture;
        // Box2D copies the shape when the fixture is created, so this local circle may go out of
        // scope.
        fixture.shape = &circle;
        // Box2D leaves a body without density massless, and gravity would not pull it down.
        fixture.density = 1.0f;
        fixture.friction = 0.3f;
        fixture.restitution = 0.0f;
        fixture.filter.groupIndex = static_cast<int16_t>(physics->NextGroup());
        // Only the map's ground carries 0x0010: coins pass through fighters and each other.
        fixture.filter.categoryBits = 0x0001;
        fixture.filter.maskBits = 0x0010;
        body->CreateFixture(&fixture);
        body->SetTransform(position, GameRandom() * 3.1416f);
        if (velocity.x != 0.0f || velocity.y != 0.0f)
            body->SetLinearVelocity(velocity);
    }
    actionManager = std::make_unique<GameActionManager>();
}

RDCoin::~RDCoin()
{
    if (body != nullptr && physicWorld != nullptr)
        physicWorld->world->DestroyBody(body);
}

bool RDCoin::TakeCoin()
{
    // Refused until lieTimer has dropped more than kTakeAfter below kLieTime.
    if (lieTimer >= kLieTime - kTakeAfter)
        return false;
    collected = true;
    // Box2D forbids destroying bodies during a world step, so a coin must not be taken from inside
    // a contact callback.
    if (body != nullptr && physicWorld != nullptr)
        physicWorld->world->DestroyBody(body);
    // Keeps the destructor from destroying the same body again.
    body = nullptr;
    // With no picture there is no animation to end the coin, so it ends here.
    if (sprite == nullptr) {
        active = false;
        return true;
    }
    sprite->opacity = 1.0f;
    ActionItemDef fade;
    fade.startValue = 1.0f;
    fade.endValue = 0.0f;
    fade.duration = 20.0f;
    actionManager->AddAction(sprite->opacity, fade, this);
    ActionItemDef swell;
    swell.startValue = sprite->size.x;
    swell.endValue = 3.0f * sprite->size.x;
    swell.duration = 20.0f;
    // Only the swelling's id is kept, so the end of the fade alone does not retire the coin.
    collectActionId = actionManager->AddAction(sprite->size.x, swell, this);
    return true;
}

void RDCoin::DidFinishAction(int actionId)
{
    if (actionId == collectActionId)
        active = false;
}

void RDCoin::Draw(GameGraphic* graphic)
{
    if (!active || sprite == nullptr)
        return;
    graphic->PushColor();
    const float o = sprite->opacity;
    if (collected) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, o * 0.5f * alpha));
        // The animation drives only the width, so the height is copied to keep the picture square.
        sprite->size.y = sprite->size.x;
    } else {
        graphic->SetColor(GameColor(0.85f, 0.75f, 0.0f, o * alpha));
    }
    sprite->Draw(graphic);
    graphic->PopColor();
}
