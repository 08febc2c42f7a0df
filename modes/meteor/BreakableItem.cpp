/*
 * Carries one meteor through two states: whole, with a Box2D body that the sprite follows, and
 * shattered, with a BrokenEffect for the pieces and a sprite for the flash. BreakRock is the only
 * step from one to the other; it hands sprite and body to the effect and clears `body`, which the
 * other methods test to tell the states apart. After that Update runs down the fade and the flash,
 * and clears `alive` when both are done.
 */
#include "modes/meteor/BreakableItem.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/SoundText.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/BrokenEffect.h"
#include "modes/shared/ArcadeSupport.h"

#include <box2d/box2d.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The rock's outline in the picture's pixels, y down.
const b2Vec2 kOutline[] = {{20.0f, 22.0f}, {63.0f, 11.0f}, {91.0f, 51.0f}, {51.0f, 89.0f}, {13.0f, 64.0f}};

// A meteor flies through the map's ground, one-way and drop-through edges but meets
// ordinary bodies; once shattered its pieces meet nothing.
constexpr uint16 kMeteorCategory = 0x0042;
constexpr uint16 kMeteorMask = 0xFFC9;
constexpr uint16 kShatteredMask = 0x8000;

}  // namespace

// The score is half the area, cut to a whole number: a 6 by 4 rock gives 12, a 5 by 5 one also 12.
BreakableItem::BreakableItem(PhysicWorld* physics, bool isFloating, b2Vec2 position, b2Vec2 size)
    : world(physics), scoreValue(static_cast<int>(size.y * size.x * 0.5f)), floating(isFloating)
{
    sprite = arcade::MakeSprite("game_images/rdworld/meteor");
    sprite->position = position;
    sprite->size = size;
    std::vector<b2Vec2> outline;
    const float half = kPicturePixels / 2.0f;
    // Moves the origin to the picture's centre, turns y up and scales to world units. For a 4 by 4
    // rock the point (20, 22) becomes about (-1.17, 1.08).
    for (b2Vec2 const& p : kOutline)
        outline.emplace_back((p.x - half) / kPicturePixels * size.x, (half - p.y) / kPicturePixels * size.y);
    body = CorePhysicUtility::CreatePolygonBody(world->world, outline, position, 0.0f, 0);
    if (body == nullptr)
        return;
    const int group = world->NextGroup();
    // Box2D keeps the collision filter on fixtures, not on the body, so each one has to be set.
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = kMeteorCategory;
        filter.maskBits = kMeteorMask;
        filter.groupIndex = static_cast<int16>(group);
        f->SetFilterData(filter);
    }
}

BreakableItem::~BreakableItem()
{
    if (body != nullptr)
        world->world->DestroyBody(body);
}

void BreakableItem::Floating()
{
    // The force is the exact opposite of the weight: mass 2 under gravity (0, -10) gets (0, 20).
    // It has to be applied again every frame, as a force does not last beyond the physics step.
    const b2Vec2 gravity = world->world->GetGravity();
    auto lift = [&](b2Body* b) {
        if (b == nullptr || b->GetType() != b2_dynamicBody)
            return;
        b->SetAwake(true);
        b->ApplyForceToCenter(-b->GetMass() * gravity, true);
    };
    lift(body);
    if (brokenEffect != nullptr) {
        for (BrokenEffect::StructBreakBody& piece : brokenEffect->pieces)
            lift(piece.body);
    }
}

void BreakableItem::Update()
{
    if (!alive)
        return;
    if (floating)
        Floating();
    const float ff = arcade::FrameFactor();
    if (brokenEffect != nullptr) {
        // With both factors at 1 the pieces are gone after 40 updates.
        fade -= ff * WORLD_SPEED_RATIO * 0.025f;
        if (fade <= 0.0f)
            alive = false;
    }
    if (shockwave != nullptr) {
        // The constant 0.024 keeps the flash fading even when the world speed is near 0, when the
        // pieces almost stop fading.
        shockwave->opacity -= ff * (0.046f * WORLD_SPEED_RATIO + 0.024f);
        // Takes back the false set above when the pieces have faded first, so the item lives until
        // the flash is over too.
        if (shockwave->opacity > 0.0f)
            alive = true;
        // Width grows by a fixed step and height follows through this ratio, so the ring keeps its
        // random flatness. A zero width gives 0 instead of a division by zero.
        const float aspect = shockwave->size.x > 0.0f ? shockwave->size.y / shockwave->size.x : 0.0f;
        shockwave->size.x += shockwave->naturalSize.x * ff * 2.0f * (0.2f * WORLD_SPEED_RATIO + 0.1f) * 0.2f;
        shockwave->size.y = shockwave->size.x * aspect;
    }
}

void BreakableItem::BreakRock()
{
    // A null body means already shattered, or never created.
    if (body == nullptr)
        return;
    const b2Vec2 at = body->GetPosition();
    shockwave = arcade::MakeSprite("game_images/rdworld/shockwave");
    shockwave->position = at;
    shockwave->angle = GameRandom(-0.62832f, 0.62832f);
    if (GameRandom() < 0.5f)
        shockwave->flip = FLIP_VERTICAL;
    shockwave->size.x = 25.0f + 5.0f * GameRandom();
    shockwave->size.y = shockwave->size.x * (0.5f + 0.3f * GameRandom());
    arcade::PlaySound(GameRandom() < 0.5f ? "meteor_broken2" : "meteor_broken1");
    if (soundText != nullptr)
        soundText->AddSoundText(SOUND_TEXT_HIT, at);
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.maskBits = kShatteredMask;
        f->SetFilterData(filter);
        // As sensors the fixtures no longer push anything, whatever the filter lets through.
        f->SetSensor(true);
    }
    // The picture must take the body's last place and angle before it is moved into the effect,
    // which breaks the body at the picture's position.
    sprite->position = at;
    sprite->angle = body->GetAngle();
    brokenEffect = std::make_unique<BrokenEffect>(std::move(sprite), body, world);
    // The effect now owns the picture and `sprite` is null, so it is reached through this plain
    // pointer.
    GameSprite* picture = brokenEffect->sprite.get();
    brokenEffect->pieceSprites.push_back(std::make_unique<GameSprite>(picture));
    brokenEffect->BreakBody(picture->position);
    // The body was handed to the effect; with null here the destructor leaves it alone and a
    // second BreakRock does nothing.
    body = nullptr;
}

void BreakableItem::Draw(GameGraphic* graphic)
{
    if (!alive)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, fade));
    if (brokenEffect != nullptr) {
        brokenEffect->Draw(graphic);
    } else if (body != nullptr && sprite != nullptr) {
        sprite->position = body->GetPosition();
        sprite->angle = body->GetAngle();
        sprite->Draw(graphic);
    }
    if (shockwave != nullptr) {
        graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, 0.4f * shockwave->opacity));
        shockwave->Draw(graphic);
    }
    graphic->PopColor();
}
