/*
 * Times and places the entry of whatever crosses the band, for the lists that own the items.
 */
#include "scene/decorations/SpacePassers.h"

#include "app/ui/GameRandom.h"

SpacePasserSpawner::SpacePasserSpawner(float lo, float hi)
    : countdown(GameRandom(lo, hi)), countdownLo(lo), countdownHi(hi)
{
}

bool SpacePasserSpawner::CountDown()
{
    countdown -= SpaceWorldStep();
    if (countdown > 0.0f)
        return false;
    // An overshoot below 0 is dropped, not carried over.
    countdown = GameRandom(countdownLo, countdownHi);
    return true;
}

void SpacePasserSpawner::EntryPoint(float flight, float lift, b2Vec2 speedX, b2Vec2 speedY, b2Vec2& position,
                                    b2Vec2& velocity) const
{
    const bool fromLeft = SpaceCoin();
    const bool low = SpaceCoin();
    const float cx = SpaceBandCentreX();
    position.x = fromLeft ? cx - 0.5f * band.width : cx + 0.5f * band.width;
    // With H 200, Y0 20, flight 1000 and no lift, the two heights are 1050 and 0.5 * (20 + 50) +
    // 1000 = 1035.
    position.y = (low ? 0.25f * band.height : 0.5f * (band.base + 0.25f * band.height)) + flight + lift;
    const float across = GameRandom(speedX.x, speedX.y);
    velocity.Set(fromLeft ? across : -across, GameRandom(speedY.x, speedY.y));
}
