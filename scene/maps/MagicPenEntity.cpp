/*
 * Draws magic-pen lines in the running map and releases what they hold. A plain line keeps world
 * points, a plank carries its points along with its body, and a chain rebuilds its polylines from
 * the links at each draw. All three end in MagicPenMask::DrawDottedLine.
 */
#include "scene/maps/MagicPenEntity.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/BoneGeometry.h"
#include "scene/maps/MagicPenMask.h"

#include <box2d/box2d.h>

MagicPenEntity::~MagicPenEntity()
{
    delete sprite;
}

void MagicPenEntity::Draw(GameGraphic* graphic)
{
    MagicPenMask::DrawDottedLine(graphic, sprite, points, dotSize, dotSpacing);
}

MagicPenBodyEntity::~MagicPenBodyEntity()
{
    delete sprite;
    // The b2World must still exist here, so entities have to go before their world does.
    world->DestroyBody(body);
}

void MagicPenBodyEntity::Draw(GameGraphic* graphic)
{
    std::vector<b2Vec2> line;
    const b2Transform& t = body->GetTransform();
    for (const b2Vec2& p : points)
        line.push_back(b2Mul(t, p));
    MagicPenMask::DrawDottedLine(graphic, sprite, line, dotSize, dotSpacing);
}

MagicPenChainEntity::~MagicPenChainEntity()
{
    delete sprite;
    for (b2Body* link : links)
        world->DestroyBody(link);
}

std::vector<std::vector<b2Vec2>> MagicPenChainEntity::Pieces() const
{
    std::vector<std::vector<b2Vec2>> pieces;
    std::vector<b2Vec2> piece;
    for (size_t i = 0; i < links.size(); ++i) {
        if (i > 0) {
            bool joined = false;
            // A link counts as joined when one of its remaining joints leads to the link before
            // it. If the joint between links 2 and 3 of five is gone, links 0 to 2 and 3 to 4 form
            // two pieces, of 6 and 4 points.
            for (b2JointEdge* je = links[i]->GetJointList(); je != nullptr && !joined; je = je->next)
                joined = je->joint->GetBodyA() == links[i - 1] || je->joint->GetBodyB() == links[i - 1];
            if (!joined) {
                pieces.push_back(piece);
                piece.clear();
            }
        }
        const b2Vec2 c = links[i]->GetPosition();
        const b2Vec2 d = (linkLength * 0.5f) * BoneGeometry::Dir(links[i]->GetAngle());
        piece.push_back(c - d);
        piece.push_back(c + d);
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

void MagicPenChainEntity::Draw(GameGraphic* graphic)
{
    for (const std::vector<b2Vec2>& piece : Pieces())
        MagicPenMask::DrawDottedLine(graphic, sprite, piece, dotSize, dotSpacing);
}
