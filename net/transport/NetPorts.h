#pragma once

#include <atomic>
#include <cstdint>

// The LAN ports. Every build of the game uses these, so they are not configurable.
constexpr uint16_t kReliablePort = 44122;  // TCP: host and joiners; UDP: room announcements
constexpr uint16_t kFastPort = 44123;      // UDP: snapshots and touches; TCP: skin pictures

// How long a socket loop waits in one call before it looks at its stop flag again.
constexpr int kSocketWaitMs = 100;

// Endpoint ids: one counter for the whole run, taken by every host endpoint and every accepted
// connection, never reset, so that ids of a later room never meet those of an earlier one.
int NextEndpointId();
