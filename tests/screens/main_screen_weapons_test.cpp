// The main screen's practice weapons on the null engine: one of every kind lying left of the
// player, laid anew a while after it is gone, and seeded runs with the bots taking them.

#include "tests/fighters/ai_bot_scene.h"

#include "fighters/RagdollWorld.h"
#include "fighters/held/RDItem.h"
#include "items/melee/RDItemTraining.h"
#include "modes/ArenaGame.h"
#include "screens/ScreenMain.h"
#include "tests/screens/arena_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>

namespace {

// Every kind the fighter factory builds with a class of its own.
const RDItemTypeEnum kEveryWeaponKind[] = {
    ITEM_SHURIKEN, ITEM_SWORD,     ITEM_SABRE,      ITEM_FIRE,        ITEM_AIR,        ITEM_LIGHTNING,
    ITEM_BOMB,     ITEM_BOMB_FROZEN, ITEM_BOMB_BLASH, ITEM_LAZER,     ITEM_ROCK,       ITEM_CLAW,
    ITEM_GLOVE,    ITEM_KI_BALL,   ITEM_HAMMER,     ITEM_GUN,         ITEM_SNIPER,     ITEM_SPEAR,
    ITEM_AXE,      ITEM_KUNAI,     ITEM_LIGHTSABER, ITEM_TREE_KNIFE,  ITEM_SAIS,       ITEM_CSWORD,
    ITEM_SMALL_AXE, ITEM_PUMA_CLAW, ITEM_KATANA,    ITEM_ICE,         ITEM_FIRE_SPEAR, ITEM_NAVY_SWORD,
    ITEM_MODERN_GUN, ITEM_SMALL_ROCK,
};

// Thickness of the platforms' drawn slab, hanging under their line.
constexpr float kSlab = 1.0f;

b2AABB Outline(RDItem* item)
{
    b2AABB out;
    out.lowerBound.Set(1e9f, 1e9f);
    out.upperBound.Set(-1e9f, -1e9f);
    b2Body* body = item->GetBody();
    for (b2Fixture* f = body != nullptr ? body->GetFixtureList() : nullptr; f != nullptr; f = f->GetNext()) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
            out.Combine(box);
        }
    }
    return out;
}

bool FiniteVec(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

class ArenaWeapons : public ai_test::BotScene {
protected:
    void Start(unsigned seed)
    {
        std::srand(seed);
        screen = std::make_unique<screentest::ArenaOnlyScreen>();
        screen->StartScreen();
    }

    void Frame()
    {
        screen->Update();
        screen->Draw(context->graphic);
        context->input->ResetInput();
    }

    RagdollWorld* World() const { return screen->GetWorld(); }

    ArenaGame::WeaponSpot const* SpotOf(RDItemTypeEnum type) const
    {
        for (ArenaGame::WeaponSpot const& spot : Arena()->GetWeaponSpots()) {
            if (spot.type == type)
                return &spot;
        }
        return nullptr;
    }

    RDItem* LyingWithId(int32_t id) const
    {
        for (RDItem* item : World()->Items()) {
            if (item->itemId == id)
                return item;
        }
        return nullptr;
    }

    // The fight the screen runs: the practice arena.
    ArenaGame* Arena() const { return dynamic_cast<ArenaGame*>(screen->GetProcess()); }

    std::unique_ptr<ScreenMain> screen;
};

// --- the lay-out ---

// Right after the start one item of every kind lies unowned in the world, the one its spot
// names, at its spot and left of the player's start.
TEST_F(ArenaWeapons, EveryKindLiesInTheWorldAfterTheStart)
{
    Start(1);
    const float playerX = screen->GetPlayer()->GetPosition().x;
    ASSERT_EQ(Arena()->GetWeaponSpots().size(), std::size(kEveryWeaponKind));
    for (RDItemTypeEnum type : kEveryWeaponKind) {
        SCOPED_TRACE("kind " + std::to_string(type));
        ArenaGame::WeaponSpot const* spot = SpotOf(type);
        ASSERT_NE(spot, nullptr);
        const auto count = std::count_if(World()->Items().begin(), World()->Items().end(),
                                         [&](RDItem* item) { return item->itemType == type; });
        EXPECT_EQ(count, 1);
        RDItem* item = LyingWithId(spot->itemId);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemType, type);
        EXPECT_EQ(item->owner, nullptr);
        EXPECT_TRUE(item->IsWeapon());
        EXPECT_NEAR(item->GetPosition().x, spot->place.x, 1e-4f);
        EXPECT_LT(spot->place.x, playerX - 10.0f) << "in the way of the fight at the player's start";
    }
}

class WeaponLayout : public ArenaWeapons, public ::testing::WithParamInterface<unsigned> {};

// Once they have settled, no two laid weapons' outlines overlap, nor a weapon and a practice
// stick, and none stands through a platform; each rests on a surface of the arena. The seeds
// give the leaning weapons other leans.
TEST_P(WeaponLayout, LaidWeaponsNeitherOverlapNorCrossPlatforms)
{
    Start(GetParam());
    for (int i = 0; i < 60; ++i)
        Frame();
    std::vector<std::pair<RDItemTypeEnum, b2AABB>> outlines;
    for (ArenaGame::WeaponSpot const& spot : Arena()->GetWeaponSpots()) {
        RDItem* item = LyingWithId(spot.itemId);
        ASSERT_NE(item, nullptr) << "kind " << spot.type << " left its place while settling";
        outlines.emplace_back(spot.type, Outline(item));
    }
    const size_t weapons = outlines.size();
    for (RDItem* item : World()->Items()) {
        if (dynamic_cast<RDItemTraining*>(item) != nullptr)
            outlines.emplace_back(ITEM_NONE, Outline(item));
    }
    ASSERT_GT(outlines.size(), weapons) << "no practice stick lies";
    const std::vector<AIPath>& ledges = screen->GetArenaPaths();
    for (size_t i = 0; i < weapons; ++i) {
        const b2AABB& a = outlines[i].second;
        SCOPED_TRACE("kind " + std::to_string(outlines[i].first));
        bool resting = false;
        for (AIPath const& ledge : ledges) {
            const b2Vec2 from = ledge.points.front();
            const b2Vec2 to = ledge.points.back();
            const bool above = a.upperBound.x > from.x && a.lowerBound.x < to.x;
            if (above && std::fabs(a.lowerBound.y - from.y) < 0.2f)
                resting = true;
            if (above && &ledge != &ledges.front()) {
                const bool crosses = a.lowerBound.y < from.y - kSlab && a.upperBound.y > from.y - kSlab;
                EXPECT_FALSE(crosses) << "stands through the platform at y " << from.y;
            }
        }
        EXPECT_TRUE(resting) << "bottom at " << a.lowerBound.y;
        for (size_t j = i + 1; j < outlines.size(); ++j) {
            const b2AABB& b = outlines[j].second;
            const bool overlap = a.lowerBound.x < b.upperBound.x && b.lowerBound.x < a.upperBound.x &&
                                 a.lowerBound.y < b.upperBound.y && b.lowerBound.y < a.upperBound.y;
            EXPECT_FALSE(overlap) << "overlaps kind " << outlines[j].first << " at x " << b.lowerBound.x << ".."
                                   << b.upperBound.x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WeaponLayout, ::testing::Values(1u, 2u, 3u, 4u, 5u));

// --- a gone weapon comes back ---

// How a laid weapon goes: it fades out where it lies, or a fighter takes it and then uses it
// up or lets it go (the hand deletes it).
enum Going { GONE_FADED, GONE_USED_UP_IN_HAND, GONE_LET_GO };

struct Comeback {
    const char* name;
    RDItemTypeEnum type;
    Going going;
};

std::ostream& operator<<(std::ostream& out, const Comeback& c) { return out << c.name; }

class WeaponComeback : public ArenaWeapons, public ::testing::WithParamInterface<Comeback> {};

// The fresh one is laid the return time after the old one went, not before, at the same place
// under a new id; while held the kind counts as there and nothing new is laid.
TEST_P(WeaponComeback, FreshOneLiesAtItsPlaceAfterTheDelay)
{
    const Comeback& c = GetParam();
    Start(5);
    Frame();
    ArenaGame::WeaponSpot const* spot = SpotOf(c.type);
    ASSERT_NE(spot, nullptr);
    const int32_t oldId = spot->itemId;
    RDItem* old = LyingWithId(oldId);
    ASSERT_NE(old, nullptr);

    if (c.going != GONE_FADED) {
        Ragdoll* player = screen->GetPlayer();
        player->TakeItem(World()->TakeItemOutWorld(old), BODY_LEFT_HAND_BLOCK);
        for (int i = 0; i < 2 * static_cast<int>(ArenaGame::kWeaponReturnTime); ++i) {
            Frame();
            ASSERT_EQ(spot->itemId, oldId) << "a fresh one came while the old one was held, frame " << i;
        }
        ASSERT_EQ(player->GetUsingItem(BODY_LEFT_HAND_BLOCK), old);
        if (c.going == GONE_USED_UP_IN_HAND)
            old->usesLeft = 0;
        else
            player->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
    } else {
        old->alive = false;
    }

    const int expected = static_cast<int>(ArenaGame::kWeaponReturnTime);
    int frames = 0;
    while (spot->itemId == oldId || spot->itemId < 0) {
        Frame();
        ++frames;
        ASSERT_LT(frames, 3 * expected) << "never came back";
    }
    // A used-up item fades from the hand over some frames before it is gone.
    const int fading = c.going == GONE_USED_UP_IN_HAND ? 15 : 0;
    EXPECT_GE(frames, expected - 1);
    EXPECT_LE(frames, expected + 1 + fading);
    RDItem* fresh = LyingWithId(spot->itemId);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->itemId, oldId);
    EXPECT_EQ(fresh->itemType, c.type);
    EXPECT_EQ(fresh->owner, nullptr);
    EXPECT_NEAR(fresh->GetPosition().x, spot->place.x, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WeaponComeback,
    ::testing::Values(Comeback{"FadedBomb", ITEM_BOMB, GONE_FADED}, Comeback{"FadedLaser", ITEM_LAZER, GONE_FADED},
                      Comeback{"FadedSwordOnThePlatform", ITEM_SWORD, GONE_FADED},
                      Comeback{"LetGoShuriken", ITEM_SHURIKEN, GONE_LET_GO},
                      Comeback{"UsedUpGun", ITEM_GUN, GONE_USED_UP_IN_HAND},
                      Comeback{"UsedUpSword", ITEM_SWORD, GONE_USED_UP_IN_HAND}),
    [](const ::testing::TestParamInfo<Comeback>& info) { return std::string(info.param.name); });

// --- the bots among the weapons ---

class WeaponsRun : public ArenaWeapons, public ::testing::WithParamInterface<unsigned> {};

// The player stands idle among the weapons, the sparring bot comes unarmed and the wave's bots
// join: the bots take laid weapons, the untaken ones fade and are laid anew, and nothing in
// the battle ever goes NaN.
TEST_P(WeaponsRun, BotsTakeLaidWeaponsAndNothingGoesNaN)
{
    Start(GetParam());
    Ragdoll* player = screen->GetPlayer();
    player->bone->SetPosition(b2Vec2(-45.0f, 4.5f));
    if (Ragdoll* bot = Arena()->GetBot())
        bot->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    // The practice sticks come back around the player, here among the weapons.
    for (RDItem* item : World()->Items()) {
        if (dynamic_cast<RDItemTraining*>(item) != nullptr)
            item->alive = false;
    }
    std::set<int32_t> laidIds;
    std::set<int32_t> takenByBots;
    for (int frame = 0; frame < 2000; ++frame) {
        Frame();
        for (ArenaGame::WeaponSpot const& spot : Arena()->GetWeaponSpots())
            laidIds.insert(spot.itemId);
        for (Ragdoll* fighter : World()->Ragdolls()) {
            ASSERT_TRUE(Finite(fighter)) << "frame " << frame;
            for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
                RDItem* held = fighter->GetUsingItem(hand);
                if (held == nullptr)
                    continue;
                ASSERT_TRUE(FiniteVec(held->GetPosition())) << "held kind " << held->itemType << ", frame " << frame;
                if (fighter != player && laidIds.count(held->itemId) != 0)
                    takenByBots.insert(held->itemId);
            }
        }
        for (RDItem* item : World()->Items())
            ASSERT_TRUE(FiniteVec(item->GetPosition())) << "kind " << item->itemType << ", frame " << frame;
    }
    EXPECT_FALSE(takenByBots.empty()) << "no bot took a laid weapon";
    // Those left lying faded on the way and were laid anew.
    laidIds.erase(-1);
    EXPECT_GE(laidIds.size() + takenByBots.size(), 2 * std::size(kEveryWeaponKind));
    ASSERT_EQ(Arena()->GetWeaponSpots().size(), std::size(kEveryWeaponKind));
}

INSTANTIATE_TEST_SUITE_P(Seeds, WeaponsRun, ::testing::Values(1u, 2u, 3u));

}  // namespace
