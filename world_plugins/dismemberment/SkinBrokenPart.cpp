/*
 * Copies a cut-off limb from the victim's current pose into free bodies and draws it until its
 * time runs out. The SkinBrokenPiece constructor makes the circles and the end block first, so
 * that the derived constructors can join neighbouring circles, one with soft-body segments, the
 * other with ropes and springs. Update counts the life down, and Draw takes one shake offset and
 * hands it to the end block and to the derived class's DrawLimbs. The bodies live in the victim's
 * world, which must outlast the piece because the destructor destroys them there.
 */
#include "world_plugins/dismemberment/SkinBrokenPart.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/CoverClothes.h"
#include "fighters/body/RDSoftBody.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/FrameClock.h"
#include "fighters/physics/PhysicBridge.h"
#include "world_plugins/BodyParts.h"

#include <cmath>
#include <cstdlib>

namespace {

// Lengths below this count as zero, which keeps UnitPerp from dividing by almost nothing.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr uint16_t kPieceCategory = 0x0001;
// The map's ground is the only thing with this category bit.
constexpr uint16_t kPieceMask = 0x0010;
constexpr float kTrembleFrames = 20.0f;

void SetPieceFilter(b2Body* body, int group)
{
    b2Filter filter;
    filter.categoryBits = kPieceCategory;
    filter.maskBits = kPieceMask;
    // In Box2D an equal, non-zero group index overrides the category and mask bits: a negative
    // group keeps its members apart, a positive one makes them collide whatever the mask says.
    filter.groupIndex = static_cast<int16_t>(group);
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        f->SetFilterData(filter);
}

// A piece starts with half the speed its part had.
void TakeHalfVelocity(b2Body* body, const b2Body* model)
{
    const b2Vec2 v = 0.5f * model->GetLinearVelocity();
    if (v.x == 0.0f && v.y == 0.0f)
        return;
    body->SetAwake(true);
    body->SetLinearVelocity(v);
}

// Turns `u` a quarter turn counter-clockwise and scales it to length 1: (3, 4) becomes (-4, 3),
// then (-0.8, 0.6). A vector shorter than kEpsilon is turned but not scaled.
b2Vec2 UnitPerp(b2Vec2 u)
{
    b2Vec2 p(-u.y, u.x);
    const float n = p.Length();
    return n < kEpsilon ? p : (1.0f / n) * p;
}

float Distance(b2Vec2 a, b2Vec2 b)
{
    const float d = b2Distance(a, b);
    return d < kEpsilon ? 0.0f : d;
}

// The piece gets a sprite object of its own, so it can set position, angle and size without
// changing the fighter's.
std::unique_ptr<GameSprite> Share(GameSprite* model)
{
    return model != nullptr ? std::make_unique<GameSprite>(model) : nullptr;
}

// The cast gives null for a fighter without clothes or with another kind of clothes; the end block
// then exists but has no picture.
GameSprite* ClothesEnd(Ragdoll* victim, BodyTypeEnum end)
{
    auto* clothes = dynamic_cast<CoverClothes*>(victim->skin->clothes.get());
    if (clothes == nullptr)
        return nullptr;
    switch (end) {
    case BODY_LEFT_HAND_BLOCK: return clothes->leftHand.get();
    case BODY_RIGHT_HAND_BLOCK: return clothes->rightHand.get();
    case BODY_LEFT_FOOT_BLOCK: return clothes->leftFoot.get();
    case BODY_RIGHT_FOOT_BLOCK: return clothes->rightFoot.get();
    default: return nullptr;
    }
}

GameSprite* SkinEnd(Ragdoll* victim, BodyTypeEnum end)
{
    RDSkin* skin = victim->skin.get();
    switch (end) {
    case BODY_LEFT_HAND_BLOCK: return skin->leftHandSprite.get();
    case BODY_RIGHT_HAND_BLOCK: return skin->rightHandSprite.get();
    case BODY_LEFT_FOOT_BLOCK: return skin->leftFootSprite.get();
    case BODY_RIGHT_FOOT_BLOCK: return skin->rightFootSprite.get();
    default: return nullptr;
    }
}

}  // namespace

// The circles keep the order of the list, so bodies.front() copies the pivot and bodies.back() the
// outermost joint; the end block and the derived classes rely on this. The list must not be empty,
// and the fighter needs its bone, its skin and a body for each listed part, since these are read
// without a check.
SkinBrokenPiece::SkinBrokenPiece(Ragdoll* victim, std::vector<BodyTypeEnum> const& list, BodyTypeEnum end,
                                 GameSprite* endModel)
    : endPart(end), colour(victim->skin->bodyColor)
{
    RDBone* bone = victim->bone;
    world = bone->World();
    for (BodyTypeEnum part : list) {
        const b2Body* model = body_parts::Body(bone, part);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = model->GetPosition();
        def.angle = model->GetAngle();
        def.linearDamping = 0.0f;
        def.angularDamping = 0.0f;
        def.allowSleep = true;
        def.awake = true;
        def.gravityScale = 1.0f;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = bone->Radius();
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.3f;
        fixture.restitution = 0.0f;
        body->CreateFixture(&fixture);
        SetPieceFilter(body, bone->Group());
        TakeHalfVelocity(body, model);
        bodies.push_back(body);
    }
    // The early returns from here on leave the piece without an end sprite, and DrawEnd then draws
    // nothing. They cover an end part that has no body, a block whose first fixture is not a
    // polygon, and a block that could not be created.
    const b2Body* model = body_parts::Body(bone, end);
    const b2Fixture* first = model != nullptr ? model->GetFixtureList() : nullptr;
    if (first == nullptr || first->GetType() != b2Shape::e_polygon)
        return;
    const auto* polygon = static_cast<const b2PolygonShape*>(first->GetShape());
    // Polygon vertices are in the block's own coordinates, so the copy also needs the block's
    // position and angle to land on the same spot.
    std::vector<b2Vec2> vertices(polygon->m_vertices, polygon->m_vertices + polygon->m_count);
    endBody = CorePhysicUtility::CreatePolygonBody(world, vertices, model->GetPosition(), model->GetAngle(),
                                                   bone->Group());
    if (endBody == nullptr)
        return;
    endBody->SetAngularDamping(model->GetAngularDamping());
    // The creation call receives only the group, so the category and the mask are set here.
    SetPieceFilter(endBody, bone->Group());
    b2RevoluteJointDef pin;
    // Initialize takes a world point and derives both local anchors from where the bodies are now,
    // so both must already be in place. The block turns about the centre of the outermost circle.
    pin.Initialize(bodies.back(), endBody, bodies.back()->GetPosition());
    world->CreateJoint(&pin);
    TakeHalfVelocity(endBody, model);
    endSprite = Share(endModel);
    // Scaled with the fighter, as its skin scales its hands and feet when it draws them.
    if (endSprite != nullptr)
        endSprite->size = bone->Size() / 10.0f * endSprite->naturalSize;
}

// Box2D does not allow bodies to be created or destroyed during a world step, so a piece must be
// built and deleted outside contact callbacks.
SkinBrokenPiece::~SkinBrokenPiece()
{
    // Box2D frees the joints with the bodies.
    if (endBody != nullptr)
        world->DestroyBody(endBody);
    for (b2Body* body : bodies)
        world->DestroyBody(body);
}

b2Vec2 SkinBrokenPiece::GetPosition()
{
    b2Vec2 sum(0.0f, 0.0f);
    for (b2Body* body : bodies)
        sum += body->GetPosition();
    return bodies.empty() ? sum : (1.0f / static_cast<float>(bodies.size())) * sum;
}

void SkinBrokenPiece::Update()
{
    if (!active)
        return;
    life -= FrameClock::FrameFactor() * WORLD_SPEED_RATIO;
    if (life <= 0.0f)
        active = false;
}

void SkinBrokenPiece::ApplyLinearImpulse(b2Vec2 impulse)
{
    // Skips a missing end block, and wakes a sleeping body, which would otherwise ignore the
    // impulse.
    auto push = [](b2Body* body, b2Vec2 v) {
        if (body != nullptr && body->GetType() == b2_dynamicBody)
            body->ApplyLinearImpulseToCenter(v, true);
    };
    for (b2Body* body : bodies)
        push(body, impulse);
    push(endBody, impulse);
    // A single circle has no neighbour to give the spin a direction.
    if (bodies.size() < 2)
        return;
    // The two ends go to opposite sides, so the piece spins.
    const float m = impulse.Length() * 0.5f;
    const float s = std::rand() % 2 == 0 ? -1.0f : 1.0f;
    const size_t n = bodies.size();
    // With circles at (0, 0) and (2, 0), an impulse of length 10 and s = 1, m is 5: the first
    // circle gets (0, -5) and the last (0, 5), on top of the shared impulse.
    push(bodies[0], m * s * UnitPerp(bodies[0]->GetPosition() - bodies[1]->GetPosition()));
    push(bodies[n - 1], m * s * UnitPerp(bodies[n - 1]->GetPosition() - bodies[n - 2]->GetPosition()));
}

void SkinBrokenPiece::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(colour);
    // One offset serves the whole picture, so hand and limbs shake together and do not come apart.
    // The bodies themselves are not moved.
    const b2Vec2 j = Tremble();
    DrawEnd(graphic, j);
    DrawLimbs(graphic, j);
    graphic->PopColor();
}

// The range grows as the life runs out: at 10 units left a is 0.3, so each axis gets a random
// shift from -0.3 to 0.3, and near the end it approaches 0.6.
b2Vec2 SkinBrokenPiece::Tremble() const
{
    if (life >= kTrembleFrames)
        return b2Vec2(0.0f, 0.0f);
    const float a = (kTrembleFrames - life) * 0.03f;
    const float x = GameRandom() * 2.0f * a - a;
    const float y = GameRandom() * 2.0f * a - a;
    return b2Vec2(x, y);
}

void SkinBrokenPiece::DrawEnd(GameGraphic* graphic, b2Vec2 offset)
{
    if (endSprite == nullptr || endBody == nullptr)
        return;
    float angle = endBody->GetAngle();
    // The foot pictures face outward; the block's angle alone would show one of them turned.
    if ((endPart == BODY_LEFT_FOOT_BLOCK && endSprite->flip == 1) ||
        (endPart == BODY_RIGHT_FOOT_BLOCK && endSprite->flip == 0))
        angle += 3.1416f;
    endSprite->position = endBody->GetPosition() + offset;
    endSprite->angle = angle;
    endSprite->Draw(graphic);
}

MeshSkinBrokenPart::MeshSkinBrokenPart(Ragdoll* victim, std::vector<BodyTypeEnum> const& list, BodyTypeEnum end)
    : SkinBrokenPiece(victim, list, end, ClothesEnd(victim, end))
{
    RDBone* bone = victim->bone;
    auto* clothes = dynamic_cast<CoverClothes*>(victim->skin->clothes.get());
    const float k = bone->Size() / 10.0f;
    // Starts at 1 because entry 0 is the pivot; each later entry names the outer joint of one
    // limb.
    for (size_t i = 1; i < list.size(); ++i) {
        RDSoftBody segment;
        segment.CreateRDSoftBody(bone->Physics(), bodies[i - 1], bodies[i], i + 1 == list.size(), bone->Group(),
                                 bone->Tuning().segmentFrequency, bone->Tuning().segmentDamping);
        ClothesPart part;
        part.inner = bodies[i - 1];
        part.outer = bodies[i];
        part.sprite = GetClothesSprite(clothes, list[i]);
        // A limb without a picture still has its soft body but gets no entry, so DrawLimbs can use
        // each entry's sprite unchecked.
        if (part.sprite == nullptr)
            continue;
        part.sprite->size = k * part.sprite->naturalSize;
        const float w = part.sprite->size.x;
        const float h = part.sprite->size.y;
        // Arm pictures are measured along their width and leg pictures along their height. A
        // picture 12 wide over a bone length of 10 has an overhang of 2, which DrawLimbs adds to
        // the current joint distance.
        switch (list[i]) {
        case BODY_LEFT_HAND: part.kind = 0; part.overhang = w - bone->Lengths()[3]; break;
        case BODY_RIGHT_HAND: part.kind = 1; part.overhang = w - bone->Lengths()[3]; break;
        case BODY_LEFT_ELBOW:
        case BODY_RIGHT_ELBOW: part.kind = 1; part.overhang = w - bone->Lengths()[2]; break;
        case BODY_LEFT_FOOT:
        case BODY_RIGHT_FOOT: part.kind = 3; part.overhang = h - bone->Lengths()[5]; break;
        // Only the two knees reach this case, as GetClothesSprite returned null for other parts.
        default: part.kind = 3; part.overhang = h - bone->Lengths()[4]; break;
        }
        parts.push_back(std::move(part));
    }
}

// Defined here because deleting the sprites needs the complete GameSprite type.
MeshSkinBrokenPart::~MeshSkinBrokenPart() = default;

std::unique_ptr<GameSprite> MeshSkinBrokenPart::GetClothesSprite(CoverClothes* clothes, BodyTypeEnum part)
{
    if (clothes == nullptr)
        return nullptr;
    switch (part) {
    case BODY_LEFT_HAND: return Share(clothes->leftLowerArm.get());
    case BODY_RIGHT_HAND: return Share(clothes->rightLowerArm.get());
    case BODY_LEFT_ELBOW: return Share(clothes->leftUpperArm.get());
    case BODY_RIGHT_ELBOW: return Share(clothes->rightUpperArm.get());
    case BODY_LEFT_FOOT: return Share(clothes->leftLowerLeg.get());
    case BODY_RIGHT_FOOT: return Share(clothes->rightLowerLeg.get());
    case BODY_LEFT_KNEE: return Share(clothes->leftUpperLeg.get());
    case BODY_RIGHT_KNEE: return Share(clothes->rightUpperLeg.get());
    default: return nullptr;
    }
}

void MeshSkinBrokenPart::DrawLimbs(GameGraphic* graphic, b2Vec2 j)
{
    // The angle each kind of picture has along its limb when unturned. A leg hanging straight down
    // gives atan2 = -1.5708; subtracting -1.5708 leaves 0, so the picture is drawn upright.
    static constexpr float kTurn[4] = {3.1416f, 0.0f, 1.5708f, -1.5708f};
    for (ClothesPart& part : parts) {
        const b2Vec2 p = part.inner->GetPosition();
        const b2Vec2 q = part.outer->GetPosition();
        const float length = Distance(p, q) + part.overhang;
        // Only the side along the limb follows the joints; the thickness stays as the constructor
        // set it.
        if (part.kind < 2)
            part.sprite->size.x = length;
        else
            part.sprite->size.y = length;
        part.sprite->position = 0.5f * (p + q) + j;
        part.sprite->angle = std::atan2(q.y - p.y, q.x - p.x) - kTurn[part.kind];
        part.sprite->Draw(graphic);
    }
}

StickSkinBrokenPart::StickSkinBrokenPart(Ragdoll* victim, std::vector<BodyTypeEnum> const& list, BodyTypeEnum end)
    : SkinBrokenPiece(victim, list, end, SkinEnd(victim, end)),
      barSprite(RDClothes::MakeSprite("game_images/skin/stick/bar")),
      pointSprite(RDClothes::MakeSprite("game_images/skin/stick/point"))
{
    RDBone* bone = victim->bone;
    for (size_t i = 1; i < bodies.size(); ++i) {
        b2Body* a = bodies[i - 1];
        b2Body* b = bodies[i];
        const float d = Distance(a->GetPosition(), b->GetPosition());
        // The rope gets 1.4 times the present distance and the spring the distance itself: circles
        // 5 apart get 7 and 5, so the limb can stretch a little before the rope holds it.
        PhysicBridge::CreateRope(world, a, b, a->GetPosition(), b->GetPosition(), 1.4f * d, false);
        PhysicBridge::CreateSpring(world, a, b, a->GetPosition(), b->GetPosition(), d, bone->Tuning().segmentFrequency,
                                   bone->Tuning().segmentDamping);
    }
    // A bone size of 10 gives 4.2 and 20 gives 8.4. The bar's length is left to DrawLimbs, since
    // it changes as the circles move.
    const float thickness = bone->Size() / 10.0f * 4.2f;
    if (barSprite != nullptr)
        barSprite->size.y = thickness;
    if (pointSprite != nullptr)
        pointSprite->size.Set(thickness, thickness);
}

StickSkinBrokenPart::~StickSkinBrokenPart()
{
}

void StickSkinBrokenPart::DrawLimbs(GameGraphic* graphic, b2Vec2 j)
{
    if (barSprite != nullptr) {
        for (size_t i = 1; i < bodies.size(); ++i) {
            const b2Vec2 a = bodies[i - 1]->GetPosition();
            const b2Vec2 b = bodies[i]->GetPosition();
            barSprite->position = 0.5f * (a + b) + j;
            barSprite->angle = std::atan2(b.y - a.y, b.x - a.x);
            barSprite->size.x = b2Distance(a, b);
            barSprite->Draw(graphic);
        }
    }
    // Drawn after the bars so that the points cover the bars' ends.
    if (pointSprite != nullptr) {
        for (b2Body* body : bodies) {
            pointSprite->position = body->GetPosition() + j;
            pointSprite->Draw(graphic);
        }
    }
}
