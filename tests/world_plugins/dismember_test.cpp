// Cutting weapons sever limbs: which cut a hit makes, what the fighter and the severed piece
// become, who may be cut, the weapon a cut hand drops, the stump's pivot hit, records from
// outside that are not cuts, and blades that cut on contact.

#include "fighters/body/CoverClothes.h"
#include "fighters/skills/RDSkillFire.h"
#include "world_plugins/BodyParts.h"
#include "plugin_scene.h"
#include "world_plugins/dismemberment/RDWPBleedingEffect.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/dismemberment/SkinBrokenPart.h"

#include <cmath>
#include <limits>

namespace {

using plugin_test::PluginScene;

// A blade whose answers a test sets.
class TestBlade : public RDItem {
public:
    TestBlade() : RDItem(ITEM_NONE) {}
    bool IsCutItem() override { return cut; }
    bool IsStabItem() override { return stab; }
    bool IsInstantCutItem() override { return instant; }
    bool IsMultiCutItem() override { return multi; }
    int32_t GetDropQuantity() override { return dropQuantity; }
    bool Respaw() override { return respaw; }
    b2Body* GetBody() override { return body; }
    // By default a hit cuts inside the call that reports it. With instant false the cutter starts
    // a watch instead and cuts in a later update, as the ContactCut tests need.
    bool cut = true, stab = false, instant = true, multi = false, respaw = true;
    // At 0 the weapon cannot be dropped, which keeps the hand that holds it from being cut off.
    int32_t dropQuantity = 0;
    // Not owned: the physics world holds the body. It stays null in tests that cut without
    // contact.
    b2Body* body = nullptr;
};

// One cut as the plug-in reports it.
using Parts = std::vector<int>;
using List = std::vector<BodyTypeEnum>;

// The casts are unchecked on purpose of use: the bad-record test passes 0, 16 and -3 through here
// to reach DoBroken.
List L(Parts const& parts)
{
    List list;
    for (int p : parts)
        list.push_back(static_cast<BodyTypeEnum>(p));
    return list;
}

// The list is kept as plain ints so that it compares directly with the expected numbers; the
// impulse is not recorded.
struct Reported {
    Ragdoll* victim;
    BodyTypeEnum endPart;
    Parts list;
    bool hitPivot, bleed;
};

// Hears the cuts that hits cause. Cuts made by calling DoBroken directly are not reported, so
// tests can prepare a fighter that way without filling the log.
class CutLog : public RDWPBoneBrokenEffectDelegate {
public:
    void DidBroken(Ragdoll* victim, BodyTypeEnum endPart, std::vector<BodyTypeEnum> const& list, b2Vec2 const&,
                   bool hitPivot, bool bleed) override
    {
        cuts.push_back(Reported{victim, endPart, Parts(list.begin(), list.end()), hitPivot, bleed});
    }
    std::vector<Reported> cuts;
};

// Every hit the world's plug-ins hear, after the cutting plug-in.
class HitLog : public RDWorldPlugin {
public:
    struct Hit {
        b2Body* body;
        float damage;
        HitType type;
        void* source;
    };
    // Only records, so the order of the entries is the order in which the hits reach this plug-in,
    // nested hits included.
    void RagdollBeAttacked(Ragdoll*, b2Body* body, float damage, b2Vec2 const&, HitType type, void* source) override
    {
        hits.push_back(Hit{body, damage, type, source});
    }
    std::vector<Hit> hits;
};

// A look that is neither the plain one nor cover clothes.
class Costume : public RDClothes {};

// The world owns both plug-ins and the fixture keeps plain pointers to them. The log and the blade
// belong to the fixture itself and are handed out by address.
class Dismember : public PluginScene {
protected:
    Dismember()
    {
        // The cutter must be added before the hit log. The pivot hit it sends while handling a
        // stab then reaches the log ahead of the stab itself, and the stab test relies on that
        // order.
        cutter = world->AddPlugin(std::make_unique<RDWPBoneBrokenEffect>());
        cutter->brokenDelegate = &log;
        hits = world->AddPlugin(std::make_unique<HitLog>());
    }

    // Dead by default, because living fighters have further protection: the last leg stays on, and
    // one that holds a weapon or has a skill is not cut unless the mode allows it.
    Ragdoll* Enemy(float x, bool alive = false, bool mesh = false)
    {
        Ragdoll* fighter = AddFighter(x, -2);
        fighter->type = 2;
        // Hits cut only from a dying time of 30 upwards, so 100 keeps this condition out of the
        // way of the other tests.
        fighter->dyingTime = 100.0f;
        fighter->dyingCountdown = false;
        if (!alive)
            fighter->bone->SetHealth(0.0f);
        if (mesh) {
            fighter->skin->clothes.reset(new CoverClothes("game_images/skinx/fighter"));
        }
        return fighter;
    }

    void Hit(Ragdoll* victim, int part)
    {
        // The hit goes through the world, not straight to the cutter, so that the hit log and any
        // bleeding plug-in hear it too.
        world->RagdollBeAttacked(victim, body_parts::Body(victim->bone, part), 10.0f, b2Vec2(1, 0), HIT_ITEM, &blade);
    }

    static bool Intact(Ragdoll* f, int part) { return body_parts::Intact(f->bone, part); }

    RDWPBoneBrokenEffect* cutter = nullptr;
    HitLog* hits = nullptr;
    CutLog log;
    TestBlade blade;
};

// Hits on a dead fighter with a given earlier cut; each row: what was cut before, the part
// hit, the list and end part expected (an empty list: no cut).
struct CutCase {
    const char* name;
    // Empty means the fighter is whole when hit; otherwise the first entry is the pivot and the
    // rest are already gone.
    Parts before;
    BodyTypeEnum beforeEnd;
    int hit;
    Parts list;
    // BODY_NONE when no hand or foot block goes along, as when a stump is cut at the shoulder.
    BodyTypeEnum end;
    // Needed for the neck with both elbows gone: {2, 6} and {2, 7} are two cuts, since one record
    // removes parts on one side only.
    Parts alsoBefore = {};  // a second earlier cut, without an end block
};

TEST_F(Dismember, EachHitMakesItsCutOnStickAndMeshFighters)
{
    // An elbow or knee is its own pivot while the limb below it is whole, and is cut off itself
    // once that is gone. A hit on left elbow 6 first gives {6, 4}; with the forearm missing, the
    // next gives {2, 6}, where neck 2 is the pivot.
    const CutCase cases[] = {
        {"left hand", {}, BODY_NONE, 4, {6, 4}, BODY_LEFT_HAND_BLOCK},
        {"right hand", {}, BODY_NONE, 5, {7, 5}, BODY_RIGHT_HAND_BLOCK},
        {"left elbow, arm whole", {}, BODY_NONE, 6, {6, 4}, BODY_LEFT_HAND_BLOCK},
        {"right elbow, arm whole", {}, BODY_NONE, 7, {7, 5}, BODY_RIGHT_HAND_BLOCK},
        {"left elbow, forearm gone", {6, 4}, BODY_LEFT_HAND_BLOCK, 6, {2, 6}, BODY_NONE},
        {"right elbow, forearm gone", {7, 5}, BODY_RIGHT_HAND_BLOCK, 7, {2, 7}, BODY_NONE},
        {"left hand, forearm gone", {6, 4}, BODY_LEFT_HAND_BLOCK, 4, {}, BODY_NONE},
        {"neck, left elbow gone", {2, 6, 4}, BODY_LEFT_HAND_BLOCK, 2, {2, 7, 5}, BODY_RIGHT_HAND_BLOCK},
        {"neck, both elbows gone", {2, 6}, BODY_NONE, 2, {}, BODY_NONE, {2, 7}},
        {"left knee, dead", {}, BODY_NONE, 10, {10, 8}, BODY_LEFT_FOOT_BLOCK},
        {"right foot, dead", {}, BODY_NONE, 9, {11, 9}, BODY_RIGHT_FOOT_BLOCK},
        {"left knee, shin gone", {10, 8}, BODY_LEFT_FOOT_BLOCK, 10, {3, 10}, BODY_NONE},
        {"hip, right knee gone, dead", {3, 11, 9}, BODY_RIGHT_FOOT_BLOCK, 3, {3, 10, 8}, BODY_LEFT_FOOT_BLOCK},
        {"head", {}, BODY_NONE, 1, {}, BODY_NONE},
        {"hand block", {}, BODY_NONE, 12, {}, BODY_NONE},
    };
    // Fifteen cases in two looks make 30 fighters, 2.5 apart, from -36 to 36.5.
    float x = -36.0f;
    for (bool mesh : {false, true}) {
        for (const CutCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mesh ? " (mesh)" : " (stick)"));
            Ragdoll* victim = Enemy(x, false, mesh);
            x += 2.5f;
            if (!c.before.empty())
                cutter->DoBroken(victim, c.beforeEnd, L(c.before), b2Vec2(0, 60), false, false);
            if (!c.alsoBefore.empty())
                cutter->DoBroken(victim, BODY_NONE, L(c.alsoBefore), b2Vec2(0, 60), false, false);
            // Pieces pile up over the cases because nothing updates the cutter here, so the count
            // is taken after the earlier cuts and compared with the count after the hit.
            const size_t pieces = cutter->brokenParts.size();
            log.cuts.clear();
            Hit(victim, c.hit);
            if (c.list.empty()) {
                EXPECT_TRUE(log.cuts.empty());
                EXPECT_EQ(cutter->brokenParts.size(), pieces);
                continue;
            }
            // ASSERT rather than EXPECT, because the lines below read entry 0.
            ASSERT_EQ(log.cuts.size(), 1u);
            EXPECT_EQ(log.cuts[0].list, c.list);
            EXPECT_EQ(log.cuts[0].endPart, c.end);
            // The pivot stays; every part cut off meets nothing but (for a foot) the ground.
            EXPECT_TRUE(Intact(victim, c.list[0]));
            // Starts at 1 to skip the pivot. For {3, 11, 9} the hip stays whole, knee 11 must have
            // mask 0x8000 and foot 9 mask 0x0010.
            for (size_t i = 1; i < c.list.size(); ++i) {
                const int part = c.list[i];
                EXPECT_EQ(body_parts::Mask(victim->bone, part), part == 8 || part == 9 ? 0x0010 : 0x8000) << part;
            }
            ASSERT_EQ(cutter->brokenParts.size(), pieces + 1);
            // The cutter stores pieces by their base type. A mesh piece passes this cast and the
            // next one, a stick piece only this one.
            auto* piece = dynamic_cast<SkinBrokenPiece*>(cutter->brokenParts.back().get());
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(dynamic_cast<MeshSkinBrokenPart*>(piece) != nullptr, mesh);
            // The piece has one body for each list entry, pivot included, so {6, 4} gives two. The
            // hand or foot block is held apart in endBody.
            EXPECT_EQ(piece->bodies.size(), c.list.size());
            EXPECT_EQ(piece->endBody != nullptr, c.end != BODY_NONE);
            EXPECT_EQ(piece->GetBleedingBody(), piece->bodies.front());
            for (b2Body* body : piece->bodies) {
                // By Box2D's mask rule two pieces pass through each other: the category 0x0001 is
                // not in the mask 0x0010, which lets them meet the ground.
                const b2Filter filter = body->GetFixtureList()->GetFilterData();
                EXPECT_EQ(filter.categoryBits, 0x0001);
                EXPECT_EQ(filter.maskBits, 0x0010);
            }
            if (auto* m = dynamic_cast<MeshSkinBrokenPart*>(piece)) {
                // One clothes picture per part cut off, drawn in the clothes' limb images.
                EXPECT_EQ(m->parts.size(), c.list.size() - 1);
                for (const MeshSkinBrokenPart::ClothesPart& p : m->parts)
                    EXPECT_NE(p.sprite, nullptr);
            }
        }
    }
}

TEST_F(Dismember, NeckAndHipHitsPickASideAtRandom)
{
    int left = 0, right = 0;
    // Twelve fresh fighters make a one-sided result unlikely: at even odds, all neck hits would
    // fall on one side about once in 2048 runs.
    for (int i = 0; i < 12; ++i) {
        Ragdoll* victim = Enemy(-30.0f + 5.0f * static_cast<float>(i));
        log.cuts.clear();
        Hit(victim, 2);
        ASSERT_EQ(log.cuts.size(), 1u);
        // A reference into the log, so it must be read before the log is cleared for the hip hit.
        const Parts& l = log.cuts[0].list;
        ASSERT_EQ(l.size(), 3u);
        (l[1] == BODY_LEFT_ELBOW ? left : right)++;
        log.cuts.clear();
        Hit(victim, 3);
        ASSERT_EQ(log.cuts.size(), 1u);
        // Only the shape of the hip cut is checked, as either leg may go; the counts below cover
        // the neck hits.
        EXPECT_TRUE(log.cuts[0].list == (Parts{3, 10, 8}) || log.cuts[0].list == (Parts{3, 11, 9}));
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(Dismember, ALivingFighterKeepsItsLastLegUnlessHitOnTheKneeAboveAMissingShin)
{
    cutter->breakArmedRagdolls = true;
    Ragdoll* victim = Enemy(0.0f, true);
    // Takes the whole right leg, so the left one is the last and the living fighter must keep it
    // through the next two hits.
    cutter->DoBroken(victim, BODY_RIGHT_FOOT_BLOCK, L({3, 11, 9}), b2Vec2(0, 60), false, false);
    Hit(victim, 3);  // hip
    Hit(victim, 8);  // foot of the last leg
    EXPECT_TRUE(log.cuts.empty());
    EXPECT_TRUE(Intact(victim, 10));
    // DoBroken does not apply the last-leg rule, which makes it the way to reach this state: knee
    // 10 on, shin gone. A hit on that knee then takes it off at the hip.
    cutter->DoBroken(victim, BODY_LEFT_FOOT_BLOCK, L({10, 8}), b2Vec2(0, 60), false, false);
    Hit(victim, 10);
    ASSERT_EQ(log.cuts.size(), 1u);
    EXPECT_EQ(log.cuts[0].list, (Parts{3, 10}));
    // A living fighter with both shins loses the one whose partner is whole.
    Ragdoll* other = Enemy(10.0f, true);
    // Both shins are still on, so the right one may go. That turns the left into the last, and the
    // hit on foot 8 must do nothing.
    Hit(other, 9);
    ASSERT_EQ(log.cuts.size(), 2u);
    EXPECT_EQ(log.cuts[1].list, (Parts{11, 9}));
    Hit(other, 8);  // the right shin is gone now: the left is its last
    EXPECT_EQ(log.cuts.size(), 2u);
}

TEST_F(Dismember, OnlyCuttingItemHitsOnEnemiesThatMayBeCutSeverAnything)
{
    struct Case {
        const char* name;
        // Changes the fresh dead enemy, or the shared blade, just before the hit.
        std::function<void(Ragdoll*)> setUp;
        HitType type;
        bool cuts;
    };
    const Case cases[] = {
        {"a dead enemy", [](Ragdoll*) {}, HIT_ITEM, true},
        {"a punch", [](Ragdoll*) {}, HIT_NORMAL, false},
        {"a strong blow", [](Ragdoll*) {}, HIT_STRONG, false},
        {"a stunning blow", [](Ragdoll*) {}, HIT_STUN, false},
        {"an item that does not cut", [this](Ragdoll*) { blade.cut = false; }, HIT_ITEM, false},
        {"the player", [](Ragdoll* f) { f->type = 1; }, HIT_ITEM, false},
        {"dying time just under 30", [](Ragdoll* f) { f->dyingTime = 29.9f; }, HIT_ITEM, false},
        {"dying time 30", [](Ragdoll* f) { f->dyingTime = 30.0f; }, HIT_ITEM, true},
        {"a costume", [](Ragdoll* f) {
             f->skin->clothes.reset(new Costume());
         }, HIT_ITEM, false},
        {"cover clothes", [](Ragdoll* f) {
             f->skin->clothes.reset(new CoverClothes("game_images/skinx/ninja"));
         }, HIT_ITEM, true},
        {"a living unarmed enemy", [](Ragdoll* f) { f->bone->SetHealth(50.0f); }, HIT_ITEM, true},
        {"a living enemy with a skill", [](Ragdoll* f) {
             f->bone->SetHealth(50.0f);
             f->skill.reset(new RDSkillFire(f->bone->Physics(), true));
         }, HIT_ITEM, false},
        {"a living armed enemy", [](Ragdoll* f) {
             f->bone->SetHealth(50.0f);
             f->TakeItem(std::unique_ptr<RDItem>(new TestBlade()), BODY_RIGHT_HAND_BLOCK);
         }, HIT_ITEM, false},
        {"a dead armed enemy", [](Ragdoll* f) { f->TakeItem(std::unique_ptr<RDItem>(new TestBlade()), BODY_RIGHT_HAND_BLOCK); }, HIT_ITEM,
         true},
    };
    float x = -30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row turns cutting off on the shared blade, so it is set again for each row.
        blade.cut = true;
        Ragdoll* victim = Enemy(x);
        x += 4.0f;
        c.setUp(victim);
        log.cuts.clear();
        // The hit type varies here, so the Hit helper does not fit. The blow lands on the left
        // hand while the armed rows hold their weapon in the right, so they test the rule for
        // armed fighters and not the one for the hand that holds the weapon.
        world->RagdollBeAttacked(victim, victim->bone->LeftHand(), 10.0f, b2Vec2(1, 0), c.type, &blade);
        EXPECT_EQ(!log.cuts.empty(), c.cuts);
    }
}

TEST_F(Dismember, ArmedEnemiesAreCutWhenTheModeAllowsItButNotThroughTheArmedHand)
{
    cutter->breakArmedRagdolls = true;
    Ragdoll* victim = Enemy(0.0f, true);
    // The fighter takes ownership through the unique_ptr below; this pointer stays usable for the
    // comparison because the sword remains in the hand.
    auto* sword = new TestBlade();
    sword->dropQuantity = 0;  // a weapon that is never returned
    victim->TakeItem(std::unique_ptr<RDItem>(sword), BODY_LEFT_HAND_BLOCK);
    Hit(victim, 4);
    EXPECT_TRUE(log.cuts.empty());
    EXPECT_EQ(victim->LeftItem(), sword);
    // The right hand is empty, so its arm is cut even though the fighter is alive and armed.
    Hit(victim, 5);
    ASSERT_EQ(log.cuts.size(), 1u);
    EXPECT_EQ(log.cuts[0].list, (Parts{7, 5}));
}

TEST_F(Dismember, ACutHandDropsAReturnableWeaponAndThatFighterLosesNoFurtherWholeArm)
{
    Ragdoll* victim = Enemy(0.0f);
    auto* sword = new TestBlade();
    // A positive quantity makes the weapon returnable, and the same number comes back as its
    // remaining uses.
    sword->dropQuantity = 3;
    victim->TakeItem(std::unique_ptr<RDItem>(sword), BODY_LEFT_HAND_BLOCK);
    auto* refused = new TestBlade();
    refused->dropQuantity = 2;
    // The quantity alone would allow a drop, so this row shows that a refusal from Respaw is
    // enough to keep the arm on.
    refused->respaw = false;
    Ragdoll* other = Enemy(10.0f);
    other->TakeItem(std::unique_ptr<RDItem>(refused), BODY_RIGHT_HAND_BLOCK);

    Hit(victim, 4);
    ASSERT_EQ(log.cuts.size(), 1u);
    EXPECT_EQ(victim->LeftItem(), nullptr);
    EXPECT_FLOAT_EQ(sword->groundLife, 300.0f);
    EXPECT_EQ(sword->usesLeft, 3);
    // The sword has passed from the fighter to the world, which lists it among its loose items.
    const std::vector<RDItem*> loose = world->GetItemList();
    EXPECT_NE(std::find(loose.begin(), loose.end(), sword), loose.end());
    // The other arm is whole and its hand empty, but the fighter has been disarmed once.
    Hit(victim, 5);
    EXPECT_EQ(log.cuts.size(), 1u);
    // A stump can still be cut at the shoulder: no hand goes with it.
    Hit(victim, 6);
    ASSERT_EQ(log.cuts.size(), 2u);
    EXPECT_EQ(log.cuts[1].list, (Parts{2, 6}));
    // An item that will not go back keeps the arm on.
    Hit(other, 5);
    EXPECT_EQ(log.cuts.size(), 2u);
    EXPECT_EQ(other->RightItem(), refused);
}

TEST_F(Dismember, AStabCutHitsThePivotAndBleedsButAPlainCutDoesNeither)
{
    // This plug-in bleeds from the fighter's parts. The cutter has a bleeding effect of its own
    // for the severed pieces, and the two are counted apart below.
    auto* bleeding = world->AddPlugin(std::make_unique<RDWPBleedingEffect>());
    Ragdoll* victim = Enemy(0.0f);
    blade.stab = true;
    hits->hits.clear();
    Hit(victim, 4);  // the hand: the elbow is the pivot
    ASSERT_EQ(log.cuts.size(), 1u);
    EXPECT_TRUE(log.cuts[0].hitPivot);
    EXPECT_TRUE(log.cuts[0].bleed);
    ASSERT_EQ(hits->hits.size(), 2u);  // the pivot hit reaches the plug-ins inside the first
    // The extra hit lands on the stump with no damage and with the cutter's own item as source, so
    // it opens a wound without hurting the fighter again.
    EXPECT_EQ(hits->hits[0].body, victim->bone->LeftElbow());
    EXPECT_FLOAT_EQ(hits->hits[0].damage, 0.0f);
    EXPECT_EQ(hits->hits[0].type, HIT_ITEM);
    EXPECT_EQ(hits->hits[0].source, &cutter->cutItem);
    EXPECT_EQ(cutter->bleeding.emiters.size(), 1u);
    // The bleeding plug-in opened a wound on the stump.
    EXPECT_EQ(bleeding->emiters.size(), 2u);

    hits->hits.clear();
    Hit(victim, 7);  // the elbow is its own pivot
    ASSERT_EQ(log.cuts.size(), 2u);
    // The blow has already landed on the pivot, so no second hit is sent, though the piece still
    // bleeds.
    EXPECT_FALSE(log.cuts[1].hitPivot);
    EXPECT_EQ(hits->hits.size(), 1u);

    blade.stab = false;
    Hit(victim, 10);
    ASSERT_EQ(log.cuts.size(), 3u);
    EXPECT_FALSE(log.cuts[2].hitPivot);
    EXPECT_FALSE(log.cuts[2].bleed);
    // Still the two wounds of the stab cuts; the plain cut at the knee added none.
    EXPECT_EQ(cutter->bleeding.emiters.size(), 2u);
}

TEST_F(Dismember, RecordsThatAreNotCutsAreIgnored)
{
    Ragdoll* victim = Enemy(0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Bad {
        const char* name;
        Ragdoll* victim;
        BodyTypeEnum end;
        Parts list;
        b2Vec2 impulse;
    };
    // Each row breaks one rule: a fighter must be given, the list must have two or three parts
    // from 1 to 11, the end part must be a block or none, and the impulse must be finite.
    const Bad bad[] = {
        {"no fighter", nullptr, BODY_LEFT_HAND_BLOCK, {6, 4}, b2Vec2(0, 60)},
        {"empty list", victim, BODY_NONE, {}, b2Vec2(0, 60)},
        {"one entry", victim, BODY_NONE, {6}, b2Vec2(0, 60)},
        {"four entries", victim, BODY_NONE, {2, 6, 4, 12}, b2Vec2(0, 60)},
        {"part 0", victim, BODY_NONE, {6, 0}, b2Vec2(0, 60)},
        {"part 16", victim, BODY_NONE, {6, 16}, b2Vec2(0, 60)},
        {"negative part", victim, BODY_NONE, {-3, 4}, b2Vec2(0, 60)},
        {"end part 4", victim, BODY_LEFT_HAND, {6, 4}, b2Vec2(0, 60)},
        {"end part 16", victim, static_cast<BodyTypeEnum>(16), {6, 4}, b2Vec2(0, 60)},
        {"NaN impulse", victim, BODY_LEFT_HAND_BLOCK, {6, 4}, b2Vec2(nan, 60)},
        {"infinite impulse", victim, BODY_LEFT_HAND_BLOCK, {6, 4}, b2Vec2(0, inf)},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        // Pivot hit and bleeding are both asked for, so a record that was refused only halfway
        // would show up as a hit or a wound.
        cutter->DoBroken(b.victim, b.end, L(b.list), b.impulse, true, true);
        EXPECT_TRUE(cutter->brokenParts.empty());
        EXPECT_TRUE(cutter->bleeding.emiters.empty());
        EXPECT_TRUE(hits->hits.empty());
        // The same victim serves all rows, so every part must still be whole for the next row and
        // for the good record at the end.
        for (int part = 1; part <= 11; ++part)
            EXPECT_TRUE(Intact(victim, part)) << part;
    }
    // A good record from outside is made, and not reported back.
    cutter->DoBroken(victim, BODY_LEFT_HAND_BLOCK, L({6, 4}), b2Vec2(0, 60), false, false);
    EXPECT_EQ(cutter->brokenParts.size(), 1u);
    EXPECT_TRUE(log.cuts.empty());
}

// A blade body resting on the victim's parts, touching them.
class ContactCut : public Dismember {
protected:
    void Lay(Ragdoll* victim)
    {
        b2BodyDef def;
        // A kinematic body is moved neither by gravity nor by contacts, so the blade stays where
        // it is laid.
        def.type = b2_kinematicBody;
        def.position = victim->bone->LeftElbow()->GetPosition();
        bladeBody = physics->world->CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half sizes, so the blade is 4 by 4 and covers parts near the left elbow.
        box.SetAsBox(2.0f, 2.0f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.filter.categoryBits = 0xFFFF;  // meets the fighter's parts
        bladeBody->CreateFixture(&fixture);
        blade.body = bladeBody;
        blade.instant = false;
        // Must run before the hit: a watch notes the touched parts as it starts, and without a
        // step Box2D would have no contacts to read.
        physics->Update();  // contacts are found in a step
    }
    // Owned by the physics world, which is why a test can destroy it there to see how a watch
    // copes.
    b2Body* bladeBody = nullptr;
};

TEST_F(ContactCut, ABladeCutsAmongThePartsItTouchesWithinSixFrames)
{
    Ragdoll* victim = Enemy(0.0f, true);
    Lay(victim);
    Hit(victim, 6);
    ASSERT_EQ(cutter->watchers.size(), 1u);
    // Checked before any update, so these parts come from the contacts that Lay prepared.
    EXPECT_GE(cutter->watchers[0]->touched.size(), 1u);
    EXPECT_TRUE(log.cuts.empty());
    // The limit is six updates, but the watch may end sooner, so the loop stops as soon as it is
    // gone.
    for (int i = 0; i < 6 && !cutter->watchers.empty(); ++i)
        world->Update(context);
    EXPECT_TRUE(cutter->watchers.empty());
    EXPECT_EQ(log.cuts.size(), 1u);  // one limb of a living fighter
}

TEST_F(ContactCut, AWatchEndsWithoutACutWhenTheFighterLeavesAndCutsAtOnceWhenTheBladeGoes)
{
    Ragdoll* leaving = Enemy(0.0f, true);
    Lay(leaving);
    Hit(leaving, 6);
    ASSERT_EQ(cutter->watchers.size(), 1u);
    cutter->GoodbyeRagdoll(leaving);
    EXPECT_TRUE(cutter->watchers.empty());
    EXPECT_TRUE(log.cuts.empty());

    // The cutter was only told that the fighter left; the fighter still stands in the scene, so a
    // new hit can start a second watch.
    Hit(leaving, 6);
    ASSERT_EQ(cutter->watchers.size(), 1u);
    physics->world->DestroyBody(bladeBody);
    // The pointer is cleared as the body is destroyed, before any update, so the watch does not
    // read a dead body.
    EXPECT_EQ(cutter->watchers[0]->itemBody, nullptr);
    // The parts noted earlier are enough for the cut, so it comes in the very next update instead
    // of waiting out the frames.
    world->Update(context);
    EXPECT_TRUE(cutter->watchers.empty());
    EXPECT_EQ(log.cuts.size(), 1u);
}

TEST_F(Dismember, APieceTremblesInItsLastTwentyFramesAndEndsInACloud)
{
    Ragdoll* victim = Enemy(0.0f);
    blade.stab = true;
    Hit(victim, 10);
    ASSERT_EQ(cutter->brokenParts.size(), 1u);
    auto* piece = dynamic_cast<SkinBrokenPiece*>(cutter->brokenParts[0].get());
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(cutter->bleeding.emiters.size(), 1u);
    SetWorldSpeed(0.5f);
    // A piece lives 120 frame units. Eighty updates at half speed use up 40 and leave 80.
    for (int i = 0; i < 80; ++i)
        cutter->Update(context);
    EXPECT_FLOAT_EQ(piece->life, 80.0f);  // slow motion: it lives longer
    SetWorldSpeed(1.0f);
    // At full speed 61 more updates leave 19, just inside the last 20 units where trembling
    // starts.
    for (int i = 0; i < 61; ++i)
        cutter->Update(context);
    ASSERT_EQ(cutter->brokenParts.size(), 1u);
    EXPECT_LT(piece->life, 20.0f);
    // Trembling: the points move from draw to draw while the bodies stand still.
    const auto first = Only(DrawnBy([&](GameGraphic* g) { piece->Draw(g); }), "game_images/skin/stick/point");
    // No update runs between the two draws, so a difference in position can only come from the
    // drawing.
    const auto second = Only(DrawnBy([&](GameGraphic* g) { piece->Draw(g); }), "game_images/skin/stick/point");
    // The cut {10, 8} gives the piece two bodies, and each is drawn as one point.
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(first[0].centre.x, second[0].centre.x);
    EXPECT_LT(std::fabs(first[0].centre.x - piece->bodies[0]->GetPosition().x), 0.1f);
    // Of the 19 units left, 18 pass here and the piece must still exist; the single update after
    // them brings its life to 0. The piece pointer must not be used after that.
    for (int i = 0; i < 18; ++i)
        cutter->Update(context);
    EXPECT_EQ(cutter->brokenParts.size(), 1u);  // ends at 120 frame units
    cutter->Update(context);
    EXPECT_TRUE(cutter->brokenParts.empty());
    EXPECT_EQ(cutter->clouds.size(), 1u);
    EXPECT_TRUE(cutter->bleeding.emiters.empty());  // the stump stops with its piece
}

}  // namespace
