// A long seeded fight of bots armed with every thrown, fired and bursting item: nothing
// turns to NaN, every item ends in time, and nothing leaks (the sanitizers watch the run).

#include "fighters/control/RDControlAI.h"
#include "items/bombs/RDItemBomb.h"
#include "items/bombs/RDItemBombBlash.h"
#include "items/bombs/RDItemBombFrozen.h"
#include "items/guns/RDItemGun.h"
#include "items/guns/RDItemModernGun.h"
#include "items/guns/RDItemSniper.h"
#include "tests/items/ranged_scene.h"
#include "items/thrown/RDItemKunai.h"
#include "items/thrown/RDItemRock.h"
#include "items/thrown/RDItemShuriken.h"
#include "items/thrown/RDItemSmallRock.h"
#include "items/thrown/RDItemTreeKnife.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using ranged_test::RangedScene;

// Lets six bots, three to a side, fight for 3600 frames with random ranged items and judges the
// run by what it recorded. Bots with an empty hand are rearmed at fixed intervals and the fallen
// are replaced, while positions and speeds are checked for NaN and the world is drawn along the
// way. Afterwards the hit list shows whether the items were used; then the bots are switched off
// and the world runs on until what was thrown has ended.
class RangedFight : public RangedScene {
protected:
    RDItem* RandomRanged(b2Vec2 at)
    {
        // The caller owns the new item and wraps it in a unique_ptr at once.
        RDItem* item = nullptr;
        switch (std::rand() % 11) {
        case 0: item = new RDItemShuriken(physics, at); break;
        case 1: item = new RDItemKunai(physics, at); break;
        case 2: item = new RDItemTreeKnife(physics, at); break;
        case 3: item = new RDItemRock(physics, at); break;
        case 4: item = new RDItemSmallRock(physics, at); break;
        case 5: item = new RDItemGun(physics, at); break;
        case 6: item = new RDItemModernGun(physics, at); break;
        case 7: item = new RDItemSniper(physics, at); break;
        case 8: item = new RDItemBomb(physics, at); break;
        case 9: item = new RDItemBombBlash(physics, at); break;
        default: item = new RDItemBombFrozen(physics, at); break;
        }
        // Strong against the bots' 600 health: four hits of 150 are enough to fell one, so
        // fighters do leave during the run.
        item->power = 150.0f;
        item->groundLife = 800.0f;
        item->usesLeft = 3;
        return item;
    }

    Ragdoll* Bot(float x, int group)
    {
        Ragdoll* bot = AddFighter(x, group);
        bot->bone->ResetHealth(600.0f);
        bot->type = 2;
        bot->SetControl(std::make_unique<RDControlAI>(context));
        bot->controlEnabled = true;
        bot->SetPickupItemAbility(true, true, false);
        return bot;
    }

    bool AllFinite() const
    {
        for (Ragdoll* fighter : world->Ragdolls()) {
            for (b2Body* body : fighter->bone->Bodies()) {
                if (!Finite(body->GetPosition()) || !Finite(body->GetLinearVelocity()))
                    return false;
            }
        }
        for (RDItem* item : world->Items()) {
            // An item may have no body, and then there is no position to check.
            if (item->GetBody() != nullptr && !Finite(item->GetBody()->GetPosition()))
                return false;
        }
        return true;
    }
};

TEST_F(RangedFight, ALongSeededFightEndsCleanly)
{
    // The seed comes before the first random choice, so the same items, places and sides are drawn
    // on a repeated run.
    std::srand(2026);
    const float xs[] = {-30.0f, -18.0f, -6.0f, 6.0f, 18.0f, 30.0f};
    for (int i = 0; i < 6; ++i)
        Bot(xs[i], i % 2 == 0 ? -1 : -2);
    Run(30);
    std::set<RDItem*> sources;
    int itemHits = 0;
    for (int frame = 0; frame < 3600; ++frame) {
        if (frame % 45 == 0) {
            for (Ragdoll* fighter : world->Ragdolls()) {
                if (fighter->bone->Health() <= 0.0f)
                    continue;
                if (fighter->RightItem() == nullptr)
                    fighter->TakeItem(std::unique_ptr<RDItem>(RandomRanged(fighter->GetPosition())), BODY_RIGHT_HAND_BLOCK);
                // The right hand is filled whenever it is empty, the left only about half the
                // time, so bots fight with one item as well as with two.
                if (fighter->LeftItem() == nullptr && std::rand() % 2 == 0)
                    fighter->TakeItem(std::unique_ptr<RDItem>(RandomRanged(fighter->GetPosition())), BODY_LEFT_HAND_BLOCK);
            }
            // Loose ones to pick up, too.
            world->AddItem(std::unique_ptr<RDItem>(RandomRanged(b2Vec2(-40.0f + 80.0f * static_cast<float>(std::rand() % 100) / 100.0f, 2.0f))));
        }
        // The fallen are replaced, on either side.
        if (frame % 300 == 150 && world->Ragdolls().size() < 6)
            Bot(xs[std::rand() % 6], std::rand() % 2 == 0 ? -1 : -2);
        Tick();
        if (frame % 30 == 0) {
            ASSERT_TRUE(AllFinite()) << "frame " << frame;
            // Drawing goes through every item's own picture, trail, shards and bursts.
            ClearDrawn();
            context->graphic->BeginFrame();
            world->Draw(context->graphic);
        }
    }
    for (auto const& hit : hits->hits) {
        if (hit.type != HIT_ITEM)
            continue;
        ++itemHits;
        // The item may be long gone, so its address serves only as a key and must not be followed.
        // A new item can get an old address, which makes the count too low at worst, never too
        // high.
        sources.insert(static_cast<RDItem*>(hit.source));
    }
    EXPECT_GT(itemHits, 10) << "the bots used what they held";
    EXPECT_GT(sources.size(), 5u);
    EXPECT_GT(owner.goodbyes.size(), 0u) << "fighters fell and left while things flew";
    // Nothing thrown lingers for ever: after the fight every thrown thing ends by itself.
    for (Ragdoll* fighter : world->Ragdolls())
        fighter->controlEnabled = false;
    // Longer than the 620 frames within which a bomb floating without gravity is expected to end.
    Run(700);
    for (RDItem* item : world->Items()) {
        EXPECT_TRUE(item->IsUsable()) << "a thrown or fired item of type " << item->itemType << " is still about";
    }
    ASSERT_TRUE(AllFinite());
}

}  // namespace
