#pragma once

#include "items/RDItemCommon.h"

// What food and potions share: a ball lying on a vertical slide joint that meets only the
// map's ground, eaten by a head strike rather than picked up by hand, held at the eater's
// mouth, and the gain floating up as "+N" for 50 frame units. `usesLeft` holds the value
// until eaten, then the amount actually gained. `opacity` is the item's alpha.
class RDItemPickup : public RDItemCommon {
public:
    static constexpr float kScoreTime = 50.0f;  // frame units

    float size = 0.0f;             // drawn width, world units
    float scoreTimer = 0.0f;       // 1 when eaten with a gain, then falling to 0
    b2Vec2 scorePosition{0.0f, 0.0f};

    bool IsEatable() override;
    bool IsWeapon() override;
    // Starts being eaten by `fighter`: it leaves its joint, becomes a sensor of the eater's
    // group and plays its sound; the gain starts to show. A null eater is ignored.
    void SetOwner(Ragdoll* fighter) override;
    // Lying: the ground life runs down, then it fades. Being eaten: EatenUpdate.
    void Update(GameContext* context) override;

protected:
    // A pickup of `type` worth `value`, `width` wide with the picture's proportions, lying at
    // `position` turned by `angle`, in `physics` (not owned).
    RDItemPickup(RDItemTypeEnum type, char const* image, int value, float width, PhysicWorld* physics,
                 b2Vec2 position, float angle);

    // One frame of being eaten, `frameFactor` frame units of plain time.
    virtual void EatenUpdate(float frameFactor) = 0;
    // Where the eater's mouth is: half a unit below its head in the head's frame.
    b2Vec2 MouthPoint() const;
    // "+N" over where it was eaten in `colour`, rising and fading; the timer steps here.
    void DrawScore(GameGraphic* graphic, GameColor colour);
    // Fades out once eaten and done; dies when faded and the gain has floated away.
    void FadeWhenDone(bool done, float frameFactor);

    char const* eatenSound = nullptr;  // played when eating starts
};
