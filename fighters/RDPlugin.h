#pragma once

#include "fighters/BodyTypeEnum.h"
#include "fighters/HitType.h"

#include <box2d/b2_math.h>

#include <vector>

class GameContext;
class GameGraphic;
class RDBone;
class RDControl;
class RDItem;
class b2Body;

// The kinds of fighter plug-in.
enum RDPluginTypeEnum : int {
    PLUGIN_NONE = 0,
    PLUGIN_WEAPON_KEEPER = 1,
    PLUGIN_WEAPON_REARMER = 3,
    PLUGIN_STRONG_ATTACK = 4,
    PLUGIN_HEADBUTT = 6,
};

// The fighter as its plug-ins see it.
class RDPluginDelegate {
public:
    virtual ~RDPluginDelegate() = default;

    // The fighter's body.
    virtual RDBone* GetBone() = 0;
    // The item of hand 12 or 13; any other value: either hand's.
    virtual RDItem* GetUsingItem(BodyTypeEnum hand) = 0;
    // Puts `item` into hand 12 or 13, deleting what that hand held.
    virtual void TakeItem(RDItem* item, BodyTypeEnum hand) = 0;
    // The fighter's control, or null.
    virtual RDControl* GetControl() = 0;
    // The bodies of the world's other fighters, in the world's order.
    virtual std::vector<RDBone*> FindOtherRagdollBone() = 0;
};

// A passive ability of a fighter: what the fighter asks of it.
class RDPlugin {
public:
    virtual ~RDPlugin() = default;

    // Which plug-in this is.
    virtual RDPluginTypeEnum GetType() = 0;
    // The fighter was hit (after its world and control were told).
    virtual void BeAttacked(b2Body* part, float damage, b2Vec2 const& direction, HitType type, void* source) = 0;
    // One frame.
    virtual void Update(GameContext* context) = 0;
    // Draws what the plug-in shows.
    virtual void Draw(GameGraphic* graphic) = 0;
};
