/*
 * Gives a fighter on a joiner's side a ship to stand on and flies it away afterwards. Update
 * drives it each frame: while the rider's on-ship flag holds, Follow sets the position from the
 * rider's lowest part; once the rider is gone, a tween writes straight into the same position
 * field, and the hull and propellers are placed from it. DidFinishAction then clears the active
 * flag, which stops all further updates.
 */
#include "net/objects/ships/NetShip.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/ActionV2Item.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDBone.h"
#include "net/objects/NetRagdoll.h"
#include "scene/SceneSprite.h"
#include "scene/space/Propeller.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPropellerBlade = 7.0f;
constexpr float kPropellerStick = 3.0f;
constexpr float kPropellerMade = 5.2f;
constexpr float kPropellerBelow = 6.4f;
constexpr float kLeaveDistance = 1.0f;
constexpr float kTiny = 1e-5f;

bool Paused() { return GAME_CONTEXT != nullptr && GAME_CONTEXT->paused; }

}  // namespace

NetShip::NetShip(NetRagdoll* rider) : actionManager(new GameActionManager()), fighter(rider)
{
    position.Set(rider->GetPosition().x, FloorOf(rider));
    start = position;
    hullSprite = MakeSceneSprite("game_images/ship_small");
    hullSprite->size = size;
    hullSprite->anchor.Set(0.0f, 0.275f);
    hullSprite->position = position;
    propellers.push_back(new Propeller(b2Vec2(position.x, position.y - kPropellerMade), kPropellerBlade,
                                       kPropellerStick, false));
}

NetShip::~NetShip()
{
    // The fly-away action holds pointers to position and to this ship, so its manager goes while
    // both still exist.
    delete actionManager;
    delete hullSprite;
    for (Propeller* propeller : propellers)
        delete propeller;
}

float NetShip::FloorOf(NetRagdoll* rider)
{
    RDBone const* body = rider->bone;
    if (body == nullptr)
        return rider->GetPosition().y;
    // The huge start value marks that no part was found; the rider's own height then stands in, as
    // it does without a bone.
    float lowest = 1e9f;
    for (b2Body const* part : body->JointBodies()) {
        if (part != nullptr)
            lowest = std::min(lowest, part->GetPosition().y);
    }
    return lowest < 1e9f ? lowest - body->Radius() : rider->GetPosition().y;
}

void NetShip::Follow()
{
    b2Vec2 const under(fighter->GetPosition().x, FloorOf(fighter));
    // Once set, the direction has length 1, so a length near zero means the ship has not left its
    // start yet.
    if (leaveDirection.Length() < kTiny) {
        position = under;
        if ((position - start).Length() > kLeaveDistance) {
            leaveDirection = position - start;
            leaveDirection.Normalize();
        }
        return;
    }
    // The ship keeps to its leave line as far as the rider's height changed; a line that
    // runs level has no height to go by, so the ship then keeps to the rider's side.
    if (std::fabs(leaveDirection.y) < kTiny) {
        position.Set(under.x, start.y);
        return;
    }
    // Example: start (0, 0) and direction (0.6, 0.8) with the rider's floor at y = 4 give t = 5
    // and the position (3, 4). The absolute value keeps t from going negative, so the ship stays
    // on the side it left toward.
    float const t = std::fabs((under.y - start.y) / leaveDirection.y);
    position = start + t * leaveDirection;
}

void NetShip::Update()
{
    if (!active || Paused())
        return;
    if (fighter != nullptr) {
        if (fighter->onShip)
            Follow();
        else
            fighter = nullptr;
    }
    // A nonzero id means the tween is already running, so it is started once. A ship that started
    // at (12, -3) flies to (-12, -3).
    if (fighter == nullptr && tweenId == 0) {
        position = hullSprite->position;
        ActionItemDef def;
        def.curve = 2;  // ease-in: it speeds up as it goes
        def.power = 1;
        def.startPoint = position;
        def.endPoint.Set(-start.x, start.y);
        def.duration = kLeaveTime;
        def.followSpeed = true;
        tweenId = actionManager->AddItem(std::make_unique<ActionV2Item>(&position, def), this);
    }
    for (Propeller* propeller : propellers) {
        propeller->SetPosition(position + b2Vec2(0.0f, -kPropellerBelow));
        propeller->Spin();
    }
    hullSprite->position = position;
}

void NetShip::DidFinishAction(int id)
{
    if (id != tweenId || tweenId == 0)
        return;
    // Clearing the id alone would let Update start a second flight; the active flag, tested first
    // there, prevents it.
    tweenId = 0;
    active = false;
}

void NetShip::ActionStateChange(int /*id*/, float /*value*/) {}
