// What the thrown, fired and bursting items draw (the screen shows 80 x 60 round the origin):
// their pictures in order, the bullet's trailing image and muzzle flash, the shards of a
// broken stone, the ring of an area burst.

#include "app/GameContext.h"
#include "items/BrokenEffect.h"
#include "items/bombs/RDItemBombBlash.h"
#include "items/bombs/RDItemBombFrozen.h"
#include "items/guns/RDItemGunBullet.h"
#include "items/guns/RDItemSniperBullet.h"
#include "tests/items/ranged_scene.h"
#include "items/thrown/RDItemKunai.h"
#include "items/thrown/RDItemRock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ranged_test::RangedScene;

// Draws one item at a time into a recording renderer and compares the picture names, in drawing
// order, with what the item's state calls for. A test first steps the world until the item is in
// flight, broken, burst or stuck, then calls DrawLog, which empties the record and draws only that
// item. AlphaOf reads the same record, so its answer belongs to the latest DrawLog and has to be
// asked for before the next one.
const std::string kRdworld = "game_images/rdworld/";

class RangedDraw : public RangedScene {
protected:
    RangedDraw()
    {
        player = AddFighter(0.0f, -1);
        Run(20);
    }

    std::vector<std::string> DrawLog(RDItem* item)
    {
        ClearDrawn();
        context->graphic->BeginFrame();
        item->Draw(context->graphic);
        return DrawnPictures();
    }

    // The premultiplied alpha of the n-th strip drawn since the last clear.
    float AlphaOf(std::size_t n)
    {
        std::vector<platform::DrawRecord> strips;
        for (auto const& r : platform::Director::Get().GetRenderer().Records()) {
            // Only strips are counted, so n can differ from the place in the whole record.
            if (r.kind == platform::DrawRecord::Kind::Strip)
                strips.push_back(r);
        }
        // Index 3 is the fourth colour value, the alpha of the first corner. With too few strips,
        // at() throws instead of reading past the end.
        return strips.at(n).colours.at(3);
    }

    Ragdoll* player = nullptr;
};

TEST_F(RangedDraw, AFlyingBulletDrawsTwoImagesAndItsFlashOnlyOneWhilePaused)
{
    auto* bullet = new RDItemGunBullet(player, physics, b2Vec2(-35.0f, 20.0f), b2Vec2(1.0f, 0.0f));
    world->ReturnItemToWorld(std::unique_ptr<RDItem>(bullet));
    // The first frame leaves a bullet at the muzzle; after the second it has moved, so there is a
    // step to draw a trailing image for.
    Run(2);
    const std::vector<std::string> running = {kRdworld + "ball_bullet", kRdworld + "ball_bullet", kRdworld + "gun_fire"};
    EXPECT_EQ(DrawLog(bullet), running);
    EXPECT_NEAR(AlphaOf(0), 0.4f, 1e-3f) << "the image half a step behind";
    EXPECT_NEAR(AlphaOf(1), 0.8f, 1e-3f);
    // A paused bullet has no trailing image, so strip 0 is now the bullet itself at 0.8 and no
    // longer the image at 0.4.
    context->paused = true;
    const std::vector<std::string> paused = {kRdworld + "ball_bullet", kRdworld + "gun_fire"};
    EXPECT_EQ(DrawLog(bullet), paused);
    EXPECT_NEAR(AlphaOf(0), 0.8f, 1e-3f);
    context->paused = false;

    auto* sniper = new RDItemSniperBullet(player, physics, b2Vec2(-35.0f, 15.0f), b2Vec2(1.0f, 0.0f));
    world->ReturnItemToWorld(std::unique_ptr<RDItem>(sniper));
    Run(2);
    const std::vector<std::string> one = {kRdworld + "bullet", kRdworld + "gun_fire"};
    EXPECT_EQ(DrawLog(sniper), one);
}

TEST_F(RangedDraw, ABrokenRockDrawsItsShardsAsSmallWholeStones)
{
    auto* rock = new RDItemRock(physics, b2Vec2(3.0f, 0.0f));
    ThrowFrom(player, rock, b2Vec2(10.0f, 5.0f), b2Vec2(0.0f, -100.0f));
    EXPECT_EQ(DrawLog(rock), std::vector<std::string>{kRdworld + "rock"});
    ASSERT_TRUE(RunUntil(20, [&] { return rock->brokenEffect != nullptr; }));
    const std::vector<std::string> drawn = DrawLog(rock);
    EXPECT_EQ(drawn.size(), rock->brokenEffect->pieces.size());
    for (std::string const& name : drawn)
        EXPECT_EQ(name, kRdworld + "rock");
}

TEST_F(RangedDraw, AreaBurstsDrawTheirRingUnderTheBomb)
{
    struct Case {
        char const* name;
        RDItemBombBase* bomb;
        std::vector<std::string> burst;
    };
    // The order matters: the ring comes first and the bomb last, so the bomb lies on top. The
    // frozen bomb puts six puffs of smoke between them.
    const Case cases[] = {
        {"blast bomb", new RDItemBombBlash(physics, b2Vec2(0.0f, 0.0f)),
         {kRdworld + "smack", kRdworld + "bomb_blash"}},
        {"frozen bomb", new RDItemBombFrozen(physics, b2Vec2(0.0f, 0.0f)),
         {kRdworld + "smack", kRdworld + "smoke", kRdworld + "smoke", kRdworld + "smoke", kRdworld + "smoke",
          kRdworld + "smoke", kRdworld + "smoke", kRdworld + "bomb_frozen"}},
    };
    float x = 12.0f;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowFrom(player, c.bomb, b2Vec2(x, 4.0f), b2Vec2(0.0f, -60.0f));
        // The second bomb falls at x 28, 16 away from the first at x 12.
        x += 16.0f;
        ASSERT_TRUE(RunUntil(20, [&] { return c.bomb->burst; }));
        Tick();
        EXPECT_EQ(DrawLog(c.bomb), c.burst);
    }
}

TEST_F(RangedDraw, AKunaiIsDrawnAsABlackSilhouetteThatFadesOnceStuck)
{
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(kunai));
    EXPECT_EQ(DrawLog(kunai), std::vector<std::string>{kRdworld + "kunai"});
    EXPECT_NEAR(AlphaOf(0), 1.0f, 1e-4f);
    (void)world->TakeItemOutWorld(kunai).release();  // thrown from the hand just below
    AddGroundBox(b2Vec2(20.0f, 10.0f), 1.0f, 10.0f);
    ThrowFrom(player, kunai, b2Vec2(12.0f, 10.0f), b2Vec2(100.0f, 0.0f));
    ASSERT_TRUE(RunUntil(20, [&] { return kunai->stuckBody != nullptr; }));
    // Five frames into a fade of 10 leave 1 - 5 / 10 = 0.5 of the alpha.
    Run(5);
    DrawLog(kunai);
    EXPECT_NEAR(AlphaOf(0), 0.5f, 0.02f);
}

}  // namespace
