#pragma once

// Shared by the kernel's tests: a small set of XML documents written both as files and as an
// Xdb pack.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Report.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "xdbwriter/XdbWriter.h"

namespace kerneltest {

// Documents used by the Xdb and XML element tests.
inline const char* kItemsXml =
    "<?xml version=\"1.0\"?>\n"
    "<items version=\"3\" kind=\"table\">\n"
    "  <item id=\"1\" name=\"Sword\" price=\"100\"/>\n"
    "  <note>first &amp; only</note>\n"
    "  <item id=\"2\" name=\"Shield\" price=\"80\"><tag v=\"x\"/></item>\n"
    "  <!-- a comment between elements -->\n"
    "  <item id=\"3\" name=\"Boots\"/>\n"
    "  <empty/>\n"
    "</items>\n";

inline const char* kOtherXml = "<settings><value key=\"speed\" data=\"7\"/></settings>";

inline xdbwriter::XdbWriter MakeWriter() {
    xdbwriter::XdbWriter writer;
    writer.AddDocument("data/Items/Items.xml", kItemsXml);
    writer.AddDocument("data/Settings.xml", kOtherXml);
    return writer;
}

}  // namespace kerneltest
