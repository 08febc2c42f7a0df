#pragma once

#include "app/graphics/GameColor.h"
#include "fighters/body/AttackTypeEnum.h"
#include "fighters/body/BodyTypeEnum.h"
#include "fighters/control/AIPath.h"
#include "fighters/control/AIStateEnum.h"
#include "fighters/body/RDControl.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class GameContext;
class GameGraphic;
class GameSprite;
class RDBone;
class RDItem;
class RDTeleportEffect;
class Ragdoll;
class b2Body;

// One predicted strike, throw or shot at a bot.
struct WillHitInfo {
    float distance = 0.0f;          // how far the striking part still is: the urgency
    b2Vec2 attackPoint{0.0f, 0.0f}; // the striking part, moved forward by a blade's reach
    b2Vec2 attackDirection{0.0f, 0.0f};
    b2Vec2 hitPoint{0.0f, 0.0f};    // the own part that would be hit, or a projectile's point
    int32_t kind = -1;              // -1 none, 0 limb, 1 melee weapon, 2 thrown or fired item
};

// The bots' control (and the demo fighter's): each frame it finds the nearest enemy inside
// its area, walks to it along the map's ledges, picks a limb and strikes, swings, throws or
// fires what it holds, picks items up, predicts incoming strikes and guards or teleports,
// flees for a while after a hit, chains combos and lets loose a push blast at full rage.
// Its reaction times follow an AI level (UpdateAISpeed). Timers are frame units and run at
// frame factor x speedFactor. Owned by its fighter; enemies and lock targets are not owned.
class RDControlAI : public RDControl {
public:
    GameColor aimColour{1.0f, 1.0f, 1.0f, 1.0f};
    float attackDelayBase = 0.0f;
    float attackDelay = 0.0f;
    float attackWaitBase = 0.0f;
    float attackWait = 0.0f;
    b2Vec2 targetPoint{0.0f, 0.0f};
    AIStateEnum state = AI_STATE_IDLE;
    AIStateEnum previousState = AI_STATE_IDLE;
    float sightRange = 1e9f;
    b2Vec2 ownPosition{0.0f, 0.0f};
    float trackDelayBase = 0.0f;
    float trackDelay = 0.0f;
    float speedFactor = 1.0f;
    float flyTimer = 0.0f;
    float flyChance = 0.0f;
    float fleeDistance = -1.0f;
    bool flyAttack = false;
    float fleeTimer = 0.0f;
    float fleeChance = 0.0f;
    b2Vec2 aimPoint{0.0f, 0.0f};
    float strikeReaction = 0.0f;
    float strikeHold = 0.0f;
    float throwReaction = 0.0f;
    float slashReaction = 0.0f;
    bool reaim = false;
    AttackTypeEnum attackType = ATTACK_NONE;
    std::unique_ptr<GameSprite> arrowSprite;  // null without the picture
    std::unique_ptr<GameSprite> arrowLightSprite;
    float arrowLightIndex = 0.0f;
    float arrowAlpha = 0.0f;
    float warningAlpha = 0.0f;
    Ragdoll* lockTarget = nullptr;
    b2Vec2 lockPoint{0.0f, 0.0f};
    b2Body* strikingPart = nullptr;
    Ragdoll* enemy = nullptr;
    float skillDelay = 0.0f;
    float skillDelayBase = 0.0f;
    int32_t level = 0;
    int32_t levelMax = 0;
    int32_t levelMin = 0;
    int32_t levelScale = 100;
    float levelTimer = 0.0f;
    bool telegraph = true;  // arrows on limb strikes, pauses after strikes rather than before
    b2Vec2 areaMin{-1e9f, -1e9f};
    b2Vec2 areaMax{1e9f, 1e9f};
    bool comboEnabled = false;
    bool comboActive = false;
    float comboCooldown = 0.0f;
    bool comboReady = false;
    float comboChance = 0.0f;
    int32_t comboLeft = 0;
    bool throwing = false;
    bool slashing = false;
    float warningStartSize = 33.0f;
    float warningEndSize = 5.5f;
    std::unique_ptr<GameSprite> warningSprite;
    bool weaponTempo = false;
    float guardCooldownBase = 0.0f;
    float guardCooldown = 0.0f;
    float guardTime = 0.0f;
    float guardChance = 0.0f;
    float defenceDelay = -1.0f;
    int32_t defenceAction = 0;  // 0 none, 1 guard, 2 teleport behind the enemy, 3 teleport away
    std::unique_ptr<GameSprite> blastSprite;
    b2Vec2 blastCentre{0.0f, 0.0f};
    float blastProgress = 0.0f;
    float rage = 0.0f;
    std::vector<RDBone*> blasted;
    float blastCost = 0.0f;  // 0 disables
    float guardCost = 0.0f;  // 0 disables
    float fleeMargin = 10.0f;
    std::vector<AIPath> paths;
    bool linksBuilt = false;
    std::vector<int32_t> route;  // the bot's ledge first, the target's last
    int32_t targetPathIndex = -1;
    int32_t ownPathIndex = -1;
    float teleportTimer = 0.0f;
    b2Vec2 teleportTarget{0.0f, 0.0f};
    std::vector<b2Vec2> innerArea;
    std::vector<b2Vec2> groundArea;
    std::vector<std::unique_ptr<RDTeleportEffect>> teleportEffects;
    float dodgeChance = 0.0f;
    float dodgeCooldownBase = 0.0f;
    float dodgeCooldown = 0.0f;
    bool justTeleported = false;

    // Idle, level 0, with the overlay sprites from the context's image manager (null
    // context or missing pictures: drawn without them).
    explicit RDControlAI(GameContext* context);
    ~RDControlAI() override;
    RDControlAI(const RDControlAI&) = delete;
    RDControlAI& operator=(const RDControlAI&) = delete;

    // --- RDControl ---
    // Stores the fighter; builds the ledge links once when paths are already present.
    void SetDelegate(RDControlDelegate* fighter) override;
    // Forgets `fighter` as enemy and lock target.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Leaves the current state for idle.
    void Reset() override;
    // A hit: defence acts at once, combos end, may start fleeing, rage rises a step of 60.
    void BeAttacked(b2Body* part, float damage, b2Vec2 const& direction, HitType type, void* source) override;
    // One frame: decisions, rage decay, blast and teleport, level wander.
    void Update(GameContext* context) override;
    // Aiming arrows, warning ring, blast and teleport streaks.
    void Draw(GameGraphic* graphic) override;
    // How many dots the aiming arrow shows over `length`, one every `dotWidth`: 4 to 7; 4 for
    // a width that is not above 0 or a length that is no finite number.
    static int ArrowDots(float length, float dotWidth);

    // --- tuning ---
    // Sets the reaction times for AI level `aiLevel` (below 0 counts as 0; higher is faster).
    void UpdateAISpeed(int aiLevel);

    // --- map paths ---
    // Copies the map's ledges (links with a source index that is no other ledge of the list
    // are dropped), forgets the route and builds the computed links between every pair.
    void SetPaths(std::vector<AIPath> const& mapPaths);
    // Keeps the map's walkable outline; a non-empty one gives innerArea (shrunk by 5) and
    // groundArea (shrunk by 1), the teleport limits.
    void SetGroundArea(std::vector<b2Vec2> const& outline);
    // Computed links between ledges i and j, both ways; links already present win.
    void CreateAIPoint(int i, int j);
    // Appends to ledge `to` a drop-down link taken at p with the given x tolerance.
    void AIJumpDown(int from, int to, b2Vec2 p, float tolerance);
    // Appends to ledge `to` a straight jump up from the overlap p1..p2 of the lower ledge
    // `from`, if the gaps allow it.
    void AIJumpUp(int from, int to, b2Vec2 p1, b2Vec2 p2, float gap1, float gap2, float minWidth, float margin);
    // Appends to ledge `to` a jump or walk-off from edge point p to landing point q, if
    // within reach.
    void AIJumpOver(int from, int to, b2Vec2 p, b2Vec2 q, float margin);
    // Breadth-first search from the target's ledge to the bot's; fills `route`.
    bool FindPathBFS();
    // One frame of moving toward `target`; true once within `tolerance` on the same ledge.
    bool GotoTargetAdvance(b2Vec2 const& target, float tolerance);

    // --- states and decisions ---
    void AI();
    // Leaves the current state (its clean-up) and enters `next`.
    void ChangeState(AIStateEnum next);
    void StateControl();
    void Tracking();
    void Attack();
    // The attack type of the limb best placed to strike `aim`, or ATTACK_NONE.
    AttackTypeEnum OptimizeAttack(b2Vec2 const& aim);
    // Whether `part` can strike: attached, and a free hand for hands and elbows.
    bool AttackPartAvailable(BodyTypeEnum part);
    // Whether a held blade reaches an enemy at distance d.
    bool CanSlash(float d);
    // At most one try per 30 frames: a jump toward the enemy with probability flyChance.
    bool TryFlyAttack();
    void UsingSkill();
    void PickUpItem();
    // The nearest weapon or food the fighter may take, or null.
    RDItem* GetNearestItem();
    // Whether walking to `item` is worth it.
    bool CanGoToPickItem(RDItem* item);
    // The nearest enemy with control inside the area and in sight, or null.
    Ragdoll* FindNearestEnemy();
    void ComboUpdate();
    void LockTargetIfNeeded();
    void DrawAiming(GameGraphic* graphic);
    void DrawWarning(GameGraphic* graphic);

    // --- threats, defence, fleeing, teleports, blast ---
    // In the attack state: stands back for an enemy bot already striking at this fighter.
    void HoldBackIfNeeded();
    void DefendProcess();
    // The most urgent strike of any enemy at this fighter; kind -1 when none.
    WillHitInfo FindThreat();
    // Whether `attacker`'s running strike would reach `me`, widened by `margin`.
    bool MayHitMe(RDBone* me, Ragdoll* attacker, WillHitInfo& info, float margin);
    // The part of `me` nearest `from` within `width` of the segment from..to.
    bool BoneRayCast(RDBone* me, b2Vec2 const& from, b2Vec2 const& to, float width, b2Vec2& hit);
    void FearingProcess();
    // mode 0: behind `target` (null: the nearest enemy); mode 1: away from it.
    void TeleportAction(int mode, Ragdoll* target);
    // Starts a teleport to p: a short hop now, the jump of position five frames later.
    void Teleport(b2Vec2 p);
    void TeleportUpdate();
    void DoTeleport();
    void BlastingProcess();
    void BlastingUpdate();
    void DrawBlast(GameGraphic* graphic);

private:
    GameContext* context = nullptr;  // not owned
    RDBone* Bone() const;
    float FrameFactor() const;
    float Step() const;
    float Reach() const;
    bool Anchored() const;
    bool Frozen() const;
    bool InPain() const;
    bool Attacking() const;
    bool Alive() const;
    bool FireOrLightningActive() const;
    // Leaves the current state, then sets `next` without ChangeState's entering steps.
    void LeaveState(AIStateEnum next);
    void BuildLinks();

    // A list the bot asks its world for every frame (its opponents, the usable items), filled
    // into storage the bot keeps from frame to frame instead of a fresh allocation each time.
    // The storage is taken out for the walk and put back after it, so that an ask made from
    // inside a walk gets a list of its own.
    template <typename T>
    class KeptList {
    public:
        explicit KeptList(std::vector<T*>& keeper) : home(keeper), list(std::move(keeper)) { list.clear(); }
        ~KeptList() { home = std::move(list); }
        KeptList(const KeptList&) = delete;
        KeptList& operator=(const KeptList&) = delete;
        std::vector<T*>& operator*() { return list; }

    private:
        std::vector<T*>& home;
        std::vector<T*> list;
    };
    std::vector<Ragdoll*> keptTargets;
    std::vector<RDItem*> keptItems;
};
