/*
 * Numbers 16-bit character codes in the order they first appear. A two-level page table leads from
 * code to index, and a list leads back from index to code; both must change together, so that the
 * code at a given index maps to that same index. A table file fills itself on load from its stream
 * and then from attached tables. A font starts from a copy of such a table and extends it on its
 * own, while an image font stores indices chosen by its caller and keeps no list.
 */
#include "Font/OrvoCodeTab.h"

#include <cstring>

#include "Common/OrvoAssert.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/ByteOrder.h"

namespace {

const char* const kCodeTabSource = ".\\Font\\OrvoCodeTab";
const char* const kImageFontSource = ".\\Font\\OrvoImageFont";
// One page holds an index for each value of a code's low byte.
const int kPageBytes = 256 * sizeof(unsigned short);

unsigned short* NewPage() {
    unsigned short* page = static_cast<unsigned short*>(OrvoMem_Alloc(kPageBytes));
    // Filling with 0xFF makes each 16-bit entry 0xFFFF, which must equal NO_INDEX for a new page
    // to read as empty.
    if (page) std::memset(page, 0xFF, kPageBytes);
    return page;
}

void ReportFull(const char* function) {
    OrvoAssert::Report("count < MAX_CODES", "The code table is full: no further character can be numbered!\n",
                       kCodeTabSource, function, __LINE__);
}

// Shared by the growing tables: the code's index, appended when new.
unsigned int IndexOrAppend(OrvoCodePageTable& pages, OrvoCodeList& codes, unsigned short code,
                           const char* function) {
    // Get never allocates, so looking up a known code leaves the table as it is.
    const unsigned short present = pages.Get(code);
    if (present != OrvoCodePageTable::NO_INDEX) return present;
    // Checked before Entry, so a full table does not allocate a page for a code it cannot take.
    if (codes.size() >= OrvoCodeTabFile::MAX_CODES) {
        ReportFull(function);
        return OrvoCodePageTable::NO_INDEX;
    }
    unsigned short* entry = pages.Entry(code);
    // When the page cannot be allocated, the list has not been touched yet and the two structures
    // still agree.
    if (!entry) return OrvoCodePageTable::NO_INDEX;
    // The list's length before the append is the new index: with two codes present, the next new
    // one gets 2.
    const unsigned int index = static_cast<unsigned int>(codes.size());
    codes.push_back(code);
    *entry = static_cast<unsigned short>(index);
    return index;
}

}  // namespace

// ---- page table ----

OrvoCodePageTable::OrvoCodePageTable() {
    for (unsigned short*& page : m_pPages) page = nullptr;
}

OrvoCodePageTable::OrvoCodePageTable(const OrvoCodePageTable& other) {
    // The assignment below starts by freeing the current pages, so the pointers must be null
    // before it runs.
    for (unsigned short*& page : m_pPages) page = nullptr;
    *this = other;
}

OrvoCodePageTable& OrvoCodePageTable::operator=(const OrvoCodePageTable& other) {
    // Without this check, Free would destroy the pages about to be copied.
    if (this == &other) return *this;
    Free();
    for (int i = 0; i < 256; ++i) {
        if (!other.m_pPages[i]) continue;
        // Each table owns its pages, so later additions to one do not show in the other. A page
        // that cannot be allocated stays null, and its codes read as NO_INDEX.
        m_pPages[i] = static_cast<unsigned short*>(OrvoMem_Alloc(kPageBytes));
        if (m_pPages[i]) std::memcpy(m_pPages[i], other.m_pPages[i], kPageBytes);
    }
    return *this;
}

OrvoCodePageTable::~OrvoCodePageTable() {
    Free();
}

unsigned short OrvoCodePageTable::Get(unsigned short code) const {
    // The high byte picks the page and the low byte the entry: 0x4E2D is entry 0x2D of page 0x4E.
    // A page that was never needed is null and means no index.
    const unsigned short* page = m_pPages[code >> 8];
    return page ? page[code & 0xFF] : NO_INDEX;
}

// Creates the page on demand, so this is for writing; Get is the one for lookups. The pointer is
// valid until the table is freed or assigned to, and a new entry holds NO_INDEX.
unsigned short* OrvoCodePageTable::Entry(unsigned short code) {
    unsigned short*& page = m_pPages[code >> 8];
    if (!page) page = NewPage();
    return page ? &page[code & 0xFF] : nullptr;
}

void OrvoCodePageTable::Free() {
    for (unsigned short*& page : m_pPages) {
        OrvoMem_Free(page);
        // Cleared so that the table can be filled again, or freed a second time by the destructor.
        page = nullptr;
    }
}

// ---- code-table files ----

OrvoCodeTabFile::OrvoCodeTabFile(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                                 const OrvoString& group, OrvoManualResourceLoader* loader,
                                 const OrvoNameValuePairList* params)
    : OrvoResource(manager, name.c_str(), group.c_str(), handle, loader, params) {}

// Builds a new base from the other's name, group, handle and loader, with no parameters, and
// copies only the pages and codes. Attached tables are not carried over here.
OrvoCodeTabFile::OrvoCodeTabFile(const OrvoCodeTabFile& other)
    : OrvoResource(other.m_pManager, other.m_strName.c_str(), other.m_strGroup.c_str(), other.m_nHandle,
                   other.m_pLoader, nullptr),
      m_Pages(other.m_Pages),
      m_vecCodes(other.m_vecCodes) {}

OrvoCodeTabFile& OrvoCodeTabFile::operator=(const OrvoCodeTabFile& other) {
    if (this == &other) return *this;
    // Only the numbering is taken over; name, group and handle stay this resource's own.
    m_Pages = other.m_Pages;
    m_vecCodes = other.m_vecCodes;
    return *this;
}

OrvoCodeTabFile::~OrvoCodeTabFile() {
    freeCodeTable();
}

void OrvoCodeTabFile::addCodeTable(const unsigned short* codes, unsigned int count) {
    if (!codes) return;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned short code = codes[i];
        // A repeated code keeps its first index: 0x41, 0x42, 0x41 added to an empty table gives
        // 0x41 index 0 and 0x42 index 1.
        if (m_Pages.Get(code) != OrvoCodePageTable::NO_INDEX) continue;
        // The first new code that does not fit ends the whole call, and the codes after it are not
        // looked at.
        if (m_vecCodes.size() >= MAX_CODES) {
            ReportFull("OrvoCodeTabFile::addCodeTable");
            return;
        }
        unsigned short* entry = m_Pages.Entry(code);
        if (!entry) return;
        *entry = static_cast<unsigned short>(m_vecCodes.size());
        m_vecCodes.push_back(code);
    }
}

// Only records the dependence. The codes are merged in loadEndImpl, so a table attached after
// loading adds nothing until the next load.
void OrvoCodeTabFile::addCodeTable(OrvoCodeTabFilePtr table) {
    if (table.IsNull() || table.Get() == this) return;
    AddDependence(table.ToResource());
}

unsigned int OrvoCodeTabFile::GetUniCodeIdx(unsigned short code) {
    return IndexOrAppend(m_Pages, m_vecCodes, code, "OrvoCodeTabFile::GetUniCodeIdx");
}

void OrvoCodeTabFile::freeCodeTable() {
    m_Pages.Free();
    // Swapping with an empty list gives the storage back, whereas clear() would keep the capacity.
    OrvoCodeList().swap(m_vecCodes);
}

void OrvoCodeTabFile::loadEndImpl() {
    if (!m_pDataStream.IsNull()) {
        // Two leading bytes (the byte-order mark), then little-endian code units; a last odd
        // byte is ignored.
        OrvoDataStream& stream = *m_pDataStream;
        const unsigned int size = stream.Size();
        const unsigned char* bytes = static_cast<const unsigned char*>(stream.Buffer());
        unsigned int available = size;
        // Declared outside the branch because bytes may point into it until the codes have been
        // read.
        std::vector<unsigned char, OrvoAllocator<unsigned char>> copy;
        // A stream without a memory buffer is read into a copy. The number of bytes actually read
        // replaces the size, so a short read does not run into unread data.
        if (!bytes && size > 0) {
            copy.resize(size);
            stream.Seek(0, SEEK_SET);
            available = stream.Read(copy.data(), size);
            bytes = copy.data();
        }
        if (!bytes) available = 0;
        // The subtraction below is unsigned and would wrap around for fewer than two bytes.
        if (available >= 2) {
            // Seven bytes give (7 - 2) / 2 = 2 codes. The two leading bytes are skipped without
            // being checked.
            const unsigned int count = (available - 2) / 2;
            std::vector<unsigned short, OrvoAllocator<unsigned short>> codes(count);
            platform::ByteReader units(bytes + 2, available - 2);
            for (unsigned int i = 0; i < count; ++i) codes[i] = units.ReadU16();
            addCodeTable(codes.data(), count);
        }
    }
    // The attached tables' codes, in the order they were attached and in their index order
    // (the order of their files).
    for (const OrvoResourcePtr& dependency : m_listDependencies) {
        const OrvoCodeTabFile* table = dynamic_cast<const OrvoCodeTabFile*>(dependency.Get());
        // Dependencies of another type fail the cast and are skipped. An attached table
        // contributes the codes it holds at this moment, so it must have been filled before.
        if (!table || table == this || table->m_vecCodes.empty()) continue;
        const OrvoCodeList codes(table->m_vecCodes);
        // Codes already numbered keep their index: if this table has A and B and the attached one
        // has B and C, only C is added, as index 2.
        addCodeTable(codes.data(), static_cast<unsigned int>(codes.size()));
    }
}

void OrvoCodeTabFile::unloadImpl() {
    freeCodeTable();
    OrvoResource::unloadImpl();
}

// ---- manager ----

OrvoCodeTabFileManager::OrvoCodeTabFileManager() {
    m_vecPatterns.push_back(OrvoString("*.txt"));
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager(OrvoString("CodeTab"), this);
}

OrvoCodeTabFileManager::~OrvoCodeTabFileManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr()) {
        // Unregisters only while the name still leads to this manager, so another one registered
        // under "CodeTab" is left in place.
        if (groups->GetResourceManager(OrvoString("CodeTab")) == this)
            groups->UnregisterResourceManager(OrvoString("CodeTab"));
    }
    RemoveAll();
}

OrvoResource* OrvoCodeTabFileManager::createImpl(const OrvoString& name, unsigned int handle,
                                                 const OrvoString& group, OrvoManualResourceLoader* loader,
                                                 const OrvoNameValuePairList* params) {
    return new OrvoCodeTabFile(this, name, handle, group, loader, params);
}

// ---- a font's own table ----

OrvoFontCodeTab::OrvoFontCodeTab(const OrvoCodeTabFilePtr& table) {
    if (table.IsNull()) return;
    // Copies the table, so codes this font adds later do not reach the shared file table or other
    // fonts. The indices present at this point stay the same in both.
    m_Pages = table->GetPages();
    m_vecCodes = table->GetCodeList();
}

unsigned int OrvoFontCodeTab::GetUniCodeIdx(unsigned short code) {
    return IndexOrAppend(m_Pages, m_vecCodes, code, "OrvoFontCodeTab::GetUniCodeIdx");
}

// ---- an image font's table ----

void OrvoImageFontCodeTab::AddUniCodeIdx(unsigned short code, unsigned short index) {
    unsigned short* entry = m_pCodeTabIdx.Entry(code);
    if (!entry) return;
    // The first index given to a code stays. Adding 0x41 with 5 twice is accepted, while adding it
    // with 7 afterwards is reported and leaves 5.
    if (*entry == OrvoCodePageTable::NO_INDEX) {
        *entry = index;
    } else if (*entry != index) {
        OrvoAssert::Report("m_pCodeTabIdx[hi_byte][lo_byte] == idx",
                           "There are same codes with different index!", kImageFontSource,
                           "OrvoImageFontCodeTab::AddUniCodeIdx", __LINE__);
    }
}
