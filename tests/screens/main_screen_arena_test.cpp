// The main screen's practice arena on the null engine: its ledges as the bots get them, and
// seeded runs of the whole screen with the player against the bot.

#include "tests/fighters/ai_bot_scene.h"

#include "app/graphics/GameSprite.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/RayCastLimitCallback.h"
#include "items/melee/RDItemSword.h"
#include "items/melee/RDItemTraining.h"
#include "platform/FileSystem.h"
#include "modes/ArenaGame.h"
#include "screens/ScreenMain.h"
#include "tests/screens/arena_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>

namespace {

constexpr uint16_t kGroundBit = 0x0002;
constexpr uint16_t kOneWayBit = 0x0004;
constexpr uint16_t kDropBit = 0x0020;

// The hits the player takes, by kind, and those dealt with a given item.
class PlayerHits : public RDWorldPlugin {
public:
    Ragdoll* player = nullptr;
    const void* weapon = nullptr;
    int limb = 0;
    int item = 0;
    int withWeapon = 0;

    void RagdollBeAttacked(Ragdoll* victim, b2Body*, float, b2Vec2 const&, HitType type, void* source) override
    {
        if (victim != player)
            return;
        if (type == HIT_ITEM) {
            ++item;
            withWeapon += source == weapon;
        } else if (type == HIT_NORMAL || type == HIT_STRONG || type == HIT_STUN) {
            ++limb;
        }
    }
};

// The main screen on its own, framed by the fighter tests' engine and context. The screen
// builds its own physics and ragdoll world; the base's stay empty.
class ArenaScreen : public ai_test::BotScene {
protected:
    void Start(unsigned seed)
    {
        std::srand(seed);
        screen = std::make_unique<screentest::ArenaOnlyScreen>();
        screen->StartScreen();
        hits = screen->GetWorld()->AddPlugin(std::make_unique<PlayerHits>());
        hits->player = screen->GetPlayer();
    }

    // One tick of the game loop: update, draw, input roll-over.
    void Frame()
    {
        screen->Update();
        screen->Draw(context->graphic);
        context->input->ResetInput();
    }

    template <typename Pred>
    bool FramesUntil(int frames, Pred done)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    RDControlAI* Ai() const { return Arena()->GetBotControl(); }

    // Puts the player's fighter standing at x on a floor at floorY.
    void PlacePlayer(float x, float floorY) { screen->GetPlayer()->bone->SetPosition(b2Vec2(x, floorY + 4.5f)); }

    // The fight the screen runs: the practice arena.
    ArenaGame* Arena() const { return dynamic_cast<ArenaGame*>(screen->GetProcess()); }

    std::unique_ptr<ScreenMain> screen;
    PlayerHits* hits = nullptr;
};

// --- the arena as the bots know it ---

// Every ledge handed to the bots is a surface fighters stand on, at the ledge's height; the
// raised ones are platforms drawn left to right that one passes from below and drops through.
TEST_F(ArenaScreen, EveryLedgeLiesOnGroundFightersStandOn)
{
    Start(1);
    b2World* physicWorld = screen->GetPlayer()->bone->World();
    const std::vector<AIPath>& ledges = screen->GetArenaPaths();
    ASSERT_GE(ledges.size(), 4u);
    for (size_t i = 0; i < ledges.size(); ++i) {
        const b2Vec2 a = ledges[i].points.front();
        const b2Vec2 b = ledges[i].points.back();
        for (float t : {0.05f, 0.5f, 0.95f}) {
            SCOPED_TRACE("ledge " + std::to_string(i) + " at " + std::to_string(t));
            const b2Vec2 p = a + t * (b - a);
            RayCastLimitCallback ray;
            ray.categoryMask = kGroundBit;
            physicWorld->RayCast(&ray, p + b2Vec2(0.0f, 1.0f), p - b2Vec2(0.0f, 1.0f));
            ASSERT_EQ(ray.points.size(), 1u);
            EXPECT_NEAR(ray.points[0].y, p.y, 0.02f);
            b2Fixture* f = ray.fixtures[0];
            const uint16_t bits = f->GetFilterData().categoryBits;
            if (i == 0) {
                EXPECT_EQ(bits & (kOneWayBit | kDropBit), 0) << "the ground cannot be dropped through";
                continue;
            }
            EXPECT_EQ(bits & (kOneWayBit | kDropBit), kOneWayBit | kDropBit);
            ASSERT_EQ(f->GetType(), b2Shape::e_edge);
            const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
            EXPECT_LT(edge->m_vertex1.x, edge->m_vertex2.x) << "carries from above";
        }
    }
}

// The ways between ledges that make the arena what it is, from the bot's computed links.
struct LedgeWay {
    const char* name;
    int from;
    int to;
    int kind;  // -1 no way
};

std::ostream& operator<<(std::ostream& out, const LedgeWay& w) { return out << w.name; }

class ArenaWays : public ArenaScreen, public ::testing::WithParamInterface<LedgeWay> {};

TEST_P(ArenaWays, BetweenTwoLedges)
{
    const LedgeWay& way = GetParam();
    Start(1);
    ASSERT_NE(Ai(), nullptr);
    const std::vector<AIPath>& paths = Ai()->paths;
    ASSERT_LT(static_cast<size_t>(std::max(way.from, way.to)), paths.size());
    const std::vector<AILink>& links = paths[static_cast<size_t>(way.to)].links;
    auto found = std::find_if(links.begin(), links.end(), [&](const AILink& l) { return l.fromPath == way.from; });
    if (way.kind < 0) {
        EXPECT_EQ(found, links.end());
        return;
    }
    ASSERT_NE(found, links.end());
    EXPECT_EQ(found->kind, way.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Arena, ArenaWays,
    ::testing::Values(LedgeWay{"JumpUpFromTheGround", 0, 1, 0}, LedgeWay{"DropThroughToTheGround", 1, 0, 1},
                      LedgeWay{"HigherLedgeIsOutOfReachFromTheGround", 0, 2, -1},
                      LedgeWay{"HigherLedgeFromTheLowOne", 1, 2, 0}, LedgeWay{"DropFromTheHigherLedge", 2, 1, 1},
                      LedgeWay{"JumpTheGapRight", 3, 4, 0}, LedgeWay{"JumpTheGapLeft", 4, 3, 0}),
    [](const ::testing::TestParamInfo<LedgeWay>& info) { return std::string(info.param.name); });

// Wherever the player stands, the bot has a route to it.
TEST_F(ArenaScreen, EveryLedgeLeadsToEveryOther)
{
    Start(1);
    RDControlAI* ai = Ai();
    ASSERT_NE(ai, nullptr);
    const int n = static_cast<int>(ai->paths.size());
    for (int own = 0; own < n; ++own) {
        for (int target = 0; target < n; ++target) {
            if (own == target)
                continue;
            SCOPED_TRACE("from " + std::to_string(own) + " to " + std::to_string(target));
            for (AIPath& path : ai->paths)
                path.parent = -1;
            ai->route.clear();
            ai->ownPathIndex = own;
            ai->targetPathIndex = target;
            ASSERT_TRUE(ai->FindPathBFS());
            EXPECT_EQ(ai->route.front(), own);
            EXPECT_EQ(ai->route.back(), target);
        }
    }
}

// --- what the bot shows and plays ---

// The bot's aiming arrows and warning ring come from the generated pictures (missing ones
// would leave it drawing nothing), the arrows 1.5 high at their picture's aspect; the
// teleport and blast sounds are there to play.
TEST_F(ArenaScreen, BotOverlayPicturesAndSoundsArePresent)
{
    Start(1);
    RDControlAI* ai = Ai();
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(ai->arrowSprite, nullptr);
    ASSERT_NE(ai->arrowLightSprite, nullptr);
    EXPECT_NE(ai->warningSprite, nullptr);
    EXPECT_FLOAT_EQ(ai->arrowSprite->size.y, 1.5f);
    EXPECT_NEAR(ai->arrowSprite->size.x, 1.5f * ai->arrowSprite->naturalSize.x / ai->arrowSprite->naturalSize.y,
                1e-4f);
    EXPECT_GT(ai->arrowSprite->size.x, 0.5f) << "arrows too thin to read";
    EXPECT_EQ(ai->arrowLightSprite->size.x, ai->arrowSprite->size.x);
    for (const char* sound : {"teleport", "aura_start"}) {
        EXPECT_TRUE(platform::FileSystem::Exists(
            platform::FileSystem::FullPath(std::string("GameData/Sound/") + sound + ".wav")))
            << sound;
    }
}

// --- the fight ---

class ArenaFight : public ArenaScreen, public ::testing::WithParamInterface<unsigned> {};

// The bot comes in high on the far side, makes its way down to the player and strikes with
// its sword and its limbs; nothing breaks on the way.
TEST_P(ArenaFight, BotComesDownAndFightsThePlayer)
{
    Start(GetParam());
    Ragdoll* bot = Arena()->GetBot();
    ASSERT_NE(bot, nullptr);
    hits->weapon = bot->GetUsingItem(BODY_RIGHT_HAND_BLOCK);
    ASSERT_NE(dynamic_cast<RDItemSword*>(bot->GetUsingItem(BODY_RIGHT_HAND_BLOCK)), nullptr);
    std::set<int> ledges;
    for (int frame = 0; frame < 3000; ++frame) {
        Frame();
        ASSERT_EQ(Arena()->GetBot(), bot) << "the bot left at frame " << frame;
        ASSERT_TRUE(Finite(bot)) << "frame " << frame;
        ASSERT_TRUE(Finite(screen->GetPlayer())) << "frame " << frame;
        ledges.insert(Ai()->ownPathIndex);
    }
    // Spawned on the high platform on the right, it came down to the player's ground.
    EXPECT_TRUE(ledges.count(5)) << "never stood on its spawn ledge";
    EXPECT_TRUE(ledges.count(0)) << "never reached the player's ledge";
    EXPECT_GT(hits->withWeapon, 0);
    EXPECT_GT(hits->limb, 0);
}

// With the player on the higher platform, out of reach from the ground, the bot climbs after
// it (from below the low platform it could still strike up at it).
TEST_P(ArenaFight, BotClimbsAfterThePlayerOutOfReach)
{
    Start(GetParam());
    PlacePlayer(-48.0f, 24.0f);
    const bool climbed = FramesUntil(1500, [&] {
        RDControlAI* ai = Ai();
        if (ai == nullptr)
            return false;
        // On one of the left platforms by its own reckoning, or by where its hip is (a bot
        // that flies up may go on striking before it takes stock of its ledge).
        const b2Vec2 hip = Arena()->GetBot()->GetPosition();
        return ai->ownPathIndex == 1 || ai->ownPathIndex == 2 || (hip.x > -62.0f && hip.x < -34.0f && hip.y > 16.0f);
    });
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(Finite(Arena()->GetBot()));
}

// Without its sword the bot takes a practice stick lying in the arena.
TEST_P(ArenaFight, UnarmedBotPicksUpAStick)
{
    Start(GetParam());
    Ragdoll* bot = Arena()->GetBot();
    bot->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    const bool armed = FramesUntil(1500, [&] {
        return Arena()->GetBot() == bot && (dynamic_cast<RDItemTraining*>(bot->GetUsingItem(BODY_LEFT_HAND_BLOCK)) ||
                                           dynamic_cast<RDItemTraining*>(bot->GetUsingItem(BODY_RIGHT_HAND_BLOCK)));
    });
    EXPECT_TRUE(armed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ArenaFight, ::testing::Values(1u, 2u, 3u));

// --- a knocked-out bot comes back ---

struct Return {
    const char* name;
    float playerX;
};

std::ostream& operator<<(std::ostream& out, const Return& r) { return out << r.name; }

class BotReturn : public ArenaScreen, public ::testing::WithParamInterface<Return> {};

TEST_P(BotReturn, OnTheSideAwayFromThePlayerArmedAndKnowingTheLedges)
{
    Start(4);
    Frame();
    Ragdoll* first = Arena()->GetBot();
    ASSERT_NE(first, nullptr);
    first->bone->SetHealth(0.0f);
    ASSERT_TRUE(FramesUntil(600, [&] { return Arena()->GetBot() == nullptr; })) << "the beaten bot never left";
    PlacePlayer(GetParam().playerX, 0.0f);
    ASSERT_TRUE(FramesUntil(600, [&] { return Arena()->GetBot() != nullptr; })) << "no bot came back";

    Ragdoll* next = Arena()->GetBot();
    const float playerX = screen->GetPlayer()->GetPosition().x;
    EXPECT_LT(next->GetPosition().x * playerX, 0.0f) << "bot at " << next->GetPosition().x;
    EXPECT_NE(dynamic_cast<RDItemSword*>(next->GetUsingItem(BODY_RIGHT_HAND_BLOCK)), nullptr);
    RDControlAI* ai = Ai();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->paths.size(), screen->GetArenaPaths().size());
    EXPECT_TRUE(ai->linksBuilt);
    EXPECT_FALSE(ai->groundArea.empty());
    // The bot's walkable area is the arena shrunk inward, never grown past its walls.
    const std::vector<b2Vec2>& outline = screen->GetGroundArea();
    float left = outline[0].x, right = outline[0].x, bottom = outline[0].y, top = outline[0].y;
    for (const b2Vec2& p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    for (const b2Vec2& p : ai->groundArea) {
        EXPECT_GT(p.x, left) << p.x << ", " << p.y;
        EXPECT_LT(p.x, right) << p.x << ", " << p.y;
        EXPECT_GT(p.y, bottom) << p.x << ", " << p.y;
        EXPECT_LT(p.y, top) << p.x << ", " << p.y;
    }
    // It goes for the player again.
    std::set<int> ledges;
    for (int frame = 0; frame < 600; ++frame) {
        Frame();
        ASSERT_TRUE(Finite(next)) << "frame " << frame;
        ledges.insert(ai->ownPathIndex);
    }
    EXPECT_TRUE(ledges.count(0)) << "never came down to the player";
}

INSTANTIATE_TEST_SUITE_P(Sides, BotReturn,
                         ::testing::Values(Return{"PlayerOnTheLeft", -30.0f}, Return{"PlayerOnTheRight", 30.0f}),
                         [](const ::testing::TestParamInfo<Return>& info) { return std::string(info.param.name); });

}  // namespace
