#pragma once

// Transfers of the update engine over libcurl: one connection per server (HTTP or FTP), each
// fetching named objects below its base path into a byte buffer sized from the announced
// length.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/UpdateConfig.h"

// What a connection tells while it transfers (events 2 and 3) and asks between chunks.
class CTransferListener {
public:
    virtual ~CTransferListener() = default;
    virtual int Notify(int event, const void* args) = 0;
    virtual bool IsStopped() const = 0;
};

struct CTransferStartArgs {  // event 2
    std::string m_strObject;
};
struct CTransferProgressArgs {  // event 3
    uint32_t m_nChunk;
    uint32_t m_nOffset;
    uint32_t m_nLength;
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
    // The HTTP status of the last request, -1 before it is known, or a transfer error code
    // (libcurl's code plus 10000).
    virtual int GetLastError() const { return m_nLastError; }

    int GetService() const { return m_nService; }
    const std::string& GetHost() const { return m_strHost; }
    uint16_t GetPort() const { return m_nPort; }
    const std::string& GetObjectName() const { return m_strObject; }

private:
    static size_t onData(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, int64_t, int64_t, int64_t, int64_t);
    std::string buildUrl(const std::string& name) const;

    int m_nService;
    std::string m_strHost;
    std::string m_strPath;
    uint16_t m_nPort;
    std::string m_strObject;
    void* m_pCurl;
    int m_nLastError;
    int64_t m_nContentLength;
    int64_t m_nSizeLimit;
    bool m_bStarted;
    bool m_bRefused;
    std::vector<uint8_t>* m_pBuffer;
    CTransferListener* m_pListener;
    CTransportFactory* m_pFactory;
};

class CTransportFactory {
public:
    // The largest object a connection accepts; longer announced lengths fail at once.
    static constexpr int64_t kMaxObjectSize = 0x7FFFFFFF;

    CTransportFactory();
    virtual ~CTransportFactory();
    CTransportFactory(const CTransportFactory&) = delete;
    CTransportFactory& operator=(const CTransportFactory&) = delete;

    virtual CConnection* Create(int service, const std::string& host, const std::string& path, uint16_t port);
    virtual CConnection* CreateHttp(const std::string& host, const std::string& path, uint16_t port);
    // The connection created right after `connection`, or none.
    virtual CConnection* Next(const CConnection* connection) const;

    // Where connection failures are logged ("Connect to %s:%d error (%d)\n").
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }
    void Log(const std::string& line) const {
        if (m_log) m_log(line);
    }
    const char* GetAgent() const { return "Mozilla/4.0 (compatible; MSIE 6.0; Win32)"; }

private:
    std::vector<std::unique_ptr<CConnection>> m_vecConnections;
    std::function<void(const std::string&)> m_log;
};
