#pragma once

// The ranged items' battle with what a joiner needs to show their replicas: a registry that
// makes them, a sound-word log, a physics world of the joiner's own for rock fragments, and
// records written and read as the joiner's client hands them over.

#include "tests/items/ranged_scene.h"

#include "app/data/GameSoundManager.h"
#include "fighters/SoundText.h"
#include "net/NetData.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/thrown/NetThrownItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace item_replica {

// The sound words shown, by kind.
class Words : public SoundText {
public:
    void AddSoundText(SoundTextEnum kind, b2Vec2 const&) override { shown.push_back(kind); }
    int Count(int kind) const
    {
        int n = 0;
        for (int k : shown)
            n += k == kind ? 1 : 0;
        return n;
    }
    std::vector<int> shown;
};

class ItemReplicaScene : public ranged_test::RangedScene {
protected:
    ~ItemReplicaScene() override { delete joinerPhysics; }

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
    static void Apply(NetItem* replica, std::string text)
    {
        NetData record;
        ASSERT_TRUE(record.UnpackData(text.data())) << text;
        replica->ApplyNetData(record);
    }
    static void Sync(NetItem* replica, std::string text, float t)
    {
        NetData record;
        ASSERT_TRUE(record.UnpackData(text.data())) << text;
        replica->SyncDisplay(record, t);
    }
    static std::string Record(int type, char const* fields) { return "4,2," + std::to_string(type) + "*" + fields; }
    // How often the sound was started since the last ClearHeard.
    int Played(char const* name) const
    {
        int n = 0;
        for (auto const& sound : context->soundManager->playing)
            n += sound->name == name ? 1 : 0;
        return n;
    }
    void ClearHeard()
    {
        context->soundManager->playing.clear();
        words.shown.clear();
        shakes.shakes.clear();
    }

    NetItemManager registry;
    Words words;
    PhysicWorld* joinerPhysics = new PhysicWorld();
};

}  // namespace item_replica
