// Melee weapons in a battle: their numbers, how each kind swings, what a swing's hit does,
// and the joints they keep.

#include "app/graphics/GameSprite.h"
#include "tests/fighters/ragdoll_scene.h"
#include "items/melee/MeleeWeaponDef.h"
#include "items/melee/RDItemAxe.h"
#include "items/melee/RDItemCSword.h"
#include "items/melee/RDItemClaw.h"
#include "items/melee/RDItemGlove.h"
#include "items/melee/RDItemHammer.h"
#include "items/melee/RDItemKatana.h"
#include "items/melee/RDItemLightsaber.h"
#include "items/melee/RDItemNavySword.h"
#include "items/melee/RDItemPumaClaw.h"
#include "items/melee/RDItemSabre.h"
#include "items/melee/RDItemSais.h"
#include "items/melee/RDItemSmallAxe.h"
#include "items/melee/RDItemSpear.h"
#include "items/melee/RDItemSword.h"
#include "tests/support/RDBoneTestAccess.h"
#include "tests/support/RagdollTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ragdoll_test::RagdollScene;

// Follows melee weapons from their table rows through holding, swinging, hitting, tossing and the
// joints they make. Most tests share one standing player and write the strike state onto its body,
// then update the weapon alone, so that turns and timers can be counted exactly; some let the
// fighter strike for real. A hit needs a fixed order: the weapon moves, physics finds the
// contacts, and the next update of the weapon acts on them. Ownership moves between hand, test and
// world through unique_ptr, while the raw pointers used for checks only borrow.
constexpr float kDeg = 3.1416f / 180.0f;

// Makes a weapon of the given kind that the caller has to own; an unlisted kind gives null. The
// table of cases and this switch must grow together when a kind is added.
RDItemMelee* MakeMelee(RDItemTypeEnum type, PhysicWorld* physics, b2Vec2 at)
{
    switch (type) {
    case ITEM_SWORD: return new RDItemSword(physics, at);
    case ITEM_SABRE: return new RDItemSabre(physics, at);
    case ITEM_CLAW: return new RDItemClaw(physics, at);
    case ITEM_GLOVE: return new RDItemGlove(physics, at);
    case ITEM_HAMMER: return new RDItemHammer(physics, at);
    case ITEM_SPEAR: return new RDItemSpear(physics, at);
    case ITEM_AXE: return new RDItemAxe(physics, at);
    case ITEM_LIGHTSABER: return new RDItemLightsaber(physics, at);
    case ITEM_SAIS: return new RDItemSais(physics, at);
    case ITEM_CSWORD: return new RDItemCSword(physics, at);
    case ITEM_SMALL_AXE: return new RDItemSmallAxe(physics, at);
    case ITEM_PUMA_CLAW: return new RDItemPumaClaw(physics, at);
    case ITEM_KATANA: return new RDItemKatana(physics, at);
    case ITEM_NAVY_SWORD: return new RDItemNavySword(physics, at);
    default: return nullptr;
    }
}

// The angle a minus b folded into (-pi, pi].
float Wrapped(float a)
{
    // Sine and cosine drop whole turns and atan2 returns the angle nearest zero: 350 degrees
    // becomes -10. Sums of small frame steps rely on this when a weapon passes half a turn.
    return std::atan2(std::sin(a), std::cos(a));
}

// A standing player with a right hand that strikes when told to: the strike state is set
// on its body directly, so that a weapon's rules can be followed frame by frame without the
// body's own strike moving the hand.
class MeleeScene : public RagdollScene {
protected:
    MeleeScene()
    {
        player = AddFighter(0.0f, -1);
        Run(40);
    }

    // Clears the staged strike before the scene is torn down, because it was written from outside
    // and the body will not end it by itself.
    ~MeleeScene() override { EndStrike(); }

    RDBone* Holder() { return player->bone; }
    b2Body* Hand() { return Holder()->RightHandBlock(); }

    // `weapon`, turned to the world angle `angle` first, into the right hand.
    template <typename T>
    T* Hold(T* weapon, float angle)
    {
        b2Body* body = weapon->GetBody();
        // Turned before it is taken, since a sword keeps the angle it has relative to the hand at
        // pick-up. TakeItem then makes the player the owner.
        body->SetTransform(body->GetPosition(), angle);
        player->TakeItem(std::unique_ptr<RDItem>(weapon), BODY_RIGHT_HAND_BLOCK);
        return weapon;
    }

    void Strike(b2Vec2 direction, float timer, int type = ATTACK_RIGHT_HAND)
    {
        // Sets the strike without moving the hand or running its timer. Unless a test changes the
        // timer itself, the strike lasts until EndStrike.
        RDBoneTestAccess::StageStrike(Holder(), type, type == ATTACK_LEFT_HAND ? Holder()->LeftHandBlock() : Hand(), timer,
                                      direction);
    }

    void EndStrike()
    {
        // A test may have taken the player's body away, and the destructor also comes through
        // here, possibly before a player exists.
        if (player == nullptr || player->bone == nullptr)
            return;
        RDBoneTestAccess::EndStagedStrike(Holder());
    }

    // A fighter of the other side whose hip is put at `at`.
    Ragdoll* VictimAt(b2Vec2 at)
    {
        Ragdoll* victim = AddFighter(at.x, -2);
        victim->bone->ResetHealth(100.0f);
        // AddFighter takes only x, so the height is set afterwards. New contacts appear at the
        // next physics step, which is why callers run one before expecting a hit.
        victim->bone->SetPosition(at);
        return victim;
    }

    // The weapon's update alone, then a physics step so that its contacts follow it.
    void Swing(RDItem* weapon, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // An update acts on contacts found by the physics step before it. With the step last,
            // the contacts left behind match the weapon's newest place.
            weapon->Update(context);
            physics->Update();
        }
    }

    Ragdoll* player = nullptr;
};

// --- the numbers ---

TEST(MeleeNumbers, EveryMeleeKindHasItsOwnRowWithItsReachAndPain)
{
    struct Case {
        RDItemTypeEnum type;
        float reach;
        float pain;
    };
    // Reach and pain are known on their own, apart from the length and grip they follow from.
    const Case cases[] = {
        {ITEM_SWORD, 7.7f, 240},     {ITEM_SABRE, 6.7f, 240},  {ITEM_CLAW, 3.5f, 180},
        {ITEM_HAMMER, 5.0f, 300},    {ITEM_SPEAR, 9.0f, 300},  {ITEM_AXE, 7.2f, 240},
        {ITEM_LIGHTSABER, 9.7f, 240}, {ITEM_SAIS, 5.9f, 240},  {ITEM_CSWORD, 7.7f, 240},
        {ITEM_SMALL_AXE, 5.25f, 240}, {ITEM_PUMA_CLAW, 1.7f, 90}, {ITEM_KATANA, 8.5f, 240},
        {ITEM_NAVY_SWORD, 8.2f, 240},  {ITEM_GLOVE, -1.0f, 60},  // the glove has no reach
    };
    int rows = 0;
    MeleeWeaponDef::Table(&rows);
    // Comparing the counts makes a new row without a case here fail, just as the loop catches a
    // case without a row.
    EXPECT_EQ(rows, static_cast<int>(sizeof(cases) / sizeof(cases[0])));
    for (const Case& c : cases) {
        const MeleeWeaponDef& def = MeleeWeaponDef::Of(c.type);
        ASSERT_EQ(def.type, c.type) << "a kind without a row would silently be a sword";
        // A negative reach marks a kind that is not measured this way. For the others the reach
        // runs from the grip to the tip: half the length minus the grip's offset, which is
        // negative when the grip lies behind the middle.
        if (c.reach >= 0.0f) {
            EXPECT_NEAR(def.length * 0.5f - def.gripX, c.reach, 1e-4f) << c.type;
        }
        EXPECT_FLOAT_EQ(def.painMinimum, c.pain) << c.type;
    }
}

TEST_F(MeleeScene, EachWeaponShowsItsOwnPictureAndItsBodyFollowsThePicturesAspect)
{
    const RDItemTypeEnum kinds[] = {ITEM_SWORD, ITEM_SABRE,  ITEM_CLAW,      ITEM_GLOVE,     ITEM_HAMMER,
                                    ITEM_SPEAR, ITEM_AXE,    ITEM_LIGHTSABER, ITEM_SAIS,     ITEM_CSWORD,
                                    ITEM_SMALL_AXE, ITEM_PUMA_CLAW, ITEM_KATANA, ITEM_NAVY_SWORD};
    for (RDItemTypeEnum kind : kinds) {
        // Owned by the test and never given to a hand or the world, so weapon and body go at the
        // end of each round.
        std::unique_ptr<RDItemMelee> weapon(MakeMelee(kind, physics, b2Vec2(10.0f, 0.0f)));
        ASSERT_NE(weapon->sprite, nullptr);
        const float reach = kind == ITEM_GLOVE ? 0.0f : weapon->def.length * 0.5f - weapon->def.gripX;
        EXPECT_FLOAT_EQ(weapon->GetMeleeDistance(), reach) << kind;
        // An unknown name would show the first listed picture with its own aspect.
        EXPECT_EQ(weapon->sprite->CurrentImage()->name, std::string("game_images/rdworld/") + weapon->def.image)
            << kind;
    }
    struct Case {
        RDItemTypeEnum type;
        float halfHeight;  // of the body's box: a quarter of the drawn height
        float gripY;
    };
    // hammer 240 x 100 drawn 6 long, axe 340 x 120 drawn 8.5, small axe 280 x 100 drawn 7.
    const Case cases[] = {{ITEM_HAMMER, 0.625f, 0.0f}, {ITEM_AXE, 0.75f, 0.0f}, {ITEM_SMALL_AXE, 0.5f, 0.875f}};
    for (const Case& c : cases) {
        std::unique_ptr<RDItemMelee> weapon(MakeMelee(c.type, physics, b2Vec2(10.0f, 0.0f)));
        const auto* shape = static_cast<const b2PolygonShape*>(weapon->GetBody()->GetFixtureList()->GetShape());
        // The vertices are in the body's own frame, so the highest y is half the box's height
        // whatever the weapon's angle. For the hammer, 6 x 100 / 240 = 2.5 drawn high gives 0.625,
        // and for the axe 8.5 x 120 / 340 = 3 gives 0.75.
        float top = -1e9f;
        for (int i = 0; i < shape->m_count; ++i)
            top = std::max(top, shape->m_vertices[i].y);
        EXPECT_NEAR(top, c.halfHeight, 1e-4f) << c.type;
        EXPECT_NEAR(weapon->gripOffset.y, c.gripY, 1e-4f) << c.type;
    }
}

TEST_F(MeleeScene, ALyingWeaponStandsTipDownAndIsFoundByItsTurnedRectangle)
{
    auto* sword = new RDItemSword(physics, b2Vec2(6.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(sword));
    const float angle = sword->GetBody()->GetAngle();
    // Straight down is -1.5708. The two bounds allow 0.2 radians of lean to either side.
    EXPECT_GE(angle, -1.7708f);
    EXPECT_LE(angle, -1.7708f + 0.4000001f);
    EXPECT_NEAR(sword->GetPosition().y, 4.5f, 1e-4f) << "its tip on the point";
    // Standing nearly upright: a box beside its hilt meets it, one beside its middle does not.
    const b2Vec2 top = sword->GetPosition() + 4.0f * b2Vec2(std::cos(angle + 3.1416f), std::sin(angle + 3.1416f));
    EXPECT_TRUE(sword->QueryAABB(top, b2Vec2(0.3f, 0.3f)));
    EXPECT_FALSE(sword->QueryAABB(sword->GetPosition() + b2Vec2(2.0f, 0.0f), b2Vec2(0.3f, 0.3f)));
}

// --- swings ---

TEST_F(MeleeScene, ASwordKeepsItsPickUpAngleUntilItSwingsThenRestsAlongTheAttack)
{
    const float hand = Hand()->GetAngle();
    auto* sword = Hold(new RDItemSword(physics, b2Vec2(0.0f, 0.0f)), hand + 30.0f * kDeg);
    for (int i = 0; i < 5; ++i)
        sword->Update(context);
    EXPECT_NEAR(Wrapped(sword->GetBody()->GetAngle() - hand), 30.0f * kDeg, 1e-4f);
    // The grip offset is in the weapon's own frame. Turning it by the weapon's angle and taking it
    // from the hand's place gives the centre that puts the grip exactly on the hand.
    const b2Vec2 grip = Hand()->GetPosition() - b2Mul(b2Rot(sword->GetBody()->GetAngle()), sword->gripOffset);
    EXPECT_NEAR(b2Distance(sword->GetPosition(), grip), 0.0f, 1e-4f) << "held at its grip";

    Strike(b2Vec2(0.0f, -1.0f), 20.0f);
    // The swing needs 10 updates at full speed. The two more show that the sword stays on the
    // attack line instead of turning past it.
    for (int i = 0; i < 12; ++i)
        sword->Update(context);
    EXPECT_NEAR(Wrapped(sword->GetBody()->GetAngle() + 1.5708f), 0.0f, 1e-4f) << "points along the attack";
    EndStrike();
    sword->Update(context);
    EXPECT_NEAR(Wrapped(sword->GetBody()->GetAngle() + 1.5708f), 0.0f, 1e-4f) << "and keeps it on the hand";
}

// The signed turns of a swing's frames until it points where it ends.
struct SwingCase {
    char const* name;
    RDItemTypeEnum type;
    float start;      // degrees, world
    float attack;     // degrees, world
    float turn;       // degrees the whole swing turns, signed (negative clockwise)
    float frames;     // frame units it takes
    float end;        // degrees, world, where it rests
};

TEST_F(MeleeScene, EachSwingKindTurnsItsOwnWayOntoTheAttack)
{
    // The turn is signed because the same end can be reached both ways. The katana goes 80 degrees
    // directly, but for 100 it takes 100 - 360 = -260. The axe stops 20 short of the attack on the
    // side it comes from: from 90 towards 0 it turns -70 and rests at 20. The spear may lead with
    // its rear, so from 170 towards 0 it turns 10 and rests at 180.
    const SwingCase cases[] = {
        {"sword the short way", ITEM_SWORD, 0, 120, 120, 10, 120},
        {"katana, 100 degrees: the long way", ITEM_KATANA, 0, 100, -260, 20, 100},
        {"katana, 80 degrees: the short way", ITEM_KATANA, 0, 80, 80, 20, 80},
        {"c-sword, 170 degrees the other way", ITEM_CSWORD, 0, -170, 190, 20, -170},
        {"lightsaber in 17", ITEM_LIGHTSABER, 0, 60, 60, 17, 60},
        {"axe right from above: clockwise, 20 short", ITEM_AXE, 90, 0, -70, 20, 20},
        {"axe right from below: clockwise the long way, 20 short", ITEM_AXE, -90, 0, -250, 20, 20},
        {"axe right within 30: straight onto it", ITEM_AXE, 20, 0, -20, 20, 0},
        {"axe left from above: counter-clockwise, 20 short", ITEM_AXE, 90, 180, 70, 20, 160},
        {"spear, rear end nearer", ITEM_SPEAR, 170, 0, 10, 10, 180},
        {"spear, front end nearer", ITEM_SPEAR, 10, 0, -10, 10, 0},
    };
    for (const SwingCase& c : cases) {
        auto* weapon = Hold(MakeMelee(c.type, physics, b2Vec2(0.0f, 0.0f)), c.start * kDeg);
        const float a = c.attack * kDeg;
        // A timer of 40 outlasts the slowest swing of 20, so no swing is cut off by the end of its
        // strike.
        Strike(b2Vec2(std::cos(a), std::sin(a)), 40.0f);
        float turned = 0.0f;
        float last = weapon->GetBody()->GetAngle();
        int frames = 0;
        // The first update starts the swing, so the steps left can be tested only after it. Adding
        // the folded turn of each frame also measures swings beyond half a turn: -260 over 20
        // frames is -13 a frame, far from where folding would hide the direction.
        do {
            weapon->Update(context);
            const float now = weapon->GetBody()->GetAngle();
            turned += Wrapped(now - last);
            last = now;
            ++frames;
        } while (weapon->swingStepsLeft > 0.0f && frames < 100);
        EXPECT_NEAR(turned / kDeg, c.turn, 0.05f) << c.name;
        EXPECT_EQ(frames, static_cast<int>(c.frames)) << c.name;
        // One update past the end, with the strike still on, must leave the weapon at rest rather
        // than begin another swing.
        weapon->Update(context);
        EXPECT_NEAR(Wrapped(weapon->GetBody()->GetAngle() - c.end * kDeg), 0.0f, 1e-3f) << c.name;
        EndStrike();
        // Putting nothing into the hand deletes the weapon there, so the next round starts with an
        // empty hand.
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    }
}

TEST_F(MeleeScene, ASwingRunsAtTheHoldersWorldSpeed)
{
    physics->speedFactor = 0.5f;
    // The step time is halved along with the factor, which keeps the two values of the physics
    // world in agreement.
    physics->stepTime = 0.5f / 60.0f;
    auto* sword = Hold(new RDItemSword(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
    Strike(b2Vec2(0.0f, 1.0f), 40.0f);
    int frames = 0;
    do {
        sword->Update(context);
        ++frames;
    } while (sword->swingStepsLeft > 0.0f && frames < 100);
    // Each update covers half a frame unit, so 10 units take 10 / 0.5 = 20 updates.
    EXPECT_EQ(frames, 20) << "10 frame units at half speed";
}

TEST_F(MeleeScene, TheSmallAxeMirrorsItselfToAWideChop)
{
    struct Case {
        char const* name;
        float attack;
        FlipEnum flip;
    };
    // From pointing down: to the left it turns counter-clockwise, to the right clockwise.
    const Case cases[] = {{"left", 180.0f, FLIP_VERTICAL}, {"right", 0.0f, FLIP_NONE}};
    for (const Case& c : cases) {
        auto* axe = Hold(new RDItemSmallAxe(physics, b2Vec2(0.0f, 0.0f)), -90.0f * kDeg);
        const float gripY = axe->gripOffset.y;
        ASSERT_GT(gripY, 0.0f);
        Strike(b2Vec2(std::cos(c.attack * kDeg), std::sin(c.attack * kDeg)), 40.0f);
        axe->Update(context);
        EXPECT_EQ(axe->sprite->flip, c.flip) << c.name;
        // Mirroring the picture also moves the grip to the other side of the weapon's long axis.
        // If only one of the two changed, the axe would be drawn away from the hand that holds it.
        EXPECT_FLOAT_EQ(axe->gripOffset.y, c.flip == FLIP_VERTICAL ? -gripY : gripY) << c.name;
        EndStrike();
        // Taken anew, the mirror is undone first.
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    }
    auto* axe = new RDItemSmallAxe(physics, b2Vec2(0.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(axe), BODY_LEFT_HAND_BLOCK);
    EXPECT_EQ(axe->sprite->flip, FLIP_VERTICAL);
    EXPECT_LT(axe->gripOffset.y, 0.0f);
    // ReleaseItem hands the ownership back and TakeItem passes it to the other hand, so the same
    // axe must lose its left-hand mirror and regain a positive grip offset.
    player->TakeItem(player->ReleaseItem(axe), BODY_RIGHT_HAND_BLOCK);
    EXPECT_EQ(axe->sprite->flip, FLIP_NONE);
    EXPECT_GT(axe->gripOffset.y, 0.0f);
}

TEST_F(MeleeScene, TheHammerSpinsWhileTheStrikeLastsAndRunsDownAfter)
{
    struct Case {
        char const* name;
        b2Vec2 attack;
        float spin;
    };
    const Case cases[] = {{"right", b2Vec2(1.0f, 0.2f), 0.4f}, {"left", b2Vec2(-1.0f, 0.2f), -0.4f}};
    for (const Case& c : cases) {
        auto* hammer = Hold(new RDItemHammer(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
        Strike(c.attack, 20.0f);
        float turned = 0.0f;
        float last = hammer->GetBody()->GetAngle();
        for (int i = 0; i < 20; ++i) {
            hammer->Update(context);
            // The hammer turns more than once around, 20 x 0.4 = 8 radians, which a single
            // comparison of start and end angle could not show.
            turned += Wrapped(hammer->GetBody()->GetAngle() - last);
            last = hammer->GetBody()->GetAngle();
        }
        EXPECT_NEAR(turned, 20.0f * c.spin, 1e-3f) << c.name << ": 8 radians over 20 frame units";
        EXPECT_FLOAT_EQ(hammer->swingStep, c.spin) << c.name;
        EndStrike();
        turned = 0.0f;
        // After the strike the step shrinks by 0.02 an update, beginning with 0.38. The 19th
        // update still turns by 0.02, and the 20th brings the step to zero. The sum is 0.02 x (1 +
        // 2 + ... + 19) = 3.8.
        for (int i = 0; i < 19; ++i) {
            hammer->Update(context);
            turned += Wrapped(hammer->GetBody()->GetAngle() - last);
            last = hammer->GetBody()->GetAngle();
        }
        EXPECT_NE(hammer->swingStep, 0.0f) << c.name;
        hammer->Update(context);
        EXPECT_EQ(hammer->swingStep, 0.0f) << c.name << ": stops after 20 frames";
        // 0.38 + 0.36 + ... + 0.02
        EXPECT_NEAR(std::fabs(turned), 3.8f, 1e-3f) << c.name;
        const float resting = hammer->GetBody()->GetAngle();
        hammer->Update(context);
        EXPECT_NEAR(hammer->GetBody()->GetAngle(), resting, 1e-5f) << c.name;
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    }
}

TEST_F(MeleeScene, ClawsAndTheGlovePointAlongTheHandWithoutTurning)
{
    const RDItemTypeEnum kinds[] = {ITEM_CLAW, ITEM_PUMA_CLAW, ITEM_GLOVE};
    for (RDItemTypeEnum kind : kinds) {
        // The weapon arrives at an angle of 1 radian, so lying along the hand afterwards must come
        // from its own rule and not from how it was picked up.
        auto* weapon = Hold(MakeMelee(kind, physics, b2Vec2(0.0f, 0.0f)), 1.0f);
        EXPECT_NEAR(Wrapped(weapon->GetBody()->GetAngle() - Hand()->GetAngle()), 0.0f, 1e-4f) << kind;
        Strike(b2Vec2(0.0f, 1.0f), 20.0f);
        for (int i = 0; i < 5; ++i)
            weapon->Update(context);
        EXPECT_NEAR(Wrapped(weapon->GetBody()->GetAngle() - Hand()->GetAngle()), 0.0f, 1e-4f) << kind;
        EndStrike();
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    }
    // In the left hand they point the other way and are drawn mirrored.
    auto* claw = new RDItemClaw(physics, b2Vec2(0.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(claw), BODY_LEFT_HAND_BLOCK);
    // The left hand's weapon is turned by half a circle against its hand block, and the
    // upside-down picture this would give is set right by the vertical flip.
    EXPECT_NEAR(Wrapped(claw->GetBody()->GetAngle() - Holder()->LeftHandBlock()->GetAngle() - 3.1416f), 0.0f, 1e-3f);
    EXPECT_EQ(claw->sprite->flip, FLIP_VERTICAL);
}

TEST(MeleeLightsaber, TheBladeNeverFallsBelowHalfItsOpacity)
{
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        // Steps of 0.4 alone would repeat just five fractions of a phase. The small addition that
        // cycles through seven values spreads the samples over more places between the noise
        // points.
        const float alpha = RDItemLightsaber::FlickerAt(10.0 + 0.4 * i + (i % 7) * 0.013);
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    EXPECT_GE(lowest, 0.5f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.6f) << "it does flicker";
    EXPECT_GT(highest, 0.9f);
    // Whole phases land on the noise itself; the wrap of large phases stays in range.
    EXPECT_GE(RDItemLightsaber::FlickerAt(2147483000.0), 0.5f);
    EXPECT_GE(RDItemLightsaber::FlickerAt(5e12), 0.5f);
    EXPECT_LE(RDItemLightsaber::FlickerAt(5e12), 1.0f);
}

// --- drawing ---

TEST_F(MeleeScene, BladesDrawAsSilhouettesTheHammerAndLightsaberInTheirOwnColours)
{
    const std::string dir = "game_images/rdworld/";
    struct Case {
        RDItemTypeEnum type;
        std::vector<std::string> pictures;
        // 0 is black, which turns the picture into a silhouette, and 1 keeps its own colours. A
        // negative value selects the separate checks for the flickering blade.
        float grey;  // premultiplied colour of the first picture, alpha 1
    };
    const Case cases[] = {
        {ITEM_SWORD, {dir + "sword"}, 0.0f},
        {ITEM_KATANA, {dir + "katana"}, 0.0f},
        {ITEM_HAMMER, {dir + "hammer"}, 1.0f},
        {ITEM_LIGHTSABER, {dir + "lightsaber", dir + "lightsaber_handle"}, -1.0f},
    };
    for (const Case& c : cases) {
        auto* weapon = Hold(MakeMelee(c.type, physics, b2Vec2(0.0f, 0.0f)), 0.0f);
        // Empties the record so that the pictures and strips read below belong to this one Draw
        // call. The pointers gathered from it are used before anything else is drawn.
        ClearDrawn();
        weapon->Draw(context->graphic);
        EXPECT_EQ(DrawnPictures(), c.pictures) << c.type;
        std::vector<const platform::DrawRecord*> strips;
        for (const auto& r : platform::Director::Get().GetRenderer().Records())
            if (r.kind == platform::DrawRecord::Kind::Strip)
                strips.push_back(&r);
        ASSERT_FALSE(strips.empty());
        const float* rgba = strips[0]->colours.data();
        if (c.grey >= 0.0f) {
            EXPECT_FLOAT_EQ(rgba[0], c.grey) << c.type;
            EXPECT_FLOAT_EQ(rgba[3], 1.0f) << c.type;
        } else {
            // The blade flickers between half and full; the handle stays whole.
            EXPECT_GE(rgba[3], 0.5f);
            EXPECT_LE(rgba[3], 1.0f);
            // With premultiplied alpha a white tint has its red equal to its alpha, so at an
            // opacity of 0.7 both are 0.7.
            EXPECT_FLOAT_EQ(rgba[0], rgba[3]) << "white, premultiplied";
            EXPECT_FLOAT_EQ(strips.back()->colours[3], 1.0f);
        }
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    }
}

TEST_F(MeleeScene, ASwingLeavesATrailThatFadesOnceTheStrikeEnds)
{
    auto* sword = Hold(new RDItemSword(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
    // Draws the sword afresh and counts its pictures: one for the weapon itself, the others for
    // the after-images of its trail.
    auto countDrawn = [&] {
        ClearDrawn();
        sword->Draw(context->graphic);
        return DrawnPictures().size();
    };
    Strike(b2Vec2(0.0f, 1.0f), 30.0f);
    size_t most = 0;
    for (int i = 0; i < 6; ++i) {
        sword->Update(context);
        most = std::max(most, countDrawn());
    }
    EXPECT_GT(most, 3u) << "the weapon and its after-images";
    EndStrike();
    // Updates and draws in turn, like frames of a game, and long enough for the trail to run out.
    // The counts on the way do not matter.
    for (int i = 0; i < 20; ++i) {
        sword->Update(context);
        countDrawn();
    }
    EXPECT_EQ(countDrawn(), 1u) << "only the weapon once the trail has faded";
    sword->usesLeft = 0;
    // Five updates at 0.1 each bring a spent weapon from full opacity to 0.5.
    for (int i = 0; i < 5; ++i)
        sword->Update(context);
    ClearDrawn();
    sword->Draw(context->graphic);
    const auto& records = platform::Director::Get().GetRenderer().Records();
    ASSERT_FALSE(records.empty());
    EXPECT_NEAR(records.back().colours[3], 0.5f, 1e-4f) << "a spent weapon fades";
}

// --- hits ---

TEST_F(MeleeScene, ASwingDamagesEveryFighterItTouchesOnceAndSpendsOneUse)
{
    auto* sword = Hold(new RDItemSword(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
    sword->power = 10.4f;
    Strike(b2Vec2(1.0f, 0.0f), 40.0f);
    sword->Update(context);
    const b2Vec2 hand = Hand()->GetPosition();
    // All three stand along the blade, within its reach of 7.7 from the hand, so that a single
    // swing touches them at once.
    std::vector<Ragdoll*> victims = {VictimAt(hand + b2Vec2(2.5f, 0.0f)), VictimAt(hand + b2Vec2(4.5f, 0.0f)),
                                     VictimAt(hand + b2Vec2(6.5f, 0.0f))};
    physics->Update();
    // Several updates with the contacts still there. The hit list is what keeps the fighters
    // already struck from being damaged again.
    Swing(sword, 4);
    for (Ragdoll* v : victims) {
        // 10.4 + 1 = 11.4 rounds to 11, leaving 89 of 100. Rounding the power alone or striking
        // twice would give another number.
        EXPECT_FLOAT_EQ(v->bone->Health(), 89.0f) << "round(10.4 + strength 1), once";
        EXPECT_GE(v->bone->PainTimer(), 240.0f);
    }
    EXPECT_EQ(sword->hitList.size(), 3u);
    EXPECT_TRUE(RDBoneTestAccess::Attack(Holder()).strikeBlocked) << "the body itself no longer hits with this strike";
    EXPECT_EQ(sword->usesLeft, 1) << "spent only when the swing ends";
    // The use is settled when the update finds the strike over: one use for the swing, not one for
    // each fighter, and the list is emptied for the next strike.
    EndStrike();
    sword->Update(context);
    EXPECT_EQ(sword->usesLeft, 0);
    EXPECT_TRUE(sword->hitList.empty());
}

// Records every hit the world hands round.
class HitLog : public RDWorldPlugin {
public:
    struct Hit {
        Ragdoll* victim;
        float damage;
        HitType type;
        void* source;
    };
    // The world calls this for each hit it hands round. The touched body and the direction are
    // left unnamed because these tests do not compare them.
    void RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const&, HitType type, void* source) override
    {
        hits.push_back(Hit{victim, damage, type, source});
    }
    std::vector<Hit> hits;
};

TEST_F(MeleeScene, ARealStrikeWithASwordHitsAsTheSwordAndNotAsTheFist)
{
    auto* log = world->AddPlugin(std::make_unique<HitLog>());
    Ragdoll* victim = AddFighter(6.0f, -2);
    victim->bone->ResetHealth(1000.0f);
    auto* sword = new RDItemSword(physics, b2Vec2(0.0f, 0.0f));
    sword->power = 60.0f;
    player->TakeItem(std::unique_ptr<RDItem>(sword), BODY_RIGHT_HAND_BLOCK);
    Run(5);
    // Nothing is staged here: the fighter's own attack moves the hand, so this covers the weapon
    // and the body's strike working together. Run lets the sword settle in the hand first.
    ASSERT_TRUE(player->AttackControl(ATTACK_RIGHT_HAND, victim->bone->Neck()->GetPosition(), 1.0f, false));
    ASSERT_TRUE(RunUntil(120, [&] { return player->bone->Striker() == nullptr; }));
    ASSERT_FALSE(log->hits.empty()) << "the swing reaches a fighter 6 away";
    for (const HitLog::Hit& h : log->hits) {
        EXPECT_EQ(h.victim, victim);
        EXPECT_EQ(h.type, HIT_ITEM) << "the body's own strike is blocked by the weapon";
        EXPECT_EQ(h.source, sword);
        EXPECT_FLOAT_EQ(h.damage, 61.0f);
    }
    // The loop shows that what was logged came from the sword, and this count that it came once. A
    // fist that also struck would appear as a second entry of another type.
    EXPECT_EQ(log->hits.size(), 1u);
    EXPECT_FLOAT_EQ(victim->bone->Health(), 1000.0f - 61.0f);
    EXPECT_EQ(sword->usesLeft, 0);
}

TEST_F(MeleeScene, ABladePushesTheTouchedPartByTheHoldersWorldSpeedOverTheVictims)
{
    struct Case {
        char const* name;
        float holderSpeed;  // of a world of the holder's own, as in slow motion; 0: the battle's
        float impulse;
    };
    const Case cases[] = {{"same world", 0.0f, 50.0f}, {"holder slowed to half", 0.5f, 25.0f}};
    for (const Case& c : cases) {
        std::unique_ptr<PhysicWorld> own;
        // Declared after its world so that it is destroyed before it, also when a failed assertion
        // leaves the round early. Its parts live in that world.
        std::unique_ptr<RDBone> copy;  // before its world goes
        RDBone* real = player->bone;
        if (c.holderSpeed > 0.0f) {
            own = std::make_unique<PhysicWorld>();
            own->speedFactor = c.holderSpeed;
            own->stepTime = c.holderSpeed / 60.0f;
            copy = real->Clone(own.get());
            // The player now acts through a copy in a slower world of its own, while the victim
            // stays in the battle's world. That makes the two speeds differ, which the push has to
            // account for.
            player->UseBone(copy.get());
        }
        auto* sword = Hold(new RDItemSword(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
        Strike(b2Vec2(1.0f, 0.0f), 30.0f);
        sword->Update(context);
        Ragdoll* victim = VictimAt(Hand()->GetPosition() + b2Vec2(4.0f, 0.0f));
        physics->Update();
        // The physics step may have set the parts moving. Clearing them leaves the velocities
        // after the next update as the work of the weapon's push alone.
        for (b2Body* b : victim->bone->Bodies())
            b->SetLinearVelocity(b2Vec2_zero);
        sword->Update(context);
        ASSERT_EQ(sword->hitList.size(), 1u) << c.name;
        float pushed = 0.0f;
        int parts = 0;
        for (b2Body* b : victim->bone->Bodies()) {
            const b2Vec2 v = b->GetLinearVelocity();
            // Comparing with exactly zero works because no physics step follows the push, so
            // gravity and joints have not yet moved the other parts.
            if (v.LengthSquared() == 0.0f)
                continue;
            ++parts;
            // Mass times velocity gives back the impulse: 50 in the same world, and 50 x 0.5 / 1 =
            // 25 when the holder's world runs at half speed.
            pushed = v.x * b->GetMass();
            EXPECT_NEAR(v.y, 0.0f, 1e-5f) << c.name;
        }
        EXPECT_EQ(parts, 1) << c.name << ": only the touched part";
        EXPECT_NEAR(pushed, c.impulse, 1e-3f) << c.name;
        EndStrike();
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
        // Moved far out of reach so that the next round's sword meets only its own victim.
        victim->bone->SetPosition(b2Vec2(60.0f, 4.5f));
        if (own) {
            copy.reset();
            player->UseBone(nullptr);
        }
    }
}

TEST_F(MeleeScene, ASwingThatTouchesNobodyCostsNothing)
{
    auto* sword = Hold(new RDItemSword(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
    for (int swing = 0; swing < 3; ++swing) {
        // Three complete swings with an end in between. A rule that charged a use for each strike
        // would already have spent the single one after the first.
        Strike(b2Vec2(1.0f, 0.0f), 20.0f + swing);
        Swing(sword, 12);
        EndStrike();
        Swing(sword, 2);
    }
    EXPECT_EQ(sword->usesLeft, 1);
    EXPECT_FLOAT_EQ(sword->opacity, 1.0f);
}

TEST_F(MeleeScene, ASpentWeaponStaysPutThroughTheNextStrikeAndFadesOut)
{
    auto* sword = Hold(new RDItemSword(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
    Strike(b2Vec2(1.0f, 0.0f), 20.0f);
    sword->Update(context);
    Ragdoll* victim = VictimAt(Hand()->GetPosition() + b2Vec2(4.0f, 0.0f));
    physics->Update();
    Swing(sword, 3);
    // No power is set here, and the hit takes just the 1 that the holder's strength adds.
    ASSERT_FLOAT_EQ(victim->bone->Health(), 100.0f - 1.0f);
    // A new strike before the hand rested: the use goes and the weapon stops acting.
    Strike(b2Vec2(0.0f, 1.0f), 30.0f);
    const float angle = sword->GetBody()->GetAngle();
    sword->Update(context);
    EXPECT_EQ(sword->usesLeft, 0);
    // The update that spent the use does not fade yet. These five do, by 0.1 each, which gives
    // 0.5.
    for (int i = 0; i < 5; ++i)
        sword->Update(context);
    EXPECT_NEAR(sword->GetBody()->GetAngle(), angle, 1e-5f) << "no swing";
    EXPECT_NEAR(sword->opacity, 0.5f, 1e-4f);
    EndStrike();
    int frames = 0;
    while (player->RightItem() != nullptr && frames < 20) {
        // The fighter's own item update is used because it is what removes a finished weapon from
        // the hand. From opacity 0.5 about five more frames are needed.
        player->ItemUpdate(context);
        ++frames;
    }
    EXPECT_EQ(player->RightItem(), nullptr);
    EXPECT_NEAR(frames, 5, 1) << "deleted 10 frame units after the use was spent";
}

TEST_F(MeleeScene, AHammerHitKnocksTheWholeVictimUpAndToTheStrikesSide)
{
    struct Case {
        char const* name;
        float side;
    };
    const Case cases[] = {{"right", 1.0f}, {"left", -1.0f}};
    for (const Case& c : cases) {
        // The hammer starts along the strike, at 0 or at half a turn, so both rounds mirror each
        // other before the spin begins.
        auto* hammer = Hold(new RDItemHammer(physics, b2Vec2(0.0f, 0.0f)), c.side > 0.0f ? 0.0f : 3.1416f);
        Strike(b2Vec2(c.side, 0.0f), 40.0f);
        hammer->Update(context);
        const float a = hammer->GetBody()->GetAngle();
        Ragdoll* victim = VictimAt(hammer->GetPosition() + 2.0f * b2Vec2(std::cos(a), std::sin(a)));
        physics->Update();
        std::vector<b2Vec2> before;
        for (b2Body* b : victim->bone->Bodies()) {
            b->SetLinearVelocity(b2Vec2_zero);
            before.push_back(b->GetPosition());
        }
        hammer->Update(context);
        ASSERT_EQ(hammer->hitList.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(victim->bone->PainTimer(), 300.0f) << c.name;
        // The part knocked hardest is the touched one; every other is knocked along the same
        // line by 300 x (1 - its distance from it over the height) over its mass.
        b2Body* touched = nullptr;
        float best = 0.0f;
        // Nothing tells directly which part was touched, so it is found from the result: the
        // impulse is full at the touched part and weaker with distance, so the greatest mass times
        // speed marks it.
        for (b2Body* b : victim->bone->Bodies()) {
            const float j = b->GetLinearVelocity().Length() * b->GetMass();
            if (j > best) {
                best = j;
                touched = b;
            }
        }
        ASSERT_NE(touched, nullptr);
        EXPECT_NEAR(best, 300.0f, 0.5f) << c.name;
        b2Vec2 d = touched->GetLinearVelocity();
        d.Normalize();
        // The angle above the horizontal, measured the same way for both sides by using the size
        // of x. The side itself is checked separately by the sign of d.x.
        const float up = std::atan2(d.y, std::fabs(d.x)) / kDeg;
        EXPECT_GE(up, 30.0f - 0.01f) << c.name;
        EXPECT_LE(up, 80.0f + 0.01f) << c.name;
        EXPECT_GT(d.x * c.side, 0.0f) << c.name;
        for (b2Body* b : victim->bone->Bodies()) {
            // The share falls in a straight line to zero at one body height and never goes
            // negative. A part half a height away receives 150 of the 300, and dividing by its
            // mass gives its velocity.
            const float f = std::max(0.0f, 1.0f - b2Distance(b->GetPosition(), touched->GetPosition()) / victim->bone->Height());
            const b2Vec2 expected = (300.0f * f / b->GetMass()) * d;
            // The allowed error grows with the expected speed, as light parts reach high
            // velocities from the same impulse.
            EXPECT_NEAR(b2Distance(b->GetLinearVelocity(), expected), 0.0f, 0.02f + 0.001f * expected.Length()) << c.name;
        }
        EndStrike();
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
        victim->bone->SetPosition(b2Vec2(60.0f, 4.5f));
    }
}

TEST_F(MeleeScene, AGloveCutsTheStrikeShortAndPushesTheWholeVictim)
{
    auto* glove = Hold(new RDItemGlove(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
    glove->power = 5.0f;
    Strike(b2Vec2(1.0f, 0.0f), 12.0f);
    glove->Update(context);
    Ragdoll* victim = VictimAt(glove->GetPosition() + b2Vec2(1.0f, 0.0f));
    physics->Update();
    for (b2Body* b : victim->bone->Bodies())
        b->SetLinearVelocity(b2Vec2_zero);
    glove->Update(context);
    // The remaining 12 frame units of the strike are cut to 1.9 by the hit, so the punch ends
    // shortly after it lands.
    EXPECT_FLOAT_EQ(Holder()->StrikeTimer(), 1.9f);
    EXPECT_FLOAT_EQ(victim->bone->Health(), 94.0f);
    EXPECT_FLOAT_EQ(victim->bone->PainTimer(), 60.0f);
    int pushed = 0;
    for (b2Body* b : victim->bone->Bodies()) {
        EXPECT_GE(b->GetLinearVelocity().x, 0.0f);
        EXPECT_NEAR(b->GetLinearVelocity().y, 0.0f, 1e-4f);
        pushed += b->GetLinearVelocity().x > 0.0f ? 1 : 0;
    }
    EXPECT_GT(pushed, 1) << "more than the touched part";
    // The timer goes on falling, from 1.9 to 1.5, as within the same strike. The victim is still
    // in contact but has been hit already, so its health must stay at 94.
    RDBoneTestAccess::Attack(Holder()).strikeTimer = 1.5f;
    glove->Update(context);
    EXPECT_FLOAT_EQ(victim->bone->Health(), 94.0f) << "once per strike";
}

TEST_F(MeleeScene, AFightersWeaponGoesBackToTheWorldUnlessItIsAPumaClaw)
{
    struct Case {
        RDItemTypeEnum type;
        bool tossed;
    };
    const Case cases[] = {{ITEM_SWORD, true}, {ITEM_GLOVE, true}, {ITEM_AXE, true}, {ITEM_PUMA_CLAW, false}};
    for (const Case& c : cases) {
        RDItemMelee* weapon = Hold(MakeMelee(c.type, physics, b2Vec2(0.0f, 0.0f)), 0.0f);
        // Holds the released weapon until the round ends, so the checks below may follow the raw
        // pointer even for the puma claw, which declines to go back.
        const std::unique_ptr<RDItem> taken = player->ReleaseItem(weapon);
        // Switched on by hand so that the later check shows Respaw turning it off.
        weapon->trailOn = true;
        EXPECT_EQ(weapon->Respaw(), c.tossed) << c.type;
        EXPECT_EQ(weapon->GetDropQuantity(), c.tossed ? 1 : 0) << c.type;
        if (c.tossed) {
            EXPECT_EQ(weapon->owner, nullptr);
            EXPECT_FALSE(weapon->trailOn);
            EXPECT_EQ(weapon->GetBody()->GetLinearVelocity(), b2Vec2(0.0f, 30.0f));
        }
    }
}

TEST_F(MeleeScene, AWeaponTossedMidSwingSwingsAnewForItsNextHolder)
{
    auto* sword = Hold(new RDItemSword(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
    Strike(b2Vec2(0.0f, 1.0f), 30.0f);
    // Only three of the ten frames of the swing have run, so there are unfinished steps that could
    // be carried over to the next holder.
    Swing(sword, 3);
    std::unique_ptr<RDItem> tossed = player->ReleaseItem(sword);
    ASSERT_TRUE(sword->Respaw());
    // Reached for and taken by a hand whose strike is under way, with less time left, as
    // the fighter's own pick-up does it (no update at once).
    Strike(b2Vec2(0.0f, -1.0f), 20.0f);
    // Puts the sword in the hand without the update that TakeItem would bring. The new timer of 20
    // is also lower than the old 30, so a rising timer cannot be what reveals the new strike.
    RagdollTestAccess::PutInHand(player, std::move(tossed), BODY_RIGHT_HAND_BLOCK);
    sword->SetOwner(player);
    sword->Update(context);
    // A swing of 10 steps with one just made leaves 9. Going on with the old swing would leave
    // fewer.
    EXPECT_FLOAT_EQ(sword->swingStepsLeft, 9.0f) << "a new swing has begun";
    for (int i = 0; i < 10; ++i)
        sword->Update(context);
    EXPECT_NEAR(Wrapped(sword->GetBody()->GetAngle() + 1.5708f), 0.0f, 1e-4f);
}

TEST_F(MeleeScene, ATossedGloveStandsUprightAgainWhereItLands)
{
    auto* glove = Hold(new RDItemGlove(physics, b2Vec2(0.0f, 0.0f)), 0.0f);
    auto* sword = new RDItemSword(physics, b2Vec2(0.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(sword), BODY_LEFT_HAND_BLOCK);
    // Both tossed weapons are collected first and then returned alike, so their different
    // behaviour on landing comes from the weapons.
    std::unique_ptr<RDItem> tossed[] = {player->ReleaseItem(glove), player->ReleaseItem(sword)};
    for (std::unique_ptr<RDItem>& item : tossed) {
        ASSERT_TRUE(item->Respaw());
        world->ReturnItemToWorld(std::move(item));
    }
    // A new slide joint is the sign that the glove has come to rest upright. While it is in the
    // air the pointer is null.
    ASSERT_TRUE(RunUntil(300, [&] { return glove->slideJoint != nullptr; }));
    EXPECT_NEAR(glove->GetPosition().y, 1.0f, 0.1f) << "resting on the ground";
    EXPECT_EQ(sword->slideJoint, nullptr) << "a tossed blade lies loose";
    // It can be taken again, and its new joint goes with it.
    player->TakeItem(world->TakeItemOutWorld(glove), BODY_RIGHT_HAND_BLOCK);
    EXPECT_EQ(glove->slideJoint, nullptr);
}

// --- joints ---

class MeleeJoints : public MeleeScene {
protected:
    int Joints(PhysicWorld* w) { return w->world->GetJointCount(); }

    // Whether a joint of the world ties the two hand blocks of `bone`.
    static bool Grips(PhysicWorld* w, RDBone* bone)
    {
        // Walks Box2D's joint list of the given world. The order matters: the left hand is
        // expected as body A and the right as body B, so a joint made the other way round would
        // not be found.
        for (b2Joint* j = w->world->GetJointList(); j != nullptr; j = j->GetNext()) {
            if (j->GetType() == e_revoluteJoint && j->GetBodyA() == bone->LeftHandBlock() &&
                j->GetBodyB() == bone->RightHandBlock())
                return true;
        }
        return false;
    }
};

TEST_F(MeleeJoints, TheAxeTiesBothHandsWhileHeldAndLetsGoWhenTossed)
{
    auto* axe = new RDItemAxe(physics, b2Vec2(0.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(axe), BODY_RIGHT_HAND_BLOCK);
    ASSERT_NE(axe->handJoint, nullptr);
    EXPECT_TRUE(Grips(physics, Holder()));
    // Counted with the grip in place. The number must hold over the next ticks and then drop by
    // exactly one, which would reveal both a leaked joint and one freed too many.
    const int held = Joints(physics);
    Run(5);
    EXPECT_EQ(Joints(physics), held) << "one grip, not one a frame";
    std::unique_ptr<RDItem> tossed = player->ReleaseItem(axe);
    ASSERT_TRUE(axe->Respaw());
    EXPECT_EQ(axe->handJoint, nullptr);
    EXPECT_FALSE(Grips(physics, Holder()));
    EXPECT_EQ(Joints(physics), held - 1);
    world->ReturnItemToWorld(std::move(tossed));
    Run(3);
    EXPECT_EQ(axe->handJoint, nullptr) << "no grip without a holder";
}

TEST_F(MeleeJoints, AGripFreedWithTheHoldersBodyIsForgottenNotFreedAgain)
{
    auto* axe = new RDItemAxe(physics, b2Vec2(0.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(axe), BODY_RIGHT_HAND_BLOCK);
    ASSERT_NE(axe->handJoint, nullptr);
    // Taken out of the hand but without Respaw, so the axe still has its grip when the body goes.
    std::unique_ptr<RDItem> held = player->ReleaseItem(axe);
    // The body goes first: Box2D frees the grip with the hands.
    player->active = false;
    // Destroying the hand bodies also destroys the joints on them, as Box2D does. The axe must be
    // told, or its pointer would refer to freed memory when it is deleted below.
    player->SetBone(nullptr);
    EXPECT_EQ(axe->handJoint, nullptr);
    held.reset();  // must not touch the freed grip
    // The fighter's seat in the world needs a body until the scene ends.
    auto fresh = std::make_unique<RDBone>();
    fresh->CreateRagdollBone(physics, b2Vec2(0.0f, 4.5f), 2.0f, -1, RDBoneDef());
    player->SetBone(std::move(fresh));
}

TEST_F(MeleeJoints, TheGripFollowsTheHoldersBodyIntoASlowMotionWorldAndBack)
{
    struct Case {
        char const* name;
        bool copyGoesFirst;  // the copy is deleted before the real body takes over again
    };
    const Case cases[] = {{"copy deleted, then back", true}, {"back, then copy deleted", false}};
    for (const Case& c : cases) {
        auto* axe = new RDItemAxe(physics, b2Vec2(0.0f, 0.0f));
        player->TakeItem(std::unique_ptr<RDItem>(axe), BODY_RIGHT_HAND_BLOCK);
        RDBone* real = player->bone;
        const int battleJoints = Joints(physics);
        // Owned by hand: it has to outlive the copied body, so it is deleted at the end of the
        // round, after the copy has been reset on either path.
        auto* slow = new PhysicWorld();
        std::unique_ptr<RDBone> copy = real->Clone(slow);
        // Taken after cloning, since the copied body brings joints of its own. Anything above this
        // number is the axe's grip.
        const int slowJoints = Joints(slow);

        player->UseBone(copy.get());
        // The change of body takes effect at the axe's next update, which removes the grip from
        // the battle's world and makes one between the copy's hands.
        axe->Update(context);
        EXPECT_TRUE(Grips(slow, copy.get())) << c.name;
        EXPECT_FALSE(Grips(physics, real)) << c.name << ": the old grip is let go";
        EXPECT_EQ(Joints(physics), battleJoints - 1) << c.name;
        EXPECT_EQ(Joints(slow), slowJoints + 1) << c.name;

        if (c.copyGoesFirst) {
            copy.reset();
            // Here the joint went with the copy's hands, so the axe must have forgotten it before
            // it returns to the real body.
            EXPECT_EQ(axe->handJoint, nullptr) << c.name;
            player->UseBone(nullptr);
        } else {
            player->UseBone(nullptr);
            // With the copy still alive, the axe itself has to free the grip in the slow world.
            // The joint count there falls back to its starting value.
            axe->Update(context);
            EXPECT_EQ(Joints(slow), slowJoints) << c.name << ": the copy's grip is let go";
            copy.reset();
        }
        axe->Update(context);
        EXPECT_TRUE(Grips(physics, real)) << c.name;
        EXPECT_EQ(Joints(physics), battleJoints) << c.name;
        delete slow;
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
        EXPECT_EQ(Joints(physics), battleJoints - 1) << c.name << ": deleted with the axe";
    }
}

TEST_F(MeleeJoints, ASlideJointFreedByOthersIsNotFreedAgain)
{
    auto* sword = new RDItemSword(physics, b2Vec2(6.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(sword));
    ASSERT_NE(sword->slideJoint, nullptr);
    const int before = Joints(physics);
    // The joint is destroyed through the physics world and not by the sword. The sword's own
    // pointer must become null, or picking it up would free the joint a second time.
    physics->DestroyJoint(sword->slideJoint);
    EXPECT_EQ(sword->slideJoint, nullptr);
    player->TakeItem(world->TakeItemOutWorld(sword), BODY_RIGHT_HAND_BLOCK);
    EXPECT_EQ(Joints(physics), before - 1);
    auto* lying = new RDItemKatana(physics, b2Vec2(-6.0f, 0.0f));
    // The katana makes its slide joint when it is built, even without being added to the world,
    // which brings the count back from before - 1 to before.
    EXPECT_EQ(Joints(physics), before);
    delete lying;
    EXPECT_EQ(Joints(physics), before - 1) << "its slide joint goes with it, once";
}

}  // namespace
