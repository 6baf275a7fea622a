/*
 * Brings an installation in line with a server's file list. Start reads the local configuration
 * and launches the download thread, which fetches the server's configuration and file list,
 * compares the listed files with the disk and downloads those that differ. The data passes through
 * a locked queue to a writer thread, which replaces loose files or writes pack entries. Progress
 * and failures go to the listener, and for many events its answer decides whether to go on, try
 * again or give up; 0 means go on. Stop raises a shared flag and joins the threads, and the
 * destructor relies on it.
 */
#include "launcher/Updater.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pack/OrvoMD5.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "platform/Report.h"

namespace {

// An empty prefix matches every text, and a text shorter than the prefix matches none.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// The member "filelist.xml" of a ZIP archive held in memory. The archive goes through a
// temporary file beside the installation (minizip reads files); the member's size is bounded.
bool ExtractFileList(const std::string& root, const std::vector<uint8_t>& zip, std::string& xml,
                     bool& written, int& error) {
    // Tells the caller two failures apart: false means that the temporary file could not be
    // written, which a retry may cure; true with a false result means that the archive itself is
    // no good.
    written = false;
    std::string temp;
    if (!platform::WriteTemporaryFile(root, "TFR", zip.data(), zip.size(), &temp, &error)) return false;
    written = true;
    bool ok = false;
    unzFile archive = unzOpen64(temp.c_str());
    if (archive != nullptr) {
        unz_file_info64 info;
        // The 1 asks minizip for a case-sensitive name match. The tests run in this order so that
        // the announced size is bounded before a buffer of that size is made.
        if (unzLocateFile(archive, "filelist.xml", 1) == UNZ_OK &&
            unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.uncompressed_size <= 64u * 1024 * 1024 && unzOpenCurrentFile(archive) == UNZ_OK) {
            xml.assign(size_t(info.uncompressed_size), 0);
            const int got = xml.empty() ? 0 : unzReadCurrentFile(archive, xml.data(), unsigned(xml.size()));
            char extra;
            // The whole member and nothing past it; the close checks its CRC.
            ok = got == int(xml.size()) && unzReadCurrentFile(archive, &extra, 1) == 0 &&
                 unzCloseCurrentFile(archive) == UNZ_OK;
        }
        unzClose(archive);
    }
    platform::RemoveFile(temp);
    if (!ok) xml.clear();
    return ok;
}

// Whether the program at `path` runs here and is the launcher: started with --version, it
// ends with status 0 within `milliseconds` and names itself. `reason` says otherwise what it
// did. Whatever it started ends with it (platform::RunProgram).
bool IsRunnableLauncher(const std::string& path, int milliseconds, std::string& reason) {
    std::string said;
    int status = -1, error = 0;
    if (!platform::RunProgram(path, {"--version"}, milliseconds, 256, &said, &status, &error)) {
        // Rounds up to whole seconds: 30000 ms reads as 30 s and 1500 ms as 2 s.
        reason = error == ETIMEDOUT
                     ? "it gave no answer within " + std::to_string((milliseconds + 999) / 1000) + " s"
                     : "it cannot be started: " + std::string(std::strerror(error));
        return false;
    }
    if (status != 0) {
        reason = "it ended with status " + std::to_string(status);
        return false;
    }
    // Exactly the first seven characters count, the blank included: "launch 2" passes and
    // "launcher 2" does not.
    if (said.compare(0, 7, "launch ") != 0) {
        // Only the first line goes into the reason, since it becomes part of one sentence.
        said = said.substr(0, said.find('\n'));
        reason = said.empty() ? "it said nothing" : "it answered \"" + said + "\"";
        return false;
    }
    return true;
}

// A sentence starting with a capital letter and ending with a full stop.
std::string Sentence(std::string text) {
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

}  // namespace

// Appended to the program's whole path, so "launch" is kept as "launch.old" in the same folder.
const char* const UPDATE_KEPT_PROGRAM_SUFFIX = ".old";

// The updater's own codes are answered before strerror, which knows only the system's errno
// values.
std::string DescribeSystemError(int error) {
    if (error <= 0) return "The system gave no reason.";
    if (error == UPDATE_ERROR_PROGRAM)
        return "The new launcher does not run on this computer: the launcher installed is kept.";
    if (error == UPDATE_ERROR_DAMAGED_PACK)
        return "It is left as it is; remove it and try again to have its files downloaded anew.";
    if (error == ELOOP)
        return "A symbolic link is in the way: nothing is written through links in the game folder.";
    return Sentence(std::strerror(error));
}

CUpdater::CUpdater(std::string root)
    : m_strRoot(std::move(root)),
      m_Folder(m_strRoot),
      m_pListener(nullptr),
      m_bStopped(false),
      m_bDetect(false),
      m_bVerbose(false),
      m_pConfigConnection(nullptr),
      m_pDownloadConnection(nullptr),
      m_nAllFiles(0),
      m_nAllBytes(0),
      m_nCheckedFiles(0),
      m_nCheckedBytes(0),
      m_nQueuedFiles(0),
      m_nQueuedBytes(0),
      m_nDownloadedFiles(0),
      m_nDownloadedBytes(0),
      m_bWriteStop(false),
      m_nProgramCheckMs(30000) {
    m_Factory.SetLog([this](const std::string& line) { LogError(line); });
}

CUpdater::~CUpdater() {
    // A std::thread destroyed while joinable ends the process, and the workers use this object's
    // members, so they are joined before any member goes.
    Stop();
}

// Called from the download, writer and detection threads, so a listener must expect calls from
// several threads at once. Without a listener the answer is 0, which lets the run go on.
int CUpdater::Notify(const CUpdateEvent& event) {
    return m_pListener != nullptr ? m_pListener->Notify(event) : 0;
}

bool CUpdater::IsStopped() const {
    std::lock_guard<std::mutex> guard(m_StopMutex);
    return m_bStopped;
}

void CUpdater::SetLimits(const CTransferLimits& limits) {
    m_Limits = limits;
    // A limit of 0 or less becomes 1 ms. The retry loops count these budgets down and take 0 or
    // less as used up, so each fresh budget has to start above that.
    m_Limits.m_nWaitMs = std::max<int64_t>(1, m_Limits.m_nWaitMs);
    m_Limits.m_nTotalMs = std::max<int64_t>(1, m_Limits.m_nTotalMs);
    m_Factory.SetLimits(m_Limits);
}

void CUpdater::SetWaitLimit(int64_t ms) {
    CTransferLimits limits = m_Limits;
    limits.m_nWaitMs = ms;
    SetLimits(limits);
}

void CUpdater::LogError(const std::string& line) const {
    m_Folder.WriteFile("autopatch.conf", line.data(), line.size());
}

void CUpdater::configurationError(const std::string& reason) {
    LogError(reason + "\n");
    Notify(CConfigErrorArgs{reason});
}

// A write that failed: the listener says whether to try again (true) or give up.
bool CUpdater::failedWrite(const std::string& path, int error, const std::string& reason) {
    std::string said = DescribeSystemError(error);
    if (!reason.empty()) said = Sentence(reason) + " " + said;
    // The flag is read before the question, so that nobody is asked after a stop, and again after
    // it, because the stop may have come while the listener was deciding.
    return !IsStopped() && Notify(CWriteFailArgs{{path, error, false, said}}) == 0 && !IsStopped();
}

// Returns false without a word to the listener when the local configuration cannot be read or
// names no usable server; a parse error is reported. No thread runs until all these tests are
// passed.
bool CUpdater::Start(const std::string& configName, const CDetectParams* params, const std::string& suffix) {
    if (params != nullptr) {
        m_bDetect = true;
        m_DetectParams = *params;
    }
    std::string data, error;
    if (!m_Folder.ReadFile(configName, data)) return false;
    CUpdateConfig config;
    if (!ParseConfiguration(data, suffix, config, error)) {
        configurationError("The local " + configName + ": " + error + ".");
        return false;
    }
    for (const CServerInfo& server : config.m_vecServers) {
        CConnection* c =
            m_Factory.Create(server.m_nService, server.m_strHost, server.m_strPath, server.m_nPort);
        // The first server heads the list; fetchConfiguration reaches the others through
        // m_Factory.Next.
        if (m_pConfigConnection == nullptr) m_pConfigConnection = c;
    }
    if (m_pConfigConnection == nullptr) return false;
    if (m_bDetect && config.m_bHasDetect) {
        // The configuration's probe address replaces the caller's. This has to happen before the
        // detection thread starts, because that thread reads m_DetectParams without a lock.
        m_DetectParams.m_strProbeAddress = config.m_strProbeAddress;
        m_DetectParams.m_nProbePort = config.m_nProbePort;
    }
    // Both names are read by the download thread, so they are set before it starts.
    m_strConfigName = configName;
    m_strSuffix = suffix;
    m_DownloadThread = std::thread([this] { downloadRun(); });
    if (m_bDetect) {
        m_DetectThread = std::thread([this] {
            RunSystemDetection(
                m_DetectParams, [this](const CUpdateEvent& event) { return Notify(event); },
                [this] { return IsStopped(); });
        });
    }
    return true;
}

void CUpdater::Stop() {
    {
        std::lock_guard<std::mutex> guard(m_StopMutex);
        m_bStopped = true;
    }
    // Transfers notice the flag between chunks and connection attempts give up on it, so
    // every join ends; no worker object is destroyed while its thread runs.
    if (m_DownloadThread.joinable()) m_DownloadThread.join();
    {
        std::lock_guard<std::mutex> guard(m_WriteMutex);
        // Set under the writer's mutex: otherwise the change could fall between the writer's test
        // and its sleep, and the wake-up would be lost. Writes still in the queue are dropped.
        m_bWriteStop = true;
    }
    m_WriteEvent.notify_all();
    if (m_WriteThread.joinable()) m_WriteThread.join();
    if (m_DetectThread.joinable()) m_DetectThread.join();
}

// Counts the file but no bytes, as no size is given. m_vecDownloads has no lock and downloadPhase
// walks it by reference, so items must be added before that walk begins, either before Start or
// from the download thread itself.
void CUpdater::QueueDownload(CConnection* connection, const std::string& remote, const std::string& local) {
    DownloadItem item;
    item.m_strRemote = remote;
    item.m_strLocal = local;
    item.m_pConnection = connection;
    m_vecDownloads.push_back(item);
    ++m_nQueuedFiles;
}

void CUpdater::queueWriteItem(WriteItem item) {
    {
        std::lock_guard<std::mutex> guard(m_WriteMutex);
        m_queWrites.push_back(std::move(item));
    }
    m_WriteEvent.notify_one();
}

// Copies the bytes, so the caller may free them on return. The item is not counted: its completion
// sends no CWrittenArgs, which would otherwise add to the progress of the listed files.
void CUpdater::QueueWrite(const std::string& path, const void* data, uint32_t length) {
    WriteItem item;
    item.m_eKind = WRITE_FILE;
    item.m_strPath = path;
    item.m_bCounted = false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    item.m_vecData.assign(bytes, bytes + length);
    queueWriteItem(std::move(item));
}

void CUpdater::PreparePath(const std::string& relative) {
    // For "a/b/c.txt" this handles "a" and then "a/b", parents first; the last part is the file's
    // own name and is left alone.
    for (size_t slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
        const std::string folder = relative.substr(0, slash);
        if (folder.empty()) continue;
        m_Folder.MakeFolder(folder);
        m_Folder.RemoveFile(folder + ".ovp");  // a pack that a folder of that name replaces
    }
}

// A path that NormaliseRelativePath refuses deletes nothing. Of the failures only a symbolic link
// on the way is reported.
void CUpdater::DeleteTree(const std::string& relative) {
    std::string path = relative, safe;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    if (!NormaliseRelativePath(path, safe)) return;
    int error = 0;
    if (!m_Folder.RemoveTree(safe, &error) && error == ELOOP) {
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "%s is not deleted: a symbolic link is on the way\n", safe.c_str());
    }
}

// True as soon as the download has arrived and passed its check, which can be before the writer
// has put it on the disk.
bool CUpdater::WasFetched(const std::string& local) const {
    for (const DownloadItem& item : m_vecDownloads) {
        const std::string& name = item.m_strLocal.empty() ? item.m_strRemote : item.m_strLocal;
        if (item.m_bFetched && name == local) return true;
    }
    return false;
}

bool CUpdater::IsFileCurrent(const CFileItem& item) const {
    bool sizeOnly = false;
    for (const std::string& prefix : m_vecSizeOnly)
        sizeOnly = sizeOnly || StartsWithNoCase(item.m_strPath, prefix);
    // Runs after the size-only prefixes so that an exception wins: with "music/" as size-only and
    // "music/intro" as exception, "music/intro.ogg" is still compared by its digest.
    for (const std::string& prefix : m_vecExceptions) {
        if (StartsWithNoCase(item.m_strPath, prefix)) sizeOnly = false;
    }
    const std::optional<uint64_t> size = m_Folder.RegularFileSize(item.m_strPath);
    if (!size) return false;
    if (sizeOnly) return uint32_t(*size) == item.m_nSize;
    // Sizes beyond 32 bits are refused before the file is read, because the digest function is
    // given its length as an unsigned.
    if (*size == 0 || *size > 0xFFFFFFFFull) return false;
    std::string data;
    if (!m_Folder.ReadFile(item.m_strPath, data) || data.empty()) return false;
    uint8_t digest[16];
    MD5Digest(data.data(), unsigned(data.size()), digest);
    return std::memcmp(digest, item.m_Digest, 16) == 0;
}

// Gives a pack that is open for writing, or null when the listener gives up or the run is stopped.
// The pointer stays owned by m_vecPacks; since that holds unique_ptrs, it remains valid while more
// packs are added.
CPackFile* CUpdater::OpenOrCreatePack(const std::string& relative) {
    auto pack = std::make_unique<CPackFile>();
    while (!pack->Open(m_Folder, relative)) {
        char line[600];
        std::snprintf(line, sizeof(line), "Open OVP file %s failed, %d\n", relative.c_str(),
                      pack->GetLastError());
        LogError(line);
        const int error = pack->GetLastError();
        // A link is no damaged pack to make anew: it is never written through, only reported.
        if (error == ELOOP) {
            if (!failedWrite(relative, error)) return nullptr;
            continue;
        }
        // A pack whose tables are damaged (not one a stopped write left without its trailer) is
        // neither written through nor made anew: it stays as it is for whoever looks into it, and
        // the player decides (removed, it is downloaded again at the retry).
        if (!pack->GetDamage().empty()) {
            if (!failedWrite(relative, UPDATE_ERROR_DAMAGED_PACK,
                             "the pack " + relative + " is damaged: " + pack->GetDamage()))
                return nullptr;
            continue;
        }
        // A pack that does not exist yet is the ordinary first case and is created without a
        // question.
        if (!m_Folder.Exists(relative)) break;
        // 0 leaves the loop to create the pack anew, 1 gives up, and any other answer tries to
        // open it again.
        const int answer = Notify(CPackOpenFailArgs{error});
        if (answer == 0) break;
        if (answer == 1 || IsStopped()) return nullptr;
    }
    if (!pack->IsOpen()) {
        PreparePath(relative);
        // A pack that cannot be made is a failed write: the listener says whether to try again.
        while (!pack->Create(m_Folder, relative)) {
            char line[600];
            std::snprintf(line, sizeof(line), "Create OVP file %s failed\n", relative.c_str());
            LogError(line);
            if (!failedWrite(relative, pack->GetLastError())) return nullptr;
        }
    }
    m_vecPacks.push_back(std::move(pack));
    return m_vecPacks.back().get();
}

// Fetches one object into `buffer`, trying again as long as the listener answers 0. `check` brings
// the size and digest to verify; `missingGivesUp` makes an absent object a quiet failure, so that
// the caller can ask for another name.
bool CUpdater::getWithRetry(CConnection* connection, const std::string& name, std::vector<uint8_t>& buffer,
                            const DownloadItem* check, bool missingGivesUp) {
    // A verified file may not announce more than its listed size.
    connection->SetSizeLimit(check != nullptr && check->m_bVerify ? int64_t(check->m_nSize)
                                                                  : CTransportFactory::kMaxObjectSize);
    connection->SetLimits(m_Limits);
    // The budgets span all tries, not each one: with 30000 ms of waiting allowed, a try that
    // waited 20000 leaves 10000 for the next.
    int64_t waitLeft = m_Limits.m_nWaitMs, totalLeft = m_Limits.m_nTotalMs;
    for (;;) {
        connection->SetWaitLimit(waitLeft);
        connection->SetTotalLimit(totalLeft);
        bool ok = connection->Get(name, buffer);
        int error = connection->GetLastError();
        std::string reason = connection->GetLastReason();
        waitLeft -= connection->GetLastWaitMs();
        totalLeft -= connection->GetLastElapsedMs();
        if (ok && check != nullptr && check->m_bVerify) {
            uint8_t digest[16];
            MD5Digest(buffer.data(), unsigned(buffer.size()), digest);
            // The size is compared as well as the digest, which also lets the reason say which of
            // the two differed.
            if (buffer.size() != check->m_nSize || std::memcmp(digest, check->m_Digest, 16) != 0) {
                ok = false;  // never written: the next try fetches it again
                error = UPDATE_ERROR_CHECK;
                reason = buffer.size() != check->m_nSize
                             ? "The file arrived with " + std::to_string(buffer.size()) + " bytes, not the " +
                                   std::to_string(check->m_nSize) + " listed."
                             : "The file arrived with another content than listed (its MD5 digest differs).";
            }
        }
        if (ok) return true;
        if (IsStopped()) return false;
        if (missingGivesUp && connection->WasNotFound()) {
            platform::Reportf(platform::ReportLevel::Print, platform::ReportChannel::Debug,
                              "The server has no %s (%s)\n", name.c_str(), reason.c_str());
            return false;
        }
        // A try that waited out the object's limits, or came too slowly, would cost as much again.
        const bool overdue = waitLeft <= 0 || totalLeft <= 0 || connection->WasTooSlow();
        if (Notify(CDownloadFailArgs{{name, error, overdue, reason}}) != 0) return false;
        if (overdue) {  // told to keep on
            waitLeft = m_Limits.m_nWaitMs;
            totalLeft = m_Limits.m_nTotalMs;
        }
        // The pause keeps a server that fails at once from being asked in a tight loop.
        platform::SleepMilliseconds(300);
        if (IsStopped()) return false;
    }
}

// The server's configuration from the configuration servers, each tried in turn. When all of
// them fail the listener is told (CDownloadFailArgs) and decides: 0 tries them all again after a
// pause, anything else ends the run. Each server's waits count against its own limit.
bool CUpdater::fetchConfiguration(std::vector<uint8_t>& buffer) {
    std::vector<CConnection*> servers;
    for (CConnection* c = m_pConfigConnection; c != nullptr; c = m_Factory.Next(c)) {
        c->SetListener(this);  // so that a long wait is told (and the stop flag heard) at once
        servers.push_back(c);
    }
    // One budget per server, so that a server that hangs does not use up the time of the others.
    std::vector<int64_t> waitLeft(servers.size(), m_Limits.m_nWaitMs);
    std::vector<int64_t> totalLeft(servers.size(), m_Limits.m_nTotalMs);
    std::vector<bool> slow(servers.size(), false);
    for (;;) {
        int error = -1;
        std::string reason;
        // Stays true only if each server tried in this round has used up its budget; the skipped
        // ones already had. With one server spent and another failing quickly it turns false, and
        // the next round asks only the second.
        bool overdue = true;
        for (size_t i = 0; i < servers.size(); ++i) {
            if (waitLeft[i] <= 0 || totalLeft[i] <= 0 || slow[i]) continue;
            servers[i]->SetLimits(m_Limits);
            servers[i]->SetWaitLimit(waitLeft[i]);
            servers[i]->SetTotalLimit(totalLeft[i]);
            if (servers[i]->Get(m_strConfigName, buffer)) {
                // The server that answered is remembered: it also serves the files if its
                // configuration names no download server.
                m_pConfigConnection = servers[i];
                return true;
            }
            error = servers[i]->GetLastError();
            reason = servers[i]->GetLastReason();
            waitLeft[i] -= servers[i]->GetLastWaitMs();
            totalLeft[i] -= servers[i]->GetLastElapsedMs();
            slow[i] = servers[i]->WasTooSlow();
            overdue = overdue && (waitLeft[i] <= 0 || totalLeft[i] <= 0 || slow[i]);
            if (IsStopped()) return false;
        }
        if (Notify(CDownloadFailArgs{{m_strConfigName, error, overdue, reason}}) != 0) return false;
        // Told to keep on with nothing left, all servers get fresh budgets; without this the next
        // round would skip every one of them.
        if (overdue) {
            waitLeft.assign(servers.size(), m_Limits.m_nWaitMs);
            totalLeft.assign(servers.size(), m_Limits.m_nTotalMs);
            slow.assign(servers.size(), false);
        }
        platform::SleepMilliseconds(300);
        if (IsStopped()) return false;
    }
}

// The file list from the zipped list; a temporary file that cannot be written is a failed
// write, tried again as long as the listener answers 0.
bool CUpdater::extractFileList(const std::vector<uint8_t>& zip, std::string& xml) {
    for (;;) {
        bool written = false;
        int error = 0;
        // A damaged archive is no list: its parse fails and says so.
        if (ExtractFileList(m_strRoot, zip, xml, written, error) || written) return true;
        if (!failedWrite("filelist.zip", error)) return false;
    }
}

// The download thread's whole run. Each stage that fails or is refused by the listener returns
// here, and the writer thread is started only in downloadPhase, so until then there is no writer
// to end.
void CUpdater::downloadRun() {
    Notify(CRunStartArgs{});
    std::vector<uint8_t> buffer;
    if (!fetchConfiguration(buffer)) return;
    if (Notify(CConfigArgs{buffer.data(), uint32_t(buffer.size())}) != 0) return;
    CUpdateConfig config;
    std::string error;
    if (!ParseConfiguration(std::string(buffer.begin(), buffer.end()), m_strSuffix, config, error)) {
        configurationError("The server's " + m_strConfigName + ": " + error + ".");
        return;
    }
    for (const CServerInfo& server : config.m_vecServers) {
        CConnection* c =
            m_Factory.Create(server.m_nService, server.m_strHost, server.m_strPath, server.m_nPort);
        // Only the first server created here is used for the downloads.
        if (m_pDownloadConnection == nullptr) m_pDownloadConnection = c;
    }
    if (m_pDownloadConnection == nullptr) m_pDownloadConnection = m_pConfigConnection;
    m_pConfigConnection->SetListener(this);
    m_pDownloadConnection->SetListener(this);
    if (!checkPhase()) return;
    if (Notify(CDownloadStartArgs{}) != 0) return;
    downloadPhase();
}

// Fetches and parses the file list and fills m_vecDownloads with what has to be fetched. False
// ends the run before the download phase.
bool CUpdater::checkPhase() {
    Notify(CCheckStartArgs{});
    std::vector<uint8_t> buffer;
    std::string xml;
    // The zipped list, else the plain one: a server without the zipped list says so at once,
    // and the plain one is asked for without a question.
    if (getWithRetry(m_pDownloadConnection, "filelist.zip", buffer, nullptr, true)) {
        if (!extractFileList(buffer, xml)) return false;
    } else if (!IsStopped() && getWithRetry(m_pDownloadConnection, "filelist.xml", buffer, nullptr)) {
        xml.assign(buffer.begin(), buffer.end());
    } else {
        return false;
    }
    CFileList list;
    std::string error;
    if (!ParseFileList(xml, list, error)) {
        configurationError("The server's file list: " + error + ".");
        return false;
    }
    // A launcher that differs from the list is updated alone, before any other file is looked at.
    if (list.m_bHasUpdate && !IsFileCurrent(list.m_Update)) {
        DownloadItem item;
        item.m_strRemote = list.m_Update.m_strPath;
        std::memcpy(item.m_Digest, list.m_Update.m_Digest, 16);
        item.m_bVerify = true;
        item.m_bProgram = true;
        item.m_nSize = list.m_Update.m_nSize;
        item.m_pConnection = m_pDownloadConnection;
        m_vecDownloads.push_back(item);
        // The counters are set, not raised, so that items queued earlier no longer count.
        m_nAllFiles = 1;
        m_nAllBytes = list.m_Update.m_nSize;
        m_nQueuedFiles = 1;
        m_nQueuedBytes = list.m_Update.m_nSize;
        if (Notify(CSelfUpdateArgs{1, list.m_Update.m_nSize}) != 0) return false;
        // Only the launcher itself is fetched in this run; items the board queued are dropped.
        m_vecDownloads.erase(m_vecDownloads.begin(), m_vecDownloads.end() - 1);
        return Notify(CQueuedArgs{1, list.m_Update.m_nSize}) == 0;
    }
    // The totals are summed before the checks begin, because each CCheckArgs reports progress
    // against them.
    for (const CFileListChild& child : list.m_vecChildren) {
        if (child.m_bPack) {
            for (const CFileItem& file : child.m_Pack.m_vecFiles) {
                ++m_nAllFiles;
                m_nAllBytes += file.m_nSize;
            }
        } else {
            ++m_nAllFiles;
            m_nAllBytes += child.m_File.m_nSize;
        }
    }
    Notify(CVersionArgs{list.m_bHasVersion ? list.m_strVersion : std::string()});
    for (const CFileListChild& child : list.m_vecChildren) {
        if (IsStopped()) return false;
        if (child.m_bPack) {
            // A pack that can be neither opened nor made ends the check, while a loose file has no
            // such failure: if it cannot be read it is just queued for download.
            if (!processPack(child.m_Pack)) return false;
        } else {
            processFile(child.m_File, nullptr, std::string());
        }
    }
    return Notify(CQueuedArgs{m_nQueuedFiles, m_nQueuedBytes}) == 0;
}

bool CUpdater::processPack(const CPackItem& pack) {
    const std::string path = pack.m_strName + ".ovp";
    CPackFile* file = OpenOrCreatePack(path);
    if (file == nullptr) return false;
    file->SetFlush(false);
    file->SetVerbose(m_bVerbose);
    for (const CFileItem& item : pack.m_vecFiles) processFile(item, file, path);
    // A marker without a remote name, placed after the pack's entries. Downloads and writes both
    // keep their order, so the writer finishes the pack only after its last entry. It is added
    // even when no entry has changed.
    DownloadItem finish;
    finish.m_pPack = file;
    finish.m_strPackPath = path;
    finish.m_pConnection = m_pDownloadConnection;
    m_vecDownloads.push_back(finish);
    return true;
}

void CUpdater::processFile(const CFileItem& item, CPackFile* pack, const std::string& packPath) {
    bool current;
    if (pack != nullptr) {
        // Cuts the pack's folder off the listed path. For "data/ui.ovp" (11 characters) the entry
        // starts at 11 - 3 = 8, so "data/ui/a.tga" becomes "a.tga": the length without ".ovp",
        // plus one for the slash.
        const std::string entry = item.m_strPath.substr(packPath.size() - 3);
        current = pack->IsEntryCurrent(entry, item.m_Digest);
    } else {
        current = IsFileCurrent(item);
    }
    if (!current) {
        DownloadItem d;
        d.m_strRemote = item.m_strPath;
        std::memcpy(d.m_Digest, item.m_Digest, 16);
        d.m_bVerify = true;
        d.m_pPack = pack;
        d.m_strPackPath = packPath;
        d.m_nSize = item.m_nSize;
        d.m_pConnection = m_pDownloadConnection;
        m_vecDownloads.push_back(d);
        ++m_nQueuedFiles;
        m_nQueuedBytes += item.m_nSize;
    }
    // Counted whether or not the file is current, so that the check's progress reaches its total.
    ++m_nCheckedFiles;
    m_nCheckedBytes += item.m_nSize;
    Notify(CCheckArgs{m_nCheckedFiles, m_nCheckedBytes, m_nAllFiles, m_nAllBytes});
}

// Fetches the queued items in order and hands each to the writer, which works alongside, so a slow
// disk does not hold up the network.
void CUpdater::downloadPhase() {
    m_WriteThread = std::thread([this] { writeRun(); });
    std::vector<uint8_t> buffer;
    for (DownloadItem& item : m_vecDownloads) {
        if (item.m_strRemote.empty()) {
            WriteItem finish;
            finish.m_eKind = WRITE_FINISH;
            finish.m_pPack = item.m_pPack;
            finish.m_strPackPath = item.m_strPackPath;
            queueWriteItem(std::move(finish));
            continue;
        }
        if (!getWithRetry(item.m_pConnection, item.m_strRemote, buffer, &item)) break;
        item.m_bFetched = true;
        ++m_nDownloadedFiles;
        m_nDownloadedBytes += item.m_nSize;
        Notify(CDownloadedArgs{m_nDownloadedFiles, m_nDownloadedBytes, m_nQueuedFiles, m_nQueuedBytes});
        WriteItem write;
        write.m_eKind = item.m_pPack != nullptr ? WRITE_ENTRY : WRITE_FILE;
        write.m_strPath = item.m_strLocal.empty() ? item.m_strRemote : item.m_strLocal;
        // A copy, since `buffer` is filled again by the next download while the writer may not
        // have reached this item yet.
        write.m_vecData = buffer;
        std::memcpy(write.m_Digest, item.m_Digest, 16);
        write.m_pPack = item.m_pPack;
        write.m_strPackPath = item.m_strPackPath;
        write.m_bProgram = item.m_bProgram;
        queueWriteItem(std::move(write));
    }
    Notify(CDownloadEndArgs{});
    // The end marker is queued last, so the writer comes to it only after everything queued
    // before.
    WriteItem end;
    end.m_eKind = WRITE_END;
    queueWriteItem(std::move(end));
}

// One attempt at writing a file outside the packs; writeRun repeats it while the listener agrees.
// A path that cannot be normalised fails with EINVAL before anything is touched.
bool CUpdater::writeLooseFile(const WriteItem& item, int& error, std::string& reason) {
    std::string safe;
    if (!NormaliseRelativePath(item.m_strPath, safe)) {
        error = EINVAL;
        return false;
    }
    PreparePath(safe);
    if (item.m_bProgram) return installProgram(item, safe, error, reason);
    // The old file stays whole until the new one is complete, and a program keeps the mode of
    // the file it replaces.
    return m_Folder.ReplaceFile(safe, item.m_vecData.data(), item.m_vecData.size(), std::nullopt, &error);
}

// Writes the new program beside the old one, tries it out, copies the old one aside and only then
// renames the new one into place. `error` is set by the step that failed, and `reason` by the
// trial run.
bool CUpdater::installProgram(const WriteItem& item, const std::string& path, int& error,
                              std::string& reason) {
    const std::string fresh = path + ".new", kept = path + UPDATE_KEPT_PROGRAM_SUFFIX;
    // Written with a program's permissions because it is started from this very file in the next
    // step.
    if (!m_Folder.ReplaceFile(fresh, item.m_vecData.data(), item.m_vecData.size(),
                              platform::kProgramFilePermissions, &error))
        return false;
    bool ok = IsRunnableLauncher(m_strRoot + "/" + fresh, m_nProgramCheckMs, reason);
    if (!ok) error = UPDATE_ERROR_PROGRAM;
    // The program in place is copied aside whole before the new one is renamed over it, so that
    // the folder never lacks a launcher.
    std::string old;
    int readError = 0;
    bool keptOld = false;
    if (ok && m_Folder.ReadFile(path, old, &readError)) {
        ok = keptOld =
            m_Folder.ReplaceFile(kept, old.data(), old.size(), platform::kProgramFilePermissions, &error);
    } else if (ok && readError != ENOENT) {
        ok = false;
        error = readError;
    }
    ok = ok && m_Folder.Rename(fresh, path, &error);
    if (!ok) {
        m_Folder.RemoveFile(fresh);
        // The program in place has not been replaced at this point, so its copy is no longer
        // needed.
        if (keptOld) m_Folder.RemoveFile(kept);
        return false;
    }
    // Remembered for RestoreProgram. The kept name stays empty if there was no earlier program,
    // and then there is nothing to restore.
    m_strProgramPath = path;
    m_strKeptProgram = keptOld ? kept : std::string();
    return true;
}

// Renames the kept program over the new one. The name is cleared only after success, so a failed
// rename can be tried again, while a second call after a success returns false.
bool CUpdater::RestoreProgram() {
    if (m_strKeptProgram.empty() || !m_Folder.Rename(m_strKeptProgram, m_strProgramPath)) return false;
    platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                      "The launcher from before the update is back in place of the new one (%s)\n",
                      m_strProgramPath.c_str());
    m_strKeptProgram.clear();
    return true;
}

// The writer thread: takes items in the order they were queued until the end marker, a stop or a
// write that is given up. Giving up returns at once, so later items are not written and
// CUpdateEndArgs is not sent.
void CUpdater::writeRun() {
    for (;;) {
        WriteItem item;
        {
            std::unique_lock<std::mutex> lock(m_WriteMutex);
            m_WriteEvent.wait(lock, [this] { return m_bWriteStop || !m_queWrites.empty(); });
            // Tested before the queue, so a stop wins over items still waiting.
            if (m_bWriteStop) return;
            item = std::move(m_queWrites.front());
            m_queWrites.pop_front();
        }
        switch (item.m_eKind) {
            case WRITE_ENTRY: {
                // Drops the pack's folder from the path just as processFile does, so that the
                // entry is written under the name it was looked up by.
                const std::string entry = item.m_strPath.substr(item.m_strPackPath.size() - 3);
                while (!item.m_pPack->WriteEntry(item.m_vecData.data(), uint32_t(item.m_vecData.size()),
                                                 item.m_Digest, entry)) {
                    if (!failedWrite(item.m_strPackPath, item.m_pPack->GetLastError())) return;
                }
                Notify(CWrittenArgs{uint32_t(item.m_vecData.size())});
                break;
            }
            case WRITE_FILE: {
                int error = 0;
                std::string reason;
                while (!writeLooseFile(item, error, reason)) {
                    if (!failedWrite(item.m_strPath, error, reason)) return;
                    // Otherwise the reason of this attempt would be told again with a different
                    // error of the next one.
                    reason.clear();
                }
                if (item.m_bCounted) Notify(CWrittenArgs{uint32_t(item.m_vecData.size())});
                break;
            }
            case WRITE_FINISH: {
                item.m_pPack->Finish();
                // Read before Close, while the pack is still open.
                const bool empty = item.m_pPack->GetEntryCount() == 0;
                item.m_pPack->Close();
                if (empty) {
                    m_Folder.RemoveFile(item.m_strPackPath);
                } else {
                    // The pack takes the place of a loose folder of the same name: removing the
                    // four characters of ".ovp" turns "data/ui.ovp" into "data/ui", which is
                    // deleted. An empty pack leaves that folder alone.
                    DeleteTree(item.m_strPackPath.substr(0, item.m_strPackPath.size() - 4));
                }
                break;
            }
            case WRITE_END:
                Notify(CUpdateEndArgs{});
                return;
        }
        std::this_thread::yield();
    }
}
