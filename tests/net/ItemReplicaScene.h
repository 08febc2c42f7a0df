#pragma once

// The ranged items' battle with what a joiner needs to show their replicas: a registry that
// makes them, a sound-word log, a physics world of the joiner's own for rock fragments, and
// records written and read as the joiner's client hands them over.

#include "ReplicaRecords.h"
#include "tests/items/ranged_scene.h"

#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/thrown/NetThrownItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace item_replica {

using replica_records::Words;

class ItemReplicaScene : public ranged_test::RangedScene, protected replica_records::Records {
protected:
    ~ItemReplicaScene() override { delete joinerPhysics; }
    // The replicas' sounds as their sound manager started them, not the audio engine's.
    using Records::Played;

    // A joiner's replica of that type, hearing its words here; its rocks shatter in the
    // joiner's physics world.
    std::unique_ptr<NetItem> Replica(RDItemTypeEnum type)
    {
        std::unique_ptr<NetItem> made(registry.CreateNetItem(type));
        if (made == nullptr)
            return made;
        made->soundText = &words;
        if (auto* rock = dynamic_cast<NetRockItem*>(made.get()))
            rock->physics = joinerPhysics;
        return made;
    }
    void ClearHeard()
    {
        context->soundManager->playing.clear();
        words.shown.clear();
        shakes.shakes.clear();
    }

    struct BadRecord {
        char const* name;
        std::string record;
    };
    // A replica of `type` made from the fields `first` drops each bad record whole: applied
    // and eased toward, none changes what it writes back, sounds, shows a word or shakes.
    void ExpectEachDropped(RDItemTypeEnum type, std::string const& first, std::vector<BadRecord> const& cases)
    {
        auto replica = Replica(type);
        ASSERT_NE(replica, nullptr) << type;
        Apply(replica.get(), Record(type, first));
        std::string const before = replica->GetNetData();
        ClearHeard();
        for (BadRecord const& c : cases) {
            Apply(replica.get(), c.record);
            Sync(replica.get(), c.record, 1.0f);
            EXPECT_EQ(replica->GetNetData(), before) << type << ": " << c.name;
        }
        EXPECT_TRUE(context->soundManager->playing.empty()) << type;
        EXPECT_TRUE(words.shown.empty()) << type;
        EXPECT_TRUE(shakes.shakes.empty()) << type;
    }

    NetItemManager registry;
    Words words;
    PhysicWorld* joinerPhysics = new PhysicWorld();
};

}  // namespace item_replica
