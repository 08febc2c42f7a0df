// A seeded host fight with every food, potion, thrown weapon and bomb kind, and the falling
// rocks of a versus fight, replicated to a joiner over the in-memory network: the joiner
// shows every item the host has and nothing else, and hears each event once.

#include "tests/net/ItemLanModes.h"
#include "tests/net/ItemReplicaScene.h"
#include "tests/net/LanRig.h"

#include "app/ui/GameActionManager.h"
#include "fighters/factories/RagdollFactory.h"
#include "items/bombs/RDItemBomb.h"
#include "items/bombs/RDItemBombBlash.h"
#include "items/bombs/RDItemBombFrozen.h"
#include "items/thrown/RDItemKunai.h"
#include "items/thrown/RDItemRock.h"
#include "items/thrown/RDItemShuriken.h"
#include "items/thrown/RDItemTreeKnife.h"
#include "net/replication/NetClient.h"
#include "net/replication/NetServer.h"
#include "net/objects/bombs/NetBombItem.h"
#include "net/objects/consumables/NetFood.h"
#include "net/objects/consumables/NetPotion.h"
#include "net/objects/thrown/NetRockDrops.h"
#include "net/objects/thrown/NetThrownItem.h"
#include "scene/BattleScene.h"
#include "world_plugins/pickups/RDItemFood.h"
#include "world_plugins/pickups/RDItemPotion.h"
#include "world_plugins/pickups/RDWPFood.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using item_replica::ItemReplicaScene;
using item_replica::Words;

// The events a replica stands for, as "kind id": what the host sent or the joiner shows.
void EventsOf(NetItem* item, std::set<std::string>& out)
{
    // The leading space divides the kind from the id, so that the test can cut an event at its
    // first space and count by kind. Events go into a set: a flag that stays up for many frames
    // still counts as one event for that object.
    std::string const id = " " + std::to_string(item->objectId);
    if (auto* thrown = dynamic_cast<NetThrownItem*>(item)) {
        if (thrown->thrown)
            out.insert("throw" + id);
        // The kind of hit becomes part of the word, so hitKind 2 on object 7 gives "hit2 7", and 0
        // stands for no hit yet. Throw and hit are asked separately, because one weapon can report
        // both.
        if (thrown->hitKind != 0)
            out.insert("hit" + std::to_string(thrown->hitKind) + id);
    } else if (auto* bomb = dynamic_cast<NetBombItem*>(item)) {
        if (bomb->thrown)
            out.insert("throw" + id);
        if (bomb->exploded)
            out.insert("burst" + id);
    } else if (auto* food = dynamic_cast<NetFood*>(item)) {
        if (food->eating)
            out.insert("eat" + id);
    } else if (auto* potion = dynamic_cast<NetPotion*>(item)) {
        if (potion->drinking)
            out.insert("drink" + id);
    }
}

class HostMode : public item_lan::ItemHost {
public:
    std::set<int> ids;  // every object id the host gave an item

private:
    // Ids are gathered as items appear and not read from the item list at the end, since an item
    // that has left the list by then must be compared too.
    void Added(NetItem const& replica) override { ids.insert(replica.objectId); }
};

// The joiner mode: the replicas' sounds and words are its own, its rocks shatter in its own
// physics world.
class JoinerMode : public item_lan::ItemJoiner {
public:
    GameSoundManager sounds;
    Words words;
    // Null until the test sets it, which has to happen before the joiner connects and can be given
    // a rock.
    PhysicWorld* physics = nullptr;
    std::set<int> ids;

private:
    void Fit(NetItem& replica) override
    {
        // Sounds and words are counted per object here, so giving replicas the joiner's own sinks
        // keeps the host's effects out of the counts at the end of the test.
        replica.soundManager = &sounds;
        replica.soundText = &words;
        if (auto* rock = dynamic_cast<NetRockItem*>(&replica))
            rock->physics = physics;
    }
    // The first integer of a record is the object id, the same number that HostMode collects, so
    // the two sets can be compared directly.
    void Made(NetData const& record) override { ids.insert(record.ints[0]); }
};

class PickupFightReplication : public ItemReplicaScene, protected lanrig::HostAndJoiner {
protected:
    PickupFightReplication()
    {
        // The global factory is swapped for the life of the fixture. The old pointer has to be
        // saved before it is overwritten, as the destructor puts it back.
        savedFactory = RD_FACTORY;
        factory = std::make_unique<RagdollFactory>(physics, nullptr);
        RD_FACTORY = factory.get();
        scene = std::make_unique<BattleScene>(nullptr, physics, world);
        food = world->AddPlugin(std::make_unique<RDWPFood>(scene.get(), false, false));
    }
    ~PickupFightReplication() override
    {
        // The world goes first: its food plugin was built with a pointer to the scene, so the
        // scene has to outlive it. The pointer is then nulled so that later teardown does not find
        // a freed world. The global factory is restored before the member that owns the temporary
        // one is destroyed.
        delete world;
        world = nullptr;
        scene.reset();
        RD_FACTORY = savedFactory;
    }
    Ragdoll* Player(float x, int group)
    {
        Ragdoll* fighter = AddFighter(x, group);
        fighter->type = 1;
        // Standing 200 below full health and full mana leaves room for the food and the potion to
        // have an effect.
        fighter->bone->SetHealth(fighter->bone->MaxHealth() - 200.0f);
        fighter->bone->SetMana(fighter->bone->MaxMana() - 200.0f);
        return fighter;
    }
    // Lies as long as a dropped piece does.
    void Drop(RDItem* piece)
    {
        piece->groundLife = 800.0f;
        // The world takes ownership here. The test keeps a plain pointer to the meal and the
        // drink, which has to stay valid until the script's eating step.
        world->AddItem(std::unique_ptr<RDItem>(piece));
    }
    // `eater` takes the piece lying at its head, as a head strike does.
    void Eat(Ragdoll* eater, RDItem* piece)
    {
        // A fatal assertion in a helper leaves only the helper, so the test goes on without the
        // meal and also fails at its event counts.
        ASSERT_NE(piece->GetBody(), nullptr);
        piece->GetBody()->SetTransform(eater->bone->Head()->GetPosition(), 0.0f);
        // The head strike exists for this one call. It is cleared again afterwards so that the
        // next world step does not see the eater attacking.
        RDBoneTestAccess::Attack(eater->bone).attackType = ATTACK_HEAD;
        food->EatingFoodUpdate(eater);
        RDBoneTestAccess::Attack(eater->bone).attackType = ATTACK_NONE;
    }

    RagdollFactory* savedFactory = nullptr;
    std::unique_ptr<RagdollFactory> factory;
    std::unique_ptr<BattleScene> scene;
    RDWPFood* food = nullptr;  // owned by the world
};

TEST_F(PickupFightReplication, TheJoinerShowsEveryItemOnceAndHearsEachEventOnce)
{
    Ragdoll* thrower = Player(-12.0f, -1);
    Ragdoll* target = Player(12.0f, -2);
    // These rocks fall besides the scripted items and their number is not fixed, which is why the
    // item count at the end is a lower bound.
    ASSERT_NE(NetRockDrops::Start(scene.get(), world), nullptr);

    HostMode hostMode;
    NetItemManager hostItems(&hostMode);
    auto server = std::make_unique<NetServer>(&hostMode, hostMachine);
    // The mode and the server need each other, so the mode's pointers are filled in once the
    // server exists and before a joiner can connect.
    hostMode.server = server.get();
    hostMode.items = &hostItems;
    hostMode.world = world;
    ASSERT_TRUE(server->server->Start());

    JoinerMode joinerMode;
    joinerMode.physics = joinerPhysics;
    auto joiner = std::make_unique<NetClient>(&joinerMode, joinerMachine);
    // The joiner is in before frame 0. Joining later could miss items that come and go early, and
    // the two id sets would then differ.
    ASSERT_TRUE(lanrig::JoinHost(*server, *joiner));

    // What happens in the fight, by frame.
    b2Vec2 const aim(100.0f, 2.0f);
    // Steep enough to reach the ground short of the target: it moves at most 8 units across for
    // every 30 it falls, and the target stands 24 away.
    b2Vec2 const down(8.0f, -30.0f);
    auto throwAt = [&](RDItem* item, float height, b2Vec2 velocity) {
        b2Vec2 const from = thrower->bone->Hip()->GetPosition() + b2Vec2(2.0f, height);
        ThrowFrom(thrower, item, from, velocity);
    };
    RDItem* meal = nullptr;
    RDItem* drink = nullptr;
    // Keyed by frame, so the order of the lines does not matter: the drink at 130 runs before the
    // kunai at 150. Each frame can hold one step; a second entry with the same key would be
    // dropped without a word.
    std::map<int, std::function<void()>> const script = {
        {20, [&] { Drop(meal = new RDItemFood(3, 40, 3.7f, physics, b2Vec2(12.0f, 2.0f))); }},
        {25, [&] { Drop(drink = new RDItemPotion(60, 3.0f, physics, b2Vec2(8.0f, 2.0f))); }},
        {40, [&] { throwAt(new RDItemShuriken(physics, b2Vec2(0.0f, 0.0f)), 3.0f, aim); }},
        {60, [&] { Eat(target, meal); }},
        {150, [&] { throwAt(new RDItemKunai(physics, b2Vec2(0.0f, 0.0f)), 3.0f, aim); }},
        {130, [&] { Eat(target, drink); }},
        {180, [&] { throwAt(new RDItemTreeKnife(physics, b2Vec2(0.0f, 0.0f)), 3.0f, down); }},
        {220, [&] { throwAt(new RDItemRock(physics, b2Vec2(0.0f, 0.0f)), 3.0f, aim); }},
        {300, [&] { throwAt(new RDItemBomb(physics, b2Vec2(0.0f, 0.0f)), 3.0f, aim); }},
        {420, [&] { throwAt(new RDItemBombBlash(physics, b2Vec2(0.0f, 0.0f)), 3.0f, aim); }},
        {560, [&] { throwAt(new RDItemBombFrozen(physics, b2Vec2(0.0f, 0.0f)), 3.0f, aim); }},
    };

    std::set<std::string> hostEvents;
    std::set<std::string> joinerEvents;
    int mostItems = 0;
    // The last throw is at frame 560, which leaves 840 frames for the last bomb to burst and for
    // the items to come to their end.
    for (int frame = 0; frame < 1400; ++frame) {
        auto const step = script.find(frame);
        if (step != script.end())
            step->second();
        Tick();
        GameActionManager::Process();
        // The order matters: the item manager has to see what this frame's step did before the
        // server sends it.
        hostItems.Update(world);
        server->Update(1.0f);
        for (NetItem* item : hostItems.items)
            EventsOf(item, hostEvents);
        // The largest number of items alive in one frame, to show that the fight had several at
        // once and not one after another.
        mostItems = std::max(mostItems, static_cast<int>(hostItems.items.size()));
        // What the host sent this frame has arrived before the joiner's frame reads it.
        ASSERT_TRUE(lanrig::Delivered(network)) << "frame " << frame;
        joiner->ListenData(1.0f);
        joinerPhysics->Update();
        for (NetItem* replica : joinerMode.items.items) {
            replica->Update();
            if (frame % 10 == 0)
                replica->Draw(context->graphic);
            EventsOf(replica, joinerEvents);
        }
    }

    // The joiner settles on exactly the host's items, and none of its replicas stays behind.
    auto sameItems = [&] {
        std::set<int> host, shown;
        for (NetItem* item : hostItems.items)
            host.insert(item->objectId);
        for (NetItem* replica : joinerMode.items.items)
            shown.insert(replica->objectId);
        // The last comparison catches replicas that the client holds but the mode does not show.
        // It catches doubles too: two replicas with one id make one entry in the set but two in
        // the client's list.
        return host == shown && shown.size() == joiner->replicas.size();
    };
    // The world is not stepped any more and the host's item list is not updated, so the host's
    // side stands still while the joiner catches up.
    EXPECT_TRUE(lanrig::PumpUntil(sameItems, [&] {
        server->Update(1.0f);
        joiner->ListenData(1.0f);
    }));
    // Compares every id ever given out, where the check above compares just the items left at the
    // end.
    EXPECT_EQ(joinerMode.ids, hostMode.ids) << "an item the joiner never saw";
    EXPECT_GE(hostMode.ids.size(), 10u) << "nine scripted items and at least one falling rock";
    EXPECT_GE(mostItems, 3);

    // Every kind did what the script meant, and the joiner saw the same events.
    std::multiset<std::string> kinds;
    for (std::string const& event : hostEvents)
        kinds.insert(event.substr(0, event.find(' ')));
    // Shuriken, kunai, tree knife, rock and three bombs. The falling rocks must not count as
    // thrown.
    EXPECT_EQ(kinds.count("throw"), 7u);
    EXPECT_EQ(kinds.count("burst"), 3u);
    EXPECT_EQ(kinds.count("eat") + kinds.count("drink"), 2u);
    EXPECT_EQ(kinds.count("hit1") + kinds.count("hit2"), 4u) << "three blades and a rock";
    EXPECT_GE(kinds.count("hit1"), 1u) << "into the target";
    EXPECT_GE(kinds.count("hit2"), 1u) << "the tree knife into the ground";
    EXPECT_EQ(hits->HitsOn(thrower), 0);
    EXPECT_EQ(joinerEvents, hostEvents);

    // Each event heard once on the joiner: one word per throw and burst, two per meal.
    EXPECT_EQ(joinerMode.words.Count(SOUND_TEXT_THROW), 7);
    EXPECT_EQ(joinerMode.words.Count(SOUND_TEXT_BURST), 3);
    EXPECT_EQ(joinerMode.words.Count(SOUND_TEXT_EATING), 2);
    std::multiset<std::string> heard;
    for (auto const& sound : joinerMode.sounds.playing)
        heard.insert(sound->name);
    for (char const* once : {"eating", "potiondrink", "explosion", "blast", "frozen", "throw_rock"})
        EXPECT_EQ(heard.count(once), once == std::string("throw_rock") ? 2u : 1u) << once;
    EXPECT_EQ(heard.count("slash"), 2u);
    // Which of these sounds a hit makes is left open, so the four names are added up.
    EXPECT_EQ(heard.count("take_slash") + heard.count("hit_wood") + heard.count("rock_hit") +
                  heard.count("rock_hit_metal"),
              4u)
        << "one hit sound for each of the three blades and the rock";

    // Both ends are closed before the drain, so that whatever they leave for deferred deletion is
    // covered by it.
    joiner.reset();
    server.reset();
    EXPECT_TRUE(lanrig::DrainSafeDelete());
}

}  // namespace
