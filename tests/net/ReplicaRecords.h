#pragma once

// What every replica test does with records: hands a host text to a joiner's replica as its
// client does, writes an item record, counts the sounds started and the words shown.

#include "app/GameGlobals.h"
#include "app/GameContext.h"
#include "app/data/GameSoundManager.h"
#include "fighters/body/SoundText.h"
#include "net/replication/NetData.h"
#include "net/replication/NetObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace replica_records {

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

// A fixture's second base: the steps alone, no state.
class Records {
protected:
    // Parses a host record as the joiner's client does and hands it to the replica.
    static void Apply(NetObject* replica, std::string text)
    {
        NetData record;
        ASSERT_TRUE(record.UnpackData(text.data())) << text;
        replica->ApplyNetData(record);
    }
    static void Sync(NetObject* replica, std::string text, float fraction)
    {
        NetData record;
        ASSERT_TRUE(record.UnpackData(text.data())) << text;
        replica->SyncDisplay(record, fraction);
    }
    // The record of item object 4 of that type.
    static std::string Record(int type, std::string const& fields) { return "4,2," + std::to_string(type) + "*" + fields; }
    // How often the sound was started on the running game's sound manager since it was
    // last cleared.
    static int Played(std::string const& name)
    {
        int n = 0;
        for (auto const& sound : GAME_CONTEXT->soundManager->playing)
            n += sound->name == name ? 1 : 0;
        return n;
    }
};

}  // namespace replica_records
