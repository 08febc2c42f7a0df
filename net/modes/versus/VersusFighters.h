#pragma once

#include "net/objects/NetRagdoll.h"

#include <box2d/b2_math.h>

#include <memory>
#include <string>

class PhysicWorld;
class Setting;

// The fighters of the versus modes, shared by the host and the joiner.
namespace versus {

// The own look from the saved settings (the settings keep the colours body, face, eye; the
// wire carries body, eye, face). Picture size 0: the caller sets it for a custom head.
SkinInfo OwnSkinInfo(Setting const* setting);

// Dresses skin from a look: the built-in head (type 0 in place of the custom one until its
// picture has arrived), the costume and the palette colours.
void DressSkin(RDSkin* skin, SkinInfo const& look);

// A versus host fighter: a body of its own collision group, so every fighter can strike every
// other, with the stock host values and a slower energy regeneration, on registry, dressed
// from look, not yet in any world: the caller owns it until it hands it to one.
std::unique_ptr<NetRagdoll> BuildHostFighter(PhysicWorld* physics, NetItemManager* registry, b2Vec2 position,
                                             SkinInfo const& look);

// A host's player fighter in the given collision group with the stock host values (those of
// the single-player character), on registry, dressed from look, dead ones left on the field,
// not yet in any world.
std::unique_ptr<NetRagdoll> BuildPlayerFighter(PhysicWorld* physics, NetItemManager* registry, b2Vec2 position,
                                               int group, SkinInfo const& look);

// A joiner's display replica: a body without physics in the given group, placed only by the
// host's records, never removed by the world on its own; not yet in any world.
std::unique_ptr<NetRagdoll> BuildReplicaFighter(PhysicWorld* physics, NetItemManager* registry, int group, int type,
                                                b2Vec2 position, SkinInfo const& look);

// Whether a fighter is in the fight: a networked fighter that is shown and has health left.
bool IsStanding(Ragdoll* fighter);

// The event log's lines of a fighter ("id x y health" of its hip) and of an item
// ("id type x y").
std::string PoseLine(NetRagdoll* fighter);
std::string ItemLine(int32_t objectId, int32_t type, b2Vec2 position);

}  // namespace versus
