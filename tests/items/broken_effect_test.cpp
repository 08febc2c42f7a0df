// Shattering a convex body into fragments: the cuts, the corners, the slivers, the split of
// many-cornered fragments, the throw of the fragments, their pictures and their end.

#include "app/graphics/GameSprite.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/RDClothes.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "tests/fighters/ragdoll_scene.h"
#include "items/BrokenEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Breaks square boxes with BrokenEffect and checks the fragments by area, number, speed and bodies
// left in the physics world. BreakBody runs the whole path, while SplitBody and CreateSliceBody
// are also called alone to test one cut or one outline. The effect owns the bodies in its pieces
// and destroys them when deleted; bodies returned by the two lower calls are left to the test.
// Areas and body counts taken before and after show that nothing is lost or left over.
class Shattering : public ragdoll_test::RagdollScene {
protected:
    // A 10 x 10 box at `at` and its effect with a 10 x 10 picture.
    BrokenEffect* MakeBox(b2Vec2 at, float half = 5.0f)
    {
        b2Body* box = CorePhysicUtility::CreateRectBody(physics->world, half, half, at, 0.0f, 0);
        for (b2Fixture* f = box->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            // The mask is set to a value that the fragments can later be recognised by. The filter
            // is copied, changed and set again, because Box2D hands it out read-only.
            filter.maskBits = 0x8000;
            f->SetFilterData(filter);
            // Sensors do not push other bodies, so fragments lying against each other are not
            // driven apart by contacts and their speeds come from the throw.
            f->SetSensor(true);
        }
        std::unique_ptr<GameSprite> picture = RDClothes::MakeSprite("game_images/rdworld/rock");
        picture->size.Set(2.0f * half, 2.0f * half);
        picture->position = at;
        // The picture moves into the effect and the box becomes its first piece. The caller must
        // delete the effect, which removes the body as well.
        return new BrokenEffect(std::move(picture), box, physics);
    }

    int BodyCount() const { return physics->world->GetBodyCount(); }

    static float Total(BrokenEffect const& effect)
    {
        float total = 0.0f;
        for (auto const& piece : effect.pieces)
            total += piece.area;
        return total;
    }
};

TEST_F(Shattering, ABoxBreaksIntoFragmentsThatAddUpToItAndFlyApart)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        // Counted before the box exists, so after the break the count may have grown only by the
        // number of fragments, and after the delete it must be back here.
        const int bodies = BodyCount();
        BrokenEffect* effect = MakeBox(b2Vec2(0.0f, 20.0f));
        effect->BreakBody(b2Vec2(0.0f, 20.0f));
        // Three cuts near the centre of a large box cut off no sliver.
        EXPECT_GE(effect->pieces.size(), 4u);
        // Three straight cuts through a convex shape give at most 7 parts, when they all cross
        // inside it, and at least 4, when none of them cross.
        EXPECT_LE(effect->pieces.size(), 7u);
        EXPECT_NEAR(Total(*effect), 100.0f, 1e-2f);
        EXPECT_TRUE(effect->pending.empty());
        EXPECT_TRUE(effect->toDestroy.empty());
        EXPECT_EQ(BodyCount(), bodies + static_cast<int>(effect->pieces.size())) << "the split bodies are gone";
        for (auto const& piece : effect->pieces) {
            ASSERT_NE(piece.body, nullptr);
            EXPECT_EQ(piece.body->GetFixtureList()->GetFilterData().maskBits, 0x8000) << "fragments keep the body's filter";
            EXPECT_GT(piece.area, 0.0f);
            EXPECT_LE(piece.body->GetLinearVelocity().Length(), 30.0f + 1e-3f);
            EXPECT_LE(std::fabs(piece.body->GetAngularVelocity()), 2.0f + 1e-4f);
            // Thrown away from the old centre.
            const b2Vec2 out = piece.body->GetWorldPoint(piece.boxCentre) - b2Vec2(0.0f, 20.0f);
            // The box centre is in the body's own coordinates and has to be turned into a world
            // point first. A dot product that is not negative means that the fragment does not
            // move back toward the break point.
            EXPECT_GE(b2Dot(out, piece.body->GetLinearVelocity()), -1e-3f);
        }
        delete effect;
        EXPECT_EQ(BodyCount(), bodies);
    }
}

TEST_F(Shattering, ACutThatMissesLeavesTheBodyWholeButStillThrowsIt)
{
    std::srand(3);
    BrokenEffect* effect = MakeBox(b2Vec2(0.0f, 20.0f), 1.0f);
    b2Body* whole = effect->pieces.front().body;
    // The break point is 60 from a box only 2 wide, so the cuts pass it by; the same body must
    // stay in the list with its full area of 4.
    effect->BreakBody(b2Vec2(60.0f, 20.0f));
    ASSERT_EQ(effect->pieces.size(), 1u);
    EXPECT_EQ(effect->pieces.front().body, whole);
    EXPECT_NEAR(effect->pieces.front().area, 4.0f, 1e-4f);
    EXPECT_LE(std::fabs(whole->GetAngularVelocity()), 2.0f + 1e-4f);
    delete effect;
}

TEST_F(Shattering, ACutNearACornerUsesTheCorner)
{
    BrokenEffect* effect = MakeBox(b2Vec2(0.0f, 20.0f), 1.0f);
    b2Body* box = effect->pieces.front().body;
    // From just beside the top-left corner to just beside the bottom-right one.
    std::vector<BrokenEffect::StructSplitBodyInfo> halves =
        effect->SplitBody(box, b2Vec2(-0.95f, 20.97f), b2Vec2(0.96f, 19.05f));
    ASSERT_EQ(halves.size(), 2u);
    for (auto const& half : halves) {
        EXPECT_EQ(half.vertices.size(), 3u) << "two triangles, no sliver";
        EXPECT_NEAR(half.area, 2.0f, 1e-4f);
    }
    // A cut whose ends meet in one point divides nothing.
    EXPECT_TRUE(effect->SplitBody(box, b2Vec2(-1.0f, 21.0f), b2Vec2(-0.96f, 20.97f)).empty());
    // These halves never joined the effect's pieces, so deleting the effect would not remove them.
    for (auto const& half : halves)
        physics->world->DestroyBody(half.body);
    delete effect;
}

TEST_F(Shattering, SliceBodiesAreCheckedBeforeBox2DSeesThem)
{
    BrokenEffect* effect = MakeBox(b2Vec2(0.0f, 20.0f), 1.0f);
    struct Case {
        char const* name;
        std::vector<b2Vec2> points;
        std::size_t bodies;
    };
    // The sliver's area is 2 x 0.05 / 2 = 0.05, under minArea, while the first triangle's is 2.
    // Eight corners would still fit Box2D's default limit, yet they must come out as two bodies.
    const Case cases[] = {
        {"a triangle", {{0, 0}, {2, 0}, {0, 2}}, 1},
        {"a sliver under the least area", {{0, 0}, {2, 0}, {2, 0.05f}}, 0},
        {"collinear points", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        {"points Box2D would weld together", {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.001f}}, 0},
        {"eight corners split along a diagonal",
         {{2, 0}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f}, {0, -2}, {1.4f, -1.4f}},
         2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const and the arranging is done in place, so it works on a copy.
        std::vector<b2Vec2> points = c.points;
        CorePhysicUtility::ArrangeCouterClockwise(points);
        const int before = BodyCount();
        std::vector<BrokenEffect::StructSplitBodyInfo> made = effect->CreateSliceBody(points, b2Vec2(0.0f, 30.0f), 0.0f);
        EXPECT_EQ(made.size(), c.bodies);
        // The world's count is checked as well as the returned list, so a rejected outline cannot
        // leave a body behind unnoticed.
        EXPECT_EQ(BodyCount(), before + static_cast<int>(c.bodies));
        for (auto const& slice : made) {
            EXPECT_GE(slice.area, effect->minArea);
            physics->world->DestroyBody(slice.body);
        }
    }
    delete effect;
}

TEST_F(Shattering, PiecePicturesAreNoThinnerThanOneToTwoAndCoverTheFragment)
{
    std::srand(11);
    BrokenEffect* effect = MakeBox(b2Vec2(0.0f, 20.0f));
    // Piece pictures must be in the list before BreakBody, which assigns them. With just one
    // there, every fragment has to get that one.
    effect->pieceSprites.push_back(std::make_unique<GameSprite>(effect->sprite.get()));
    effect->BreakBody(b2Vec2(0.0f, 20.0f));
    for (auto const& piece : effect->pieces) {
        ASSERT_EQ(piece.pieceSprite, effect->pieceSprites.front().get());
        const float aspect = piece.boxSize.x / piece.boxSize.y;
        EXPECT_GE(aspect, 0.5f - 1e-4f);
        EXPECT_LE(aspect, 2.0f + 1e-4f);
        // The picture box has the fragment's area but a limited shape: for an area of 8 it can be
        // at most 4 x 2.
        EXPECT_NEAR(piece.boxSize.x * piece.boxSize.y, piece.area, 1e-3f);
    }
    ClearDrawn();
    context->graphic->BeginFrame();
    effect->Draw(context->graphic);
    delete effect;
}

TEST(RotatedBoundingBox, TheSmallestBoxLiesAlongAnEdge)
{
    struct Case {
        char const* name;
        std::vector<b2Vec2> points;
        b2Vec2 centre;
        float area;
        float angle;
    };
    // The parallelogram's upright box would be 4 x 3 = 12; along its long edge it is about 4.92 x
    // 0.894 = 4.4, turned by atan(2 / 4) = 0.4636. The triangle is best boxed along its base,
    // since a short side would give about 19.2.
    const Case cases[] = {
        {"an upright rectangle", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {2, 1}, 8.0f, 0.0f},
        {"a slanted parallelogram", {{0, 0}, {4, 2}, {4, 3}, {0, 1}}, {2, 1.5f}, 4.4f, 0.463648f},
        {"a flat triangle", {{0, 0}, {10, 0}, {5, 1}}, {5, 0.5f}, 10.0f, 0.0f},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting values that no case expects, so an output left unwritten fails the checks.
        b2Vec2 centre(-9, -9);
        b2Vec2 size(0, 0);
        float angle = -9.0f;
        GameUtility::GetRotatyBoundingBox(c.points, centre, size, angle);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-4f);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-4f);
        EXPECT_NEAR(size.x * size.y, c.area, 1e-4f);
        EXPECT_NEAR(angle, c.angle, 1e-4f);
    }
    // Without a usable edge the outputs keep what they held.
    b2Vec2 centre(7, 7);
    b2Vec2 size(1, 1);
    float angle = 3.0f;
    // Two equal points form an edge of no length, which gives no direction to lay a box along.
    GameUtility::GetRotatyBoundingBox({{1, 1}, {1, 1}}, centre, size, angle);
    EXPECT_EQ(centre.x, 7.0f);
    EXPECT_EQ(angle, 3.0f);
}

}  // namespace
