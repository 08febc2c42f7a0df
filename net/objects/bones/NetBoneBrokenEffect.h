#pragma once

#include "fighters/body/BodyTypeEnum.h"
#include "net/objects/NetRecordLayout.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"

#include <box2d/b2_math.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NetObjectDelegate;
class Ragdoll;

// One cut of the dismemberment plug-in as the LAN texts carry it: the fighter's object id,
// the push, the two flags, the broken part with its body's velocity at the cut, then each
// severed part with its velocity.
struct BokenEventInfo {
    // The first eight values of an event text.
    struct Head {
        int32_t objectId;
        float impulseX, impulseY;
        int32_t cut, bleed;  // only 1 is true
        int32_t brokenPart;
        float velocityX, velocityY;
    };
    // One severed part with its velocity; one follows the head per part.
    struct Severed {
        int32_t part;  // one that names no body is left out of the cut, not refused
        float velocityX, velocityY;
    };
    // Id, impulse x and y, cut, bleed, broken part (BODY_NONE or a body), its velocity x and y.
    static NetRecordLayout<Head> const& HeadLayout();
    // Part, velocity x and y.
    static NetRecordLayout<Severed> const& SeveredLayout();

    BokenEventInfo() = default;
    // Host: the cut just made on `fighter`, with the velocities of its bodies now.
    BokenEventInfo(Ragdoll* fighter, BodyTypeEnum part, std::vector<BodyTypeEnum> const& severed,
                   b2Vec2 const& impulse, bool cut, bool bleed);

    // Floats fixed with three decimals, integers and flags (0 or 1) whole, joined by ",".
    std::string GetNetData() const;
    // Joiner: reads one event text from a host that may send anything. False (the event is
    // dropped) when fewer than eight values come, any value is malformed, not finite or out
    // of bounds, or the broken part names no body; a severed part that names no body is left
    // out, and a rest of fewer than three values is ignored.
    bool ApplyNetData(char* text);

    Ragdoll* fighter = nullptr;  // host only; not sent, not owned
    int32_t objectId = -1;
    int32_t brokenPart = BODY_NONE;
    b2Vec2 brokenPartVelocity{0.0f, 0.0f};
    std::vector<BodyTypeEnum> severedParts;
    std::vector<b2Vec2> severedPartVelocities;  // same order as severedParts
    b2Vec2 impulse{0.0f, 0.0f};
    bool cutEffect = false;
    bool bleeding = false;
};

// Both halves of severed limbs in the co-op modes. On the host it is the dismemberment
// plug-in's delegate and queues every cut of a frame as an event; the mode sends the batch
// to the joiners. On a joiner it replays a received batch on the replicas through the same
// plug-in, then stills the bodies it touched, which the snapshots place.
class NetBoneBrokenEffect : public RDWPBoneBrokenEffectDelegate {
public:
    // Events replayed from one batch at most: each makes a broken piece, and a host may send
    // any number.
    static constexpr size_t kMaxEventsPerBatch = 32;

    // plugin is the world's dismemberment plug-in, not owned; the mode makes this its delegate.
    explicit NetBoneBrokenEffect(RDWPBoneBrokenEffect* plugin);

    // Host: queues the cut the plug-in just made; a fighter that is no replicated one is left out.
    void DidBroken(Ragdoll* fighter, BodyTypeEnum part, std::vector<BodyTypeEnum> const& severed,
                   b2Vec2 const& impulse, bool cut, bool bleed) override;
    // Host: the queued events joined by "_"; the queue is emptied.
    std::string GetNetData();
    // Joiner: replays a batch; objects are found through `objects` (the joiner's NetClient).
    // An event that is malformed or names no fighter the joiner has is skipped, the rest
    // still replayed.
    void ApplyNetData(char* text, NetObjectDelegate* objects);

    RDWPBoneBrokenEffect* plugin;  // not owned
    std::vector<BokenEventInfo> queue;

private:
    void Replay(BokenEventInfo const& event, NetObjectDelegate* objects);
};
