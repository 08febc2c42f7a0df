#pragma once

#include "fighters/RDWorldPlugin.h"
#include "fighters/body/SoundText.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameSprite;

// One sound word on screen.
struct SoundTextItem {
    SoundTextEnum type = SOUND_TEXT_HIT;
    float life = 0.0f;  // frame units; removed at 0 or less
    b2Vec2 position{0.0f, 0.0f};  // the word's centre
    float angle = 0.0f;           // tilt, radians
    b2Vec2 size{0.0f, 0.0f};      // world units
    GameSprite* sprite = nullptr;  // the plug-in's sprite of the type; borrowed
};

// Every sound word of a battle. The main screen keeps the one it builds outside the ragdoll
// world's list and draws it itself, under the fighters; it hears no hits and is never updated.
// Words age while drawn, by the frame factor alone (slow motion does not stretch them).
class RDWPSoundText : public RDWorldPlugin, public SoundText {
public:
    // A new word lives this long; every later word takes kCrowding from it.
    static constexpr float kLife = 45.0f;
    static constexpr float kCrowding = 10.0f;
    // Below this life a word fades in proportion.
    static constexpr float kFadeLife = 10.0f;

    // Loads the fifteen word pictures; no words yet.
    RDWPSoundText();
    // Deletes the pictures and the words.
    ~RDWPSoundText() override;
    RDWPSoundText(const RDWPSoundText&) = delete;
    RDWPSoundText& operator=(const RDWPSoundText&) = delete;

    // At `width` world units, tried round the point until it overlaps no word on screen.
    void AddSoundText(SoundTextEnum type, b2Vec2 const& point, float width) override;
    // At the type's own width.
    void AddSoundText(SoundTextEnum type, b2Vec2 const& point) override;

    void Update(GameContext* context) override;
    // Ages the words unless the game is paused, then draws them, half transparent.
    void Draw(GameGraphic* graphic) override;

    // The word's distance from the point and its own width, in world units.
    static float Distance(SoundTextEnum type);
    static float DefaultWidth(SoundTextEnum type);

    std::vector<std::unique_ptr<GameSprite>> sprites;  // one per type
    std::vector<SoundTextItem> items;  // oldest first
};
