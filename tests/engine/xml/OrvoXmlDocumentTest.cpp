// The one guarded way to read XML: what it refuses, what it keeps out, and what it tells.

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.h"
#include "xml/OrvoXmlDocument.h"

namespace {

// Attributes(2) gives a0="v" a1="v", each with a space before it. The names are numbered because
// XML forbids a repeated attribute in one tag, and such a text would end as Malformed instead of
// reaching the bound.
std::string Attributes(unsigned count, char quote = '"') {
    std::string text;
    for (unsigned i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=" + quote + "v" + quote;
    return text;
}

std::string Nested(unsigned depth) {
    std::string text;
    for (unsigned i = 0; i < depth; ++i) text += "<e>";
    for (unsigned i = 0; i < depth; ++i) text += "</e>";
    return text;
}

// The root has no written attributes. They all come as defaults from the internal subset, so this
// case is refused just when defaults count towards the bound.
std::string Declared(unsigned count) {
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r [";
    for (unsigned i = 0; i < count; ++i) text += "<!ATTLIST r d" + std::to_string(i) + " CDATA \"x\">";
    return text + "]><r/>";
}

// Single quotes are needed because the entity's value is itself enclosed in double quotes. The
// crowded element exists inside the entity alone, so checking the document's own tags would miss
// it.
std::string EntityOfAttributes(unsigned count) {
    return "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"<x" + Attributes(count, '\'') +
           "/>\">]><r>&e;</r>";
}

TEST(OrvoXmlDocument, DocumentsBeyondTheBoundsAreRefusedBeforeAnyoneWalksThem) {
    struct Case {
        const char* what;
        std::string text;
        OrvoXmlResult result;
    } cases[] = {
        {"a small document", "<r a=\"1\"><c/></r>", OrvoXmlResult::Parsed},
        {"as many attributes as allowed", "<r" + Attributes(kOrvoXmlMaxAttributes) + "/>",
         OrvoXmlResult::Parsed},
        {"one attribute more", "<r" + Attributes(kOrvoXmlMaxAttributes + 1) + "/>",
         OrvoXmlResult::TooManyAttributes},
        {"far more attributes", "<r" + Attributes(60000) + "/>", OrvoXmlResult::TooManyAttributes},
        {"too many declared defaults", Declared(kOrvoXmlMaxAttributes + 1), OrvoXmlResult::TooManyAttributes},
        {"an entity holding an element of too many", EntityOfAttributes(kOrvoXmlMaxAttributes + 1),
         OrvoXmlResult::TooManyAttributes},
        {"nested as deep as allowed", Nested(kOrvoXmlMaxDepth), OrvoXmlResult::Parsed},
        {"not well-formed", "<r><c></r>", OrvoXmlResult::Malformed},
        {"empty", "", OrvoXmlResult::Malformed},
    };
    for (const Case& c : cases) {
        OrvoXmlDocument document;
        EXPECT_EQ(document.ParseMemory(c.text.data(), c.text.size()), c.result) << c.what;
        EXPECT_EQ(document.GetResult(), c.result) << c.what;
        // A tree is there exactly when the result is Parsed, so a refused document leaves a caller
        // nothing to walk.
        EXPECT_EQ(document.GetDocument() != nullptr, c.result == OrvoXmlResult::Parsed) << c.what;
    }
    // Deeper than allowed is refused, by libxml2's own limit or by the document's check.
    const std::string deep = Nested(kOrvoXmlMaxDepth + 2);
    OrvoXmlDocument document;
    EXPECT_NE(document.ParseMemory(deep.data(), deep.size()), OrvoXmlResult::Parsed);
    // A null pointer is NoInput even with a size of 4, while the empty text in the table is a real
    // buffer of length 0 and comes out as Malformed.
    EXPECT_EQ(document.ParseMemory(nullptr, 4), OrvoXmlResult::NoInput);
    EXPECT_EQ(document.ParseFile(nullptr), OrvoXmlResult::NoInput);
}

TEST(OrvoXmlDocument, AFileIsReadThroughTheGuardAndBoundedInSize) {
    orvotest::TempFolder folder;
    const std::string small = folder.Write("small.xml", "<r>\n<c/>\n</r>\n");
    std::FILE* file = std::fopen(small.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    OrvoXmlDocument document;
    EXPECT_EQ(document.ParseFile(file, XML_PARSE_BIG_LINES), OrvoXmlResult::Parsed);
    // ParseFile does not take the file over; whoever opened it still closes it.
    std::fclose(file);
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(document.GetRoot()->name), "r");
    // Release passes ownership to the caller, who must free the tree with xmlFreeDoc. The document
    // object is empty afterwards and is used again below.
    xmlDoc* owned = document.Release();
    EXPECT_EQ(document.GetDocument(), nullptr);
    xmlFreeDoc(owned);

    std::string large = "<r>";
    // The spaces alone use up the byte limit, so the seven bytes of the two tags push the text
    // past it.
    large.append(kOrvoXmlMaxBytes, ' ');
    large += "</r>";
    const std::string path = folder.Write("large.xml", large);
    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(document.ParseFile(file), OrvoXmlResult::TooLarge);
    std::fclose(file);
    EXPECT_EQ(document.ParseMemory(large.data(), large.size()), OrvoXmlResult::TooLarge);
}

// Nothing outside the document is read, whatever options a caller asks for, and libxml2's
// first complaint is kept with its line instead of printed.
TEST(OrvoXmlDocument, NothingOutsideIsReadAndTheFirstErrorIsKept) {
    orvotest::TempFolder folder;
    const std::string secret = folder.Write("secret.txt", "SECRET-TOKEN");
    const std::string dtd = folder.Write("evil.dtd", "<!ATTLIST r injected CDATA \"FROM-DTD\">");
    const std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"" + dtd +
                             "\" [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>";
    // The second set asks for entity substitution, DTD loading, DTD default attributes and relaxed
    // parser limits. The outcome has to be the same as with no options.
    for (const int options : {0, XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_HUGE}) {
        OrvoXmlDocument document;
        ASSERT_EQ(document.ParseMemory(text.data(), text.size(), options), OrvoXmlResult::Parsed) << options;
        // xmlNodeGetContent returns an allocated string, so it is copied and then released with
        // xmlFree before the checks.
        xmlChar* content = xmlNodeGetContent(document.GetRoot());
        const std::string read = content != nullptr ? reinterpret_cast<const char*>(content) : "";
        xmlFree(content);
        EXPECT_EQ(read.find("SECRET-TOKEN"), std::string::npos) << options;
        // This attribute is declared just in the external DTD, so finding it would mean that the
        // DTD had been loaded.
        EXPECT_EQ(xmlHasProp(document.GetRoot(), reinterpret_cast<const xmlChar*>("injected")), nullptr)
            << options;
    }
    testing::internal::CaptureStderr();
    OrvoXmlDocument broken;
    const std::string bad = "<r>\n<c>\n</r>";
    EXPECT_EQ(broken.ParseMemory(bad.data(), bad.size()), OrvoXmlResult::Malformed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(broken.GetFirstError().empty());
    EXPECT_NE(broken.GetFirstError().back(), '\n');
    EXPECT_EQ(broken.GetFirstErrorLine(), 3);
    EXPECT_STREQ(OrvoXmlResultText(OrvoXmlResult::Malformed), "is not well-formed XML");
}

}  // namespace
