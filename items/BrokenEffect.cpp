/*
 * Breaks a physics body into flying fragments and draws them. A break cuts the body along three
 * random lines near a point; each line is ray-cast in both directions, and the hits reported back
 * to this object give the two ends of a cut. The pending list holds the bodies still open to
 * cutting during a break, and what is left in it afterwards becomes the drawable pieces. Outlines
 * stay in body coordinates throughout, and the effect destroys the bodies of its pieces when it
 * goes.
 */
#include "items/BrokenEffect.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameUtility.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/ItemStrike.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

float Random01()
{
    return ItemStrike::Uniform(0.0f, 1.0f);
}

// Removes and returns the first vertex within 0.1 of `p`, so that a cut through a corner
// uses the corner itself.
bool SnapToVertex(std::vector<b2Vec2>& vertices, b2Vec2& p)
{
    for (auto it = vertices.begin(); it != vertices.end(); ++it) {
        if ((*it - p).Length() <= 0.1f) {
            p = *it;
            vertices.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

// Reads the first fixture only, in body coordinates. A null body, one without fixtures or one
// whose first shape is no polygon gives an empty outline, which AreaOf turns into 0.
std::vector<b2Vec2> BrokenEffect::PolygonOf(b2Body* body)
{
    std::vector<b2Vec2> vertices;
    b2Fixture* first = body != nullptr ? body->GetFixtureList() : nullptr;
    if (first == nullptr || first->GetType() != b2Shape::e_polygon)
        return vertices;
    const auto* shape = static_cast<const b2PolygonShape*>(first->GetShape());
    vertices.assign(shape->m_vertices, shape->m_vertices + shape->m_count);
    return vertices;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, so its area is 1.
float BrokenEffect::AreaOf(std::vector<b2Vec2> const& vertices)
{
    float twice = 0.0f;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const b2Vec2& a = vertices[i];
        const b2Vec2& b = vertices[(i + 1) % n];
        twice += a.x * b.y - a.y * b.x;
    }
    return 0.5f * twice;
}

// Members are initialised in the order of their declaration, so vertices must be declared before
// area, which is computed from it.
BrokenEffect::StructBreakBody::StructBreakBody(b2Body* piece)
    : body(piece), vertices(PolygonOf(piece)), area(AreaOf(vertices))
{
}

BrokenEffect::StructSplitBodyInfo::StructSplitBodyInfo(b2Body* piece)
    : body(piece), area(0.0f), vertices(PolygonOf(piece))
{
    area = AreaOf(vertices);
}

// Takes over the body, which the destructor destroys. The filter of its first fixture is kept
// because the slices, made later as new bodies, must collide as the whole did.
BrokenEffect::BrokenEffect(std::unique_ptr<GameSprite> picture, b2Body* body, PhysicWorld* physics)
    : sprite(std::move(picture)), world(physics)
{
    if (body != nullptr && body->GetFixtureList() != nullptr)
        filter = body->GetFixtureList()->GetFilterData();
    if (body != nullptr)
        pieces.emplace_back(body);
}

BrokenEffect::~BrokenEffect()
{
    if (world != nullptr && world->world != nullptr) {
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            if (it->body != nullptr)
                world->world->DestroyBody(it->body);
        }
    }
}

// The point is in world coordinates. Only the front piece is cut, so a second call would break one
// fragment, not all of them.
void BrokenEffect::BreakBody(b2Vec2 point)
{
    if (pieces.empty() || pieces.front().body == nullptr || world == nullptr)
        return;
    b2Body* whole = pieces.front().body;
    // Read before cutting, since the cut may destroy this body.
    const float theta = whole->GetAngle();
    BreakBody(whole, point);
    if (pending.empty())
        return;
    // If no cut succeeded, pending still holds the whole body, and the loop below puts it back as
    // a piece.
    pieces.erase(pieces.begin());
    for (StructSplitData const& fragment : pending) {
        StructBreakBody piece(fragment.body);
        piece.vertices = fragment.vertices;
        piece.area = fragment.area;
        piece.alpha = 1.0f;
        // Fragments may share a picture; Draw places it anew for each one.
        if (!pieceSprites.empty())
            piece.pieceSprite = pieceSprites[static_cast<std::size_t>(std::rand()) % pieceSprites.size()].get();
        GameUtility::GetRotatyBoundingBox(piece.vertices, piece.boxCentre, piece.boxSize, piece.boxAngle);
        // Pictures no thinner than 1 : 2, covering the fragment's area.
        b2Vec2& box = piece.boxSize;
        if (box.x > 0.0f && box.y > 0.0f) {
            // A 4 x 1 box has aspect 4; with Random01() at 0 the shorter side becomes 2. For an
            // area of 3, k = sqrt(3 / 8), about 0.61, which gives roughly 2.45 x 1.22, again an
            // area of 3.
            const float aspect = box.x / box.y;
            if (aspect < 0.5f || aspect > 2.0f) {
                const float longer = std::max(box.x, box.y);
                const float shorter = (0.5f + 0.25f * Random01()) * longer;
                box = aspect > 2.0f ? b2Vec2(longer, shorter) : b2Vec2(shorter, longer);
            }
            const float k = std::sqrt(std::fabs(piece.area) / (box.x * box.y));
            box = k * box;
        }
        b2Body* flying = piece.body;
        if (flying != nullptr && flying->GetType() != b2_staticBody) {
            // Slices keep the position and angle of the whole, so the box centre points from the
            // old body origin to the fragment, and theta turns that direction into the world's.
            const b2Vec2 out = ItemStrike::Unit(piece.boxCentre);
            const b2Vec2 velocity = (30.0f * Random01()) * b2Mul(b2Rot(theta), out);
            flying->SetLinearVelocity(velocity);
            if (velocity.LengthSquared() > 0.0f)
                flying->SetAwake(true);
        }
        if (flying != nullptr) {
            const float spin = 4.0f * Random01() - 2.0f;
            flying->SetAngularVelocity(spin);
            if (spin != 0.0f)
                flying->SetAwake(true);
        }
        pieces.push_back(std::move(piece));
    }
    pending.clear();
}

void BrokenEffect::BreakBody(b2Body* body, b2Vec2 point)
{
    StructSplitData whole;
    whole.body = body;
    whole.vertices = PolygonOf(body);
    whole.area = AreaOf(whole.vertices);
    pending.push_back(whole);
    // Without a sprite c is 0 and the lines pass exactly through the point; a 40 x 20 sprite
    // shifts them by up to 5 either way.
    const float c = sprite != nullptr ? std::min(sprite->size.x, sprite->size.y) : 0.0f;
    for (int i = 0; i < 3; ++i) {
        // 30, 90 and 150 degrees, each give or take 15, off the centre by up to c / 4.
        const float a = 1.0472f * static_cast<float>(i) + 0.5236f + (1.0472f * Random01() - 0.5236f) * 0.5f;
        const float g = -c / 4.0f + (c / 2.0f) * Random01();
        const b2Vec2 along(std::cos(a), std::sin(a));
        const b2Vec2 through = point + g * b2Vec2(-along.y, along.x);
        const b2Vec2 back = through - 100.0f * along;
        const b2Vec2 front = through + 100.0f * along;
        // Box2D reports a convex polygon only where a ray enters it, and not at all for a ray
        // starting inside. The reverse cast therefore finds the far end of the cut, and both ends
        // must lie outside the body.
        world->world->RayCast(this, back, front);
        world->world->RayCast(this, front, back);
    }
    // Only now: the casts may still have reported the old bodies.
    for (auto it = toDestroy.rbegin(); it != toDestroy.rend(); ++it)
        world->world->DestroyBody(*it);
    toDestroy.clear();
}

// Returning 1 lets the ray go on at full length, so bodies that are not pending are passed over.
// The first hit on a pending body is stored as one end; the next hit supplies the other and splits
// it.
float BrokenEffect::ReportFixture(b2Fixture* fixture, b2Vec2 const& point, b2Vec2 const& /*normal*/,
                                  float /*fraction*/)
{
    b2Body* hit = fixture->GetBody();
    auto entry = std::find_if(pending.begin(), pending.end(), [hit](StructSplitData const& d) { return d.body == hit; });
    if (entry == pending.end())
        return 1.0f;
    if (!entry->entered) {
        entry->entryPoint = point;
        entry->entered = true;
        return 1.0f;
    }
    std::vector<StructSplitBodyInfo> slices = SplitBody(hit, entry->entryPoint, point);
    if (slices.empty())
        return 1.0f;
    // Destruction waits until the casts are done, but the entry leaves pending now and its slices
    // take its place, so later lines can cut them again.
    toDestroy.push_back(hit);
    pending.erase(entry);
    for (StructSplitBodyInfo& slice : slices) {
        StructSplitData data;
        data.body = slice.body;
        data.area = slice.area;
        data.vertices = std::move(slice.vertices);
        pending.push_back(std::move(data));
    }
    return 1.0f;
}

// An empty result means nothing was cut, and the caller then keeps the original body.
std::vector<BrokenEffect::StructSplitBodyInfo> BrokenEffect::SplitBody(b2Body* body, b2Vec2 from, b2Vec2 to)
{
    std::vector<b2Vec2> vertices = PolygonOf(body);
    const b2Transform& xf = body->GetTransform();
    from = b2MulT(xf, from);
    to = b2MulT(xf, to);
    // A snapped corner is taken out of the list because both halves already start with the cut's
    // ends; it would otherwise appear twice.
    SnapToVertex(vertices, from);
    if (!vertices.empty())
        SnapToVertex(vertices, to);
    if ((to - from).Length() <= 0.1f)
        return {};
    std::vector<b2Vec2> left{from, to};
    std::vector<b2Vec2> right{from, to};
    const b2Vec2 cut = to - from;
    // For a cut from (0,0) to (2,0), the corner (1,1) gives 2 and goes left, while (1,-1) gives -2
    // and goes right. A corner exactly on the line goes right.
    for (b2Vec2 const& v : vertices)
        (b2Cross(cut, v - from) > 0.0f ? left : right).push_back(v);
    // A half needs at least one corner besides the two ends of the cut.
    if (left.size() < 3 || right.size() < 3)
        return {};
    // The cut's ends stand first in each list whatever their place on the outline, so the corners
    // need ordering before an area or a polygon is made from them.
    CorePhysicUtility::ArrangeCouterClockwise(left);
    CorePhysicUtility::ArrangeCouterClockwise(right);
    std::vector<StructSplitBodyInfo> result = CreateSliceBody(left, body->GetPosition(), body->GetAngle());
    std::vector<StructSplitBodyInfo> other = CreateSliceBody(right, body->GetPosition(), body->GetAngle());
    for (StructSplitBodyInfo& slice : other)
        result.push_back(std::move(slice));
    return result;
}

std::vector<BrokenEffect::StructSplitBodyInfo> BrokenEffect::CreateSliceBody(std::vector<b2Vec2> const& vertices,
                                                                            b2Vec2 position, float angle)
{
    std::vector<std::vector<b2Vec2>> parts;
    const std::size_t n = vertices.size();
    // Halving keeps slices below Box2D's usual limit of 8 corners. With n = 8, k is 4: one part
    // takes corners 0 to 4, the other 4 to 7 and then 0, sharing the edge between 0 and 4.
    if (n >= 8) {
        const std::size_t k = n / 2;
        parts.emplace_back(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        std::vector<b2Vec2> rest(vertices.begin() + static_cast<std::ptrdiff_t>(k), vertices.end());
        rest.push_back(vertices.front());
        parts.push_back(std::move(rest));
    } else {
        parts.push_back(vertices);
    }
    std::vector<StructSplitBodyInfo> result;
    for (std::vector<b2Vec2> const& part : parts) {
        // Slivers and points Box2D would weld into no polygon simply vanish.
        if (AreaOf(part) < minArea || !CorePhysicUtility::IsValidPolygon(part))
            continue;
        b2Body* slice = CorePhysicUtility::CreatePolygonBody(world->world, part, position, angle, 0);
        if (slice == nullptr)
            continue;
        for (b2Fixture* f = slice->GetFixtureList(); f != nullptr; f = f->GetNext())
            f->SetFilterData(filter);
        // The outline is read back from the new body, so it holds the corners as Box2D stored
        // them.
        result.emplace_back(slice);
    }
    return result;
}

void BrokenEffect::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    graphic->PushColor();
    const GameColor base = graphic->color;
    for (StructBreakBody const& piece : pieces) {
        if (piece.body == nullptr)
            continue;
        // Starts from the saved base colour each time, so one piece's alpha does not carry over to
        // the next.
        graphic->SetColor(GameColor(base.r, base.g, base.b, base.a * piece.alpha));
        const b2Vec2 at = piece.body->GetPosition();
        const float turn = piece.body->GetAngle();
        if (piece.pieceSprite != nullptr) {
            GameSprite* picture = piece.pieceSprite;
            picture->angle = turn + piece.boxAngle;
            // The box centre turns with the body: at 90 degrees, a centre of (1,0) is drawn at an
            // offset of (0,1).
            picture->position = at + b2Mul(b2Rot(turn), piece.boxCentre);
            picture->size = piece.boxSize;
            picture->Draw(graphic);
        } else if (sprite != nullptr) {
            sprite->position = at;
            sprite->angle = turn;
            graphic->drawing.DrawPolygon(sprite->CurrentImage(), piece.vertices, sprite->position, sprite->size.x,
                                         sprite->size.y, sprite->angle, sprite->anchor, sprite->depth);
        }
    }
    graphic->PopColor();
}
