#pragma once

// A small set of XML documents, written both as files and as an Xdb pack, shared by the tests
// of the Xdb library and of the XML element API above it. Header-only: a program that uses it
// links the Xdb writer (orvo_xdbwriter_lib).

#include "xdbwriter/XdbWriter.h"

namespace orvotest {

inline const char* kXdbItemsXml =
    "<?xml version=\"1.0\"?>\n"
    "<items version=\"3\" kind=\"table\">\n"
    "  <item id=\"1\" name=\"Sword\" price=\"100\"/>\n"
    "  <note>first &amp; only</note>\n"
    "  <item id=\"2\" name=\"Shield\" price=\"80\"><tag v=\"x\"/></item>\n"
    "  <!-- a comment between elements -->\n"
    "  <item id=\"3\" name=\"Boots\"/>\n"
    "  <empty/>\n"
    "</items>\n";

inline const char* kXdbSettingsXml = "<settings><value key=\"speed\" data=\"7\"/></settings>";

// A writer holding both documents, at "data/Items/Items.xml" and "data/Settings.xml".
inline xdbwriter::XdbWriter MakeXdbDocuments() {
    xdbwriter::XdbWriter writer;
    writer.AddDocument("data/Items/Items.xml", kXdbItemsXml);
    writer.AddDocument("data/Settings.xml", kXdbSettingsXml);
    return writer;
}

}  // namespace orvotest
