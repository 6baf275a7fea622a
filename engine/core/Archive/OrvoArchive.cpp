/*
 * Opens folders, packs and zip archives under lower-case path keys and finds files in them. The
 * manager holds one counted entry per key. A new archive is registered and then loaded, and a
 * folder's load walks its tree and asks the same manager for a child archive for each pack or zip
 * it meets. Lookups try loose files first, then the children whose name is a prefix of the path.
 * The file info that results names its owner, and that archive opens the stream. An archive
 * obtained from the manager is given back with one Close per successful open.
 */
#include "Archive/OrvoArchive.h"

#include "Archive/OrvoFilePacket.h"
#include "Archive/OrvoFolderAccess.h"
#include "Archive/OrvoLoadManager.h"
#include "Archive/OrvoReport.h"
#include "Archive/OrvoZipArchive.h"
#include "Common/OrvoStringUtil.h"

OrvoLoadClient::~OrvoLoadClient() {}

namespace {

// Folder trees deeper than this are taken for a link cycle and not followed further.
const int kMaxFolderDepth = 64;

OrvoString Lowered(const OrvoString& text) {
    OrvoString copy(text);
    OrvoStringUtil::LowerCase(copy);
    return copy;
}

// Splits a path at its last '/': folder with the '/', or empty; the rest is the name.
void SplitAtLastSlash(const OrvoString& path, OrvoString& folder, OrvoString& name) {
    const char* text = path.c_str();
    int last = -1;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (text[i] == '/') last = i;
    }
    // Without a '/' the whole path is the name. Otherwise 'a/b/c.txt' has last = 3, so the folder
    // takes the first 4 characters, 'a/b/', and the name starts at index 4, 'c.txt'.
    if (last < 0) {
        folder = "";
        name = path;
        return;
    }
    // Append adds to what is there, so the caller's string is emptied first.
    folder = "";
    folder.Append(text, last + 1);
    name = text + last + 1;
}

// Only the text after the last dot counts: 'maps.zip.txt' is an ordinary file. The comparison is
// exact, so the name has to be lower case already.
bool HasArchiveExtension(const OrvoString& lowerName) {
    const char* text = lowerName.c_str();
    const char* dot = nullptr;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '.') dot = p;
    }
    if (dot == nullptr) return false;
    return OrvoString::Cmp(dot + 1, "ovp") == 0 || OrvoString::Cmp(dot + 1, "zip") == 0;
}

// Letter case does not count: archive paths are looked up as the platform resolves loose files.
bool StartsWithAnyCase(const OrvoString& text, const OrvoString& prefix) {
    const int n = prefix.Length();
    // A text shorter than the prefix is turned away before the comparison of n characters.
    if (text.Length() < n) return false;
    return OrvoString::ICmpn(text.c_str(), prefix.c_str(), n) == 0;
}

// A path that would leave the archive's folder: absolute, or with a ".." component.
bool LeavesRoot(const char* path) {
    if (path[0] == '/' || path[0] == '\\') return true;
    for (const char* p = path; *p != '\0';) {
        const char* end = p;
        while (*end != '\0' && *end != '/' && *end != '\\') ++end;
        // Only a component of exactly two dots matches, so 'a/..b' passes. 'a/../b' is refused
        // although it would end up inside the folder again, because components are judged one by
        // one and not resolved.
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return true;
        // Steps over the separator, or stays on the terminator so that the loop ends.
        p = *end != '\0' ? end + 1 : end;
    }
    return false;
}

void ReportLeavingPath(const char* path, const char* function) {
    OrvoString description("Path leaves its archive: ");
    description += path;
    ORVO_FILE_REPORT("!LeavesRoot(path)", description.c_str(), function);
}

}  // namespace

OrvoStreamInfoPtr::OrvoStreamInfoPtr(const OrvoFileInfoPtr& other) : OrvoSharedPtr<OrvoStreamInfo>() {
    *this = other;
}

OrvoStreamInfoPtr& OrvoStreamInfoPtr::operator=(const OrvoFileInfoPtr& other) {
    // Takes over the other handle's use count along with the pointer, so both kinds of handle keep
    // the same description alive.
    ShareFrom(other.Get(), other.UseCountPtr());
    return *this;
}

OrvoArchive::OrvoArchive(const OrvoString& name, const OrvoString& type, const OrvoString& pattern,
                         bool recursive, bool lowerNames)
    : m_strName(name),
      m_strType(type),
      m_strPattern(pattern),
      m_bRecursive(recursive),
      m_bLowerNames(lowerNames) {
    // The type is left as given; only the name and the pattern are lowered.
    if (m_bLowerNames) {
        OrvoStringUtil::LowerCase(m_strName);
        OrvoStringUtil::LowerCase(m_strPattern);
    }
}

// ---------------------------------------------------------------------------------------------
// Folder archive

OrvoFileSystem::OrvoFileSystem(const OrvoString& name, const OrvoString& type, const OrvoString& pattern,
                               bool recursive, bool lowerNames, const OrvoString& folder)
    : OrvoArchive(name, type, pattern, recursive, lowerNames) {
    // The base constructor has already set m_strName, lowered if that was asked for, so it can
    // stand in for a missing folder. The closing '/' lets relative paths be appended directly:
    // 'Data' gives 'Data/'.
    m_strRoot = folder.Length() > 0 ? folder : m_strName;
    m_strRoot += "/";
}

OrvoFileSystem::~OrvoFileSystem() {
    Unload();
}

void OrvoFileSystem::Load() {
    FindChildArchive("", 0);
}

// Gives back the one use this folder holds on each child; a child that someone else has opened too
// stays open. Clearing the list makes a second call, such as the one from the destructor, do
// nothing.
void OrvoFileSystem::Unload() {
    OrvoArchiveManager* manager = OrvoArchiveManager::GetSingletonPtr();
    for (OrvoArchive* child : m_listChildren) {
        if (manager != nullptr) manager->Close(child);
    }
    m_listChildren.clear();
}

void OrvoFileSystem::FindChildArchive(const OrvoString& relativeFolder, int depth) {
    if (depth > kMaxFolderDepth) {
        OrvoString description("Folder tree too deep below ");
        description += m_strRoot;
        description += relativeFolder;
        ORVO_FILE_REPORT("depth <= kMaxFolderDepth", description.c_str(), "OrvoFileSystem::FindChildArchive");
        return;
    }
    OrvoString folder(m_strRoot);
    folder += relativeFolder;
    OrvoStdVector<OrvoFolderAccess::Entry> entries;
    // A folder that cannot be listed simply adds no children.
    if (!OrvoFolderAccess::List(folder, "*", entries)) return;
    OrvoArchiveManager* manager = OrvoArchiveManager::GetSingletonPtr();
    // A child is named as the manager names every archive, in lower case; the platform finds
    // its file whatever the case on disk.
    const OrvoString loweredFolder = Lowered(relativeFolder);
    for (const OrvoFolderAccess::Entry& entry : entries) {
        if (entry.m_bFolder) continue;
        OrvoString name = Lowered(entry.m_strName);
        const char* text = name.c_str();
        const char* dot = nullptr;
        for (const char* p = text; *p != '\0'; ++p) {
            if (*p == '.') dot = p;
        }
        if (dot == nullptr || manager == nullptr) continue;
        const bool isPack = OrvoString::Cmp(dot + 1, "ovp") == 0;
        const bool isZip = OrvoString::Cmp(dot + 1, "zip") == 0;
        if (!isPack && !isZip) continue;
        // With root 'Data/', folder 'Maps/' and file 'Town.OVP', the child path becomes
        // 'Data/maps/town' and the key 'data/maps/town'. OrvoArchiveManager::Open builds the same
        // key for 'Data/Maps/Town', so both share one archive.
        OrvoString child(m_strRoot);
        child += loweredFolder;
        child.Append(text, int(dot - text));
        const OrvoString key = Lowered(child);
        OrvoArchive* archive = isPack ? manager->OpenPack(key, child, "") : manager->OpenZip(key, child, "");
        if (archive == nullptr) {
            OrvoString description(isPack ? "Load Ovp File " : "Load Zip File ");
            description += child;
            description += isPack ? ".ovp Failed!\n" : ".zip Failed!\n";
            ORVO_FILE_REPORT(isPack ? "pOvpArch" : "pZipArch", description.c_str(),
                             "OrvoFileSystem::FindChildArchive");
            continue;
        }
        m_listChildren.push_back(archive);
    }
    // Sub-folders come in a second pass, so a folder's own packs stand in the list before those
    // deeper in it. GetFileInfo takes the first child that answers, which makes this order matter.
    for (const OrvoFolderAccess::Entry& entry : entries) {
        if (!entry.m_bFolder) continue;
        OrvoString sub(relativeFolder);
        // The path for the recursion keeps the spelling from disk, since it is used for listing;
        // lowering is done separately at each level.
        sub += entry.m_strName;
        sub += "/";
        FindChildArchive(sub, depth + 1);
    }
}

// Fills whichever of the two lists is not null. The pattern is held against file names only, never
// against folders, so a recursive scan enters folders whose names do not match.
void OrvoFileSystem::Scan(const char* pattern, bool recursive, OrvoFileInfoList* infos,
                          OrvoStringVector* names, const OrvoString& relativeFolder, int depth) {
    // Ends quietly; FindChildArchive is the one that reports a tree this deep.
    if (depth > kMaxFolderDepth) return;
    OrvoString folder(m_strRoot);
    folder += relativeFolder;
    // One listing serves both the files that match and the sub-folders to go into.
    OrvoStdVector<OrvoFolderAccess::Entry> entries;
    if (!OrvoFolderAccess::List(folder, "*", entries)) return;
    const OrvoString loweredFolder = Lowered(relativeFolder);
    for (const OrvoFolderAccess::Entry& entry : entries) {
        if (entry.m_bFolder || !OrvoFolderAccess::Matches(pattern, entry.m_strName)) continue;
        OrvoString name = Lowered(entry.m_strName);
        // Packs and zips are left out even when they match, because Collect adds their contents
        // through the child archives.
        if (HasArchiveExtension(name)) continue;
        if (names != nullptr) names->push_back(name);
        if (infos != nullptr) {
            OrvoString path(loweredFolder);
            path += name;
            // The info carries lower-case names and this archive as its owner; Open later turns
            // the path back into the name on disk.
            infos->push_back(OrvoFileInfoPtr(new OrvoNrmFileInfo(this, name, loweredFolder, path)));
        }
    }
    if (!recursive) return;
    for (const OrvoFolderAccess::Entry& entry : entries) {
        if (!entry.m_bFolder) continue;
        OrvoString sub(relativeFolder);
        sub += entry.m_strName;
        sub += "/";
        Scan(pattern, recursive, infos, names, sub, depth + 1);
    }
}

// Scans the folder, then appends each child archive's answer to the same question: a null
// pattern stands for the archive's own pattern (List and ListFileInfo).
void OrvoFileSystem::Collect(const char* pattern, bool recursive, OrvoFileInfoList* infos,
                             OrvoStringVector* names) {
    Scan(pattern != nullptr ? pattern : m_strPattern.c_str(), recursive, infos, names, "", 0);
    // Children follow the loose files and nothing is merged: a file that exists both loose and in
    // a child is listed twice, the loose one first.
    for (OrvoArchive* child : m_listChildren) {
        if (infos != nullptr) {
            OrvoFileInfoListPtr more =
                pattern == nullptr ? child->ListFileInfo(recursive) : child->FindFileInfo(pattern, recursive);
            if (!more.IsNull()) infos->insert(infos->end(), more->begin(), more->end());
        }
        if (names != nullptr) {
            OrvoStringVectorPtr more =
                pattern == nullptr ? child->List(recursive) : child->Find(pattern, recursive);
            if (!more.IsNull()) names->insert(names->end(), more->begin(), more->end());
        }
    }
}

// Passes a null pattern, which Collect reads as a request for each archive's own pattern.
OrvoFileInfoListPtr OrvoFileSystem::ListFileInfo(bool recursive) {
    OrvoFileInfoListPtr result(new OrvoFileInfoList());
    Collect(nullptr, recursive, result.Get(), nullptr);
    return result;
}

OrvoStringVectorPtr OrvoFileSystem::List(bool recursive) {
    OrvoStringVectorPtr result(new OrvoFileNameList());
    Collect(nullptr, recursive, nullptr, result.Get());
    return result;
}

OrvoFileInfoListPtr OrvoFileSystem::FindFileInfo(const char* pattern, bool recursive) {
    OrvoFileInfoListPtr result(new OrvoFileInfoList());
    // A caller's null becomes an empty string, since a null would make Collect list by the
    // archive's own pattern instead.
    Collect(pattern != nullptr ? pattern : "", recursive, result.Get(), nullptr);
    return result;
}

OrvoStringVectorPtr OrvoFileSystem::Find(const char* pattern, bool recursive) {
    OrvoStringVectorPtr result(new OrvoFileNameList());
    Collect(pattern != nullptr ? pattern : "", recursive, nullptr, result.Get());
    return result;
}

// Looks for a loose file first and only then asks the children, so a loose file hides one of the
// same path in a pack. An empty handle means not found, a null path or a path that leaves the
// folder.
OrvoFileInfoPtr OrvoFileSystem::GetFileInfo(const char* path) {
    if (path == nullptr) return OrvoFileInfoPtr();
    if (LeavesRoot(path)) {
        ReportLeavingPath(path, "OrvoFileSystem::GetFileInfo");
        return OrvoFileInfoPtr();
    }
    OrvoString lowered(path);
    lowered.BackSlashesToSlashes();
    OrvoStringUtil::LowerCase(lowered);
    OrvoString full(m_strRoot);
    full += path;
    // The disk is asked with the caller's spelling, while the description gets the lowered path:
    // 'Maps/Town.txt' is described as folder 'maps/', name 'town.txt'.
    if (OrvoFolderAccess::CanRead(full)) {
        OrvoString folder, name;
        SplitAtLastSlash(lowered, folder, name);
        return OrvoFileInfoPtr(new OrvoNrmFileInfo(this, name, folder, lowered));
    }
    OrvoString loweredFull(m_strRoot);
    loweredFull += lowered;
    for (OrvoArchive* child : m_listChildren) {
        // The added '/' keeps a child named 'data/map' from claiming 'data/maps/town.txt'. A child
        // named 'data/maps' has a prefix of 10 characters, so it is asked for 'town.txt'.
        OrvoString prefix(child->GetName());
        prefix += "/";
        // The root may hold capitals from the caller's spelling while child names are lower case,
        // so an exact comparison could miss.
        if (!StartsWithAnyCase(loweredFull, prefix)) continue;
        OrvoFileInfoPtr found = child->GetFileInfo(loweredFull.c_str() + prefix.Length());
        // A child that matches by name but lacks the file does not end the search; a later child
        // may still have it.
        if (!found.IsNull()) return found;
    }
    return OrvoFileInfoPtr();
}

OrvoDataStreamPtr OrvoFileSystem::Open(const OrvoFileInfoPtr& info, const OrvoLoadClientPtr& resource,
                                       unsigned int mode) {
    if (info.IsNull()) return OrvoDataStreamPtr();
    // A file that a child pack or zip answered for is opened by that child.
    if (info->GetOwner() != this && info->GetOwner() != nullptr)
        return info->GetOwner()->Open(info, resource, mode);
    // An info without an owner is treated as a file of this folder. Its path is lower case, so
    // each branch below passes the full path through Resolve before using it.
    OrvoString full(m_strRoot);
    full += info->GetPath();
    if (mode == ORVO_OPEN_READ)
        return OrvoDataStreamPtr(new OrvoFileStream(OrvoFolderAccess::Resolve(full), 0));
    if (mode == ORVO_OPEN_WRITE || mode == ORVO_OPEN_APPEND) {
        // A new file gets the lower-cased name; an existing one keeps its letter case on disk.
        return OrvoDataStreamPtr(new OrvoFileStream(OrvoFolderAccess::Resolve(full), mode));
    }
    // All other modes, ORVO_OPEN_WHOLE among them, go through the load manager. Without one the
    // returned handle is empty.
    OrvoDataStreamPtr stream;
    OrvoLoadManager* loader = OrvoLoadManager::GetSingletonPtr();
    if (loader != nullptr) loader->Load(stream, OrvoFolderAccess::Resolve(full), resource, mode);
    return stream;
}

OrvoDataStreamPtr OrvoFileSystem::Open(const OrvoFileInfoPtr& info, unsigned int mode) {
    return Open(info, OrvoLoadClientPtr(), mode);
}

// Reading needs a file that GetFileInfo finds, while writing and appending may also name a new
// one. If only a child archive has the name, the request goes to that child in write mode too, as
// the info names it as owner.
OrvoDataStreamPtr OrvoFileSystem::Open(const char* name, unsigned int mode) {
    OrvoFileInfoPtr info = GetFileInfo(name);
    if (info.IsNull()) {
        // The null test has to come before LeavesRoot, which reads the name at once.
        if (name == nullptr || (mode != ORVO_OPEN_WRITE && mode != ORVO_OPEN_APPEND)) {
            return OrvoDataStreamPtr();
        }
        if (LeavesRoot(name)) return OrvoDataStreamPtr();  // reported by GetFileInfo
        OrvoString lowered(name);
        lowered.BackSlashesToSlashes();
        OrvoStringUtil::LowerCase(lowered);
        OrvoString folder, file;
        SplitAtLastSlash(lowered, folder, file);
        // A new file is described with this folder as its owner, so Open works on the disk and
        // does not forward to a child.
        info = OrvoFileInfoPtr(new OrvoNrmFileInfo(this, file, folder, lowered));
    }
    return Open(info, mode);
}

// ---------------------------------------------------------------------------------------------
// Archive manager

OrvoArchiveManager::OrvoArchiveManager() {}

OrvoArchiveManager::~OrvoArchiveManager() {
    // Folder archives close their children through the manager: take each archive out of the
    // map before deleting it, so that those calls find nothing left to do.
    while (!m_mapArchives.empty()) {
        // Use counts are ignored here, so pointers handed out by Open are valid no longer than the
        // manager. begin() is fetched anew each round because deleting an archive may change the
        // map.
        auto it = m_mapArchives.begin();
        OrvoArchive* archive = it->second.m_pArchive;
        m_mapArchives.erase(it);
        delete archive;
    }
}

// Expects a key that is not in the map, as an entry already there would be overwritten. The count
// of 1 belongs to the caller. The entry is made before Load, which for a folder comes back into
// the manager to open its children.
OrvoArchive* OrvoArchiveManager::enter(const OrvoString& key, OrvoArchive* archive) {
    Entry entry;
    entry.m_nUseCount = 1;
    entry.m_pArchive = archive;
    m_mapArchives[key] = entry;
    archive->Load();
    return archive;
}

OrvoArchive* OrvoArchiveManager::OpenPack(const OrvoString& key, const OrvoString& base,
                                          const OrvoString& subFolder) {
    // The key alone decides: an archive already open under it is returned whatever its kind, and
    // base and subFolder are then not used.
    auto it = m_mapArchives.find(key);
    if (it != m_mapArchives.end()) {
        ++it->second.m_nUseCount;
        return it->second.m_pArchive;
    }
    return enter(key, new OrvoFilePacket(key, base, subFolder, "Pack", "*.*", true));
}

OrvoArchive* OrvoArchiveManager::OpenZip(const OrvoString& key, const OrvoString& base,
                                         const OrvoString& subFolder) {
    auto it = m_mapArchives.find(key);
    if (it != m_mapArchives.end()) {
        // Each reuse adds a use that needs its own Close.
        ++it->second.m_nUseCount;
        return it->second.m_pArchive;
    }
    return enter(key, new OrvoZipArchive(key, base, subFolder, "Zip", "*.*", true));
}

OrvoArchive* OrvoArchiveManager::Open(const OrvoString& pathIn) {
    // The key is the path in lower case; the disk is searched with the caller's spelling, so
    // that an exact name wins over one that differs only in case ("Build" beside "build").
    OrvoString spelled(pathIn);
    spelled.BackSlashesToSlashes();
    // Removes one closing '/', so 'Data\Maps\' and 'data/maps' both end up under the key
    // 'data/maps'.
    if (spelled.Length() > 0 && spelled[spelled.Length() - 1] == '/') spelled.CapLength(spelled.Length() - 1);
    OrvoString path(spelled);
    OrvoStringUtil::LowerCase(path);

    auto it = m_mapArchives.find(path);
    if (it != m_mapArchives.end()) {
        ++it->second.m_nUseCount;
        return it->second.m_pArchive;
    }
    // A folder wins over a pack or zip of the same name beside it.
    if (path.Length() > 0 && OrvoFolderAccess::IsFolder(spelled)) {
        return enter(path, new OrvoFileSystem(path, "FileSys", "*.*", true, false, spelled));
    }

    // Try every split of the path into a pack or zip file and a folder inside it, the whole
    // path first: 'a/b' is served by 'a/b.ovp', then by folder 'b/' of 'a.ovp'.
    OrvoString text(spelled);
    // The extra '/' makes the end of the path a split point as well and leaves every non-empty
    // sub-folder ending in '/'. For an empty path the text is just '/', the loop from 1 finds no
    // split, and the result is null.
    text += "/";
    OrvoString lowered(path);
    lowered += "/";
    OrvoStdVector<int> positions;
    for (int i = 1; i < text.Length(); ++i) {
        if (text[i] == '/') positions.push_back(i);
    }
    // Counts down from the last split without the unsigned index passing below zero. For 'a/b/'
    // the positions are 1 and 3: p = 3 gives prefix 'a/b' and no sub-folder, then p = 1 gives
    // prefix 'a' and sub-folder 'b/'.
    for (size_t k = positions.size(); k-- > 0;) {
        const int p = positions[k];
        OrvoString prefix;
        prefix.Append(text.c_str(), p);
        // The prefix is cut from the caller's spelling and the sub-folder from the lowered copy at
        // the same index, so both strings must keep equal lengths.
        OrvoString subFolder(lowered.c_str() + p + 1);
        OrvoString packFile(prefix);
        packFile += ".ovp";
        // A pack is preferred to a zip at the same split. The entry is keyed by the whole
        // requested path, so 'a' and 'a/b' served by one pack file are two archives with separate
        // counts.
        if (OrvoFolderAccess::CanRead(packFile)) return OpenPack(path, prefix, subFolder);
        OrvoString zipFile(prefix);
        zipFile += ".zip";
        if (OrvoFolderAccess::CanRead(zipFile)) return OpenZip(path, prefix, subFolder);
    }
    return nullptr;
}

// Finds the entry by pointer, going through the whole map if need be. Null and pointers the
// manager does not hold are ignored.
void OrvoArchiveManager::Close(OrvoArchive* archive) {
    if (archive == nullptr) return;
    for (auto it = m_mapArchives.begin(); it != m_mapArchives.end(); ++it) {
        if (it->second.m_pArchive != archive) continue;
        if (--it->second.m_nUseCount == 0) {
            // The entry leaves the map before the delete, because a folder's destructor calls
            // Close for its children and changes the map. The iterator is dead after this, hence
            // the return.
            m_mapArchives.erase(it);
            delete archive;
        }
        return;
    }
}

unsigned int OrvoArchiveManager::GetUseCount(const OrvoString& path) const {
    // The path is looked up as given, so it must be in key form: lower case, '/' between folders
    // and none at the end.
    auto it = m_mapArchives.find(path);
    return it == m_mapArchives.end() ? 0 : it->second.m_nUseCount;
}
