#pragma once

class DropSceneDelegate;
class RagdollWorld;
class RDWPWeapon;

// The versus host's falling rocks: small rocks drop near the players from the start of the
// fight, and its replicas carry them to every joiner like any thrown weapon.
namespace NetRockDrops {

// Starts the rocks of a versus fight in `world`, dropped through `scene` (neither owned):
// the world's weapon-drop plug-in, or a new one appended to its plug-ins, has its rock timer
// started (the first rock 60 to 1200 frame units of game time later). Calling it again
// starts nothing more. Returns the plug-in, which the world owns; null without a world.
RDWPWeapon* Start(DropSceneDelegate* scene, RagdollWorld* world);

}  // namespace NetRockDrops
