/*
 * Gives the space decorations their common ground: the band they cross, random tints, the distance
 * factor of a frame, the test for having left the band, and small helpers for sizing, tinting and
 * tweening sprites. Apart from the band itself nothing is stored; the values come from the game
 * context at each call.
 */
#include "scene/decorations/SpaceBand.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"

#include <cstdlib>

namespace {

constexpr float kWideMap = 200.0f;
constexpr float kWideBand = 220.0f;
constexpr float kBandMargin = 20.0f;

const GameColor kStarColours[10] = {
    {0.75f, 0.0f, 0.75f}, {0.75f, 0.75f, 0.0f}, {0.5f, 0.5f, 1.0f},   {1.0f, 0.5f, 0.5f},
    {0.75f, 0.0f, 0.0f},  {0.0f, 0.75f, 0.0f},  {0.0f, 0.0f, 0.75f},  {0.39f, 0.46f, 0.3f},
    {0.04f, 0.49f, 0.55f}, {0.59f, 0.3f, 0.47f},
};

const GameColor kPlanetColours[10] = {
    {1.0f, 0.3f, 1.0f},    {1.0f, 1.0f, 0.25f},   {1.0f, 0.4f, 0.4f},   {1.0f, 1.0f, 1.0f},
    {0.38f, 0.87f, 0.29f}, {0.3f, 0.77f, 0.95f},  {1.0f, 0.75f, 0.31f}, {0.69f, 0.75f, 0.77f},
    {0.63f, 0.49f, 0.46f}, {0.5f, 0.35f, 0.73f},
};

}  // namespace

SpaceBand SpaceBand::ForMap(b2Vec2 mapSize, float fixedPointY)
{
    SpaceBand band;
    // Caps the width at 220 without a jump: a map 150 wide gives 170, one of 200 gives 220, and so
    // does any wider one.
    band.width = mapSize.x > kWideMap ? kWideBand : mapSize.x + kBandMargin;
    band.height = mapSize.y;
    band.base = fixedPointY;
    return band;
}

// The 10 has to match the length of the table, here and for the planets.
GameColor SpaceStarColour() { return kStarColours[std::rand() % 10]; }

GameColor SpacePlanetColour() { return kPlanetColours[std::rand() % 10]; }

float SpaceWorldStep()
{
    const float frame = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    return frame * WORLD_SPEED_RATIO;
}

float SpaceBandCentreX()
{
    return GAME_CONTEXT != nullptr && GAME_CONTEXT->camera != nullptr ? GAME_CONTEXT->camera->centre.x : 0.0f;
}

bool SpaceCoin() { return std::rand() % 2 == 1; }

bool SpaceHasPassed(float x, float extent, float speedX, float bandWidth)
{
    // The whole object must be beyond the edge it is heading for. With the centre at 0, a band of
    // 220 and an extent of 10, it has passed to the right above x = 115. A speed of 0 is tested
    // against the right edge.
    const float cx = SpaceBandCentreX();
    if (speedX < 0.0f)
        return x + 0.5f * extent < cx - 0.5f * bandWidth;
    return x - 0.5f * extent > cx + 0.5f * bandWidth;
}

float SpaceAlphaInEffect(GameGraphic const* graphic) { return graphic->color.a; }

void SpaceDrawTinted(GameGraphic* graphic, GameSprite* sprite, GameColor const& colour, float alpha)
{
    graphic->PushColor();
    // The given alpha replaces both the tint's own and the one in effect, so a caller that wants
    // to fade with the scene multiplies by SpaceAlphaInEffect first.
    graphic->SetColor(GameColor(colour.r, colour.g, colour.b, alpha));
    sprite->Draw(graphic);
    graphic->PopColor();
}

void SpaceSizeToWidth(GameSprite* sprite, float width)
{
    // A 50 x 100 picture at width 8 becomes 16 high; one without a natural width is drawn square.
    const float aspect = sprite->naturalSize.x > 0.0f ? sprite->naturalSize.y / sprite->naturalSize.x : 1.0f;
    sprite->size.Set(width, width * aspect);
}

ActionItemDef SpaceTween(float from, float to, float duration)
{
    ActionItemDef def;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    def.followSpeed = true;
    return def;
}
