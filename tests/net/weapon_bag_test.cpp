// The co-op weapon bag: the row it offers, picks on the host and on a joiner, the host's
// hand-out and how it follows use, counts reaching the save, and the choices and counts a
// hostile peer may send.

#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "modes/shared/WeaponBag.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/bag/NetWBag.h"
#include "tests/modes/hud_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Plays the host, the joiner and the link between them inside one scene, where the fighter's
// bagWeaponType and bagWeaponCount are the state that everything shares. On the host a pick ends
// up in those two fields, NetWBagItem::Update arms the hands from them and lowers the count with
// use, and NetWBag::Update carries the new count to the button and the setting. A joiner's pick
// goes to its delegate instead: Deliver copies it onto the host's fighter, and Replicate brings
// the host's answer back to the replica. Each step sees only what the one before it left, so the
// order of these calls decides what a test observes.
struct Choice {
    int type;
    int count;
};

// Keeps each request instead of sending it, so a test can check that none was made, or hold one
// back until it calls Deliver. A request of type 0 puts the weapon away.
class Joiner : public NetWBagDelegate {
public:
    void DidUseBagWeapon(RDItemTypeEnum type, int count) override { sent.push_back({type, count}); }
    std::vector<Choice> sent;
};

class Bag : public hud_test::HudScene {
protected:
    Bag() : factory(physics, nullptr)
    {
        // The global points at a member of this fixture, so the destructor has to clear it, or it
        // would dangle once the test is over.
        RD_FACTORY = &factory;
        // Gloves 30, kunai none, sabres 5, shuriken 2, swords 4; the kunai get no button.
        setting()->weapons = {15, 30, 24, 0, 3, 5, 1, 2, 2, 4};
        // The weapons above are pairs of type and count; this list holds types alone, and its
        // order is the order of the row. With type 24 at count 0, the row comes out as 15, 3, 1,
        // 2.
        setting()->equipWeapons = {15, 24, 3, 1, 2};
    }
    // A destructor's body runs before the members and the base class are destroyed, so the items
    // leave the hands while the factory still exists. The fighters are raw pointers, so the world
    // must still hold them here.
    ~Bag() override
    {
        for (NetRagdoll* fighter : fighters)
            WeaponBag::EmptyHands(fighter);
        RD_FACTORY = nullptr;
    }

    // The world takes ownership of the fighter, and the pointer handed back only borrows it. Each
    // fighter is also listed in fighters so that the destructor can empty its hands.
    NetRagdoll* AddNetFighter(float x, int group, int owner)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, b2Vec2(x, 4.5f), 2.0f, group, RDBoneDef());
        bone->ResetHealth(900.0f);
        bone->ResetEnergy(30.0f);
        auto* fighter = new NetRagdoll(nullptr);
        fighter->SetBone(std::move(bone));
        fighter->SetSkin(std::make_unique<RDSkin>());
        fighter->type = 1;
        fighter->ownerId = owner;
        world->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
        fighters.push_back(fighter);
        return fighter;
    }
    // A joiner's own fighter as its records place it: its bodies take no part in the physics.
    NetRagdoll* AddReplica(int owner)
    {
        // Host's fighter and replica share one world, so the replica is put at x = 30, well away
        // from the host's at 0, and under a group of its own.
        NetRagdoll* replica = AddNetFighter(30.0f, -3, owner);
        for (b2Body* body : replica->GetSyscBodies())
            body->SetEnabled(false);
        return replica;
    }
    // The host's record of `from` read by the joiner's replica `to` (its info part).
    static void Replicate(NetRagdoll* from, NetRagdoll* to)
    {
        std::string info = from->GetInfoData();
        // A fatal assertion returns only from this helper, not from the test that called it, so
        // after a failure here the test runs on with a stale replica.
        ASSERT_TRUE(to->ApplyInfoData(info.data())) << info;
    }
    // The joiner's request as the co-op host acts on it.
    static void Deliver(Joiner& joiner, NetRagdoll* onHost)
    {
        // Each request overwrites the one before, so with several queued the last one wins, and
        // with none queued the host's fields stay as they are. The list is emptied afterwards so
        // that a later size of 1 counts new requests only.
        for (Choice const& c : joiner.sent) {
            onHost->bagWeaponType = c.type;
            onHost->bagWeaponCount = c.count;
        }
        joiner.sent.clear();
    }
    static WeaponItem* Button(NetWBag& bag, int type)
    {
        for (WeaponItem* button : bag.buttons) {
            if (button->type == type)
                return button;
        }
        // Null tells that the type has no button, which is how the spent-button test sees it gone.
        // Callers that dereference the result directly must ask for a type that is in the row.
        return nullptr;
    }
    static std::vector<RDItem*> Held(NetRagdoll* fighter)
    {
        std::vector<RDItem*> held;
        if (fighter->LeftItem() != nullptr)
            held.push_back(fighter->LeftItem());
        // An item that both hands report is listed once, so the size counts items and not hands.
        if (fighter->RightItem() != nullptr && fighter->RightItem() != fighter->LeftItem())
            held.push_back(fighter->RightItem());
        return held;
    }
    // Reads the setting in memory; whether the count has also reached the file is a separate
    // question, which the test of every fifth change asks.
    int SavedCount(int type) { return WeaponBag::FindCount(setting()->weapons, type); }

    // The host's own fighter of owner `owner`, stood for 20 frames, with its bag's row laid
    // out and its hand-out.
    struct HostsBag {
        // Members are initialised in the order they are declared, not in the order of this list,
        // so player must stay declared ahead of bag and handOut, which are both built from it.
        HostsBag(Bag& scene, int owner) : player(scene.StoodFighter(owner)), bag(nullptr, player), handOut(player)
        {
            bag.InitListPosition();
        }
        NetRagdoll* player;
        NetWBag bag;
        NetWBagItem handOut;
    };
    // A joiner's fighter of owner 4 on the host, stood for 20 frames, and the joiner's own
    // replica of it with the bag on its phone, its row laid out.
    struct JoinersBag {
        // The order of declaration matters here too: the host's fighter has stood its 20 frames
        // before the replica is added, and joiner exists before bag is given its address.
        explicit JoinersBag(Bag& scene) : onHost(scene.StoodFighter(4)), own(scene.AddReplica(4)), bag(&joiner, own)
        {
            bag.InitListPosition();
        }
        NetRagdoll* onHost;
        NetRagdoll* own;
        Joiner joiner;
        NetWBag bag;
    };
    NetRagdoll* StoodFighter(int owner)
    {
        NetRagdoll* fighter = AddNetFighter(0.0f, -1, owner);
        Run(20);
        return fighter;
    }

    RagdollFactory factory;
    std::vector<NetRagdoll*> fighters;
};

// Types and counts are judged separately. Type 33 passes while 12, 21 and 26 fail, so the type
// check is no plain upper limit; for the count, 999 passes and 1000 does not. Type 0 means no
// choice and is valid only with count 0.
TEST(NetWBagChoice, OnlyWeaponsWithASaneCountAreChoices)
{
    struct Case {
        int type;
        int count;
        bool valid;
    } const cases[] = {
        {0, 0, true},       {3, 5, true},      {1, 1, true},         {33, 999, true},  
        {0, 5, false},      {3, 0, false},     {3, -1, false},       {3, 1000, false},  
        {2, 1000000000, false}, {4, 5, false}, {12, 5, false},       {21, 5, false},
        {26, 5, false},     {35, 5, false},    {38, 5, false},       {40, 5, false},
        {-2, 5, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(NetWBagItem::IsValidChoice(c.type, c.count), c.valid) << c.type << "," << c.count;
}

TEST_F(Bag, OffersTheOwnedEquippedWeaponsFromTheBottomLeft)
{
    NetRagdoll* player = AddNetFighter(0.0f, -1, -1);
    NetWBag bag(nullptr, player);
    bag.InitListPosition();
    EXPECT_FALSE(bag.replica);
    ASSERT_EQ(bag.buttons.size(), 4u) << "no button for a count of 0";
    // Type 24 leaves no gap: type 3 follows 15 directly, and the four buttons stand at x = -31,
    // -22, -13 and -4.
    int const types[] = {15, 3, 1, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bag.buttons[i]->type, types[i]);
        EXPECT_FLOAT_EQ(bag.buttons[i]->button->sprite->position.x, -31.0f + 9.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(bag.buttons[i]->button->sprite->position.y, -24.5f);
        EXPECT_FLOAT_EQ(bag.buttons[i]->button->margin, 1.0f);
    }
}

TEST_F(Bag, TheHostsPickArmsOneOrBothHandsAndASecondPickPutsItAway)
{
    struct Case {
        int type;
        size_t items;
        int uses;
    } const cases[] = {{3, 2, 5}, {2, 1, 4}};
    HostsBag own(*this, -1);
    NetRagdoll* player = own.player;
    NetWBag& bag = own.bag;
    NetWBagItem& handOut = own.handOut;
    for (Case const& c : cases) {
        // Within a frame the hand-out runs before the bag reads the tap, so a choice made in the
        // last frame of the tap reaches the hands only through the extra handOut.Update that
        // follows.
        Tap(Button(bag, c.type)->button->sprite->position, [&] {
            handOut.Update();
            bag.Update(GAME_CONTEXT->input);
        });
        handOut.Update();
        EXPECT_EQ(player->bagWeaponType, c.type);
        EXPECT_EQ(player->bagWeaponCount, c.uses);
        std::vector<RDItem*> const held = Held(player);
        ASSERT_EQ(held.size(), c.items) << "type " << c.type;
        // Uses are not shared out between two hands: with five sabres in stock, both items show 5.
        for (RDItem* item : held) {
            EXPECT_EQ(item->itemType, c.type);
            EXPECT_EQ(item->usesLeft, c.uses);
        }
        // Picking the weapon that is already chosen clears the choice. This also leaves the hands
        // empty for the next case.
        bag.DidSelectWeapon(Button(bag, c.type));
        handOut.Update();
        EXPECT_EQ(player->bagWeaponType, 0);
        EXPECT_EQ(player->bagWeaponCount, 0);
        EXPECT_TRUE(Held(player).empty()) << "type " << c.type;
    }
}

// Follows a stock of 2 all the way round: the joiner asks for 2, the throw leaves 1 on the host,
// the record takes that 1 to the phone's button and setting, and the next pick asks for 1.
TEST_F(Bag, AThrownShurikenCostsOneOnTheHostAndOnTheOwnersPhone)
{
    JoinersBag phone(*this);
    NetRagdoll* onHost = phone.onHost;
    NetRagdoll* own = phone.own;
    Joiner& joiner = phone.joiner;
    NetWBag& bag = phone.bag;
    ASSERT_TRUE(bag.replica);
    NetWBagItem handOut(onHost);

    bag.DidSelectWeapon(Button(bag, 1));
    ASSERT_EQ(joiner.sent.size(), 1u);
    EXPECT_EQ(joiner.sent[0].type, 1);
    EXPECT_EQ(joiner.sent[0].count, 2);
    EXPECT_EQ(own->bagWeaponType, 0) << "a joiner's pick waits for the host";
    Deliver(joiner, onHost);
    handOut.Update();
    ASSERT_EQ(Held(onHost).size(), 1u);

    // The shuriken leaves the hand as a throw does; the world has it now.
    RDItem* hand = onHost->LeftItem() != nullptr ? onHost->LeftItem() : onHost->RightItem();
    // reset() gives up the released item at once, so the hand-out has only the empty hand to tell
    // it that a shuriken was used.
    onHost->ReleaseItem(hand).reset();
    handOut.Update();
    EXPECT_EQ(onHost->bagWeaponCount, 1);
    // The flag goes up when the throw has been charged and comes down once the hand-out has seen
    // the choice cleared.
    EXPECT_TRUE(handOut.waiting);

    Replicate(onHost, own);
    bag.Update(GAME_CONTEXT->input);
    EXPECT_EQ(Button(bag, 1)->count, 1);
    EXPECT_EQ(SavedCount(1), 1);
    ASSERT_EQ(joiner.sent.size(), 1u) << "the spent shuriken is put away";
    EXPECT_EQ(joiner.sent[0].type, 0);
    // The put-away has to make the whole trip, to the host, through the hand-out and back in the
    // record, before the phone picks again; a choice still in the record can hold up the next one.
    Deliver(joiner, onHost);
    handOut.Update();
    EXPECT_FALSE(handOut.waiting);
    Replicate(onHost, own);
    bag.Update(GAME_CONTEXT->input);

    bag.DidSelectWeapon(Button(bag, 1));
    ASSERT_EQ(joiner.sent.size(), 1u);
    EXPECT_EQ(joiner.sent[0].count, 1);
    Deliver(joiner, onHost);
    handOut.Update();
    EXPECT_EQ(Held(onHost).size(), 1u) << "the next pick hands out a new one";
}

TEST_F(Bag, TheHostsOwnSingleUseChoiceClearsItself)
{
    HostsBag own(*this, -1);
    NetRagdoll* player = own.player;
    NetWBag& bag = own.bag;
    NetWBagItem& handOut = own.handOut;
    bag.DidSelectWeapon(Button(bag, 1));
    handOut.Update();
    RDItem* hand = player->LeftItem() != nullptr ? player->LeftItem() : player->RightItem();
    ASSERT_NE(hand, nullptr);
    player->ReleaseItem(hand).reset();
    handOut.Update();
    // With no delegate there is no request to deliver: the bag clears the choice on the fighter
    // itself. The hand-out must then run once more to see that and drop its waiting flag.
    bag.Update(GAME_CONTEXT->input);
    EXPECT_EQ(SavedCount(1), 1);
    handOut.Update();
    EXPECT_EQ(player->bagWeaponType, 0);
    EXPECT_EQ(player->bagWeaponCount, 0);
    EXPECT_FALSE(handOut.waiting);
}

TEST_F(Bag, EveryFifthCountChangeIsSaved)
{
    // Must come before HostsBag is built, since that lays out the row from these lists.
    setting()->weapons = {2, 20};
    setting()->equipWeapons = {2};
    HostsBag own(*this, -1);
    NetRagdoll* player = own.player;
    NetWBag& bag = own.bag;
    NetWBagItem& handOut = own.handOut;
    bag.DidSelectWeapon(Button(bag, 2));
    handOut.Update();
    ASSERT_EQ(Held(player).size(), 1u);
    RDItem* sword = Held(player)[0];
    // True at the fifth and tenth change, when 15 and then 10 uses are left. The count in memory
    // follows every change.
    bool const savedAfter[] = {false, false, false, false, true, false, false, false, false, true};
    for (int change = 0; change < 10; ++change) {
        // Removing the file first means that finding one afterwards proves this very change wrote
        // it.
        std::remove((dir.Path() + "setting.dat").c_str());
        sword->usesLeft = 19 - change;
        handOut.Update();
        bag.Update(GAME_CONTEXT->input);
        EXPECT_EQ(SavedCount(2), 19 - change);
        EXPECT_EQ(SaveFileExists(), savedAfter[change]) << "change " << change + 1;
    }
    Setting reread;
    reread.Load("setting.dat");
    EXPECT_EQ(WeaponBag::FindCount(reread.weapons, 2), 10) << "the count of the tenth change";
}

TEST_F(Bag, AfterARefreshTheButtonsWaitForTheChoiceToClear)
{
    JoinersBag phone(*this);
    NetRagdoll* onHost = phone.onHost;
    NetRagdoll* own = phone.own;
    Joiner& joiner = phone.joiner;
    NetWBag& bag = phone.bag;
    bag.DidSelectWeapon(Button(bag, 2));
    Deliver(joiner, onHost);
    Replicate(onHost, own);

    bag.Refresh();
    ASSERT_EQ(joiner.sent.size(), 1u);
    EXPECT_EQ(joiner.sent[0].type, 0);
    // Dropped without Deliver, so the host never hears of the put-away and its record still names
    // type 2.
    joiner.sent.clear();
    Tap(Button(bag, 3)->button->sprite->position, [&] { bag.Update(GAME_CONTEXT->input); });
    EXPECT_TRUE(joiner.sent.empty()) << "the old choice is still in the record";

    // Clears the host's fields by hand, in place of the request dropped above. The phone takes a
    // tap again only after the Replicate that follows.
    onHost->bagWeaponType = onHost->bagWeaponCount = 0;
    Replicate(onHost, own);
    Tap(Button(bag, 3)->button->sprite->position, [&] { bag.Update(GAME_CONTEXT->input); });
    ASSERT_EQ(joiner.sent.size(), 1u);
    EXPECT_EQ(joiner.sent[0].type, 3);
}

TEST_F(Bag, ASpentButtonGoesAndTheRowClosesUp)
{
    HostsBag own(*this, -1);
    NetRagdoll* player = own.player;
    NetWBag& bag = own.bag;
    NetWBagItem& handOut = own.handOut;
    bag.DidSelectWeapon(Button(bag, 3));
    handOut.Update();
    ASSERT_EQ(Held(player).size(), 2u);
    // Both sabres have to be set, as each carries its own count of uses.
    player->LeftItem()->usesLeft = player->RightItem()->usesLeft = 0;
    handOut.Update();
    bag.Update(GAME_CONTEXT->input);
    EXPECT_EQ(Button(bag, 3), nullptr);
    EXPECT_EQ(SavedCount(3), 0);
    EXPECT_TRUE(Held(player).empty());
    ASSERT_EQ(bag.buttons.size(), 3u);
    // Type 15 keeps its place, while types 1 and 2 each move one step of 9 to the left, from -13
    // to -22 and from -4 to -13.
    EXPECT_FLOAT_EQ(Button(bag, 15)->button->sprite->position.x, -31.0f);
    EXPECT_FLOAT_EQ(Button(bag, 1)->button->sprite->position.x, -22.0f);
    EXPECT_FLOAT_EQ(Button(bag, 2)->button->sprite->position.x, -13.0f);
}

TEST_F(Bag, AChoiceDuringAnAttackIsIgnoredOrUndone)
{
    HostsBag own(*this, 4);
    NetRagdoll* player = own.player;
    NetWBag& bag = own.bag;
    NetWBagItem& handOut = own.handOut;
    RDBoneTestAccess::Attack(player->bone).striker = player->bone->LeftHand();
    bag.DidSelectWeapon(Button(bag, 2));
    EXPECT_EQ(player->bagWeaponType, 0) << "a pick while striking";
    // Written straight into the fields, past the bag's own check. Type 2 with count 4 is handed
    // out in the test of the host's picks, so only the strike can be the reason for undoing it
    // here.
    player->bagWeaponType = 2;
    player->bagWeaponCount = 4;
    handOut.Update();
    EXPECT_EQ(player->bagWeaponType, 0) << "a choice that reaches the hand-out while striking";
    EXPECT_TRUE(Held(player).empty());
    RDBoneTestAccess::Attack(player->bone).striker = nullptr;
}

TEST_F(Bag, HostileChoicesAndCountsChangeNothing)
{
    // A joiner's fighter on the host with choices no honest bag sends.
    NetRagdoll* onHost = AddNetFighter(0.0f, -1, 4);
    Run(20);
    NetWBagItem handOut(onHost);
    // The first six pairs have an acceptable count and fail by their type; the last two have an
    // acceptable type and fail by their count.
    Choice const hostile[] = {{4, 5}, {12, 5}, {26, 3}, {35, 3}, {21, 3}, {77, 3}, {2, -5}, {2, 1000000000}};
    for (Choice const& c : hostile) {
        onHost->bagWeaponType = c.type;
        onHost->bagWeaponCount = c.count;
        handOut.Update();
        EXPECT_TRUE(Held(onHost).empty()) << c.type << "," << c.count;
        // Clearing the choice and running the hand-out between cases makes each pair start from no
        // choice at all.
        onHost->bagWeaponType = onHost->bagWeaponCount = 0;
        handOut.Update();
    }

    // A joiner's bag whose host raises the count of the chosen weapon: the phone's saved
    // stock only ever falls through use.
    NetRagdoll* own = AddReplica(4);
    Joiner joiner;
    NetWBag bag(&joiner, own);
    bag.InitListPosition();
    // One count lies above the stock of 5 and one below zero; neither may move the button or the
    // setting from 5.
    int const counts[] = {50000, -3};
    for (int count : counts) {
        own->bagWeaponType = 3;
        own->bagWeaponCount = count;
        bag.Update(GAME_CONTEXT->input);
        EXPECT_EQ(Button(bag, 3)->count, 5) << count;
        EXPECT_EQ(SavedCount(3), 5) << count;
    }
}

TEST_F(Bag, AStockLargerThanAHandOutAsksForTheMostAndKeepsTheRest)
{
    setting()->weapons = {1, 1500};
    setting()->equipWeapons = {1};
    JoinersBag phone(*this);
    NetWBagItem handOut(phone.onHost);
    // The pointer is kept across the updates below, which works because the stock stays above zero
    // and the button is therefore not removed.
    WeaponItem* shuriken = Button(phone.bag, 1);
    ASSERT_NE(shuriken, nullptr);
    phone.bag.DidSelectWeapon(shuriken);
    ASSERT_EQ(phone.joiner.sent.size(), 1u);
    EXPECT_EQ(phone.joiner.sent[0].count, NetWBagItem::kMaxCount);
    Deliver(phone.joiner, phone.onHost);
    handOut.Update();
    ASSERT_EQ(Held(phone.onHost).size(), 1u) << "the host takes the hand-out";
    RDItem* hand = phone.onHost->LeftItem() != nullptr ? phone.onHost->LeftItem() : phone.onHost->RightItem();
    phone.onHost->ReleaseItem(hand).reset();
    handOut.Update();
    Replicate(phone.onHost, phone.own);
    phone.bag.Update(GAME_CONTEXT->input);
    // The bag takes the drop in the host's count off its own stock rather than copying that count:
    // the host goes down by one from kMaxCount, and the phone from 1500 to 1499.
    EXPECT_EQ(shuriken->count, 1499) << "one throw costs one of the whole stock";
    EXPECT_EQ(SavedCount(1), 1499);
}

TEST_F(Bag, ASingleUseWeaponThatCouldNotBeHandedOutCostsNothing)
{
    NetRagdoll* player = AddNetFighter(0.0f, -1, 4);
    Run(20);
    NetWBagItem handOut(player);
    RD_FACTORY = nullptr;  // no item can be made
    player->bagWeaponType = 1;
    player->bagWeaponCount = 2;
    handOut.Update();
    // The second call matters: the hand is still empty in the next frame, and that must not be
    // mistaken for a throw, so the count stays 2.
    handOut.Update();
    EXPECT_EQ(player->bagWeaponCount, 2);
    EXPECT_FALSE(handOut.waiting);
}

}  // namespace
