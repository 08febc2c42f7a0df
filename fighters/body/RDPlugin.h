#pragma once

#include "fighters/body/BodyTypeEnum.h"
#include "fighters/body/HitType.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameContext;
class GameGraphic;
class RDBone;
class RDControl;
class RDItem;
class SoundText;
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
    // Puts `item` (handed over) into hand 12 or 13, deleting what that hand held.
    virtual void TakeItem(std::unique_ptr<RDItem> item, BodyTypeEnum hand) = 0;
    // The fighter's control, or null.
    virtual RDControl* GetControl() = 0;
    // The bodies of the world's other fighters, in the world's order.
    virtual std::vector<RDBone*> FindOtherRagdollBone() = 0;
};

// A passive ability of a fighter, owned by it and run once a frame after its body and skill.
class RDPlugin {
public:
    RDPluginDelegate* delegate = nullptr;  // the owning fighter; not owned
    RDPluginTypeEnum pluginType = PLUGIN_NONE;
    float value = 0.0f;  // the plug-in's strength; its meaning depends on the kind

    explicit RDPlugin(RDPluginTypeEnum type = PLUGIN_NONE) : pluginType(type) {}
    virtual ~RDPlugin() = default;
    RDPlugin(const RDPlugin&) = delete;
    RDPlugin& operator=(const RDPlugin&) = delete;

    // The fighter that owns the plug-in; told once when the fighter gets it.
    virtual void SetDelegate(RDPluginDelegate* fighter) { delegate = fighter; }
    // Where sound words go; ignored unless the plug-in shows words.
    virtual void SetGameSoundText(SoundText* /*words*/) {}
    // Which plug-in this is.
    virtual RDPluginTypeEnum GetType() { return pluginType; }
    // The fighter was hit (after its world and control were told); nothing by default.
    virtual void BeAttacked(b2Body* /*part*/, float /*damage*/, b2Vec2 const& /*direction*/, HitType /*type*/,
                            void* /*source*/)
    {
    }
    // One frame.
    virtual void Update(GameContext* context) = 0;
    // Draws what the plug-in shows.
    virtual void Draw(GameGraphic* graphic) = 0;
};
