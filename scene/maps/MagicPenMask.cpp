/*
 * Edits magic-pen lines and turns them into entities: a plain drawing, a rigid plank or a chain of
 * links. Size and angle changes rebuild `points` from the untouched source points, while the
 * position is added only where world coordinates are needed. The three kinds share the drawing and
 * editing code and differ in what GenerateSimpleEntity builds from the same points.
 */
#include "scene/maps/MagicPenMask.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/BoneGeometry.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/maps/MagicPenEntity.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kSegmentEpsilon = 1.1920929e-7f;
constexpr uint16_t kSolidCategory = 0x0002;

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is that to the end point. When a equals b, t stays 0 and the distance to a is
// returned.
float DistanceToSegment(b2Vec2 p, b2Vec2 a, b2Vec2 b)
{
    const b2Vec2 d = b - a;
    const float ll = d.LengthSquared();
    float t = ll > 0.0f ? b2Dot(p - a, d) / ll : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return b2Distance(p, a + t * d);
}

}  // namespace

void MagicPenMask::SetPoints(const std::vector<b2Vec2>& source)
{
    sourcePoints = source;
    points = source;
    b2Vec2 lo(FLT_MAX, FLT_MAX);
    b2Vec2 hi(-FLT_MAX, -FLT_MAX);
    for (const b2Vec2& p : source) {
        lo = b2Min(lo, p);
        hi = b2Max(hi, p);
    }
    // Without points lo and hi still hold their starting extremes, so the size is set to zero
    // instead.
    baseSize = source.empty() ? b2Vec2(0.0f, 0.0f) : hi - lo;
    lineSize = baseSize;
}

void MagicPenMask::RecomputePoints()
{
    points.clear();
    // A base width of 4 and a wanted width of 6 scale x by 1.5. A perfectly flat line has a base
    // height of 0; it keeps scale 1 to avoid dividing by zero, so a new height doesn't change its
    // points.
    const float sx = baseSize.x > 0.0f ? lineSize.x / baseSize.x : 1.0f;
    const float sy = baseSize.y > 0.0f ? lineSize.y / baseSize.y : 1.0f;
    // Starting from sourcePoints keeps repeated edits from adding up rounding errors. Scaling
    // comes before turning, so width and height are measured along the line's own unturned axes.
    for (const b2Vec2& p : sourcePoints)
        points.push_back(BoneGeometry::Rotate(b2Vec2(p.x * sx, p.y * sy), angle));
}

void MagicPenMask::SetAngle(float a)
{
    angle = a;
    RecomputePoints();
}

void MagicPenMask::SetWidth(float width)
{
    lineSize.x = width;
    RecomputePoints();
}

void MagicPenMask::SetHeight(float height)
{
    lineSize.y = height;
    RecomputePoints();
}

void MagicPenMask::AddRangeToWidth(float delta)
{
    SetWidth(lineSize.x + delta);
}

void MagicPenMask::AddRangeToHeight(float delta)
{
    SetHeight(lineSize.y + delta);
}

void MagicPenMask::AddRangeToAngle(float delta)
{
    SetAngle(angle + delta);
}

bool MagicPenMask::CheckPoint(b2Vec2 p)
{
    // The points are relative to `position`, so p is brought into that frame first. A line of
    // fewer than two points is never hit.
    const b2Vec2 local = p - position;
    for (size_t i = 1; i < points.size(); ++i) {
        if (DistanceToSegment(local, points[i - 1], points[i]) < dotSize)
            return true;
    }
    return false;
}

void MagicPenMask::CopyInto(MagicPenMask* copy) const
{
    copy->shapeOffset = shapeOffset;
    copy->sourcePoints = sourcePoints;
    copy->points = points;
    copy->baseSize = baseSize;
    copy->lineSize = lineSize;
    copy->position = position;
    copy->angle = angle;
}

SceneEntity* MagicPenMask::Clone()
{
    auto* copy = new MagicPenMask(type, new GameSprite(sprite));
    CopyInto(copy);
    return copy;
}

void MagicPenMask::Draw(GameGraphic* graphic)
{
    std::vector<b2Vec2> line;
    for (const b2Vec2& p : points)
        line.push_back(position + p);
    DrawDottedLine(graphic, sprite, line, dotSize, dotSpacing);
}

void MagicPenMask::DrawDottedLine(GameGraphic* graphic, GameSprite* dot, const std::vector<b2Vec2>& line,
                                  float size, float spacing)
{
    // Written as a negation so that a NaN spacing is turned away too.
    if (!(spacing > 0.0f))
        return;
    // The dot sprite serves as a brush: its size and position are overwritten here, so neither
    // tells where a line is.
    dot->size.Set(size, size);
    int drawn = 0;
    // `carry` is the distance walked since the last dot. Starting it at a full spacing makes
    // `first` 0, which puts a dot on the first point.
    float carry = spacing;
    for (size_t i = 1; i < line.size(); ++i) {
        const b2Vec2 a = line[i - 1];
        b2Vec2 u = line[i] - a;
        float l = u.Length();
        if (!std::isfinite(l) || l < kSegmentEpsilon)
            l = 0.0f;
        else
            u *= 1.0f / l;
        const float first = spacing - carry;
        if (l < first) {
            carry += l;
            continue;
        }
        // With spacing 0.3, a first segment of length 1 gives k = 3 and four dots, at 0, 0.3, 0.6
        // and 0.9. The carry is then 0.1, so the next segment has its first dot at 0.2 and the
        // rhythm runs on around the corner.
        const float k = std::floor((l - first) / spacing);
        // The cap is applied while the value is still a float, since converting one too large for
        // an int is undefined.
        int count = static_cast<int>(std::fmin(k, static_cast<float>(kMaxDots))) + 1;
        const bool last = i + 1 == line.size();
        // At the end of the line a remainder of more than half a spacing earns one more dot, which
        // lands slightly past the end: at length 1.1 the remainder is 0.2 and the extra dot sits
        // at 1.2.
        if (last && spacing * 0.5f < (l - first) - k * spacing)
            count += 1;
        for (int j = 0; j < count && drawn < kMaxDots; ++j, ++drawn) {
            dot->position = a + (first + static_cast<float>(j) * spacing) * u;
            dot->Draw(graphic);
        }
        carry = (l - first) - k * spacing;
    }
}

SceneEntity* MagicPenMask::GenerateSimpleEntity(PhysicWorld*)
{
    std::vector<b2Vec2> line;
    for (const b2Vec2& p : points)
        line.push_back(position + p);
    // The entity deletes its sprite and so does the mask, so each needs its own copy.
    auto* entity = new MagicPenEntity(new GameSprite(sprite), line);
    entity->dotSize = dotSize;
    entity->dotSpacing = dotSpacing;
    return entity;
}

SceneEntity* MagicPenBodyMask::Clone()
{
    auto* copy = new MagicPenBodyMask(type, new GameSprite(sprite));
    CopyInto(copy);
    copy->groupIndex = groupIndex;
    copy->isSolid = isSolid;
    return copy;
}

SceneEntity* MagicPenBodyMask::GenerateSimpleEntity(PhysicWorld* physics)
{
    b2Body* body =
        CorePhysicUtility::CreateBodyForMagicPenBody(physics->world, position, points, dotSize, extraLength, groupIndex);
    // A line that yields no fixture makes no plank; the empty body is taken out of the world
    // again, as no entity would own it.
    if (body->GetFixtureList() == nullptr) {
        physics->world->DestroyBody(body);
        return nullptr;
    }
    if (isSolid)
        CorePhysicUtility::SetCategory(body, kSolidCategory);
    auto* entity = new MagicPenBodyEntity(new GameSprite(sprite), points, body, physics->world);
    entity->dotSize = dotSize;
    entity->dotSpacing = dotSpacing;
    return entity;
}

SceneEntity* MagicPenChainMask::Clone()
{
    auto* copy = new MagicPenChainMask(type, new GameSprite(sprite));
    CopyInto(copy);
    copy->linkLength = linkLength;
    copy->isSolid = isSolid;
    return copy;
}

SceneEntity* MagicPenChainMask::GenerateSimpleEntity(PhysicWorld* physics)
{
    const int group = physics->NextGroup();
    std::vector<b2Body*> links;
    std::vector<b2Joint*> joints;
    CorePhysicUtility::CreateChainBody(physics->world, position, points, links, joints, dotSize * 0.5f, linkLength,
                                       extraLength, group);
    if (links.empty())
        return nullptr;
    // Entering the joints in the world's breakable list is what lets the chain part later.
    for (b2Joint* joint : joints)
        physics->AddBreakableJoint(joint);
    if (isSolid) {
        for (b2Body* link : links)
            CorePhysicUtility::SetCategory(link, kSolidCategory);
    }
    auto* entity = new MagicPenChainEntity(new GameSprite(sprite), links, physics->world);
    entity->linkLength = linkLength;
    entity->dotSize = dotSize;
    entity->dotSpacing = dotSpacing;
    entity->extraLength = extraLength;
    return entity;
}
