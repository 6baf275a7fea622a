#pragma once

// The update engine: brings the installation in line with the update server on its own worker
// threads (downloads, writes, system detection) and tells its listener, the updater window,
// every step as an event of its own (UpdateEvent.h).
//
// Everything it writes stays inside the installation folder: paths from the server's lists are
// checked before use and every file of the installation is reached without following symbolic
// links (a link met on the way is a failed write, reported as such), every downloaded file is
// checked against its listed size and digest before it replaces anything, and loose files are
// written beside their place and renamed over it, so a failed write never leaves a damaged file
// behind. The launcher's own program (the list's Update entry) replaces the installed one only
// once it has shown that it runs here (it answers --version with the launcher's name); the
// program it replaces is kept beside it (its name with ".old") until the launcher started from
// the new one removes it, so that a new launcher that cannot be started can be undone.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/PackFile.h"
#include "launcher/SystemDetect.h"
#include "launcher/Transport.h"
#include "launcher/UpdateConfig.h"
#include "launcher/UpdateEvent.h"
#include "platform/ConfinedFolder.h"

class CUpdateListener {
public:
    virtual ~CUpdateListener() = default;
    virtual int Notify(const CUpdateEvent& event) = 0;
};

// Error code of a download whose size or digest differs from the list's.
const int UPDATE_ERROR_CHECK = 20001;
// Error code of a new launcher that does not run here: the installed one is kept.
const int UPDATE_ERROR_PROGRAM = 20002;
// Error code of a pack whose tables are damaged: it is left as it is, neither written nor made
// anew.
const int UPDATE_ERROR_DAMAGED_PACK = 20003;
// What the launcher's program kept during a self-update is called beside the new one.
extern const char* const UPDATE_KEPT_PROGRAM_SUFFIX;  // ".old"

// Why a file operation (or a program start) failed, as a sentence.
std::string DescribeSystemError(int error);

class CUpdater : public CTransferListener {
public:
    // `root` is the installation folder: every relative path is taken below it.
    explicit CUpdater(std::string root);
    ~CUpdater() override;
    CUpdater(const CUpdater&) = delete;
    CUpdater& operator=(const CUpdater&) = delete;

    int Notify(const CUpdateEvent& event) override;
    bool Start(const std::string& configName, const CDetectParams* params, const std::string& suffix);
    void Stop();
    bool IsStopped() const override;
    void QueueDownload(CConnection* connection, const std::string& remote, const std::string& local);
    // A file the listener writes itself (a board's index): written in turn, but no file of the
    // update, so it sends no CWrittenArgs.
    void QueueWrite(const std::string& path, const void* data, uint32_t length);
    void AddSizeOnlyPrefix(const std::string& prefix) { m_vecSizeOnly.push_back(prefix); }
    void AddExceptionPrefix(const std::string& prefix) { m_vecExceptions.push_back(prefix); }
    void SetListener(CUpdateListener* listener) { m_pListener = listener; }
    // The limits of each object's transfers, its tries together (installation settings); set
    // before Start. When one is spent, or a try came too slowly, the listener hears that the
    // object is overdue (CDownloadFailArgs).
    void SetLimits(const CTransferLimits& limits);
    void SetWaitLimit(int64_t ms);
    // Verbose: the packs name every entry they write or remove on the console.
    void SetVerbose(bool verbose) { m_bVerbose = verbose; }
    // How long a new launcher may take to answer --version before it is given up (30 s).
    void SetProgramCheckMs(int ms) { m_nProgramCheckMs = ms; }
    const CTransferLimits& GetLimits() const { return m_Limits; }
    void PreparePath(const std::string& relative);
    void DeleteTree(const std::string& relative);
    CTransportFactory* GetTransportFactory() { return &m_Factory; }

    const std::string& GetRoot() const { return m_strRoot; }
    // The installation folder, reached without following links.
    const platform::ConfinedFolder& GetFolder() const { return m_Folder; }
    // True when a download queued for that local name (the remote name when it had none) has
    // arrived in this run. Only on the download thread, from its events.
    bool WasFetched(const std::string& local) const;
    // The loose-file rule: true when the file is there and current by size or by digest.
    bool IsFileCurrent(const CFileItem& item) const;
    // The pack of the path: opened, or created after asking the listener (CPackOpenFailArgs).
    CPackFile* OpenOrCreatePack(const std::string& path);
    void LogError(const std::string& line) const;
    // After a self-update (once the engine has stopped): the launcher's program it replaced,
    // kept beside the new one (its relative path; empty when none was kept). RestoreProgram puts
    // it back in place of the new one: true when it did, false when nothing was kept or the kept
    // program is gone (the new launcher has run and removed it).
    const std::string& GetKeptProgram() const { return m_strKeptProgram; }
    bool RestoreProgram();

private:
    struct DownloadItem {
        std::string m_strRemote;
        std::string m_strLocal;
        uint8_t m_Digest[16] = {};
        bool m_bVerify = false;
        bool m_bProgram = false;  // the launcher's own program
        CPackFile* m_pPack = nullptr;
        std::string m_strPackPath;
        uint32_t m_nSize = 0;
        CConnection* m_pConnection = nullptr;
        bool m_bFetched = false;
    };
    enum WriteKind { WRITE_FILE, WRITE_ENTRY, WRITE_FINISH, WRITE_END };
    struct WriteItem {
        WriteKind m_eKind = WRITE_END;
        std::string m_strPath;
        std::vector<uint8_t> m_vecData;
        uint8_t m_Digest[16] = {};
        CPackFile* m_pPack = nullptr;
        std::string m_strPackPath;
        bool m_bCounted = true;   // a file of the update (CWrittenArgs), not one the listener queued
        bool m_bProgram = false;  // the launcher's own program
    };

    void downloadRun();
    bool fetchConfiguration(std::vector<uint8_t>& buffer);
    bool extractFileList(const std::vector<uint8_t>& zip, std::string& xml);
    void writeRun();
    bool checkPhase();
    bool processPack(const CPackItem& pack);
    void processFile(const CFileItem& item, CPackFile* pack, const std::string& packPath);
    void downloadPhase();
    // `missingGivesUp`: a server that says it has no such object is not asked again (nor is the
    // listener asked); the caller has another way.
    bool getWithRetry(CConnection* connection, const std::string& name, std::vector<uint8_t>& buffer,
                      const DownloadItem* check, bool missingGivesUp = false);
    void configurationError(const std::string& reason);
    bool failedWrite(const std::string& path, int error, const std::string& reason = std::string());
    void queueWriteItem(WriteItem item);
    bool writeLooseFile(const WriteItem& item, int& error, std::string& reason);
    // The launcher's new program put in place of the old one, which is kept beside it.
    bool installProgram(const WriteItem& item, const std::string& path, int& error, std::string& reason);
    std::string m_strRoot;
    platform::ConfinedFolder m_Folder;  // before the packs, which use it until they go
    CUpdateListener* m_pListener;
    mutable std::mutex m_StopMutex;
    bool m_bStopped;
    CTransportFactory m_Factory;
    std::vector<std::string> m_vecSizeOnly;
    std::vector<std::string> m_vecExceptions;
    CTransferLimits m_Limits;

    std::string m_strConfigName;
    std::string m_strSuffix;
    bool m_bDetect;
    bool m_bVerbose;
    CDetectParams m_DetectParams;
    CConnection* m_pConfigConnection;
    CConnection* m_pDownloadConnection;

    std::thread m_DownloadThread;
    std::thread m_WriteThread;
    std::thread m_DetectThread;

    std::vector<DownloadItem> m_vecDownloads;
    std::vector<std::unique_ptr<CPackFile>> m_vecPacks;
    uint32_t m_nAllFiles, m_nAllBytes, m_nCheckedFiles, m_nCheckedBytes;
    uint32_t m_nQueuedFiles, m_nQueuedBytes, m_nDownloadedFiles, m_nDownloadedBytes;

    std::string m_strKeptProgram, m_strProgramPath;  // written by the write thread

    std::mutex m_WriteMutex;
    std::condition_variable m_WriteEvent;
    std::deque<WriteItem> m_queWrites;
    bool m_bWriteStop;
    int m_nProgramCheckMs;
};
