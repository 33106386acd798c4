// The marching ants of a document view: the outline of the active selection, mapped through the view's
// zoom, rotation and mirror and painted in a dash of four white and four black pixels that moves one
// pixel per phase step. The main window's ant timer calls OnAnts once per tick.
//
// Every outline, short or long, is painted into an image that is then shown in one copy: one platform
// call per tick, never one per pixel (a zoomed-in outline would otherwise cost over a million calls).
#pragma once

#include "core/image/image_view.h"
#include "platform/window_handle.h"

namespace vuvo {

class CDidudView;

// Outlines above this many pieces kept the view cache holding the ants until the next update; below it
// the cache is left untouched and the ants go through a scratch image.
inline constexpr int kAntsLongOutline = 19999;

class CDidudViewAnts {
public:
    explicit CDidudViewAnts(CDidudView* owner) : view(owner) {}

    // Paints the ants of the active selection into window. (x, y): the image point where the mask's origin
    // lies now (the drag offset; (0, 0) when not dragged). force paints even with the ants switched off in
    // the selection display setting. onViewCache: a layer preview is on screen, so the picture under the
    // ants is the view cache, not the window image. False when there are no ants to paint.
    bool OnAnts(HWND window, int phase, int x, int y, bool force, bool onViewCache);

    CDidudView* view;
    // 1 when the last tick painted (always through an image), else 0.
    int antsByImage = 0;
    // The picture of the last tick that was shown (the window image or the view cache under the ants).
    CImageViewWin32 scratch;
};

}  // namespace vuvo
