// Reading a data table from a loaded Xdb pack against reading the same document's bytes from
// a plain file (and against parsing that file).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/Report.h"
#include "xdb/XdbPack.h"
#include "xdbwriter/XdbWriter.h"

namespace {

// Times four things on one generated 500-item XML document: walking it in a loaded pack, reading
// its file's bytes, parsing that file with libxml2, and loading and unloading the pack. The
// benchmarks share one fixture through Data(), which writes both files on its first call and
// deletes them when the process exits normally. The pack walk and the libxml2 walk both add up the
// lengths of the attribute values, so their work can be compared. The pack benchmarks load and
// unload for themselves, so neither relies on the other having run.
struct Fixture {
    Fixture() {
        xml = "<items>";
        for (int i = 0; i < 500; ++i)
            xml += "<item id=\"" + std::to_string(i) + "\" name=\"Item number " + std::to_string(i) +
                   "\" price=\"" + std::to_string(i * 7) + "\" kind=\"weapon\"/>";
        xml += "</items>";
        // The process id keeps two runs at the same time from writing over each other's files.
        const std::string base = "/tmp/orvo-xdb-bench-" + std::to_string(platform::CurrentProcessId());
        xmlPath = base + ".xml";
        packPath = base + ".dll";
        Write(xmlPath, std::vector<uint8_t>(xml.begin(), xml.end()));
        xdbwriter::XdbWriter writer;
        writer.AddDocument("data/items.xml", xml);
        // With these fifty small documents the pack holds 51, so opening data/items.xml has to
        // pick one name among many.
        for (int d = 0; d < 50; ++d)
            writer.AddDocument("data/other" + std::to_string(d) + ".xml", "<o a=\"1\"/>");
        Write(packPath, writer.Build(xdbwriter::Payload::Stored));
    }
    ~Fixture() {
        std::remove(xmlPath.c_str());
        std::remove(packPath.c_str());
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string xml, xmlPath, packPath;
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_XdbReadEntries(benchmark::State& state) {
    platform::ReportSilencer quiet;
    XdbLoadPackFile(Data().packPath.c_str(), false, nullptr, 0);
    for (auto _ : state) {
        size_t bytes = 0;
        XdbDocument document;
        // Opening is inside the loop, so each iteration pays for finding the document as well as
        // walking it; the pack load stays outside.
        document.Open("data/items.xml");
        for (XdbElemHandle e = XdbElemGetFirstChild(document.GetRoot()); e; e = XdbElemGetNextSibling(e))
            for (XdbAttrHandle a = XdbElemGetFirstAttr(e); a; a = XdbAttrGetNext(a))
                bytes += std::strlen(XdbAttrGetValue(a));
        benchmark::DoNotOptimize(bytes);
    }
    XdbUnloadAllPacks();
}
BENCHMARK(BM_XdbReadEntries);

void BM_PlainFileReadBytes(benchmark::State& state) {
    // Sized to the document beforehand, so one fread can take the whole file and no buffer
    // allocation is timed.
    std::vector<char> buffer(Data().xml.size());
    for (auto _ : state) {
        std::FILE* f = std::fopen(Data().xmlPath.c_str(), "rb");
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_PlainFileReadBytes);

void BM_PlainFileParse(benchmark::State& state) {
    for (auto _ : state) {
        xmlDoc* doc = xmlReadFile(Data().xmlPath.c_str(), nullptr, XML_PARSE_NONET);
        size_t bytes = 0;
        // The generated text has no whitespace between items, so the root's children are just the
        // 500 item elements.
        for (xmlNode* e = xmlDocGetRootElement(doc)->children; e; e = e->next)
            for (xmlAttr* a = e->properties; a; a = a->next)
                bytes += std::strlen(reinterpret_cast<const char*>(a->children->content));
        xmlFreeDoc(doc);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PlainFileParse);

void BM_XdbLoadPack(benchmark::State& state) {
    platform::ReportSilencer quiet;
    for (auto _ : state) {
        XdbPackBlock* block = XdbLoadPackFile(Data().packPath.c_str(), false, nullptr, 0);
        benchmark::DoNotOptimize(block);
        XdbUnloadPack(block);
    }
}
BENCHMARK(BM_XdbLoadPack);

}  // namespace
