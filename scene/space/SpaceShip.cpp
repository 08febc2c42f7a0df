/*
 * Runs one delivery as a chain of timed actions whose ids are kept in fields, where 0 means not
 * running. DidFinishAction moves the chain on from the start delay to the flight down, the hover
 * and the jump. The jump clears the fighter pointer, and the next Update takes that as the signal
 * to remove the platform and fly away; when that flight ends the ship goes inactive. Update is
 * needed every frame, since it holds the fighter in its seat, builds the platform on arrival and
 * carries the position to the sprite and propellers.
 */
#include "scene/space/SpaceShip.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionV2Item.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RDControl.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/SceneSprite.h"
#include "scene/space/Propeller.h"
#include "scene/space/ShipHull.h"

#include <box2d/box2d.h>

#include <limits>

namespace {

constexpr float kPropellerBlade = 7.0f;
constexpr float kPropellerStick = 3.0f;
constexpr float kPropellerBelow = 6.4f;
// The fighter jumps off with up to this horizontal speed, and this upward one.
constexpr float kJumpSpread = 10.0f;
constexpr float kJumpUp = 40.0f;
constexpr float kPoseSpread = 0.8f;

// A sitting pose with its arms and head a little different every time.
RDBoneDef SeatedPose()
{
    // Each call draws anew, so the joints vary independently: four angles by up to 0.8 and the
    // second one by up to 0.4.
    auto v = [] { return GameRandom(-kPoseSpread, kPoseSpread); };
    RDBoneDef def;
    const float angles[10] = {1.5708f,         1.5708f + v() / 2.0f, 3.3416f + v(), -2.0708f + v(), -0.2f + v(),
                              -1.0708f + v(), -2.5708f,             -1.5708f,      -0.5708f,      -1.5708f};
    for (int i = 0; i < 10; ++i)
        def[8 + i] = angles[i];
    return def;
}

// A point tween of `position` on `manager`, following the game speed.
int FlyTo(GameActionManager* manager, b2Vec2& position, b2Vec2 to, int curve, int power, float frames,
          ActionItemDelegate* owner)
{
    ActionItemDef def;
    def.curve = curve;
    def.power = power;
    def.startPoint = position;
    def.endPoint = to;
    def.duration = frames;
    def.followSpeed = true;
    // The tween writes through this pointer, so the point must outlive it; the ship owns both the
    // point and the manager. The returned id is what DidFinishAction compares later.
    return manager->AddItem(std::make_unique<ActionV2Item>(&position, def), owner);
}

}  // namespace

SpaceShip::SpaceShip(Ragdoll* fighter, b2Vec2 const& start, b2Vec2 const& landing, float delay)
{
    actionManager = std::make_unique<GameActionManager>();
    position = startPoint = start;
    landingPoint = landing;
    ragdoll = fighter;
    physicWorld = fighter != nullptr && fighter->bone != nullptr ? fighter->bone->Physics() : nullptr;
    pose = SeatedPose();
    if (ragdoll != nullptr && ragdoll->bone != nullptr) {
        // The pose has to come before the seating, which measures the lowest part of the body as
        // it is posed now.
        ragdoll->bone->SetRagdollPose(pose);
        SeatFighter();
        if (ragdoll->controlEnabled) {
            ragdoll->controlEnabled = false;
            if (ragdoll->control != nullptr) {
                ragdoll->bone->DisableAllAction();
                ragdoll->control->Reset();
            }
        }
    }
    shipSprite = MakeSceneSprite("game_images/ship_small");
    shipSprite->size = shipSize;
    shipSprite->anchor.Set(0.0f, 0.275f);
    shipSprite->position = position;
    propellers.push_back(
        std::make_unique<Propeller>(b2Vec2(position.x, position.y - 5.2f), kPropellerBlade, kPropellerStick, false));
    startTimer = actionManager->WorldSchedule(delay, this);
}

SpaceShip::~SpaceShip()
{
    delete shipSprite;
    DestroyPlatform();
}

void SpaceShip::DestroyPlatform()
{
    if (platformBody == nullptr)
        return;
    if (physicWorld != nullptr) {
        // The observer is registered under the body's pointer, so it is removed while the body
        // still exists.
        physicWorld->RemoveContactObserver(platformBody, this);
        physicWorld->world->DestroyBody(platformBody);
    }
    platformBody = nullptr;
}

void SpaceShip::SeatFighter()
{
    RDBone* body = ragdoll->bone;
    // The largest float stands for "no part found": if no part lowers it, the fighter is left
    // where it is.
    float lowest = std::numeric_limits<float>::max();
    for (b2Body* part : body->Bodies()) {
        if (part == nullptr || part == body->LeftHandBlock() || part == body->RightHandBlock() ||
            part == body->LeftFootBlock() || part == body->RightFootBlock())
            continue;
        lowest = std::min(lowest, part->GetPosition().y);
    }
    if (lowest == std::numeric_limits<float>::max())
        return;
    const b2Vec2 hip = body->Hip()->GetPosition();
    // With the ship at y 100, a body size of 10 and the lowest part at 90, the lift is 100 + 4.5 -
    // 90 = 14.5, so a hip at 95 is asked to go to 109.5.
    const float lift = position.y + body->Size() * 0.45f - lowest;
    body->SetPosition(b2Vec2(position.x, hip.y + lift));
    for (b2Body* part : body->Bodies()) {
        // The fighter is put back every frame while it is carried, so speed gathered since the
        // last frame must not build up.
        if (part != nullptr && part->GetType() != b2_staticBody)
            part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
}

void SpaceShip::Update()
{
    if (!isActive || (GAME_CONTEXT != nullptr && GAME_CONTEXT->paused))
        return;
    if (ragdoll != nullptr && ragdoll->bone != nullptr) {
        // The player may have switched to its speed-force copy in another world.
        PhysicWorld* now = ragdoll->bone->Physics();
        if (now != physicWorld) {
            // Read first, because DestroyPlatform clears the pointer. The old platform must also
            // go before physicWorld changes, since it can only be destroyed in the world that made
            // it.
            const bool hadPlatform = platformBody != nullptr;
            DestroyPlatform();
            physicWorld = now;
            if (hadPlatform)
                CreateShipBody();
        }
        // Set only while there is a fighter; once it has left, the ship flies away at the last
        // speed given here.
        const float speed = physicWorld != nullptr ? physicWorld->speedFactor : 0.0f;
        actionManager->SetSpeed(speed);
        for (std::unique_ptr<Propeller> const& propeller : propellers)
            propeller->spinSpeed = speed;
    }
    // The id check starts the departure once; when it ends, isActive turns false together with the
    // id being cleared, so Update returns before reaching this again. A ship that started at x 80
    // leaves towards x -80 at the same height.
    if (ragdoll == nullptr && leaveAction == 0) {
        position = shipSprite->position;
        leaveAction = FlyTo(actionManager.get(), position, b2Vec2(-startPoint.x, startPoint.y), 2, 1, kLeaveTime, this);
        DestroyPlatform();
    }
    Moving();
    for (std::unique_ptr<Propeller> const& propeller : propellers) {
        propeller->SetPosition(position + b2Vec2(0.0f, -kPropellerBelow));
        propeller->Spin();
    }
    shipSprite->position = position;
}

void SpaceShip::Moving()
{
    if (ragdoll == nullptr || ragdoll->bone == nullptr)
        return;
    // Either id being set means the ship is still waiting or flying, so the fighter is held rather
    // than left to the physics.
    if (flyAction != 0 || startTimer != 0) {
        ragdoll->bone->SetRagdollPose(pose);
        SeatFighter();
        return;
    }
    if (platformBody == nullptr)
        CreateShipBody();
}

void SpaceShip::CreateShipBody()
{
    if (physicWorld == nullptr)
        return;
    const b2Vec2 left(position.x - kHalfDeck, position.y);
    const b2Vec2 right(position.x + kHalfDeck, position.y);
    // Drawn left to right so that it carries from above. A ship at x 10 gets a deck from -2.5 to
    // 22.5, as wide as its picture.
    platformBody = ShipHull::Create(physicWorld->world, {ShipHull::Chain(ShipHull::DROP_EDGES, {left, right})});
    physicWorld->AddContactObserver(platformBody, this);
}

bool SpaceShip::PreSolveContact(b2Body* /*own*/, b2Body* other, b2Contact* contact)
{
    RDBone* owner = RDBone::FromBody(other);
    const bool carried = ragdoll != nullptr && owner != nullptr && owner == ragdoll->bone;
    // Box2D enables a contact again at every step, so this has to be repeated each time. Bodies
    // that belong to no fighter pass through as well, and so does everyone once the fighter has
    // jumped.
    if (!carried)
        contact->SetEnabled(false);
    return false;
}

void SpaceShip::RagdollJumpOut()
{
    if (ragdoll == nullptr)
        return;
    ragdoll->controlEnabled = true;
    RDBone* body = ragdoll->bone;
    if (body != nullptr) {
        body->DisableAllAction();
        // The sign is settled below: a draw of 6 stays 6 for a fighter at x -40 or 0 and becomes
        // -6 at x 40.
        float s = GameRandom() * kJumpSpread;
        // Towards the middle of the ship.
        if (ragdoll->GetPosition().x > 0.0f)
            s = -s;
        // A dead fighter gets its control flag back and its actions stopped, but it is let go
        // without a jump.
        if (body->Health() > 0.0f) {
            body->ForceStopMoving();
            body->DoJump(JUMP_DIRECTED, b2Vec2(s, kJumpUp));
        }
    }
    // This alone makes the ship leave: Update sees the null and starts the flight away.
    ragdoll = nullptr;
}

void SpaceShip::DidFinishAction(int id)
{
    if (id == startTimer) {
        startTimer = 0;
        if (ragdoll != nullptr) {
            // FlyTo takes its start from `position`, so this must be set before the call.
            position = startPoint;
            flyAction = FlyTo(actionManager.get(), position, landingPoint, 1, 2, kFlyTime, this);
        }
    } else if (id == flyAction) {
        // With this id at 0 the next Moving stops seating the fighter and builds the platform,
        // while the hover timer already runs.
        flyAction = 0;
        jumpTimer = actionManager->WorldSchedule(kHoverTime, this);
    } else if (id == jumpTimer) {
        jumpTimer = 0;
        RagdollJumpOut();
    } else if (id == leaveAction) {
        leaveAction = 0;
        isActive = false;
    }
}

void SpaceShip::Draw(GameGraphic* graphic)
{
    for (std::unique_ptr<Propeller> const& propeller : propellers)
        propeller->Draw(graphic);
    shipSprite->Draw(graphic);
}
