/*
 * Builds small Xdb packs in memory, loads them from files or memory images, and checks what
 * lookups, accessors, cursors and reports then answer. The loaded packs form one process-wide set,
 * so the fixture empties it after each test; it also supplies a temporary folder and a capture of
 * the reported messages. The cases for broken files start from a good image and damage it, mostly
 * at offsets that the builder hands back in a Layout. Background loads run on a worker thread, and
 * those tests wait for the loader before they read its results.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "support/XdbDocuments.h"
#include "xdb/XdbPack.h"

using orvotest::MakeXdbDocuments;
using orvotest::ReportCapture;
using orvotest::TempFolder;
using xdbwriter::Layout;
using xdbwriter::Payload;
using xdbwriter::SetU32;
using xdbwriter::XdbWriter;

namespace {

class XdbPackTest : public ::testing::Test {
protected:
    // The wait must come first: a busy worker could add a pack after the set was emptied, and that
    // pack would show up in the next test's counts and lookups. m_dir is destroyed later, when the
    // loader has finished with its files.
    void TearDown() override {
        XdbWaitForLoader();
        XdbUnloadAllPacks();
    }
    std::string WritePack(const std::string& name, Payload payload = Payload::Plain) {
        return m_dir.Write(name, MakeXdbDocuments().Build(payload));
    }

    TempFolder m_dir;
    ReportCapture m_reports;
};

// Lists "name=value" strings in the order of the attribute chain, so a comparison with a literal
// vector checks the order too. An element without attributes gives an empty vector.
std::vector<std::string> Attributes(XdbElemHandle element) {
    std::vector<std::string> out;
    for (XdbAttrHandle a = XdbElemGetFirstAttr(element); a; a = XdbAttrGetNext(a))
        out.push_back(std::string(XdbAttrGetName(a)) + "=" + XdbAttrGetValue(a));
    return out;
}

std::vector<std::string> ChildNames(XdbElemHandle element) {
    std::vector<std::string> out;
    for (XdbElemHandle c = XdbElemGetFirstChild(element); c; c = XdbElemGetNextSibling(c))
        out.push_back(XdbElemGetName(c));
    return out;
}

// Pins both hash functions to exact values. Letters are folded to upper case, since "A" goes
// through table['A']; its sum 0x7FED7FED + 0xEEEEEEEE wraps to 0x6EDC6EDB in 32 bits before the
// XOR.
TEST(XdbHashTest, TableAndHashes) {
    const uint32_t* table = XdbHashTable();
    EXPECT_EQ(table[0], 0xC9D18AF8u);
    EXPECT_EQ(table[1], 0xE828060Eu);
    EXPECT_EQ(table[2], 0x91CADA2Eu);
    EXPECT_EQ(table[3], 0x5CCBF9B7u);
    EXPECT_EQ(table[511], 0x39791013u);

    // Letter case does not count, bytes of 0x80 and above are not folded, the length bounds it.
    EXPECT_EQ(XdbHashString(0, "/Data/Items"), XdbHashString(0, "/DATA/items"));
    EXPECT_NE(XdbHashString(0, "/data/items"), XdbHashString(1, "/data/items"));
    EXPECT_NE(XdbHashString(0, "\xe9"), XdbHashString(0, "\xc9"));
    EXPECT_EQ(XdbHashString(0, "items.xml", 5), XdbHashString(0, "items"));
    // One step by hand: a = T[c] ^ (a + b).
    EXPECT_EQ(XdbHashString(0, "A"), table['A'] ^ (0x7FED7FEDu + 0xEEEEEEEEu));

    // XdbNameHash sums weight times character, with weights that start at 119 and grow by one:
    // "ab" gives 11543 + 11760 = 23303. Narrow characters count as signed, so 0xFF is -1 and the
    // result wraps to 0xFFFFFF89.
    struct Case {
        const char* text;
        uint32_t hash;
    } cases[] = {{"", 0u}, {"a", 119u * 97u}, {"ab", 119u * 97u + 120u * 98u}, {"\xff", uint32_t(-119)}};
    for (const Case& c : cases) EXPECT_EQ(XdbNameHash(c.text), c.hash) << c.text;
    // A UTF-16 unit is unsigned, so U+00FF counts as 255 and gives 30345, unlike the narrow byte
    // 0xFF.
    EXPECT_EQ(XdbNameHash(u"\u00ff"), 119u * 255u);
    EXPECT_EQ(XdbNameHash(u"ab"), XdbNameHash("ab"));
}

// A lookup ignores letter case, slash direction, a leading "./", "../" or "/", and the extension.
// A bare file name also finds a document that lies in a folder.
TEST_F(XdbPackTest, NamesFindTheSameDocumentWhateverTheirSpelling) {
    ASSERT_NE(XdbLoadPackFile(WritePack("a.dll").c_str(), false, nullptr, 0), nullptr);
    const XdbDocHandle items = XdbFindFile("data/Items/Items.xml");
    ASSERT_NE(items, nullptr);
    for (const char* name :
         {"data\\Items\\Items.xml", "./data/Items/Items.xml", "../data/items/items.XDB", "/DATA/ITEMS/ITEMS",
          ".\\data\\items\\items.xml", "Items.xml", "items", "ITEMS.dat"})
        EXPECT_EQ(XdbFindFile(name), items) << name;
    // Once a folder is given, the path has to be complete: "Items/Items.xml" and "data/Items.xml"
    // each drop one part of the real path and find nothing.
    for (const char* name : {"Items/Items.xml", "data/Items.xml", "data/Items/Shield.xml", "nothing", ""})
        EXPECT_EQ(XdbFindFile(name), nullptr) << name;
    EXPECT_EQ(XdbFindFile(nullptr), nullptr);
    EXPECT_EQ(XdbFindFile(std::string(300, 'a').c_str()), nullptr);
    EXPECT_NE(XdbFindFile("settings"), nullptr);
    EXPECT_NE(XdbFindFile("settings"), items);
}

TEST_F(XdbPackTest, AccessorsWalkTheDocument) {
    ASSERT_NE(XdbLoadPackFile(WritePack("a.dll").c_str(), false, nullptr, 0), nullptr);
    XdbDocument document;
    EXPECT_EQ(document.GetRoot(), nullptr);
    EXPECT_FALSE(document.Open("absent.xml"));
    ASSERT_TRUE(document.Open("data/Items/Items.xml"));
    XdbElemHandle root = document.GetRoot();
    EXPECT_STREQ(XdbElemGetName(root), "items");
    EXPECT_EQ(Attributes(root), (std::vector<std::string>{"version=3", "kind=table"}));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"item", "note", "item", "item", "empty"}));
    XdbElemHandle note = XdbElemGetNextSibling(XdbElemGetFirstChild(root));
    EXPECT_STREQ(XdbElemGetText(note), "first & only");
    // An element without text of its own gives null, not an empty string, so a caller has to test
    // the pointer first.
    EXPECT_EQ(XdbElemGetText(root), nullptr);
    XdbElemHandle shield = XdbElemGetNextSibling(note);
    EXPECT_EQ(Attributes(shield), (std::vector<std::string>{"id=2", "name=Shield", "price=80"}));
    EXPECT_EQ(ChildNames(shield), (std::vector<std::string>{"tag"}));
    XdbElemHandle empty = XdbElemGetNextSibling(XdbElemGetNextSibling(shield));
    EXPECT_EQ(XdbElemGetFirstChild(empty), nullptr);
    EXPECT_EQ(XdbElemGetFirstAttr(empty), nullptr);
    EXPECT_EQ(XdbElemGetNextSibling(empty), nullptr);
    EXPECT_TRUE(document.Close());
}

// Each round rewrites the same file and ends by unloading its block. With the old pack still
// loaded, settings.xml could be found there and the lookup would prove nothing about the new
// payload form.
TEST_F(XdbPackTest, EveryPayloadFormLoads) {
    for (Payload payload : {Payload::Plain, Payload::Stored, Payload::Deflated}) {
        XdbPackBlock* block = XdbLoadPackFile(WritePack("p.dll", payload).c_str(), false, nullptr, 0);
        ASSERT_NE(block, nullptr) << int(payload) << m_reports.Text();
        XdbDocument document;
        ASSERT_TRUE(document.Open("settings.xml"));
        EXPECT_STREQ(XdbElemGetName(document.GetRoot()), "settings");
        XdbUnloadPack(block);
        EXPECT_EQ(XdbLoadedPackCount(), 0u);
    }
}

// Every broken file is refused with its message, and the pack already loaded stays usable.
TEST_F(XdbPackTest, BrokenFilesAreRefusedAndLoadedPacksStay) {
    ASSERT_NE(XdbLoadPackFile(WritePack("good.dll").c_str(), false, nullptr, 0), nullptr);
    // Build fills these in, so the table patches follow the image instead of fixed offsets. Table
    // offsets count from the start of the data area, which is why headerSize is added to them.
    Layout plain, stored;
    const std::vector<uint8_t> v0 = MakeXdbDocuments().Build(Payload::Plain, &plain);
    const std::vector<uint8_t> v100 = MakeXdbDocuments().Build(Payload::Stored, &stored);
    auto patched = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        SetU32(bytes, at, value);
        return bytes;
    };
    auto cut = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // File offset of element 0. Records take 24 bytes, and the cases patch the name at 0, text at
    // 4, next sibling at 8, first child at 12 and attributes at 16. So elemAt + 24 + 8 is the
    // sibling field of element 1, and writing 1 there links that element to itself.
    const uint32_t elemAt = plain.headerSize + plain.elems;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Part of the expected report. Several cases give just the bracketed name of the check
        // that must catch the damage, so a file refused for another reason still fails the test.
        std::string message;
    } cases[] = {
        {"short magic", cut(v0, 2), "Xdb: Read Magic error in file"},
        {"bad magic", patched(v0, 0, 0x00424459u), "Xdb: Invalid Magic in file"},
        {"short version", cut(v0, 6), "Xdb: Read Version error in file"},
        {"bad version", patched(v0, 4, 0x200u), "(00000200)"},
        {"short header", cut(v0, 40), "Xdb: Read Head error in file"},
        {"short payload", cut(v0, v0.size() - 1), "Xdb: Invalid Data size in file"},
        {"short stored payload", cut(v100, v100.size() - 3), "Xdb: Invalid Data size in file"},
        {"huge data size", patched(v0, 8, 0x3FFFFFF0u), "Xdb: Invalid Data size in file"},
        {"data size past the limit", patched(v0, 8, 0x7FFFFFF0u), "(data size)"},
        {"lying stored size", patched(v100, 0x50, 0x100000u), "Xdb: Invalid Data size in file"},
        {"short stored size", patched(v100, 0x50, stored.dataSize / 2), "Xdb: Decompress data error"},
        {"zlib end of stream", MakeXdbDocuments().Build(Payload::DeflatedEnd), "Xdb: Decompress data error"},
        {"garbage stream", patched(MakeXdbDocuments().Build(Payload::Deflated), 84, 0xFFFFFFFFu),
         "Xdb: Decompress data error"},
        {"table past the data", patched(v0, 0x44, plain.dataSize), "(element table)"},
        {"pool past the data", patched(v0, 0x0C, plain.dataSize), "(string pool)"},
        {"root out of range", patched(v0, plain.headerSize + plain.docs + 8, 999u), "(documents)"},
        {"bucket out of range", patched(v0, plain.headerSize + plain.pathBuckets, 0x7FFFFFFFu), "(buckets)"},
        {"name out of range", patched(v0, elemAt, 0x10000u), "(elements)"},
        {"text out of range", patched(v0, elemAt + 4, 0x7FFFFFF0u), "(elements)"},
        {"child before its parent", patched(v0, elemAt + 12, 0u), "(elements)"},
        {"sibling loop", patched(v0, elemAt + 24 + 8, 1u), "(elements)"},
        {"attribute run past the table", patched(v0, elemAt + 16, 0xFFFFu), "(elements)"},
        {"attribute loop", patched(v0, plain.headerSize + plain.attrs + 8, 0u), "Xdb: Invalid table layout"},
    };
    for (const Case& c : cases) {
        // Otherwise a message left by an earlier case could satisfy the Contains check below.
        m_reports.Clear();
        const std::string path = m_dir.Write("bad.dll", c.bytes);
        EXPECT_EQ(XdbLoadPackFile(path.c_str(), false, nullptr, 0), nullptr) << c.what;
        EXPECT_TRUE(m_reports.Contains(c.message)) << c.what << ": " << m_reports.Text();
        EXPECT_EQ(XdbLoadedPackCount(), 1u) << c.what;
    }
    m_reports.Clear();
    // The code in the expected message is 0x80070002 read as a signed 32-bit number: 0x80070000
    // for a Win32 error, plus error 2, file not found.
    EXPECT_EQ(XdbLoadPackFile((m_dir / "missing.dll").c_str(), false, nullptr, 0), nullptr);
    // ENOENT as a result code.
    EXPECT_TRUE(m_reports.Contains("Can't open file '" + (m_dir / "missing.dll") + "' (Code:-2147024894)"))
        << m_reports.Text();
    XdbDocument document;
    EXPECT_TRUE(document.Open("data/Items/Items.xml"));
}

// A version 0x100 pack of a real pack's tables followed by `padding` zero bytes, deflated: a
// payload that really does expand to its declared size.
std::vector<uint8_t> PaddedDeflatedPack(uint32_t padding) {
    Layout plain;
    const std::vector<uint8_t> v0 = MakeXdbDocuments().Build(Payload::Plain, &plain);
    std::vector<uint8_t> data(v0.begin() + plain.headerSize, v0.end());
    data.resize(data.size() + padding, 0);
    // Ended by a sync flush, as the loader's single inflate call wants.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::vector<uint8_t> packed(deflateBound(&stream, uLong(data.size())) + 64);
    stream.next_in = data.data();
    stream.avail_in = uInt(data.size());
    stream.next_out = packed.data();
    stream.avail_out = uInt(packed.size());
    // A sync flush writes out the whole input without marking the end of the stream, so the result
    // is Z_OK and not Z_STREAM_END. The loader refuses a finished stream, as the "zlib end of
    // stream" case shows.
    EXPECT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK);
    const size_t packedSize = stream.total_out;
    deflateEnd(&stream);
    // The plain header is reused with a new version at offset 4 and the expanded size at offset 8.
    // The packed form then adds the compressed size and the stream, so the order of these appends
    // is the file layout.
    std::vector<uint8_t> file(v0.begin(), v0.begin() + plain.headerSize);
    SetU32(file, 4, XDB_VERSION_PACKED);
    SetU32(file, 8, uint32_t(data.size()));
    xdbwriter::PutU32(file, uint32_t(packedSize));
    file.insert(file.end(), packed.begin(), packed.begin() + packedSize);
    return file;
}

// A declared data area is believed only as far as a compressed payload of that size can hold
// a pack's tables: one that claims far more is refused before anything is allocated for it.
TEST_F(XdbPackTest, APayloadClaimingFarMoreThanItCanHoldIsRefused) {
    // Padding that expands a thousand times: every table lies inside, the rest is zeros.
    const std::vector<uint8_t> padded = PaddedDeflatedPack(8u << 20);
    // 8 MiB / 512 is 16384 bytes, so this confirms that the file is tiny beside the size it
    // declares.
    ASSERT_LT(padded.size(), (8u << 20) / 512);
    // A 1 MB file declaring the largest data area there is.
    std::vector<uint8_t> claiming = PaddedDeflatedPack(0);
    SetU32(claiming, 8, XDB_MAX_DATA_SIZE);
    claiming.resize(1u << 20, 0xA5);
    // The stored size has to cover the filler too. With its old value it would no longer match the
    // file's length, and the same message could come from that mismatch instead of the declared
    // size.
    SetU32(claiming, 0x50, uint32_t(claiming.size() - XDB_HEADER_SIZE_V100));
    const std::vector<uint8_t>* refused[] = {&padded, &claiming};
    for (const std::vector<uint8_t>* bytes : refused) {
        m_reports.Clear();
        const std::string path = m_dir.Write("claiming.dll", *bytes);
        EXPECT_EQ(XdbLoadPackFile(path.c_str(), false, nullptr, 0), nullptr);
        EXPECT_TRUE(m_reports.Contains("Xdb: Invalid Data size in file")) << m_reports.Text();
    }
    EXPECT_EQ(XdbLoadedPackCount(), 0u);
    // The same tables with a little padding still load.
    const std::string path = m_dir.Write("padded.dll", PaddedDeflatedPack(64));
    ASSERT_NE(XdbLoadPackFile(path.c_str(), false, nullptr, 0), nullptr) << m_reports.Text();
    XdbDocument document;
    EXPECT_TRUE(document.Open("data/Items/Items.xml"));
}

TEST_F(XdbPackTest, TheLowestBlockAnswersForANameInTwoPacks) {
    XdbWriter first, second;
    first.AddDocument("shared/doc.xml", "<first/>");
    second.AddDocument("shared/doc.xml", "<second/>");
    const std::vector<uint8_t> a = first.BuildImage(), b = second.BuildImage();
    // Which block lies lower in memory is up to the allocator, so the expected root is chosen by
    // comparing pa with pb at run time, not by the order of loading.
    XdbPackBlock* pa = XdbLoadPackMemory(a.data(), uint32_t(a.size()), false, nullptr, 0);
    XdbPackBlock* pb = XdbLoadPackMemory(b.data(), uint32_t(b.size()), false, nullptr, 0);
    ASSERT_TRUE(pa && pb);
    XdbDocument document;
    ASSERT_TRUE(document.Open("doc"));
    EXPECT_STREQ(XdbElemGetName(document.GetRoot()), pa < pb ? "first" : "second");
    // Removing the block that answered uncovers the other one. The document has to be opened
    // again, because its root belonged to the unloaded pack.
    XdbUnloadPack(pa < pb ? pa : pb);
    ASSERT_TRUE(document.Open("/shared/doc"));
    EXPECT_STREQ(XdbElemGetName(document.GetRoot()), pa < pb ? "second" : "first");
}

TEST_F(XdbPackTest, MemoryImages) {
    const std::vector<uint8_t> image = MakeXdbDocuments().BuildImage();
    // A size of 84 and a null pointer are turned away without a report, while an image that is one
    // byte short does produce one.
    EXPECT_EQ(XdbLoadPackMemory(image.data(), 84, false, nullptr, 0), nullptr);
    EXPECT_EQ(XdbLoadPackMemory(nullptr, 200, false, nullptr, 0), nullptr);
    EXPECT_EQ(m_reports.Text(), "");
    EXPECT_EQ(XdbLoadPackMemory(image.data(), uint32_t(image.size() - 1), false, nullptr, 0), nullptr);
    EXPECT_TRUE(
        m_reports.Contains("Xdb: Invalid xdb size '" + std::to_string(image.size() - 1) + "' in memroy\n"));
    std::vector<uint8_t> badMagic = image;
    badMagic[0] = 'Y';
    EXPECT_EQ(XdbLoadPackMemory(badMagic.data(), uint32_t(badMagic.size()), false, nullptr, 0), nullptr);
    EXPECT_TRUE(m_reports.Contains("Xdb: Invalid xdb magic\n"));
    XdbPackBlock* block = XdbLoadPackMemory(image.data(), uint32_t(image.size()), false, nullptr, 0);
    ASSERT_NE(block, nullptr);
    // The image is copied, not kept.
    std::vector<uint8_t>().swap(const_cast<std::vector<uint8_t>&>(image));
    // The swap has released the image's buffer by now, so a hit shows that the pack has its own
    // copy.
    EXPECT_NE(XdbFindFile("settings"), nullptr);
}

TEST_F(XdbPackTest, ListCursorFillsChildrenByTag) {
    ASSERT_NE(XdbLoadPackFile(WritePack("a.dll").c_str(), false, nullptr, 0), nullptr);
    XdbListCursor list;
    ASSERT_TRUE(list.ParseFile("Items.xml"));
    ASSERT_TRUE(list.ParseFile("data/Items/Items.xml"));  // replaces the array: still one entry
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.m_nCapacity, 1u);
    XdbListCursor children;
    // Entry 0 is the root. Of its five children the tag keeps the three items, in document order,
    // and passes over "note" and "empty".
    ASSERT_TRUE(list.GetChildList(0u, "item", children));
    ASSERT_EQ(children.GetCount(), 3u);
    const char* ids[] = {"1", "2", "3"};
    for (unsigned i = 0; i < 3; ++i) {
        XdbElemCursor item;
        ASSERT_TRUE(children.GetElem(i, item));
        EXPECT_STREQ(item.FindAttrValue("id"), ids[i]);
    }
    // A tag that matches nothing returns false and also empties the output list, so the three
    // items are gone.
    EXPECT_FALSE(list.GetChildList(0u, "absent", children));
    EXPECT_EQ(children.GetCount(), 0u);
    EXPECT_TRUE(list.GetChildList("items", nullptr, children));
    EXPECT_EQ(children.GetCount(), 5u);
    EXPECT_FALSE(list.GetChildList("Items", nullptr, children));  // element names keep their case
    XdbElemCursor empty;
    // This works because the failed call above found no parent and left the five children in
    // place, unlike a miss on the tag.
    EXPECT_TRUE(children.GetElem("empty", empty));
    EXPECT_EQ(empty.GetAttrValue(0), nullptr);
    XdbListCursor none;
    EXPECT_FALSE(children.GetChildList("empty", nullptr, none));
    EXPECT_FALSE(children.GetElem(5u, empty));
    EXPECT_FALSE(list.ParseFile("absent"));
    EXPECT_EQ(list.GetCount(), 1u);
}

// RecordCallback fills this on the worker thread, hence the mutex. The test reads it without the
// lock and relies on XdbWaitForLoader having returned first.
struct CallbackLog {
    std::mutex mutex;
    std::vector<std::pair<uintptr_t, uint32_t>> calls;
};
CallbackLog g_callbacks;

void RecordCallback(uintptr_t result, const void*, uint32_t user) {
    std::lock_guard<std::mutex> lock(g_callbacks.mutex);
    g_callbacks.calls.emplace_back(result, user);
}

TEST_F(XdbPackTest, BackgroundLoadsReportOnceEach) {
    uint32_t user = 77;
    // With nothing finished, the poll returns 0 and does not write to user, so 77 must survive.
    EXPECT_EQ(XdbPollLoadedPack(&user), 0u);
    EXPECT_EQ(user, 77u);
    const std::string good = WritePack("a.dll");
    // A background request returns null even when the load will succeed. The outcome comes later,
    // through the poll or the callback, together with the last argument.
    EXPECT_EQ(XdbLoadPackFile(good.c_str(), true, nullptr, 1), nullptr);
    EXPECT_EQ(XdbLoadPackFile((m_dir / "missing.dll").c_str(), true, nullptr, 2), nullptr);
    EXPECT_EQ(XdbLoadPackFile(good.c_str(), true, RecordCallback, 3), nullptr);
    XdbWaitForLoader();
    // Records come out in the order of the requests. The missing file yields XDB_LOAD_ERROR, which
    // keeps a failed load apart from 0 for "nothing there".
    const uintptr_t first = XdbPollLoadedPack(&user);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, XDB_LOAD_ERROR);
    EXPECT_EQ(user, 1u);
    EXPECT_EQ(XdbPollLoadedPack(&user), XDB_LOAD_ERROR);
    EXPECT_EQ(user, 2u);
    EXPECT_EQ(XdbPollLoadedPack(&user), 0u);  // the callback request left no record
    ASSERT_EQ(g_callbacks.calls.size(), 1u);
    EXPECT_EQ(g_callbacks.calls[0].second, 3u);
    EXPECT_EQ(XdbLoadedPackCount(), 2u);
    // A new request after the worker ended starts another one.
    EXPECT_EQ(XdbLoadPackFile(good.c_str(), true, nullptr, 4), nullptr);
    XdbWaitForLoader();
    EXPECT_NE(XdbPollLoadedPack(&user), 0u);
    EXPECT_EQ(user, 4u);
}

// The worker is held inside a callback while the main thread unloads everything; the pack
// it loads next is added to the emptied set.
std::mutex g_gate;

// Blocks the worker for as long as the test holds g_gate; the lock protects no data.
void HoldWorker(uintptr_t, const void*, uint32_t) {
    std::lock_guard<std::mutex> wait(g_gate);
}

TEST_F(XdbPackTest, UnloadAllDuringABackgroundLoad) {
    XdbWriter w1, w2;
    w1.AddDocument("one.xml", "<one/>");
    w2.AddDocument("two.xml", "<two/>");
    const std::vector<uint8_t> a = w1.BuildImage(), b = w2.BuildImage();
    // Has to be locked before the first request, or the worker could pass through the callback
    // unhindered.
    std::unique_lock<std::mutex> gate(g_gate);
    XdbLoadPackMemory(a.data(), uint32_t(a.size()), true, HoldWorker, 0);
    XdbLoadPackMemory(b.data(), uint32_t(b.size()), true, nullptr, 9);
    while (XdbLoadedPackCount() == 0) std::this_thread::yield();  // "one" is in; the worker waits
    // Runs while the worker is stuck in the callback for "one", so unloading must not wait for the
    // loader.
    XdbUnloadAllPacks();
    EXPECT_EQ(XdbLoadedPackCount(), 0u);
    // Must come before XdbWaitForLoader: the worker needs the gate to leave its callback, so
    // waiting with it locked would never end.
    gate.unlock();
    XdbWaitForLoader();
    EXPECT_EQ(XdbLoadedPackCount(), 1u);
    EXPECT_EQ(XdbFindFile("one"), nullptr);
    EXPECT_NE(XdbFindFile("two"), nullptr);
    uint32_t user = 0;
    EXPECT_NE(XdbPollLoadedPack(&user), 0u);
    EXPECT_EQ(user, 9u);
}

}  // namespace
