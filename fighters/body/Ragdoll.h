#pragma once

#include "fighters/body/RDBoneDelegate.h"
#include "fighters/body/RDControlDelegate.h"
#include "fighters/body/RDPlugin.h"
#include "fighters/body/RDSkill.h"
#include "fighters/body/RDSkin.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class GameContext;
class GameGraphic;
class GameSoundManager;
class RagdollDelegate;
class RDBone;
class RDControl;
class RDItem;
class SoundText;

// One fighter of a battle: its body, look, control, skill, plug-ins and the items in its two
// hands (slots 12 and 13), all owned. It turns its control's wishes into body actions under
// the fighter's rules (locks, energy, held weapons), plays its sounds, hands its hits on to
// its world, control and plug-ins and counts down its dying time. Its world updates, draws
// and finally deletes it.
class Ragdoll : public RDSkinDelegate,
                public RDBoneDelegate,
                public RDControlDelegate,
                public RDSkillDelegate,
                public RDPluginDelegate {
public:
    bool active = true;               // while false neither updated nor drawn
    RagdollDelegate* world = nullptr;  // set by the world; not owned
    int32_t type = 0;                 // 1 player, 2 enemy
    int32_t gen = 0;
    GameSoundManager* soundManager = nullptr;  // not owned
    SoundText* soundText = nullptr;           // not owned; may be null
    std::unique_ptr<RDBone> ownBone;  // the fighter's own body; deleted last, after all that acts on it
    // The body the fighter acts through now: its own, or a copy it borrows (slow motion).
    RDBone* bone = nullptr;
    std::unique_ptr<RDSkin> skin;
    std::unique_ptr<RDControl> control;
    std::unique_ptr<RDSkill> skill;
    b2Vec2 controlPoint{0.0f, 0.0f};  // the last point steered or struck at
    std::vector<std::unique_ptr<RDPlugin>> plugins;
    bool canPickLeft = false;
    bool canPickRight = false;
    bool canPickFood = false;
    float damageMultiplier = 1.0f;
    RDItem* pickupTarget = nullptr;  // the loose item being reached for; not owned
    float dyingTime = 1.0f;          // frame units; the world removes the dead at <= 0
    bool dyingCountdown = true;
    bool jumpLocked = false;
    bool attackLocked = false;
    bool skillLocked = false;
    bool lieLocked = false;
    bool attackRefused = false;  // the last Attack of this frame was refused
    float rejumpTicks = 0.0f;    // frames in which steering in the air jumps again at once
    bool controlEnabled = false;

    // A fighter around `body` (may be null until set with SetBone), with the context's sound
    // manager.
    explicit Ragdoll(std::unique_ptr<RDBone> body);
    Ragdoll();
    // Deletes the plug-ins, skill, skin, control, both held items and its own body, in that
    // order; a borrowed body is left to its owner.
    ~Ragdoll() override;
    Ragdoll(const Ragdoll&) = delete;
    Ragdoll& operator=(const Ragdoll&) = delete;

    // Takes `body` as the fighter's own body, acts through it and becomes its delegate; the old
    // own body is deleted.
    void SetBone(std::unique_ptr<RDBone> body);
    // Acts through `body` (borrowed; its owner keeps it alive while it is used) instead of the
    // own body, or through the own body again for null. The delegate is the caller's to set.
    void UseBone(RDBone* body) { bone = body != nullptr ? body : ownBone.get(); }
    // Takes `look` and becomes its delegate; the old skin is deleted. Returns the new skin.
    RDSkin* SetSkin(std::unique_ptr<RDSkin> look);
    // Takes `driver` and becomes its delegate; the old control is deleted. Returns the new
    // control (null for none).
    RDControl* SetControl(std::unique_ptr<RDControl> driver);

    // --- queries ---
    RDBone* GetBone() override;
    float GetDyingTime() override;
    RDControl* GetControl() override;
    b2Vec2 GetPosition() override;
    int GetType() override;
    int GetGen() override;
    std::vector<RDPlugin*> GetPluginList() override;
    RDPlugin* GetPlugin(RDPluginTypeEnum pluginType) override;
    SkillTypeEnum GetBendingType() override;
    bool IsBending() override;
    bool CanBending() override;
    bool CanPickupItem() override;
    bool CanPickupFood() override;
    std::vector<RDBone*> FindOtherRagdollBone() override;
    // Forwarded to the world.
    Ragdoll* GetTargetRagdoll() override;
    std::vector<Ragdoll*> GetTargetRagdolls() override;
    std::vector<RDItem*> GetUsableItems() override;
    void CollectTargetRagdolls(std::vector<Ragdoll*>& into) override;
    void CollectUsableItems(std::vector<RDItem*>& into) override;
    std::vector<RDItem*> GetItemList() override;
    RDItem* GetHittestItem(b2Vec2 const& lower, b2Vec2 const& upper) override;

    // --- hands ---
    // The item held in hand 12 or 13, or null.
    RDItem* LeftItem() const { return leftItem.get(); }
    RDItem* RightItem() const { return rightItem.get(); }
    // Takes `item` out of the hand that holds it and hands it over (null, and nothing changes,
    // when neither hand holds it); the hand is empty from now on.
    std::unique_ptr<RDItem> ReleaseItem(RDItem* item);
    // Takes `item` out of the hand that holds it (a throw, a cast, a cut-off weapon) and gives
    // it to the world's list; a fighter with no world keeps it itself, unlisted and never
    // updated, until the fighter is deleted. Never frees it: the caller may be the item's own
    // update. Nothing when neither hand holds it.
    void LetGoOfItem(RDItem* item);
    void SetPickupItemAbility(bool left, bool right, bool food) override;
    void SetPickupTarggetItem(RDItem* item) override;
    BodyTypeEnum GetFreeHandToPickUpItem() override;
    RDItem* GetUsingItem(BodyTypeEnum hand) override;
    BodyTypeEnum GetRDPartHoldingItem(RDItem* item) override;
    // Puts `item` (owned from now on) into hand 12, else 13: the item held there is deleted,
    // its power takes the damage multiplier, the world becomes its delegate, it is told its
    // owner and updated once. Null deletes the item held there and leaves the hand empty.
    void TakeItem(std::unique_ptr<RDItem> item, BodyTypeEnum hand) override;

    // --- actions ---
    void Move(float dx) override;
    void Jump(JumpTypeEnum jumpType, b2Vec2 const& velocity) override;
    void JumpDown() override;
    void StopMoving() override;
    bool Attack(AttackTypeEnum attackType, b2Vec2 const& target, float power, bool onlyWhenIdle) override;
    void MovingControl(b2Vec2 point) override;
    bool AttackControl(AttackTypeEnum attackType, b2Vec2 const& point, float power, bool onlyWhenIdle) override;
    void BendingControl() override;
    using RDControlDelegate::BendingControl;
    void SpecialControl(ControlTypeEnum controlType) override;

    // --- hits ---
    // Tells the world, the control and the plug-ins (in that order), then plays the hit.
    void BeAttacked(b2Body* part, float damage, b2Vec2 const& direction, HitType hitType, void* source) override;
    // Tells the world of the clash and plays the block.
    void BeBlocked(RDBone* other, b2Vec2 const& point) override;

    // --- frame ---
    // Control, body, skill, plug-ins, items, dying time; nothing while not active.
    void Update(GameContext* context);
    // Updates the held items, picks up, drops the items of severed hands and dead items.
    void ItemUpdate(GameContext* context);
    // The reached-for item the striking hand `hand` takes out of the world now, or null.
    std::unique_ptr<RDItem> TryTakeItem(BodyTypeEnum hand);
    // Skin, skill, control, plug-ins, then the held items; nothing while not active.
    void Draw(GameGraphic* graphic);
    // Freezes the fighter out of the world (or back in), keeping its state.
    void SetActive(bool flag);

private:
    friend class RagdollTestAccess;
    bool IsAlive() const;
    std::unique_ptr<RDItem>& Slot(BodyTypeEnum hand);
    void ShowWord(int kind, b2Vec2 const& position);
    void JumpToAirTarget();

    std::unique_ptr<RDItem> leftItem;   // hand 12
    std::unique_ptr<RDItem> rightItem;  // hand 13
    std::vector<std::unique_ptr<RDItem>> letGoWithoutWorld;  // see LetGoOfItem
};
