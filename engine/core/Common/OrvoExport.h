#pragma once

// The engine core builds with hidden visibility; what other deliverables may call is
// marked here. On this platform exporting and importing are the same attribute.
#define ORVO_EXPORT __attribute__((visibility("default")))
