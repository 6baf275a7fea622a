#pragma once

// The pack library is linked into the engine core, which hands its functions on to the
// libraries above it: they are marked as the core's exports are. On this platform exporting and
// importing are the same attribute.
#define ORVO_PACK_EXPORT __attribute__((visibility("default")))
