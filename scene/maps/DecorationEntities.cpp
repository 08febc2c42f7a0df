/*
 * Animates the rain, snow, leaves, clouds, sun and grass of a map. Each Update advances its state
 * by Step(), and Draw shows the result. Rain, snow and leaves keep many items but share one
 * sprite, which Draw rewrites for each item; whatever it overwrites must therefore be read from
 * the placed picture in the constructor. Rain and snow measure the camera's view again in each
 * Update and recycle what leaves it, while leaves start from a fixed line. Cloud, sun and grass
 * change their single sprite directly.
 */
#include "scene/maps/DecorationEntities.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/BoneGeometry.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace {

// The drop direction is measured from straight down with this constant, not pi / 2.
constexpr float kDown = 1.5708f;

// GrassEntity divides by this size, so a zero side becomes 1. The negated test also catches NaN,
// which an equality test with zero would let through.
b2Vec2 NonZero(b2Vec2 size)
{
    if (!(std::fabs(size.x) > 0.0f))
        size.x = 1.0f;
    if (!(std::fabs(size.y) > 0.0f))
        size.y = 1.0f;
    return size;
}

}  // namespace

DecorationEntity::~DecorationEntity()
{
    delete sprite;
}

void DecorationEntity::Draw(GameGraphic* graphic)
{
    sprite->Draw(graphic);
}

float DecorationEntity::Step()
{
    return FrameClock::FrameFactor() * WORLD_SPEED_RATIO;
}

b2Vec2 DecorationEntity::CameraCentre()
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->camera == nullptr)
        return b2Vec2(0.0f, 0.0f);
    return GAME_CONTEXT->camera->centre;
}

float DecorationEntity::CameraZoom()
{
    // HalfView divides by the zoom, so zero, negative and NaN values fall back to 1.
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->camera == nullptr || !(GAME_CONTEXT->camera->zoom > 0.0f))
        return 1.0f;
    return GAME_CONTEXT->camera->zoom;
}

b2Vec2 DecorationEntity::HalfView()
{
    return (1.0f / CameraZoom()) * b2Vec2(WORLD_WIDTH * 0.5f, WORLD_HEIGHT * 0.5f);
}

// Rain

RainEntity::RainEntity(GameSprite* picture) : DecorationEntity(picture), rainAngle(picture->angle)
{
    baseSize = picture->size;
}

// Starts a drop just above the view, at a random x. It reads halfView, so Update must refresh that
// first. One factor k sets both speed and length: k = 2 falls at 2 units per frame unit with a
// length of 3, k = 1 at half of both.
void RainEntity::Spawn(Drop& drop, b2Vec2 centre)
{
    const float x = GameRandom(centre.x - halfView.x, centre.x + halfView.x);
    const float k = GameRandom(1.0f, 2.0f);
    // With a rain angle of 0 and no jitter this is about -pi / 2, which points the velocity
    // straight down. The jitter bends only the path; the streak is still drawn at rainAngle.
    const float theta = rainAngle + GameRandom(-0.1f, 0.1f) - kDown;
    drop.position.Set(x, centre.y + halfView.y + baseSize.y);
    drop.velocity = k * b2Vec2(std::cos(theta), std::sin(theta));
    drop.length = 1.5f * k;
    drop.angle = rainAngle;
}

void RainEntity::Update()
{
    const float dt = Step();
    const b2Vec2 c = CameraCentre();
    halfView = HalfView();
    spawnTimer -= dt;
    // At most one drop joins per update, about one per frame unit, so the rain builds up
    // gradually. The first dropCount entries are the ones in use, and that count never falls.
    if (spawnTimer <= 0.0f && dropCount < kDrops) {
        spawnTimer = 1.0f;
        Spawn(drops[dropCount], c);
        dropCount += 1;
    }
    const float margin = halfView.x + baseSize.x * 0.5f;
    const float bottom = c.y - (halfView.y + baseSize.y * 0.5f);
    for (int i = 0; i < dropCount; ++i) {
        Drop& drop = drops[i];
        b2Vec2 next = drop.position + dt * drop.velocity;
        // A drop past one side re-enters at the other, which also keeps the rain in view when the
        // camera moves sideways. The right edge wraps but the left edge itself does not, so a drop
        // set exactly on the left stays there.
        if (next.x < c.x - margin)
            next.x = c.x + margin;
        else if (next.x >= c.x + margin)
            next.x = c.x - margin;
        if (next.y > bottom)
            drop.position = next;
        else
            Spawn(drop, c);
    }
}

void RainEntity::Draw(GameGraphic* graphic)
{
    // Streaks shorten in slow motion but keep at least half their length: a frame factor of 1
    // gives 1 at world speed 1 and 0.6 at world speed 0.2.
    const float stretch = FrameClock::FrameFactor() * 0.5f * WORLD_SPEED_RATIO + 0.5f;
    for (int i = 0; i < dropCount; ++i) {
        sprite->size.y = drops[i].length * stretch;
        sprite->position = drops[i].position;
        sprite->angle = drops[i].angle;
        sprite->Draw(graphic);
    }
}

// Snow

SnowEntity::SnowEntity(GameSprite* picture) : DecorationEntity(picture)
{
    halfView.Set(WORLD_WIDTH * 0.5f, WORLD_HEIGHT * 0.5f);
    // Each row is a third of the view's height, and the rows stack upwards from the top edge so
    // that flakes arrive spread out. With a height of 30, a is 10 and the rows start at y 5 to 25,
    // 15 to 35 and 25 to 45.
    const float a = 2.0f * halfView.y / 3.0f;
    for (int row = 0; row < 3; ++row) {
        for (int j = 0; j < 3; ++j) {
            Flake& f = flakes[row * 3 + j];
            f.position.x = GameRandom(-halfView.x, halfView.x);
            f.position.y = halfView.y + a * static_cast<float>(row) + GameRandom(-a, a);
            f.velocity.x = GameRandom(-0.09f, 0.09f);
            if (f.velocity.x == 0.0f)
                f.velocity.x = 0.02f;
            f.spin = GameRandom(-0.03f, 0.03f);
            f.swayTimer = 0.0f;
            f.angle = 0.0f;
            f.velocity.y = GameRandom(-0.2f, -0.07f);
            f.sway = f.velocity.x > 0.0f ? 0.001f : -0.001f;
        }
    }
}

void SnowEntity::Update()
{
    const float dt = Step();
    const b2Vec2 c = CameraCentre();
    halfView = HalfView();
    const b2Vec2 size = sprite->size;
    const float margin = halfView.x + size.x * 0.5f;
    for (Flake& f : flakes) {
        b2Vec2 next = f.position + dt * f.velocity;
        if (next.x < c.x - margin) {
            next.x = c.x + margin;
        } else if (next.x >= c.x + margin) {
            next.x = c.x - margin;
            if (f.velocity.x > 0.1f)
                f.velocity.x = GameRandom(-0.09f, 0.09f);
        }
        if (next.y > c.y - (halfView.y + size.y * 0.5f)) {
            f.angle += f.spin * dt;
            f.position = next;
            // Only flakes falling at between 0.1 and 0.15 sway; slower and faster ones keep a
            // steady sideways speed.
            if (f.velocity.y > -0.15f && f.velocity.y < -0.1f) {
                f.velocity.x += f.sway * dt;
                f.swayTimer += dt;
                if (f.swayTimer >= 100.0f) {
                    // The push now opposes the current direction. A flake that has reached 0.15
                    // slows to 0.05 over the next 100 frame units, is pushed the same way again to
                    // -0.05, and only then turns back.
                    f.sway = f.velocity.x > 0.0f ? -0.001f : 0.001f;
                    f.swayTimer = 0.0f;
                }
            }
        } else {
            f.position.x = GameRandom(c.x - halfView.x, c.x + halfView.x);
            f.position.y = c.y + size.y + halfView.y;
            f.spin = GameRandom(-0.03f, 0.03f);
            f.velocity.x = GameRandom(-0.09f, 0.09f);
            f.velocity.y = GameRandom(-0.2f, -0.07f);
            f.swayTimer = 0.0f;
            f.angle = 0.0f;
        }
    }
}

void SnowEntity::Draw(GameGraphic* graphic)
{
    for (const Flake& f : flakes) {
        sprite->position = f.position;
        sprite->angle = f.angle;
        sprite->Draw(graphic);
    }
}

// Falling leaves

FallingLeafEntity::FallingLeafEntity(GameSprite* picture) : DecorationEntity(picture)
{
    lineDirection = BoneGeometry::Dir(picture->angle);
    // The placed picture serves as the spawn line: its longer side gives the length and its
    // shorter side the largest leaf. An 8 x 2 picture gives a half length of 4 and leaves of 1.5
    // to 2.
    halfLength = std::fmax(picture->size.x, picture->size.y) * 0.5f;
    lineCentre = picture->position;
    maxSize = std::fmin(picture->size.x, picture->size.y);
}

void FallingLeafEntity::Activate(StructLeaf& leaf)
{
    leaf.position = lineCentre + GameRandom(-halfLength, halfLength) * lineDirection;
    leaf.velocity.x = GameRandom(-0.09f, 0.09f);
    leaf.spin = GameRandom(-0.03f, 0.03f);
    leaf.velocity.y = GameRandom(-0.2f, -0.05f);
    leaf.drift = 0.0f;
    leaf.angle = 0.0f;
    // Zero makes the first update choose a drift, so the drift of 0 set above does not last.
    leaf.turnTimer = 0;
    leaf.opacity = 0.0f;
    leaf.fade = 0.05f;
    leaf.size = GameRandom(0.75f * maxSize, maxSize);
    leaf.active = true;
}

void FallingLeafEntity::Update()
{
    const float dt = Step();
    if (spawnTimer > 0.0f) {
        spawnTimer -= dt;
    } else {
        // If all leaves are in use, the timer stays due and the search repeats each update, so the
        // next leaf to finish is soon replaced.
        for (StructLeaf& leaf : leaves) {
            if (!leaf.active) {
                Activate(leaf);
                spawnTimer = GameRandom(50.0f, 100.0f);
                break;
            }
        }
    }
    for (StructLeaf& leaf : leaves) {
        if (!leaf.active)
            continue;
        leaf.position += dt * leaf.velocity;
        leaf.velocity.x = std::clamp(leaf.velocity.x + leaf.drift * dt, -0.09f, 0.09f);
        leaf.angle += leaf.spin * dt;
        leaf.turnTimer -= 1;
        leaf.opacity += leaf.fade * dt;
        if (leaf.turnTimer <= 0) {
            // The drift pushes against the current sideways speed, which makes the leaf swing; the
            // clamp above limits that speed to 0.09.
            leaf.drift = leaf.velocity.x < 0.0f ? 0.005f : -0.005f;
            leaf.turnTimer = static_cast<int>(GameRandom(50.0f, 100.0f));
        }
        // The sign of fade tells the two phases apart. Fading in at 0.05 takes 20 frame units and
        // fading out at 0.005 takes 200, after which the slot is free.
        if (leaf.fade > 0.0f && leaf.opacity >= 1.0f) {
            leaf.opacity = 1.0f;
            leaf.fade = -0.005f;
        } else if (leaf.fade <= 0.0f && leaf.opacity <= 0.0f) {
            leaf.active = false;
        }
    }
}

void FallingLeafEntity::Draw(GameGraphic* graphic)
{
    const GameColor saved = graphic->color;
    graphic->PushColor();
    for (const StructLeaf& leaf : leaves) {
        if (!leaf.active)
            continue;
        const float o = std::clamp(leaf.opacity, 0.0f, 1.0f);
        // Starting from the saved colour each time keeps one leaf's opacity from dimming the next.
        graphic->SetColor(GameColor(saved.r * o, saved.g * o, saved.b * o, o));
        sprite->position = leaf.position;
        sprite->angle = leaf.angle;
        sprite->size.Set(leaf.size, leaf.size);
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}

// Cloud

void CloudEntity::Update()
{
    sprite->position.x += speed * Step();
}

void CloudEntity::Draw(GameGraphic* graphic)
{
    const float hw = std::fabs(sprite->size.x) * 0.5f;
    const float l = halfLayerWidth;
    float& x = sprite->position.x;
    // While the cloud straddles an edge, a second copy is drawn one layer width away. With l = 10,
    // hw = 2 and a leftward speed, a cloud at -9 is also drawn at 11, so its cut-off part shows on
    // the right.
    if ((x > l - hw && x < l + hw) || (x > -l - hw && x < -l + hw)) {
        const float kept = x;
        x += speed > 0.0f ? -2.0f * l : 2.0f * l;
        sprite->Draw(graphic);
        x = kept;
    }
    // Once fully outside, the cloud moves by the same 2 * l as the copy did, so it takes over the
    // copy's place without a jump.
    if (x >= l + hw)
        x -= 2.0f * l;
    else if (x <= -l - hw)
        x += 2.0f * l;
    sprite->Draw(graphic);
}

// Sun

void SunEntity::Update()
{
    const float dt = Step();
    sprite->angle += 0.005f * dt;
    // Over one period of 60 each side changes by about 0.02 x 60 = 1.2 units, then the direction
    // flips.
    sprite->size += (0.02f * static_cast<float>(direction) * dt) * b2Vec2(1.0f, 1.0f);
    timer += dt;
    if (timer >= period) {
        direction = -direction;
        timer = 0.0f;
    }
}

// Grass

GrassEntity::GrassEntity(GameSprite* picture, b2Vec2 offset) : DecorationEntity(picture)
{
    imageSize = NonZero(picture->naturalSize);
    scale.Set(picture->size.x / imageSize.x, picture->size.y / imageSize.y);
    picture->anchor = offset;
    picture->position += BoneGeometry::Rotate(b2Vec2(offset.x * scale.x, offset.y * scale.y), picture->angle);
    baseAngle = picture->angle;
    phase = GameRandom(0.0f, 0.1f);
    const float s = GameRandom(-0.01f, 0.01f);
    // Pushing the random value away from zero gives a speed of 0.01 to 0.02 either way, so no tuft
    // stands still.
    swaySpeed = s + (s < 0.0f ? -0.01f : 0.01f);
    maxScale = 1.5f * scale;
    minScale = 0.75f * scale;
    growth.x = GameRandom(0.0005f, 0.001f);
    growth.y = -growth.x;
}

void GrassEntity::Update()
{
    const float dt = Step();
    // The angle is computed afresh from baseAngle, so it cannot creep and stays within 0.2 radians
    // of the placed angle.
    sprite->angle = baseAngle + static_cast<float>(std::sin(phase)) * 0.2f;
    phase += static_cast<double>(swaySpeed * dt);
    sprite->size.Set(imageSize.x * scale.x, imageSize.y * scale.y);
    scale += dt * growth;
    if (scale.x > maxScale.x || scale.x < minScale.x)
        growth = -growth;
    if (scale.y > maxScale.y || scale.y < minScale.y)
        growth = -growth;
}
