#pragma once

// The layout documents of the screens and the global layer's panels, read with the kernel's XML
// element API:
//
//   <layout name="N" [renderGroupIndex="g"]>
//     <control type="T" name="W" parent="P" posX="" posY="" sizeX="" sizeY="">
//       <font name="F"/> <renderGroup index="g"/>           (the first of each counts)
//       <property name="" value=""/> ...                     (every one, in order)
//       <subscribeEvent name="E" function="H"/> ...          (every one, in order)
//     </control> ...
//   </layout>
//
// The root window "gui_N" (a hidden plain window) goes under the parent; each control is
// created, given its rise-on-click and z-ordering by its type, attached to the window its
// parent names at that moment (a parent made later leaves it unattached), placed and sized
// relative to its parent, and given its font, render group, properties and handlers. Absent
// attributes read as empty texts: 0 for numbers. Unknown types, taken names and handler names
// nobody registered are reported by the GUI (or leave a null entry) and the build goes on.

#include <string>

#include "api/ZuriRURIMain.h"
#include "gui/shared/StageHandlers.h"

struct CLayoutRules {
    // Screens read render groups (the root's renderGroupIndex and the controls' renderGroup);
    // the global layer's panels do not.
    bool readRenderGroups = true;
    // Screens give rise-on-click to the two taller multi-line edit boxes too; the panels not.
    bool riseOnClickForTallEditboxes = true;
    // Build only the root window (a screen built once, on the first load only).
    bool rootOnly = false;
};

// Whether a window of the type rises when clicked, by the rules given.
bool Layout_RisesOnClick(const std::string& type, const CLayoutRules& rules);

// Builds the document under the parent; false, with no window made, when it cannot be read.
// The layout name (the root is "gui_" followed by it) goes to `layoutName` when given.
bool Layout_Build(const char* path, ZURIRURI::CWidget parent, CStageHandlerMap& handlers,
                  const CLayoutRules& rules, std::string* layoutName = nullptr);
