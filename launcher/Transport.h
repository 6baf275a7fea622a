#pragma once

// Transfers of the update engine over libcurl: one connection per server (HTTP or FTP), each
// fetching named objects below its base path into a byte buffer sized from the announced
// length.
//
// HTTP redirects are followed (a bounded number, to HTTP only), and only a success status
// (2xx) delivers content. No transfer goes on without end: one that receives nothing for its
// wait limit fails, one that receives less than a least speed over a window fails, and one that
// takes longer than its total limit fails; each says why in words (GetLastReason), and one that
// has waited a while says what it waits for (CTransferWaitArgs and a report). So a server that accepts
// and stays silent, or sends a byte now and then, costs a known time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/UpdateConfig.h"
#include "launcher/UpdateEvent.h"

// What a connection tells while it transfers (CTransferStartArgs, CTransferProgressArgs,
// CTransferWaitArgs) and asks between chunks.
class CTransferListener {
public:
    virtual ~CTransferListener() = default;
    virtual int Notify(const CUpdateEvent& event) = 0;
    virtual bool IsStopped() const = 0;
};

// What ends a transfer that a server drags out (settings of the installation).
struct CTransferLimits {
    int64_t m_nWaitMs = 60000;  // nothing received at all for this long
    // Less than this many bytes per second over a window of the transfer (0: no least speed). A
    // window in which nothing arrived is left to the wait limit.
    int64_t m_nMinimumBytesPerSecond = 1024;
    int64_t m_nSpeedWindowMs = 30000;
    int64_t m_nTotalMs = 3600000;  // the transfers of one object in all
};

class CTransportFactory;

class CConnection {
public:
    CConnection(int service, std::string host, std::string path, uint16_t port, CTransportFactory* factory);
    virtual ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Fetches base path + name into `buffer`; false on any failure (see GetLastError).
    virtual bool Get(const std::string& name, std::vector<uint8_t>& buffer);
    virtual void SetListener(CTransferListener* listener) { m_pListener = listener; }
    // The largest length the next transfers may announce (a file's listed size, when known).
    void SetSizeLimit(int64_t limit) { m_nSizeLimit = limit; }
    // All limits of the next transfers at once (the total as given).
    void SetLimits(const CTransferLimits& limits);
    // How long the next transfers may go without receiving anything (connecting included)
    // before they fail; at least 1 ms.
    void SetWaitLimit(int64_t ms) { m_Limits.m_nWaitMs = ms < 1 ? 1 : ms; }
    // How long the next transfer may take in all; at least 1 ms.
    void SetTotalLimit(int64_t ms) { m_Limits.m_nTotalMs = ms < 1 ? 1 : ms; }
    // How long the last Get had been waiting for the server when it ended: the time since it
    // last received anything (or since it began).
    int64_t GetLastWaitMs() const { return m_nLastWaitMs; }
    // How long the last Get took.
    int64_t GetLastElapsedMs() const { return m_nLastElapsedMs; }
    // True when the last Get failed for receiving less than the least speed.
    bool WasTooSlow() const { return m_bTooSlow; }
    // True when the last Get failed because the server has no such object: HTTP 404 or 410, or
    // an FTP server that knows no such file. Asking again changes nothing.
    bool WasNotFound() const { return m_bNotFound; }
    // The HTTP status of the last request, -1 before it is known, or a transfer error code
    // (libcurl's code plus 10000).
    virtual int GetLastError() const { return m_nLastError; }
    // Why the last Get failed, as a sentence; empty after a success.
    const std::string& GetLastReason() const { return m_strLastReason; }

    int GetService() const { return m_nService; }
    const std::string& GetHost() const { return m_strHost; }
    uint16_t GetPort() const { return m_nPort; }
    const std::string& GetObjectName() const { return m_strObject; }

private:
    static size_t onData(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    std::string buildUrl(const std::string& name) const;
    int perform();
    void announceWait(int64_t waitedMs) const;
    void fail(const std::string& reason);
    int64_t nowMs() const;

    int m_nService;
    std::string m_strHost;
    std::string m_strPath;
    uint16_t m_nPort;
    std::string m_strObject;
    void* m_pCurl;
    void* m_pMulti;
    int m_nLastError;
    std::string m_strLastReason;
    std::string m_strStatusLine;  // the last HTTP status line received
    int64_t m_nContentLength;
    int64_t m_nSizeLimit;
    CTransferLimits m_Limits;
    int64_t m_nLastWaitMs;
    int64_t m_nLastElapsedMs;
    int64_t m_nLastActivityMs;
    int64_t m_nReceived;  // bytes of headers and body received by the current transfer
    bool m_bStarted;
    bool m_bRefused;
    bool m_bTooSlow;
    bool m_bNotFound;
    std::vector<uint8_t>* m_pBuffer;
    CTransferListener* m_pListener;
    CTransportFactory* m_pFactory;
};

class CTransportFactory {
public:
    // The largest object a connection accepts; longer announced lengths fail at once.
    static constexpr int64_t kMaxObjectSize = 0x7FFFFFFF;
    // Redirects followed per request.
    static constexpr int kMaxRedirects = 5;
    // A transfer's wait limit until one is set.
    static constexpr int64_t kDefaultWaitLimitMs = 60000;
    static_assert(kDefaultWaitLimitMs == CTransferLimits().m_nWaitMs, "one default");

    CTransportFactory();
    virtual ~CTransportFactory();
    CTransportFactory(const CTransportFactory&) = delete;
    CTransportFactory& operator=(const CTransportFactory&) = delete;

    virtual CConnection* Create(int service, const std::string& host, const std::string& path, uint16_t port);
    virtual CConnection* CreateHttp(const std::string& host, const std::string& path, uint16_t port);
    // The connection created right after `connection`, or none.
    virtual CConnection* Next(const CConnection* connection) const;

    // The limits of the connections made from now on.
    void SetLimits(const CTransferLimits& limits) { m_Limits = limits; }
    const CTransferLimits& GetLimits() const { return m_Limits; }

    // Where connection failures are logged ("Connect to %s:%d error (%d)\n").
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }
    void Log(const std::string& line) const {
        if (m_log) m_log(line);
    }
    const char* GetAgent() const { return "Mozilla/4.0 (compatible; MSIE 6.0; Win32)"; }

private:
    std::vector<std::unique_ptr<CConnection>> m_vecConnections;
    CTransferLimits m_Limits;
    std::function<void(const std::string&)> m_log;
};
