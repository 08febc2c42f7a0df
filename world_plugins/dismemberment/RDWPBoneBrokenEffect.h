#pragma once

#include "fighters/RDWorldPlugin.h"
#include "fighters/body/BodyTypeEnum.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/PhysicEventDelegate.h"
#include "world_plugins/dismemberment/RDBrokenBleedingEffect.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameSprite;
class PhysicWorld;
class RDDisapearEffect;
class SkinBrokenPart;

// Hears every cut the dismemberment plug-in makes of its own choice (a replica repeats them
// on other machines with DoBroken).
class RDWPBoneBrokenEffectDelegate {
public:
    virtual ~RDWPBoneBrokenEffectDelegate() = default;
    virtual void DidBroken(Ragdoll* victim, BodyTypeEnum endPart, std::vector<BodyTypeEnum> const& list,
                           b2Vec2 const& impulse, bool hitPivot, bool bleed) = 0;
};

// Whoever a contact watcher offers the parts its blade touched.
class BoneBrokenWatcherDelegate {
public:
    virtual ~BoneBrokenWatcherDelegate() = default;
    // Cuts at `body` if a cut there is allowed; true when a cut was made.
    virtual bool DidBroken(Ragdoll* victim, b2Body* body, b2Vec2 const& point, bool stab) = 0;
};

// The source of the zero-damage hit on a stump: a stabbing item that cuts nothing and never
// enters the world.
class CutItem : public RDItem {
public:
    CutItem();
    bool IsStabItem() override { return true; }
};

// Follows a blade that cuts on contact for 1 to 6 frame units, collecting the victim's parts
// it touches, then offers them (shuffled) for one cut, or two or three on a dead victim or
// with a blade that cuts several.
class BoneBrokenWatcher : public PhysicEventDelegate {
public:
    BoneBrokenWatcher(Ragdoll* victim, BoneBrokenWatcherDelegate* owner, RDItem* item, b2Vec2 const& point);
    ~BoneBrokenWatcher() override;
    BoneBrokenWatcher(const BoneBrokenWatcher&) = delete;
    BoneBrokenWatcher& operator=(const BoneBrokenWatcher&) = delete;

    // One frame; cuts and lets the blade go when the time is up or the blade's body went.
    void Update();
    // Adds the victim's parts the blade touches now.
    void CheckHit();
    // Offers the touched parts to the owner and forgets them.
    void DoCut();
    void BodyDestruction(b2Body* body) override;

    BoneBrokenWatcherDelegate* delegate = nullptr;  // not owned
    Ragdoll* ragdoll = nullptr;                     // not owned
    b2Body* itemBody = nullptr;                     // null once the watch is over
    b2Vec2 point{0.0f, 0.0f};
    bool stab = false;
    bool multiCut = false;
    float timer = 0.0f;  // frame units
    std::vector<b2Body*> touched;
    PhysicWorld* physicWorld = nullptr;  // where the blade is registered; not owned
};

// Cutting weapons sever limbs: one arm at the shoulder or the elbow, or one leg at the hip or
// the knee, of an enemy in the plain look or cover clothes. The fighter keeps the severed
// parts as bodies that meet nothing but the ground; a piece in its look is thrown off, lies a
// while and vanishes in a cloud, bleeding when a stabbing blade made the cut.
class RDWPBoneBrokenEffect : public RDWorldPlugin, public BoneBrokenWatcherDelegate {
public:
    RDWPBoneBrokenEffect();
    ~RDWPBoneBrokenEffect() override;
    RDWPBoneBrokenEffect(const RDWPBoneBrokenEffect&) = delete;
    RDWPBoneBrokenEffect& operator=(const RDWPBoneBrokenEffect&) = delete;

    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    // Drops the fighter's watchers (without a cut) and its place among the disarmed.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    bool DidBroken(Ragdoll* victim, b2Body* body, b2Vec2 const& point, bool stab) override;
    // Chooses a cut from the part hit and makes it; true when a cut was made.
    bool BrokeBone(Ragdoll* victim, b2Body* body, b2Vec2 const& point, bool stab);
    // Lets the hand `slot` (12 or 13) drop what it holds before its arm goes: -1 the arm
    // must stay, 0 the hand is empty, 1 the item went back into the world.
    int TakeWeaponIfPossible(Ragdoll* victim, BodyTypeEnum slot);
    // Makes a cut already chosen, here or on another machine. A record that does not
    // describe a cut (a list of other than 2 or 3 parts 1-15, an end part other than 0 or
    // 12-15, an impulse that is not finite, a fighter without a body) is ignored.
    void DoBroken(Ragdoll* victim, BodyTypeEnum endPart, std::vector<BodyTypeEnum> const& list,
                  b2Vec2 const& impulse, bool hitPivot, bool bleed);

    RDWPBoneBrokenEffectDelegate* brokenDelegate = nullptr;  // not owned
    std::vector<std::unique_ptr<BoneBrokenWatcher>> watchers;
    std::vector<std::unique_ptr<SkinBrokenPart>> brokenParts;
    std::vector<std::unique_ptr<RDDisapearEffect>> clouds;
    RDBrokenBleedingEffect bleeding;
    std::vector<Ragdoll*> disarmed;  // fighters that dropped an item through a cut; not owned
    std::unique_ptr<GameSprite> particle;  // lent to every cloud
    std::unique_ptr<GameSprite> smoke;     // lent to every cloud
    CutItem cutItem;
    bool breakArmedRagdolls = false;
    bool dropCutWeapons = true;
};
