/*
 * Keeps the recent path of a moving point and draws it as a tapering ribbon. AddPoint extends the
 * head and uses SplitLine to hold the length limit. Draw calls SplitLine too before it draws, so
 * the ribbon shortens per draw call and not per unit of time. Once a finished line is short, Draw
 * empties it, and that empty state is what marks it as reusable.
 */
#include "world_plugins/pickups/CurveLine.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"

#include <algorithm>
#include <cmath>

CurveLine::CurveLine(float lineWidth, float longest)
    : sprite(RDClothes::MakeSprite("framework_images/rectangle_mask")), width(lineWidth), maxLength(longest)
{
}

CurveLine::~CurveLine() {}

float CurveLine::Length() const
{
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        total += b2Distance(points[i - 1], points[i]);
    return total;
}

void CurveLine::AddPoint(b2Vec2 const& p)
{
    // Steps of minStep or less are skipped, so a slow point does not fill the limited list with
    // tiny segments.
    if (!points.empty() && b2Distance(points.back(), p) <= minStep)
        return;
    points.push_back(p);
    // The fallback of 1 also covers a zero frame factor, which would break the division below.
    // Factor 1 allows 10 points, 0.5 allows 20.
    const float ff = GAME_CONTEXT != nullptr && GAME_CONTEXT->frameFactor > 0.0f ? GAME_CONTEXT->frameFactor : 1.0f;
    const size_t most = static_cast<size_t>(std::floor(10.0f / ff));
    if (points.size() > most)
        points.erase(points.begin());
    const float total = Length();
    if (total > maxLength)
        SplitLine(total - maxLength);
}

void CurveLine::SplitLine(float length)
{
    float left = length;
    // Whole segments go first, then part of the next. The newest point stays, because a segment
    // needs two.
    while (points.size() >= 2 && left > 0.0f) {
        const float l = b2Distance(points[0], points[1]);
        if (l <= left) {
            left -= l;
            points.erase(points.begin());
            continue;
        }
        // The last cut is at least minStep, so slightly more than asked may go: with 0.05 left on
        // a 0.08 segment, 0.1 covers it and the point is dropped.
        const float move = std::max(left, minStep);
        if (move >= l)
            points.erase(points.begin());
        else
            points[0] += (move / l) * (points[1] - points[0]);
        break;
    }
}

void CurveLine::Draw(GameGraphic* graphic)
{
    if (points.empty() && finished)
        return;
    const float total = Length();
    // Under a length of 10 the floor decides: rate 0.02 cuts 0.2 per draw, rate 0.1 cuts 1.0. This
    // runs before the sprite test, so a line without a picture still empties.
    if (total > maxLength * 0.1f)
        SplitLine(std::max(total * shrinkRate, shrinkRate * 10.0f));
    else if (finished)
        points.clear();
    if (points.size() < 3 || sprite == nullptr || sprite->CurrentImage() == nullptr)
        return;
    GameImage* image = sprite->CurrentImage();
    const size_t n = points.size();
    // Half-widths grow with the distance along the line, 0 at the tail.
    std::vector<float> half(n, 0.0f);
    float along = 0.0f;
    const float L = Length();
    for (size_t i = 1; i < n; ++i) {
        along += b2Distance(points[i - 1], points[i]);
        half[i] = L > 0.0f ? 0.5f * width * along / L : 0.0f;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const b2Vec2 a = points[i];
        const b2Vec2 b = points[i + 1];
        const b2Vec2 v = b - a;
        const float l = v.Length();
        if (l <= 0.0f)
            continue;
        const float d = half[i];
        const float h = half[i + 1];
        std::vector<b2Vec2> corners;
        // The tail's half-width is 0, so the first piece is a triangle. Corners are relative to
        // the segment's midpoint, x running along it.
        if (i == 0)
            corners = {b2Vec2(-0.5f * l, 0.0f), b2Vec2(0.5f * l, h), b2Vec2(0.5f * l, -h)};
        else
            corners = {b2Vec2(-0.5f * l, -d), b2Vec2(-0.5f * l, d), b2Vec2(0.5f * l, h), b2Vec2(0.5f * l, -h)};
        graphic->drawing.DrawPolygon(image, corners, 0.5f * (a + b), l, std::max(2.0f * h, 1e-3f),
                                     std::atan2(v.y, v.x), b2Vec2(0.0f, 0.0f), 0.0f);
    }
    // Fill the gap on the outer side of every turn.
    for (size_t i = 1; i + 1 < n; ++i) {
        const float d = half[i];
        b2Vec2 before = points[i] - points[i - 1];
        b2Vec2 after = points[i + 1] - points[i];
        if (d <= 0.0f || before.Normalize() <= 0.0f || after.Normalize() <= 0.0f)
            continue;
        const float turn = b2Cross(before, after);
        if (turn == 0.0f)
            continue;
        // A left turn opens its gap on the right.
        const float side = turn > 0.0f ? -1.0f : 1.0f;
        // Going right then up, turn is 1 and side -1, giving (0, -d) and (d, 0): the two outer
        // corners at the joint.
        const b2Vec2 n1 = side * d * b2Vec2(-before.y, before.x);
        const b2Vec2 n2 = side * d * b2Vec2(-after.y, after.x);
        graphic->drawing.DrawPolygon(image, {b2Vec2(0.0f, 0.0f), n1, n2}, points[i], 2.0f * d, 2.0f * d, 0.0f,
                                     b2Vec2(0.0f, 0.0f), 0.0f);
    }
}
