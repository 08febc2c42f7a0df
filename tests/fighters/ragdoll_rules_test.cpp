// The fighter's own rules between its control and its body: steering, strikes, hands.

#include "app/data/GameSoundManager.h"
#include "fighters/body/SoundText.h"
#include "fighters/held/RDItem.h"
#include "ragdoll_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ragdoll_test::CountingRagdoll;
using ragdoll_test::RagdollScene;

// Answers true to `IsThrowItem`, which makes a strike by the hand holding it a throw.
class ThrowingStar : public RDItem {
public:
    ThrowingStar() : RDItem(ITEM_SHURIKEN) {}
    bool IsThrowItem() override { return true; }
};

// An item of a given kind that stabs or not, as a hit's source.
class Blade : public RDItem {
public:
    // Stabbing is chosen apart from the kind, so a table row can combine them freely.
    Blade(RDItemTypeEnum type, bool stab) : RDItem(type), stabs(stab) {}
    bool IsStabItem() override { return stabs; }
    bool stabs;
};

// The sound words a fighter shows, in order, with where.
class WordLog : public SoundText {
public:
    struct Word {
        int kind;
        b2Vec2 at;
    };
    void AddSoundText(SoundTextEnum kind, const b2Vec2& position) override { words.push_back(Word{kind, position}); }
    std::vector<Word> words;
};

class FighterRules : public RagdollScene {
protected:
    FighterRules()
    {
        // CountingRagdoll records the jumps and strikes the fighter asks of its body, so tests can
        // check the request and not just the resulting motion. The frames after it let the fighter
        // come to stand; the steering test asserts that it is anchored.
        fighter = AddFighterAs<CountingRagdoll>(0.0f, -1);
        Run(40);
    }
    // Reads the sounds still in the playing list, so a test must clear that list before the action
    // it wants to hear alone.
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> names;
        for (const auto& played : context->soundManager->playing)
            names.push_back(played->name);
        return names;
    }
    b2Vec2 Hip() { return fighter->bone->Hip()->GetPosition(); }
    float LowestFoot()
    {
        return std::min(fighter->bone->LeftFoot()->GetPosition().y, fighter->bone->RightFoot()->GetPosition().y);
    }

    CountingRagdoll* fighter = nullptr;
};

TEST_F(FighterRules, SteeringByWhereThePointLies)
{
    ASSERT_TRUE(fighter->bone->IsAnchored());
    // Steering distances scale with the body height, so the points below are given as multiples of
    // it.
    const float H = fighter->bone->Height();

    // Close to the hip: lie down and stay down.
    fighter->MovingControl(Hip() + b2Vec2(0.5f * H, 0.0f));
    EXPECT_TRUE(fighter->bone->KeepsLying());
    EXPECT_TRUE(fighter->jumps.empty());
    Run(40);

    // Anywhere else stands it up again; far to the side it walks there.
    fighter->MovingControl(Hip() + b2Vec2(-5.0f * H, 0.0f));
    EXPECT_FALSE(fighter->bone->KeepsLying());
    // The point lies to the left, at negative x, and the direction reported for that is 1.
    EXPECT_EQ(fighter->bone->MoveDirection(), 1);
    fighter->StopMoving();
    // Gives the body time to get up and settle, since the jump is judged by the height above the
    // lowest foot.
    Run(80);

    // High above the feet: a jump toward the point at speed 60.
    fighter->jumps.clear();
    // The height is measured from the lower foot but the jump direction from the hip, so the two
    // origins must not be mixed up.
    const b2Vec2 high(Hip().x + 2.0f, LowestFoot() + 1.2f * H);
    const b2Vec2 d = high - Hip();
    fighter->MovingControl(high);
    ASSERT_EQ(fighter->jumps.size(), 1u);
    EXPECT_EQ(fighter->jumps[0].type, JUMP_DIRECTED);
    // For a directed jump `at` holds a velocity, not a place: its length is the speed, and divided
    // by 60 it is the unit vector from the hip to the point.
    EXPECT_NEAR(fighter->jumps[0].at.Length(), 60.0f, 1e-3f);
    EXPECT_NEAR(fighter->jumps[0].at.x / 60.0f, d.x / d.Length(), 1e-4f);
}

TEST_F(FighterRules, SteeringBelowTheFeetDropsThroughThePlatform)
{
    const float H = fighter->bone->Height();
    // One height to the side keeps the point out of the lying range around the hip, and one unit
    // below the feet makes it a drop.
    fighter->MovingControl(b2Vec2(Hip().x + 1.0f * H, LowestFoot() - 1.0f));
    ASSERT_EQ(fighter->jumps.size(), 1u);
    EXPECT_EQ(fighter->jumps[0].type, JUMP_DOWN);
    // The drop is a fixed downward velocity; the sideways offset of the point has no part in it.
    EXPECT_EQ(fighter->jumps[0].at, b2Vec2(0.0f, -50.0f));
}

TEST_F(FighterRules, InTheAirSteeringOnlyAimsUnlessARejumpIsDue)
{
    fighter->bone->DoJump(JUMP_DIRECTED, b2Vec2(0.0f, 30.0f));
    Run(2);
    ASSERT_FALSE(fighter->bone->IsAnchored());
    // The jump just made must not count, so that `Jumping()` below tells only what the steering
    // did.
    RDBoneTestAccess::Motion(fighter->bone).jumpFlag = false;
    const b2Vec2 aim(20.0f, 30.0f);
    fighter->MovingControl(aim);
    EXPECT_EQ(fighter->bone->AirTarget(), aim);
    EXPECT_FLOAT_EQ(fighter->bone->JumpSpeed(), 50.0f);
    EXPECT_FALSE(fighter->bone->Jumping());

    // A positive count means a second jump is due. The same aim that was merely stored before now
    // starts a jump.
    fighter->rejumpTicks = 3.0f;
    fighter->MovingControl(aim);
    EXPECT_TRUE(fighter->bone->Jumping()) << "jumps again toward the aim";
    EXPECT_FALSE(fighter->bone->JumpPending());
}

TEST_F(FighterRules, RefusedAndLockedStrikes)
{
    struct Case {
        const char* name;
        bool locked;
        float energy;
        bool ok;
        bool refused;
        bool shout;
    };
    // Lack of energy and a lock both fail, but only the first marks the strike as refused. No
    // failed strike shouts.
    const Case cases[] = {
        {"allowed", false, 30.0f, true, false, true},
        {"no energy", false, 0.0f, false, true, false},
        {"locked", true, 30.0f, false, false, false},
    };
    for (const Case& c : cases) {
        // Each row must start idle and silent: a strike, a sound or a refusal left by the row
        // before would decide this one.
        fighter->bone->ForceStopAttack();
        context->soundManager->playing.clear();
        fighter->attackRefused = false;
        fighter->attackLocked = c.locked;
        fighter->bone->SetEnergy(c.energy);
        const bool ok = fighter->Attack(ATTACK_LEFT_FOOT, Hip() + b2Vec2(8.0f, 0.0f), 1.0f, false);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(fighter->attackRefused, c.refused) << c.name;
        const std::vector<std::string> sounds = Sounds();
        EXPECT_EQ(!sounds.empty(), c.shout) << c.name;
        if (!sounds.empty()) {
            // `rfind` with position 0 returns 0 only if the name starts with the text, so any of
            // several attack sounds passes.
            EXPECT_EQ(sounds[0].rfind("attack", 0), 0u) << sounds[0];
        }
    }
}

TEST_F(FighterRules, AStrikeWhileStrikingIsRefusedOnlyWhenIdleIsAsked)
{
    ASSERT_TRUE(fighter->Attack(ATTACK_LEFT_FOOT, Hip() + b2Vec2(8.0f, 0.0f), 1.0f, false));
    // The last argument asks for an idle body. The kick above is still running because no frame
    // has passed, so this one is turned down.
    EXPECT_FALSE(fighter->Attack(ATTACK_RIGHT_FOOT, Hip() + b2Vec2(8.0f, 0.0f), 1.0f, true));
    EXPECT_TRUE(fighter->attackRefused);
}

TEST_F(FighterRules, AThrowStrikesWithFourTenthsOfThePower)
{
    fighter->TakeItem(std::unique_ptr<RDItem>(new ThrowingStar()), BODY_RIGHT_HAND_BLOCK);
    ASSERT_TRUE(fighter->AttackControl(ATTACK_RIGHT_HAND, Hip() + b2Vec2(10.0f, 2.0f), 1.0f, false));
    ASSERT_EQ(fighter->attacks.size(), 1u);
    // The throw is recognised from the item in the striking hand: 1.0 x 0.4 = 0.4.
    EXPECT_FLOAT_EQ(fighter->attacks[0].power, 0.4f);
    EXPECT_TRUE(RDBoneTestAccess::Attack(fighter->bone).throwStrike);
    EXPECT_TRUE(RDBoneTestAccess::Attack(fighter->bone).stopAtGround);
    // The other hand holds nothing to throw: full power.
    fighter->bone->ForceStopAttack();
    ASSERT_TRUE(fighter->AttackControl(ATTACK_LEFT_HAND, Hip() + b2Vec2(10.0f, 2.0f), 1.0f, false));
    EXPECT_FLOAT_EQ(fighter->attacks[1].power, 1.0f);
    // A throw of no power is refused before it starts.
    fighter->bone->ForceStopAttack();
    EXPECT_FALSE(fighter->AttackControl(ATTACK_RIGHT_HAND, Hip() + b2Vec2(10.0f, 2.0f), 0.0f, false));
    // The count stays at two, so the strike of no power never reached the body.
    EXPECT_EQ(fighter->attacks.size(), 2u);
}

TEST_F(FighterRules, HandsAnswerWhichHandHoldsAndWhichMayPickUp)
{
    // Kept as a raw pointer to compare with later. The fighter owns it from `TakeItem` on.
    auto* left = new ThrowingStar();
    EXPECT_EQ(fighter->GetFreeHandToPickUpItem(), BODY_NONE) << "no hand may pick up";
    fighter->SetPickupItemAbility(true, false, false);
    EXPECT_EQ(fighter->GetFreeHandToPickUpItem(), BODY_LEFT_HAND_BLOCK);
    EXPECT_TRUE(fighter->CanPickupItem());
    fighter->TakeItem(std::unique_ptr<RDItem>(left), BODY_LEFT_HAND_BLOCK);
    // The left hand is full and the right one, though empty, has no permission. Both conditions
    // must hold for a hand to be offered.
    EXPECT_EQ(fighter->GetFreeHandToPickUpItem(), BODY_NONE);
    EXPECT_FALSE(fighter->CanPickupItem());
    fighter->SetPickupItemAbility(true, true, false);
    EXPECT_EQ(fighter->GetFreeHandToPickUpItem(), BODY_RIGHT_HAND_BLOCK);
    EXPECT_EQ(fighter->GetRDPartHoldingItem(left), BODY_LEFT_HAND_BLOCK);
    // The right hand is empty, yet a null item must not be matched to it.
    EXPECT_EQ(fighter->GetRDPartHoldingItem(nullptr), BODY_NONE);
    EXPECT_EQ(fighter->GetUsingItem(BODY_NONE), left) << "either hand's item";
    EXPECT_EQ(fighter->GetUsingItem(BODY_RIGHT_HAND_BLOCK), nullptr);
}

TEST_F(FighterRules, AHitSoundsAndShowsItsWordByItsType)
{
    struct Case {
        const char* name;
        HitType type;
        RDItemTypeEnum item;  // ITEM_NONE: no source
        bool stab;
        const char* sound;    // prefix of the sound played, or null
        int word;             // -1: none
        bool atHead;          // the word stands at the head, else at the part hit
    };
    const Case cases[] = {
        {"normal", HIT_NORMAL, ITEM_NONE, false, "hit", 0, false},
        {"strong", HIT_STRONG, ITEM_NONE, false, "hit_strong", 1, false},
        {"stun", HIT_STUN, ITEM_NONE, false, "hit_strong", 1, false},
        {"stabbing item", HIT_ITEM, ITEM_SWORD, true, nullptr, 6, true},
        {"lightsaber", HIT_ITEM, ITEM_LIGHTSABER, false, nullptr, 13, false},
        {"laser", HIT_ITEM, ITEM_LAZER, false, nullptr, 13, false},
        {"hammer", HIT_ITEM, ITEM_HAMMER, false, nullptr, -1, false},
        {"item without source", HIT_ITEM, ITEM_NONE, false, nullptr, -1, false},
        {"blast", HIT_BLAST, ITEM_NONE, false, nullptr, -1, false},
    };
    WordLog log;
    fighter->soundText = &log;
    // A part away from the head, so that the two possible places for the word differ.
    b2Body* part = fighter->bone->LeftKnee();
    for (const Case& c : cases) {
        log.words.clear();
        context->soundManager->playing.clear();
        Blade blade(c.item, c.stab);
        // The blade is built in every row but passed on only when the row names an item; otherwise
        // the source is null, which a HIT_ITEM must also survive.
        fighter->BeAttacked(part, 1.0f, b2Vec2(1.0f, 0.0f), c.type, c.item == ITEM_NONE ? nullptr : &blade);
        const std::vector<std::string> sounds = Sounds();
        if (c.sound == nullptr) {
            EXPECT_TRUE(sounds.empty()) << c.name;
        } else {
            ASSERT_EQ(sounds.size(), 1u) << c.name;
            EXPECT_EQ(sounds[0].rfind(c.sound, 0), 0u) << c.name << ": " << sounds[0];
        }
        if (c.word < 0) {
            EXPECT_TRUE(log.words.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(log.words.size(), 1u) << c.name;
        EXPECT_EQ(log.words[0].kind, c.word) << c.name;
        // The positions can be compared exactly because no frame runs between the hit and this
        // read.
        const b2Vec2 where = c.atHead ? fighter->bone->Head()->GetPosition() : part->GetPosition();
        EXPECT_EQ(log.words[0].at, where) << c.name;
    }
    // A clash plays the block and shows the plain hit word where the strikes met.
    log.words.clear();
    context->soundManager->playing.clear();
    const b2Vec2 clash(3.0f, 4.0f);
    // With no part given, the word can only be placed by the clash point.
    fighter->BeBlocked(nullptr, clash);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"attack_block"});
    ASSERT_EQ(log.words.size(), 1u);
    EXPECT_EQ(log.words[0].kind, 0);
    EXPECT_EQ(log.words[0].at, clash);
    // The log is a local and the fighter outlives it, so the pointer must be dropped before the
    // test returns.
    fighter->soundText = nullptr;
}

TEST_F(FighterRules, AnInactiveFighterIsFrozenOutOfTheWorld)
{
    const b2Vec2 before = Hip();
    fighter->SetActive(false);
    Run(30);
    // An exact match: a body that was still simulated would at least sway within thirty frames.
    EXPECT_EQ(Hip(), before);
    EXPECT_TRUE(world->GetRagdollList().empty());
    fighter->SetActive(true);
    EXPECT_TRUE(fighter->bone->Hip()->IsEnabled());
}

}  // namespace
