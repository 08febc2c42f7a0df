#pragma once

#include "net/replication/NetData.h"

#include <cstdint>
#include <string>

// What a replicated object is: the kind in ints[1] of its record.
enum NetObjectKind : int32_t {
    NetObjectFighter = 1,
    NetObjectItem = 2,
    NetObjectBotControl = 3,
};

class NetObject;

// How replicas find each other by id (an attacker named in a hit, a fighter named in an event).
class NetObjectDelegate {
public:
    virtual ~NetObjectDelegate() = default;
    // The replica with that id, or null. Callers check its kind before casting.
    virtual NetObject* FindNetObject(int id) = 0;
};

// Every object the host replicates: fighters, items, bot controls. Its record always starts
// with ints [object id, kind]; the rest is the object's own.
class NetObject {
public:
    virtual ~NetObject() = default;

    // Joiner: take a snapshot's record as the state. The record's text may be cut in place but
    // lives only for the call.
    virtual void ApplyNetData(NetData const& record) = 0;
    // Joiner: move what is shown this share (0 to 1) of the remaining way towards the record.
    // The text lives only for the call, as above.
    virtual void SyncDisplay(NetData const& record, float fraction) = 0;
    // Host: the object's record as a NetData text. Taken exactly once per snapshot, so events
    // the text reports go out once.
    virtual std::string GetNetData() = 0;

    // Given by the host's NetServer; a joiner's replica has the same id.
    int32_t objectId = -1;
    int32_t kind = 0;
    // On the joiner, the NetClient that holds the replica; null on the host. Not owned.
    NetObjectDelegate* delegate = nullptr;
};
