#pragma once

// The widget sheet of a frame: every window of the GUI's tree that is shown, with where its
// layout puts it on screen, what of that its parents leave on screen, and how many pixels of the
// frame are its own, i.e. change when it (with the children that take its alpha) is drawn fully
// transparent. Measuring redraws the frame once per window on whichever back end is loaded and
// leaves the windows and the last frame drawn as they were.
//
// The sheet is text, one line per window in the tree's order:
//   frame <width> <height> <unsteady> <hash>
//   <depth> <name> <type> <left> <top> <right> <bottom> <clip left> <clip top> <clip right> <clip bottom>
//   <alpha> <text> <own> <words> <image> <on top> <hit> <cover> <extent> <disabled>
// where depth is 1 for the children of the GUI's sheet, the first rectangle is the layout's (unclipped), the
// second what the parents' clipping leaves of it (all zero when nothing), alpha its effective alpha, text the
// characters of its text other than blanks and line breaks, and <unsteady> the pixels that differ between two
// draws of the unchanged frame (what the own counts may be off by). <hash> is FrameHash of the frame's
// pixels, row by row from the top, so that a saved picture can be matched to its sheet. <words> is what it
// reads (the caption its look draws, the layouts' "Text" property, else its own text) and <image> the
// window's "Image" property, each with its blanks written as '_' ("-" when empty or
// absent); <on top> is 1 for a window kept above its siblings, else 0. A window with nothing to draw of its
// own (a plain window, which has no look, or one its parents clip away) is not redrawn: its own count is 0.
// For a window a player clicks (an enabled button's or check box's look), <hit> is the share in percent of
// points spread over what its parents leave of it where a click lands on it or on a window inside it, and
// <cover> the window that takes most of the others ("-" for none); other windows have -1 and "-". A last
// field, <extent>, is the width in pixels its text takes on one line in its font, -1 for a window
// without text or one that wraps or scrolls its text (a multi-line box, an edit box). <disabled> is 1 for
// a window disabled on its own or through a parent (drawn in its look's disabled state), else 0.

#include <cstdint>
#include <string>
#include <vector>

struct CSheetWidget {
    int32_t m_nDepth = 0;
    std::string m_strName;
    std::string m_strType;
    float m_Rect[4] = {};
    float m_Clip[4] = {};
    float m_fAlpha = 0.0f;
    size_t m_nText = 0;
    int64_t m_nOwnPixels = 0;
    std::string m_strText;
    std::string m_strImage;
    bool m_bOnTop = false;
    int32_t m_nHitPercent = -1;
    std::string m_strCover = "-";
    float m_fExtent = -1.0f;
    bool m_bDisabled = false;
};

struct CWidgetSheet {
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    int64_t m_nUnsteady = 0;
    uint64_t m_nHash = 0;
    std::vector<CSheetWidget> m_Widgets;

    // False when there is no GUI or no window to draw into.
    bool Measure();
    std::string Text() const;
    bool Write(const std::string& path) const;

    // FNV-1a over the red, green and blue bytes of each pixel (0xAARRGGBB words).
    static uint64_t FrameHash(const uint32_t* pixels, size_t count);
};
