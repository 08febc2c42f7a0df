/*
 * Keeps two scrolling columns around the camera, one of twinkling stars and one of faint planets.
 * Update places at most one new item a frame by filling in a shared sprite, from which the item's
 * constructor copies its values, so the sprite must be complete before that. Scroll then drops the
 * lowest item and wraps the rest sideways. Draw writes an item's values back onto the shared
 * sprite, and the twinkle and turning run on the column's one action manager.
 */
#include "scene/decorations/SpaceStars.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "scene/SceneSprite.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr int kStarPictures = 6;
constexpr int kPlanetPictures = 5;
constexpr float kFullTurn = 6.2832f;
constexpr float kHalfTurn = 3.1416f;
constexpr float kTwinkleGrowth = 1.5f;
constexpr float kPlanetAlpha = 0.15f;

}  // namespace

// --- the columns ---

template <class Item>
SpaceColumn<Item>::SpaceColumn(char const* stem, int count) : actionManager(new GameActionManager())
{
    for (int i = 0; i < count; ++i)
        sprites.push_back(MakeSceneSprite((std::string(stem) + std::to_string(i)).c_str()));
}

template <class Item>
SpaceColumn<Item>::~SpaceColumn()
{
    // Items first: their destructors stop actions on the manager, which therefore goes last.
    for (Item* item : items)
        delete item;
    for (GameSprite* sprite : sprites)
        delete sprite;
    delete actionManager;
}

template <class Item>
bool SpaceColumn<Item>::WantsMore(float flight) const
{
    // items.back() is the highest. With H 200 and flight 0, stars start at -100 and rise 2 to 5 at
    // a time, so filling up to 200 takes about 60 to 150 calls.
    return items.empty() || items.back()->position.y < band.height + flight;
}

template <class Item>
void SpaceColumn<Item>::Scroll(float flight)
{
    if (!items.empty() && items.front()->position.y < flight - band.height) {
        // The pointer would dangle; clearing it makes the bounds be taken afresh below. Dropping
        // another item needs no such step: bounds that still count it are at worst too wide, which
        // costs a needless walk but misses nothing.
        if (items.front() == bounded)
            bounded = nullptr;
        delete items.front();
        items.erase(items.begin());
    }
    const float cx = SpaceBandCentreX();
    const float left = cx - 0.5f * band.width;
    const float right = cx + 0.5f * band.width;
    // The items appended since the bounds were taken (all of them when the bounds are gone).
    size_t fresh = 0;
    if (bounded != nullptr) {
        fresh = items.size();
        // Searched from the end, where new items are: with 50 items and one new, `bounded` is at
        // index 48 and fresh stops at 49.
        while (fresh > 0 && items[fresh - 1] != bounded)
            --fresh;
    }
    if (fresh == 0) {
        leastRight = std::numeric_limits<float>::infinity();
        mostLeft = -std::numeric_limits<float>::infinity();
    }
    for (size_t i = fresh; i < items.size(); ++i) {
        // baseSize, not a star's swinging size, so the kept bounds do not go stale as it twinkles.
        const float half = 0.5f * items[i]->baseSize;
        leastRight = std::min(leastRight, items[i]->position.x + half);
        mostLeft = std::max(mostLeft, items[i]->position.x - half);
    }
    bounded = items.empty() ? nullptr : items.back();
    // No item out on either side: none to move.
    if (!(left > leastRight) && !(right < mostLeft))
        return;
    leastRight = std::numeric_limits<float>::infinity();
    mostLeft = -std::numeric_limits<float>::infinity();
    for (Item* item : items) {
        const float half = 0.5f * item->baseSize;
        // With cx 0, W 220 and a planet 40 wide at -131, the right edge -111 is out beyond -110;
        // adding 260 puts it at 129 with its left edge at 109, just inside 110. An item jumps once
        // per call, so after a large camera move it may need several frames.
        if (cx - 0.5f * band.width > item->position.x + half)
            item->position.x += item->baseSize + band.width;
        else if (cx + 0.5f * band.width < item->position.x - half)
            item->position.x -= item->baseSize + band.width;
        leastRight = std::min(leastRight, item->position.x + half);
        mostLeft = std::max(mostLeft, item->position.x - half);
    }
}

// The members are defined in this .cpp, so an item type has to be instantiated here for other
// files to link against it.
template class SpaceColumn<SpaceStar>;
template class SpaceColumn<SpacePlanet>;

// --- stars ---

SpaceStar::SpaceStar(GameSprite* shared, GameActionManager* manager)
    : sprite(shared),
      actionManager(manager),
      position(shared->position),
      baseSize(shared->size.x),
      angle(shared->angle),
      size(shared->size.x),
      color(SpaceStarColour())
{
    ActionItemDef def = SpaceTween(baseSize, kTwinkleGrowth * baseSize, GameRandom(40.0f, 60.0f));
    def.delay = GameRandom(0.0f, 30.0f);
    def.pingPong = true;
    def.repeat = 0;
    sizeAction = actionManager->AddAction(size, def, nullptr);
}

// The manager outlives the star, and the running swing would go on writing into its deleted size.
SpaceStar::~SpaceStar() { actionManager->StopAction(sizeAction); }

void SpaceStar::Draw(GameGraphic* graphic)
{
    // Alpha comes from the growth: base 2 at size 2.5 gives 0.25, and the peak of 3 gives 0.5. The
    // check avoids dividing by 0.
    const float shown = baseSize > 0.0f ? size / baseSize - 1.0f : 0.0f;
    sprite->position = position;
    sprite->angle = angle;
    sprite->flip = FLIP_NONE;
    SpaceSizeToWidth(sprite, size);
    SpaceDrawTinted(graphic, sprite, color, SpaceAlphaInEffect(graphic) * shown);
}

SpaceStars::SpaceStars() : SpaceColumn("game_images/scene/star", kStarPictures) {}

void SpaceStars::Update(float flight)
{
    if (WantsMore(flight)) {
        GameSprite* sprite = sprites[static_cast<size_t>(std::rand() % kStarPictures)];
        // Spread around 0, not around the camera; Scroll wraps the star when that leaves it
        // outside the band.
        sprite->position.x = GameRandom(-0.5f * band.width, 0.5f * band.width);
        sprite->position.y = items.empty() ? -0.5f * band.height : items.back()->position.y + GameRandom(2.0f, 5.0f);
        sprite->angle = GameRandom(0.0f, kHalfTurn);
        const float side = GameRandom(1.2f, 2.5f);
        sprite->size.Set(side, side);
        items.push_back(new SpaceStar(sprite, actionManager));
    }
    Scroll(flight);
}

// --- planets ---

SpacePlanet::SpacePlanet(GameSprite* shared, bool rotates, GameActionManager* manager)
    : sprite(shared),
      actionManager(manager),
      position(shared->position),
      baseSize(shared->size.x),
      angle(shared->angle),
      flip(shared->flip),
      color(SpacePlanetColour())
{
    if (!rotates)
        return;
    const float turn = SpaceCoin() ? kFullTurn : -kFullTurn;
    ActionItemDef def = SpaceTween(angle, angle + turn, GameRandom(5000.0f, 10000.0f));
    def.repeat = 0;
    angleAction = actionManager->AddAction(angle, def, nullptr);
}

SpacePlanet::~SpacePlanet() { actionManager->StopAction(angleAction); }

void SpacePlanet::Draw(GameGraphic* graphic)
{
    sprite->position = position;
    sprite->angle = angle;
    sprite->flip = flip;
    SpaceSizeToWidth(sprite, baseSize);
    SpaceDrawTinted(graphic, sprite, color, SpaceAlphaInEffect(graphic) * kPlanetAlpha);
}

SpacePlanets::SpacePlanets() : SpaceColumn("game_images/scene/planet", kPlanetPictures) {}

void SpacePlanets::Update(float flight)
{
    if (WantsMore(flight)) {
        const int picture = std::rand() % kPlanetPictures;
        GameSprite* sprite = sprites[static_cast<size_t>(picture)];
        const float side = GameRandom(30.0f, 50.0f);
        const float half = 0.5f * band.width;
        if (items.empty()) {
            sprite->position.Set(GameRandom(-half, half), -0.5f * band.height);
        } else {
            // Stacked on the highest one with a gap, on the other side of the middle.
            SpacePlanet const* top = items.back();
            sprite->position.x = top->position.x < 0.0f ? GameRandom(0.0f, half) : GameRandom(-half, 0.0f);
            // A top planet at 100 with size 40, a new one of 30 and a gap of 10 give 100 + 20 + 15
            // + 10 = 145.
            sprite->position.y = top->position.y + 0.5f * top->baseSize + 0.5f * side + GameRandom(2.0f, 20.0f);
        }
        // The round pictures turn; the ringed ones would show it.
        const bool rotates = picture == 1 || picture == 2 || picture == 4;
        sprite->angle = rotates ? GameRandom(0.0f, kHalfTurn) : 0.0f;
        sprite->flip = SpaceCoin() ? FLIP_HORIZONTAL : FLIP_NONE;
        sprite->size.Set(side, side);
        items.push_back(new SpacePlanet(sprite, rotates, actionManager));
    }
    Scroll(flight);
}
