#pragma once

// The one walk over a kernel XML element list that the game's readers share: every element that
// reads, in document order, with its index in the list (what the reports name); an element that
// does not read is passed over.

#include <type_traits>

#include "kernel/parsexml.h"

// Calls each(element, index) for every element. An each that answers bool stops the walk at its
// first false, and the walk then answers false; otherwise it answers true.
template <class Each>
bool Xml_ForEachElem(const ORVO_CXmlElemList& list, Each each) {
    for (unsigned i = 0; i < list.GetElemNum(); ++i) {
        ORVO_CXmlElem elem;
        if (!list.GetElem(i, elem)) continue;
        if constexpr (std::is_void_v<decltype(each(elem, i))>)
            each(elem, i);
        else if (!each(elem, i))
            return false;
    }
    return true;
}
