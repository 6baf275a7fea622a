#pragma once

// The kernel library builds with hidden visibility; what the game and the other libraries
// may call is marked here. On this platform exporting and importing are the same attribute.
#define ORVO_KERNEL_EXPORT __attribute__((visibility("default")))
