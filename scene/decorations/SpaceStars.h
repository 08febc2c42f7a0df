#pragma once

#include "app/graphics/FlipEnum.h"
#include "app/graphics/GameColor.h"
#include "scene/decorations/SpaceBand.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameGraphic;
class GameSprite;

// One twinkling star: its size swings between its base size and half as much again, and it
// shows only while it is larger than its base.
class SpaceStar {
public:
    // Takes position, base size and angle from the shared sprite, where the column placed
    // them; both pointers are borrowed. Starts the endless size swing on `manager`.
    SpaceStar(GameSprite* sprite, GameActionManager* manager);
    // Cancels the size swing, which writes into this star.
    ~SpaceStar();
    SpaceStar(SpaceStar const&) = delete;
    SpaceStar& operator=(SpaceStar const&) = delete;

    // Copies the star onto the shared sprite and draws it in its colour.
    void Draw(GameGraphic* graphic);

    GameSprite* sprite;                 // shared by every star of its picture; not owned
    GameActionManager* actionManager;   // the column's; not owned
    int sizeAction = 0;
    b2Vec2 position;
    float baseSize;
    float angle;
    float size;  // tweened
    GameColor color;
};

// A column of the band's items from the lowest to the highest, one added a frame at the top
// while the flight climbs and dropped at the bottom once the flight has carried it a band
// height below; items that leave the band sideways come back in on the other side.
template <class Item>
class SpaceColumn {
public:
    // The pictures `stem` + 0 .. count - 1 and an own action manager.
    SpaceColumn(char const* stem, int count);
    ~SpaceColumn();
    SpaceColumn(SpaceColumn const&) = delete;
    SpaceColumn& operator=(SpaceColumn const&) = delete;

    GameActionManager* actionManager;  // owned; freezes while paused
    std::vector<GameSprite*> sprites;  // owned; shared by the items of each picture
    std::vector<Item*> items;          // owned
    SpaceBand band;

protected:
    // The column is still short of a band height above the flight.
    bool WantsMore(float flight) const;
    // The bottom end and the wrap around the camera.
    void Scroll(float flight);

private:
    // Where the items reach sideways, kept between frames so that a frame in which none of
    // them leaves the band walks none of them: the smallest right edge and the largest left
    // edge of the items up to `bounded` (the last item when they were taken). Only Scroll
    // moves an item, and new ones are appended.
    Item const* bounded = nullptr;
    float leastRight = 0.0f;
    float mostLeft = 0.0f;
};

// The twinkling stars.
class SpaceStars : public SpaceColumn<SpaceStar> {
public:
    // "game_images/scene/star0" to "star5".
    SpaceStars();

    // Once a frame with the scene's flight distance.
    void Update(float flight);
};

// One large faint planet; the pictures that are not round turn slowly.
class SpacePlanet {
public:
    // Takes position, size, angle and flip from the shared sprite; both pointers are
    // borrowed. With `rotates`, a full turn either way takes 5000 to 10000 frames, for ever.
    SpacePlanet(GameSprite* sprite, bool rotates, GameActionManager* manager);
    // Cancels the turning, which writes into this planet.
    ~SpacePlanet();
    SpacePlanet(SpacePlanet const&) = delete;
    SpacePlanet& operator=(SpacePlanet const&) = delete;

    void Draw(GameGraphic* graphic);

    GameSprite* sprite;                // not owned
    GameActionManager* actionManager;  // not owned
    int angleAction = 0;
    b2Vec2 position;
    float baseSize;
    float angle;  // tweened when the planet turns
    FlipEnum flip;
    GameColor color;
};

// The planets, alternating sides as they are stacked upwards.
class SpacePlanets : public SpaceColumn<SpacePlanet> {
public:
    // "game_images/scene/planet0" to "planet4".
    SpacePlanets();

    void Update(float flight);
};
