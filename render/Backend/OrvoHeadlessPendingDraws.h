#pragma once

// The draws that wait in the rasteriser's queues of headless windows (OrvoRaster::DrawQueue):
// each window's queue is listed here while it may hold draws. A waiting draw samples the
// textures it was given as they are when the queue is drawn, so whatever changes or frees a
// texture's surfaces draws every waiting draw first (OrvoHeadlessImage does, on every change).

namespace OrvoRaster {
class DrawQueue;
}

namespace OrvoHeadlessPendingDraws {

// A queue that may hold draws from now on.
void Add(OrvoRaster::DrawQueue* queue);
// A queue about to go: its draws are dropped.
void Remove(OrvoRaster::DrawQueue* queue);
// Draws everything waiting in every listed queue.
void FlushAll();

}  // namespace OrvoHeadlessPendingDraws
