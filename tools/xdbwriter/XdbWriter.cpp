/*
 * Packs XML documents into one binary database of flat tables, which refer to each other by index
 * or pool offset instead of by pointer. Adding a document interns its strings in a shared pool and
 * appends its elements and attributes to tables that all documents share. Building lays those
 * tables out in one data block, noting where each begins, and puts a header made from these
 * positions in front of the block, plain or deflated. Building changes nothing in the writer, so
 * several forms can be made from the same documents.
 */
#include "xdbwriter/XdbWriter.h"

#include <libxml/tree.h>
#include <zlib.h>

#include <deque>

#include "platform/ByteOrder.h"
#include "xdb/XdbPack.h"
#include "xml/OrvoXmlDocument.h"

namespace xdbwriter {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    platform::ByteWriter(out).WriteU32(value);
}

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    platform::ByteWriter(out).WriteU16(value);
}

void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    platform::ByteWriter(out).PutU32At(at, value);
}

// Gives the key a document is stored under: leading dots dropped, backslashes turned, one slash in
// front ensured and the extension cut. "..\data\a.xml" becomes "/data/a", and so does
// "data/a.xml".
std::string XdbWriter::NormalisePath(const std::string& path) {
    std::string out;
    size_t start = 0;
    while (start < path.size() && path[start] == '.') ++start;
    for (size_t i = start; i < path.size(); ++i) out += path[i] == '\\' ? '/' : path[i];
    if (out.empty() || out[0] != '/') out.insert(out.begin(), '/');
    const size_t dot = out.rfind('.');
    const size_t slash = out.rfind('/');
    // A dot before the last slash belongs to a folder: "/v1.2/list" stays whole. The slash is
    // always found, as the line above the searches put one in front.
    if (dot != std::string::npos && dot > slash) out.resize(dot);
    return out;
}

// Returns the offset of a zero-terminated string in the pool, equal strings sharing one copy. With
// an empty pool "ab" gets 0 and "c" then gets 3. The pool only grows, so offsets handed out
// earlier stay valid.
uint32_t XdbWriter::Text(const std::string& text) {
    auto found = m_mapText.find(text);
    if (found != m_mapText.end()) return found->second;
    const uint32_t offset = uint32_t(m_pool.size());
    m_pool += text;
    m_pool += '\0';
    m_mapText.emplace(text, offset);
    return offset;
}

// Returns an index into the name table, not a pool offset; the entry there holds the name's hash
// and the offset of its text. Element and attribute names share this table.
uint32_t XdbWriter::Name(const std::string& name) {
    auto found = m_mapNames.find(name);
    if (found != m_mapNames.end()) return found->second;
    const uint32_t index = uint32_t(m_vecNames.size());
    m_vecNames.emplace_back(XdbNameHash(name.c_str()), Text(name));
    m_mapNames.emplace(name, index);
    return index;
}

namespace {

// Joins the text directly inside the element and leaves out that of child elements: <a>x<b/>y</a>
// gives "xy". Text of nothing but white space, such as indentation, counts as none; other text
// keeps its outer spaces.
std::string OwnText(xmlNode* node) {
    std::string text;
    for (xmlNode* part = node->children; part != nullptr; part = part->next)
        if ((part->type == XML_TEXT_NODE || part->type == XML_CDATA_SECTION_NODE) && part->content)
            text += reinterpret_cast<const char*>(part->content);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) text.clear();
    return text;
}

std::string AttrText(xmlAttr* attr) {
    std::string text;
    for (xmlNode* part = attr->children; part != nullptr; part = part->next)
        if (part->content) text += reinterpret_cast<const char*>(part->content);
    return text;
}

}  // namespace

// Elements are numbered so that the children of each element form one consecutive run after
// it: the document's tree is laid out breadth first.
bool XdbWriter::AddDocument(const std::string& path, const std::string& xml, std::string* error) {
    // Read the guarded way (nothing external, bounded in size, depth and attributes).
    OrvoXmlDocument parsed;
    parsed.ParseMemory(xml.data(), xml.size());
    // A failed parse returns before any table is touched, so the writer stays as it was.
    xmlNode* root = parsed.GetRoot();
    if (root == nullptr) {
        if (error) *error = "cannot parse " + path;
        return false;
    }
    const uint32_t rootIndex = uint32_t(m_vecElems.size());
    // The root's slot is reserved before the loop, as the children's are below: a node's index is
    // fixed when it is queued, and its contents are filled in when its turn comes.
    m_vecElems.push_back(Elem{});
    std::deque<std::pair<xmlNode*, uint32_t>> queue{{root, rootIndex}};
    while (!queue.empty()) {
        auto [node, index] = queue.front();
        queue.pop_front();
        Elem e{};
        e.name = Name(reinterpret_cast<const char*>(node->name));
        const std::string text = OwnText(node);
        // 0xFFFFFFFF marks an element without text, since 0 is a valid pool offset. An empty
        // attribute value, in contrast, is stored as an empty string.
        e.text = text.empty() ? 0xFFFFFFFFu : Text(text);
        // The sibling link was set in the reserved slot when the parent was handled; it must be
        // carried over, because the whole slot is overwritten at the end of this turn.
        e.next = m_vecElems[index].next;
        e.firstAttr = uint32_t(m_vecAttrs.size());
        for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
            // The size is read before the push, so the link names the slot after this one: the
            // attribute stored at 5 points to 6. The last one's link is replaced by the end mark
            // below.
            m_vecAttrs.push_back(Attr{Name(reinterpret_cast<const char*>(a->name)), Text(AttrText(a)),
                                      uint32_t(m_vecAttrs.size() + 1)});
            ++e.attrCount;
        }
        if (e.attrCount) m_vecAttrs.back().next = 0xFFFFFFFFu;
        // The children start at the present end of the table. For a root with children b and c,
        // where b holds d, the order is root 0, b 1, c 2, d 3. Without children this index means
        // nothing, and the count of 0 tells so.
        e.firstChild = uint32_t(m_vecElems.size());
        for (xmlNode* c = node->children; c != nullptr; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            const uint32_t childIndex = uint32_t(m_vecElems.size());
            Elem child{};
            child.next = childIndex + 1;
            m_vecElems.push_back(child);
            queue.emplace_back(c, childIndex);
            ++e.childCount;
        }
        if (e.childCount) m_vecElems.back().next = 0xFFFFFFFFu;
        if (index == rootIndex) e.next = 0xFFFFFFFFu;
        // Written by index at the end, because the pushes above may have moved the table's memory
        // and any reference into it would dangle.
        m_vecElems[index] = e;
    }
    const std::string stored = NormalisePath(path);
    const std::string bare = stored.substr(stored.rfind('/') + 1);
    // Two hashes of the whole path and two of the bare file name, so that a document can be looked
    // up by either.
    m_vecDocs.push_back(Doc{rootIndex, XdbHashString(0, stored.c_str()), XdbHashString(1, stored.c_str()),
                            XdbHashString(0, bare.c_str()), XdbHashString(1, bare.c_str())});
    return true;
}

// Serialises the tables and fills the layout with their offsets, counted from the start of the
// data and not of the file. Just the pool needs padding: whatever follows it is written in
// multiples of four bytes.
std::vector<uint8_t> XdbWriter::Data(Layout& layout) const {
    std::vector<uint8_t> data(m_pool.begin(), m_pool.end());
    if (data.empty()) data.push_back(0);
    auto align = [&data] {
        while (data.size() % 4) data.push_back(0);
    };
    align();
    layout.pool = 0;
    layout.names = uint32_t(data.size());
    for (const auto& name : m_vecNames) {
        PutU32(data, name.first);
        PutU32(data, 0);
        PutU32(data, name.second);
    }
    layout.docs = uint32_t(data.size());
    for (const Doc& d : m_vecDocs) {
        PutU32(data, 0);
        PutU32(data, 0);
        PutU32(data, d.root);
        PutU32(data, d.ph0);
        PutU32(data, d.ph1);
        PutU32(data, d.nh0);
        PutU32(data, d.nh1);
    }
    layout.docSize = uint32_t(data.size()) - layout.docs;
    // Bucket index list: the path buckets' documents, then the name buckets'.
    std::vector<uint32_t> pathBuckets[XDB_BUCKET_COUNT], nameBuckets[XDB_BUCKET_COUNT];
    for (uint32_t i = 0; i < m_vecDocs.size(); ++i) {
        pathBuckets[m_vecDocs[i].ph0 % XDB_BUCKET_COUNT].push_back(i);
        nameBuckets[m_vecDocs[i].nh0 % XDB_BUCKET_COUNT].push_back(i);
    }
    layout.bucketIndex = uint32_t(data.size());
    // The bucket tables are gathered apart because they come after the index list, which is
    // written to the data in the same pass.
    std::vector<uint8_t> tables;
    // Counts list entries, not bytes, and runs on from the path buckets into the name buckets. If
    // the first bucket holds two documents and the second one, their entries are (2, 0) and (1,
    // 2).
    uint32_t position = 0;
    for (auto* buckets : {pathBuckets, nameBuckets}) {
        for (uint32_t k = 0; k < XDB_BUCKET_COUNT; ++k) {
            PutU32(tables, uint32_t(buckets[k].size()));
            PutU32(tables, position);
            for (uint32_t doc : buckets[k]) PutU32(data, doc);
            position += uint32_t(buckets[k].size());
        }
    }
    layout.pathBuckets = uint32_t(data.size());
    // Holds only while XDB_BUCKET_ENTRY_SIZE equals the two 32-bit words written per bucket above.
    layout.nameBuckets = layout.pathBuckets + XDB_BUCKET_COUNT * XDB_BUCKET_ENTRY_SIZE;
    data.insert(data.end(), tables.begin(), tables.end());
    layout.elems = uint32_t(data.size());
    for (const Elem& e : m_vecElems) {
        PutU32(data, e.name);
        PutU32(data, e.text);
        PutU32(data, e.next);
        PutU32(data, e.firstChild);
        PutU32(data, e.firstAttr);
        PutU16(data, e.attrCount);
        PutU16(data, e.childCount);
    }
    layout.elemSize = uint32_t(data.size()) - layout.elems;
    layout.attrs = uint32_t(data.size());
    for (const Attr& a : m_vecAttrs) {
        PutU32(data, a.name);
        PutU32(data, a.value);
        PutU32(data, a.next);
    }
    layout.attrSize = uint32_t(data.size()) - layout.attrs;
    layout.dataSize = uint32_t(data.size());
    return data;
}

namespace {

// The word order is the file format. The stored size, the 21st word, is written for the packed
// version alone, so the header takes 84 bytes there and 80 in the plain one.
std::vector<uint8_t> Header(const Layout& l, uint32_t version, bool withStoredSize, uint32_t stored) {
    std::vector<uint8_t> h;
    const uint32_t words[21] = {XDB_MAGIC,
                                version,
                                l.dataSize,
                                l.pool,
                                0,
                                0,
                                l.names,
                                0,
                                l.docs,
                                l.docSize,
                                l.bucketIndex,
                                0,
                                l.pathBuckets,
                                0,
                                l.nameBuckets,
                                0,
                                l.elems,
                                l.elemSize,
                                l.attrs,
                                l.attrSize,
                                stored};
    for (int i = 0; i < (withStoredSize ? 21 : 20); ++i) PutU32(h, words[i]);
    return h;
}

// Compresses in a single call, which works because the output is sized for the worst case
// beforehand. Z_FINISH closes the zlib stream; Z_SYNC_FLUSH brings out all the data but leaves the
// stream without its end.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int flush) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::vector<uint8_t> out(deflateBound(&stream, uLong(data.size())) + 64);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::vector<uint8_t> XdbWriter::Build(Payload payload, Layout* layoutOut) const {
    Layout layout;
    std::vector<uint8_t> data = Data(layout);
    std::vector<uint8_t> file;
    std::vector<uint8_t> body = data;
    if (payload == Payload::Deflated) body = Deflate(data, Z_SYNC_FLUSH);
    if (payload == Payload::DeflatedEnd) body = Deflate(data, Z_FINISH);
    if (payload == Payload::Plain) {
        file = Header(layout, XDB_VERSION_PLAIN, false, 0);
    } else {
        // The header keeps both sizes: the data's before compression, from the layout, and the
        // compressed body's here.
        file = Header(layout, XDB_VERSION_PACKED, true, uint32_t(body.size()));
    }
    layout.headerSize = uint32_t(file.size());
    file.insert(file.end(), body.begin(), body.end());
    if (layoutOut) *layoutOut = layout;
    return file;
}

// Puts the packed version's header before data that is not compressed, so its stored size equals
// its data size.
std::vector<uint8_t> XdbWriter::BuildImage(Layout* layoutOut) const {
    Layout layout;
    std::vector<uint8_t> data = Data(layout);
    std::vector<uint8_t> image = Header(layout, XDB_VERSION_PACKED, true, layout.dataSize);
    layout.headerSize = uint32_t(image.size());
    image.insert(image.end(), data.begin(), data.end());
    if (layoutOut) *layoutOut = layout;
    return image;
}

}  // namespace xdbwriter
