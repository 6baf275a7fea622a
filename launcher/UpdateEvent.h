#pragma once

// What the update engine and its connections tell their listener, one record per event. A
// listener takes them as one `CUpdateEvent` and answers with a number: 0 carries on; where an
// event asks a question, its record says what else the answer means. Each record keeps the
// event's number (`kId`), which the engine's logs and the tests' recordings name events by.

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

// ---- A connection's transfers ----

struct CTransferStartArgs {  // a transfer has begun (or an empty one has ended)
    static constexpr int kId = 2;
    std::string m_strObject;
};
struct CTransferProgressArgs {  // a chunk arrived
    static constexpr int kId = 3;
    uint32_t m_nChunk;
    uint32_t m_nOffset;
    uint32_t m_nLength;
};
struct CTransferWaitArgs {  // a transfer has received nothing for a while
    static constexpr int kId = 4;
    std::string m_strHost;
    uint16_t m_nPort;
    std::string m_strObject;
    int64_t m_nLimitMs;  // when it gives up
};

// ---- The update run ----

struct CRunStartArgs {  // the download thread begins with the configuration
    static constexpr int kId = 5;
};
struct CConfigArgs {  // the configuration arrived; non-zero ends the run
    static constexpr int kId = 6;
    const uint8_t* m_pData;
    uint32_t m_nLength;
};
struct CCheckStartArgs {  // the file list is fetched and the files checked against it
    static constexpr int kId = 8;
};
struct CVersionArgs {  // the list's version (empty when the list has none)
    static constexpr int kId = 10;
    std::string m_strVersion;
};
struct CCheckArgs {  // a file was checked
    static constexpr int kId = 11;
    uint32_t m_nChecked, m_nCheckedBytes, m_nAll, m_nAllBytes;
};
struct CQueuedArgs {  // what is to be downloaded; non-zero ends the run
    static constexpr int kId = 12;
    uint32_t m_nFiles, m_nBytes;
};
struct CDownloadStartArgs {  // the downloads begin; non-zero ends the run before them
    static constexpr int kId = 13;
};
struct CDownloadEndArgs {  // every download was tried
    static constexpr int kId = 14;
};
struct CDownloadedArgs {  // a file arrived
    static constexpr int kId = 15;
    uint32_t m_nFiles, m_nBytes, m_nQueuedFiles, m_nQueuedBytes;
};
struct CFailArgs {
    std::string m_strName;
    int m_nError;
    // Downloads only: the object's wait or total limit is spent, or it came too slowly.
    bool m_bOverdue = false;
    std::string m_strReason;  // what went wrong, as a sentence
};
struct CDownloadFailArgs : CFailArgs {  // a download failed; 0 tries again with fresh limits
    static constexpr int kId = 16;
};
struct CDetectStartArgs {  // a requirement is being examined (EDetectItem)
    static constexpr int kId = 17;
    int32_t m_nIndex;
};
struct CDetectResult {  // a requirement was examined
    static constexpr int kId = 18;
    int m_nIndex;
    std::string m_strText;
    bool m_bMet;
};
struct CDetectEndArgs {  // every requirement was examined
    static constexpr int kId = 19;
};
struct CPackOpenFailArgs {  // a pack could not be opened: 0 makes it anew, 1 ends the run
    static constexpr int kId = 20;
    int m_nError;
};
struct CWriteFailArgs : CFailArgs {  // a write failed; 0 tries again
    static constexpr int kId = 21;
};
struct CWrittenArgs {  // a downloaded file was written
    static constexpr int kId = 22;
    uint32_t m_nLength;
};
struct CUpdateEndArgs {  // every write is done: the update is finished
    static constexpr int kId = 23;
};
struct CConfigErrorArgs {  // a configuration or list cannot be used: the run ends
    static constexpr int kId = 25;
    std::string m_strReason;  // which document, and what is wrong with it
};
struct CSelfUpdateArgs {  // the launcher itself is to be updated (one file of this size)
    static constexpr int kId = 26;
    uint32_t m_nFiles, m_nBytes;
};

using CUpdateEvent =
    std::variant<CTransferStartArgs, CTransferProgressArgs, CTransferWaitArgs, CRunStartArgs, CConfigArgs,
                 CCheckStartArgs, CVersionArgs, CCheckArgs, CQueuedArgs, CDownloadStartArgs, CDownloadEndArgs,
                 CDownloadedArgs, CDownloadFailArgs, CDetectStartArgs, CDetectResult, CDetectEndArgs,
                 CPackOpenFailArgs, CWriteFailArgs, CWrittenArgs, CUpdateEndArgs, CConfigErrorArgs,
                 CSelfUpdateArgs>;

// The event's number.
inline int UpdateEventId(const CUpdateEvent& event) {
    return std::visit([](const auto& args) { return std::decay_t<decltype(args)>::kId; }, event);
}
