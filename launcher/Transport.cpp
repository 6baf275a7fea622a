/*
 * Fetches one object at a time over HTTP or FTP into the caller's buffer, using libcurl but
 * keeping its own limits on silence, total time and speed. Get clears what the previous transfer
 * left, prepares the request and hands it to perform, which drives the network and checks the stop
 * flag and limits between turns. Meanwhile libcurl calls onHeader and onData, which count bytes,
 * note the last activity and fill the buffer. Get then turns status, libcurl code and length into
 * success or an error number with a single reason. The factory owns the connections and hands out
 * plain pointers.
 */
#include "launcher/Transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Report.h"

namespace {

// libcurl's global setup has to come before its other calls. The factory's constructor and Get
// share this flag, so whichever runs first does it, once.
std::once_flag g_curlOnce;

// A host is a name or an IPv4/IPv6 address: nothing that could add a user, a path or a query
// to the address it is put into.
bool SafeHost(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    for (unsigned char c : host) {
        // The colon is let through for IPv6 addresses, but brackets are not: "::1" passes and
        // "[::1]" fails, because buildUrl adds the brackets itself.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_' || c == ':';
        if (!ok) return false;
    }
    return true;
}

// Percent-encodes each byte except unreserved characters and the slash, so "my file#1" becomes
// "my%20file%231" while path separators stay. The percent sign is encoded too, so a name must not
// be passed in already escaped.
std::string Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Added to libcurl's codes so that they can share m_nLastError with HTTP statuses: 404 is a
// server's answer, 10007 is CURLE_COULDNT_CONNECT (7).
const int kCurlErrorBase = 10000;

// How often a waiting transfer looks at its limit and the stop flag.
const int kPollMs = 50;
// A transfer that has received nothing for this long (or a quarter of its limit, when that is
// shorter) says what it is waiting for.
const int64_t kPatienceMs = 2000;

bool IsSuccess(long status) {
    return status >= 200 && status < 300;
}

// A duration for a reader: whole seconds, or tenths below ten seconds.
std::string Seconds(int64_t ms) {
    char text[32];
    // 1500 gives "1.5 s", 2000 gives "2 s", and 12600 is rounded to "13 s".
    if (ms % 1000 == 0 || ms >= 10000) {
        std::snprintf(text, sizeof(text), "%lld s", static_cast<long long>((ms + 500) / 1000));
    } else {
        std::snprintf(text, sizeof(text), "%.1f s", double(ms) / 1000.0);
    }
    return text;
}

// Text from a server made fit to show: printable ASCII only, bounded.
std::string Printable(const char* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size && out.size() < 120; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        // Dropping control bytes also removes the CR LF at the end of a header line.
        if (c >= 0x20 && c < 0x7F) out += char(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

CConnection::CConnection(int service, std::string host, std::string path, uint16_t port,
                         CTransportFactory* factory)
    : m_nService(service),
      m_strHost(std::move(host)),
      m_strPath(std::move(path)),
      m_nPort(port),
      m_pCurl(nullptr),
      m_pMulti(nullptr),
      m_nLastError(-1),
      m_nContentLength(-1),
      m_nSizeLimit(CTransportFactory::kMaxObjectSize),
      m_Limits(factory != nullptr ? factory->GetLimits() : CTransferLimits()),
      m_nLastWaitMs(0),
      m_nLastElapsedMs(0),
      m_nLastActivityMs(0),
      m_nReceived(0),
      m_bStarted(false),
      m_bRefused(false),
      m_bTooSlow(false),
      m_bNotFound(false),
      m_pBuffer(nullptr),
      m_pListener(nullptr),
      m_pFactory(factory) {}

// The speed values are clamped here, the wait and total limits by their own setters. A minimum
// speed of 0 switches the speed test in perform off.
void CConnection::SetLimits(const CTransferLimits& limits) {
    m_Limits = limits;
    SetWaitLimit(limits.m_nWaitMs);
    SetTotalLimit(limits.m_nTotalMs);
    if (m_Limits.m_nMinimumBytesPerSecond < 0) m_Limits.m_nMinimumBytesPerSecond = 0;
    if (m_Limits.m_nSpeedWindowMs < 1) m_Limits.m_nSpeedWindowMs = 1;
}

CConnection::~CConnection() {
    if (m_pMulti != nullptr) curl_multi_cleanup(static_cast<CURLM*>(m_pMulti));
    if (m_pCurl != nullptr) curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
}

// Waits on the network in real time, whatever clock the rest of the program is given: a
// socket cannot be hurried.
int64_t CConnection::nowMs() const {
    return int64_t(platform::MonotonicClock().NowMicroseconds() / 1000u);
}

std::string CConnection::buildUrl(const std::string& name) const {
    std::string host = m_strHost;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    std::string object = m_strPath + name;
    if (object.empty() || object[0] != '/') object = "/" + object;
    return std::string(m_nService == SERVICE_FTP ? "ftp://" : "http://") + host + ":" +
           std::to_string(m_nPort) + Escape(object);
}

// libcurl's write callback, called for each piece of the body. Returning fewer bytes than were
// offered makes libcurl abort with CURLE_WRITE_ERROR, so `return 0` is how this method ends a
// transfer.
size_t CConnection::onData(char* data, size_t size, size_t count, void* self) {
    CConnection* c = static_cast<CConnection*>(self);
    CURL* curl = static_cast<CURL*>(c->m_pCurl);
    const size_t n = size * count;
    c->m_nLastActivityMs = c->nowMs();
    c->m_nReceived += int64_t(n);
    // The headers are complete when the first piece of the body arrives, so status and length are
    // judged here, before anything is stored.
    if (!c->m_bStarted) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (c->m_nService == SERVICE_HTTP) c->m_nLastError = int(status);
        // No reason is stored here: Get looks at the status before libcurl's code and words the
        // refusal from the status line, so the aborted write does not show.
        if (c->m_nService == SERVICE_HTTP && !IsSuccess(status)) {
            c->m_bRefused = true;
            return 0;
        }
        // An unknown length is refused too, because the checks for too much and too little data
        // both measure against the announced one.
        if (length < 0 || length > CTransportFactory::kMaxObjectSize || length > c->m_nSizeLimit) {
            c->m_bRefused = true;
            c->m_strLastReason = length < 0 ? "The server did not say how long the file is."
                                            : "The server announced " + std::to_string(length) +
                                                  " bytes, more than the " +
                                                  std::to_string(std::min<int64_t>(
                                                      c->m_nSizeLimit, CTransportFactory::kMaxObjectSize)) +
                                                  " expected.";
            return 0;
        }
        c->m_nContentLength = length;
        c->m_pBuffer->clear();
        // The announced length only bounds the buffer; memory is taken as the bytes arrive.
        c->m_pBuffer->reserve(size_t(std::min<curl_off_t>(length, 1 << 20)));
        // Tells Get that m_nContentLength is valid and the start notice has been sent; a refused
        // answer leaves it false.
        c->m_bStarted = true;
        if (c->m_pListener != nullptr) {
            c->m_pListener->Notify(CTransferStartArgs{c->m_strObject});
        }
    }
    // Asked here as well as in perform, since one turn of curl_multi_perform can deliver several
    // pieces.
    if (c->m_pListener != nullptr && c->m_pListener->IsStopped()) {
        c->fail("The update was stopped.");
        return 0;
    }
    // Never more than was announced: a lying server cannot make the buffer grow past it.
    if (int64_t(c->m_pBuffer->size() + n) > c->m_nContentLength) {
        c->m_bRefused = true;
        c->m_strLastReason =
            "The server sent more than the " + std::to_string(c->m_nContentLength) + " bytes it announced.";
        return 0;
    }
    c->m_pBuffer->insert(c->m_pBuffer->end(), data, data + n);
    if (c->m_pListener != nullptr) {
        // Progress in the chunks of 2048 bytes that the engine counts in.
        uint32_t done = uint32_t(c->m_pBuffer->size() - n);
        // A piece of 5000 bytes is reported as 2048, 2048 and 904, with `done` counting on from
        // the size before this piece.
        size_t left = n;
        while (left > 0) {
            const uint32_t chunk = uint32_t(left < 2048 ? left : 2048);
            done += chunk;
            left -= chunk;
            c->m_pListener->Notify(CTransferProgressArgs{chunk, done, uint32_t(c->m_nContentLength)});
        }
    }
    return n;
}

// Header lines count as activity and as received bytes, so they restart the silence limit just as
// the body does. When redirects are followed, each response overwrites the status line and the
// last one remains.
size_t CConnection::onHeader(char* data, size_t size, size_t count, void* self) {
    CConnection* c = static_cast<CConnection*>(self);
    const size_t n = size * count;
    c->m_nLastActivityMs = c->nowMs();
    c->m_nReceived += int64_t(n);
    // "HTTP/1.1 404 Not Found": what follows the protocol is what the server answered.
    if (c->m_nService == SERVICE_HTTP && n > 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        const std::string line = Printable(data, n);
        const size_t blank = line.find(' ');
        c->m_strStatusLine = blank == std::string::npos ? line : line.substr(blank + 1);
    }
    return n;
}

void CConnection::fail(const std::string& reason) {
    // The first reason wins. Stop, limit and refusal reasons are stored before Get offers
    // libcurl's general words for the abort they caused, so the precise one is kept.
    if (m_strLastReason.empty()) m_strLastReason = reason;
}

void CConnection::announceWait(int64_t waitedMs) const {
    platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                      "Waiting for %s:%d to send %s: nothing %sfor %lld ms (gives up after %lld ms)\n",
                      m_strHost.c_str(), int(m_nPort), m_strObject.c_str(), m_nReceived > 0 ? "more " : "",
                      static_cast<long long>(waitedMs), static_cast<long long>(m_Limits.m_nWaitMs));
    if (m_pListener != nullptr) {
        m_pListener->Notify(CTransferWaitArgs{m_strHost, m_nPort, m_strObject, m_Limits.m_nWaitMs});
    }
}

// Runs the prepared request. Between the network's turns it checks the stop flag, how long
// nothing has arrived, what arrived over the last speed window and how long the whole transfer
// took; returns libcurl's result.
int CConnection::perform() {
    CURL* curl = static_cast<CURL*>(m_pCurl);
    // Kept for later calls of Get, and with it libcurl's pool of open connections.
    if (m_pMulti == nullptr) m_pMulti = curl_multi_init();
    CURLM* multi = static_cast<CURLM*>(m_pMulti);
    if (multi == nullptr || curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    const int64_t waitLimit = m_Limits.m_nWaitMs, totalLimit = m_Limits.m_nTotalMs;
    const int64_t window = m_Limits.m_nSpeedWindowMs, minimum = m_Limits.m_nMinimumBytesPerSecond;
    // With a wait limit of 30000 ms the notice comes after 2000 ms of silence, with 4000 ms after
    // 1000 ms.
    const int64_t patience = std::min(kPatienceMs, waitLimit / 4);
    const int64_t start = nowMs();
    // The silence clock starts here, so resolving the name and connecting count as waiting too.
    m_nLastActivityMs = start;
    int64_t windowStart = start, windowBytes = 0;
    bool announced = false;
    int result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            // Only one handle is attached, so the first message is this transfer's. The result is
            // copied out because the message does not outlive the handle's removal below.
            int left = 0;
            const CURLMsg* message = curl_multi_info_read(multi, &left);
            result = message != nullptr && message->msg == CURLMSG_DONE ? int(message->data.result)
                                                                        : int(CURLE_FAILED_INIT);
            break;
        }
        // Looked at before the limits, so that an update stopped during a silence is not reported
        // as a timeout.
        if (m_pListener != nullptr && m_pListener->IsStopped()) {
            fail("The update was stopped.");
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        const int64_t now = nowMs();
        const int64_t waited = now - m_nLastActivityMs;
        if (waited >= waitLimit) {
            // A server that sent something and then went silent is told apart from one that
            // never answered.
            const long long got = static_cast<long long>(m_nReceived);
            platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                              "%s from %s:%d for %s within %lld ms (%lld bytes before)\n",
                              got > 0 ? "Nothing more" : "No answer", m_strHost.c_str(), int(m_nPort),
                              m_strObject.c_str(), static_cast<long long>(waitLimit), got);
            fail(got > 0 ? "The server sent " + std::to_string(got) + " bytes, then nothing more for " +
                               Seconds(waitLimit) + "."
                         : "The server sent nothing for " + Seconds(waitLimit) + ".");
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        // Arriving bytes renew the wait limit but not this one, so a steady trickle still ends
        // here, even with the speed test off.
        if (now - start >= totalLimit) {
            platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                              "%s:%d took longer than %lld ms to send %s\n", m_strHost.c_str(), int(m_nPort),
                              static_cast<long long>(totalLimit), m_strObject.c_str());
            fail("The transfer took longer than its limit of " + Seconds(totalLimit) + ".");
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        if (minimum > 0 && now - windowStart >= window) {
            // Each window is judged by its own bytes, so a fast start does not excuse a slow rest.
            // With a minimum of 1000 bytes per second, 5000 bytes in 10000 ms give 5000000 <
            // 10000000 and fail, while 10000 bytes just pass.
            const int64_t got = m_nReceived - windowBytes, elapsed = now - windowStart;
            // A window without any byte is silence, which the wait limit judges.
            if (got > 0 && got * 1000 < minimum * elapsed) {
                platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                                  "%s:%d sent %lld bytes of %s in %lld ms, less than %lld bytes per second\n",
                                  m_strHost.c_str(), int(m_nPort), static_cast<long long>(got),
                                  m_strObject.c_str(), static_cast<long long>(elapsed),
                                  static_cast<long long>(minimum));
                fail("The server sent only " + std::to_string(got) + " bytes in " + Seconds(elapsed) +
                     ", less than the least speed of " + std::to_string(minimum) + " bytes per second.");
                m_bTooSlow = true;
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            windowStart = now;
            windowBytes = m_nReceived;
        }
        // Said at most once per transfer, even when a second silence follows.
        if (!announced && waited >= patience) {
            announced = true;
            announceWait(waited);
        }
        // Sleeps until the nearest deadline but at most 50 ms: with 2980 of 3000 ms waited, that
        // is 20 ms. Network activity ends the poll sooner, and the lower bound of 1 ms keeps the
        // loop from spinning.
        int64_t timeout = std::min<int64_t>(kPollMs, waitLimit - waited);
        timeout = std::min(timeout, totalLimit - (now - start));
        if (minimum > 0) timeout = std::min(timeout, window - (now - windowStart));
        curl_multi_poll(multi, nullptr, 0, int(std::max<int64_t>(timeout, 1)), nullptr);
    }
    m_nLastElapsedMs = nowMs() - start;
    m_nLastWaitMs = nowMs() - m_nLastActivityMs;
    // The next Get adds the same handle again, which libcurl refuses while it is still attached.
    curl_multi_remove_handle(multi, curl);
    return result;
}

// Returns true only for a body exactly as long as announced. After a failure the buffer may hold
// the part that arrived, so a caller must go by the result and not by the buffer. The callbacks
// work through this object's members, so a connection can run only one Get at a time.
bool CConnection::Get(const std::string& name, std::vector<uint8_t>& buffer) {
    std::call_once(g_curlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_nLastError = -1;
    m_strLastReason.clear();
    m_strStatusLine.clear();
    m_nLastWaitMs = 0;
    m_nLastElapsedMs = 0;
    // Has to be 0 again here: perform counts its first speed window from byte 0.
    m_nReceived = 0;
    m_strObject = m_strPath + name;
    m_bStarted = false;
    m_bRefused = false;
    m_bTooSlow = false;
    m_bNotFound = false;
    m_nContentLength = -1;
    m_pBuffer = &buffer;
    buffer.clear();
    if (!SafeHost(m_strHost)) {
        m_nLastError = kCurlErrorBase + CURLE_URL_MALFORMAT;
        fail("The server's host name \"" + Printable(m_strHost.data(), m_strHost.size()) +
             "\" is not a plain host name or address.");
        return false;
    }
    if (m_pCurl == nullptr) m_pCurl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_pCurl);
    if (curl == nullptr) {
        m_nLastError = kCurlErrorBase + CURLE_FAILED_INIT;
        fail("The transfer could not be set up.");
        return false;
    }
    // Drops the previous call's options, among them the pointer to a header list that has since
    // been freed. Open connections survive the reset.
    curl_easy_reset(curl);
    const std::string url = buildUrl(name);
    // libcurl keeps only a pointer to this list, so it must live until perform has returned;
    // option strings such as the URL are copied.
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: */*");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,ftp");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_pFactory->GetAgent());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Keeps libcurl from installing signal handlers, which would act on the whole process and not
    // just on this transfer.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Moved objects are fetched from where they went; a redirect's own body is never content.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(CTransportFactory::kMaxRedirects));
    // A redirect to an ftp address fails, although ftp can be fetched when asked for directly.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CConnection::onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CConnection::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    // Binary mode: a text transfer may convert line ends, and the size would then differ from the
    // announced one.
    if (m_nService == SERVICE_FTP) curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    const CURLcode code = CURLcode(perform());
    // `detail` is a local array, so the handle, which lives on, must let go of it before Get
    // returns.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);
    m_pBuffer = nullptr;

    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A libcurl failure further down replaces this number: a body cut off after status 200 ends as
    // 10018, CURLE_PARTIAL_FILE.
    if (m_nService == SERVICE_HTTP && status != 0) m_nLastError = int(status);
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST) {
        char line[512];
        std::snprintf(line, sizeof(line), "Connect to %s:%d error (%d)\n", m_strHost.c_str(), int(m_nPort),
                      kCurlErrorBase + int(code));
        m_pFactory->Log(line);
    }
    // Any status but success fails, a redirect that leads nowhere included; its code is the
    // error shown.
    if (m_nService == SERVICE_HTTP && status != 0 && !IsSuccess(status)) {
        const bool moved = status >= 300 && status < 400;
        // Sets a missing object apart from other failures: 404 and 410 over HTTP,
        // CURLE_REMOTE_FILE_NOT_FOUND in the branch below.
        m_bNotFound = status == 404 || status == 410;
        fail("The server answered \"" + (m_strStatusLine.empty() ? std::to_string(status) : m_strStatusLine) +
             "\"" + (moved ? ", a redirect that was not followed." : "."));
        return false;
    }
    if (code != CURLE_OK) {
        m_nLastError = kCurlErrorBase + int(code);
        m_bNotFound = code == CURLE_REMOTE_FILE_NOT_FOUND;
        // Asks for m_bStarted because m_nContentLength is still -1 until onData has accepted the
        // answer.
        if (code == CURLE_PARTIAL_FILE && m_bStarted) {
            fail("The server closed the connection after " + std::to_string(buffer.size()) + " of " +
                 std::to_string(m_nContentLength) + " bytes.");
        }
        // These words show only when nothing more precise was stored earlier. If libcurl left no
        // detail, its general text for the code serves.
        std::string words =
            detail[0] != '\0' ? Printable(detail, std::strlen(detail)) : curl_easy_strerror(code);
        if (!words.empty()) words[0] = char(std::toupper(static_cast<unsigned char>(words[0])));
        fail(words + (words.empty() || words.back() == '.' ? "" : "."));
        return false;
    }
    // An empty body can end without onData having run, so its length check and start notice are
    // made up for here.
    if (!m_bStarted) {
        // No body arrived: only an announced length of 0 is a success.
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length != 0) {
            m_nLastError = kCurlErrorBase + CURLE_PARTIAL_FILE;
            fail(length < 0 ? "The server did not say how long the file is."
                            : "The server closed the connection before sending anything.");
            return false;
        }
        m_nContentLength = 0;
        if (m_pListener != nullptr) {
            m_pListener->Notify(CTransferStartArgs{m_strObject});
        }
    }
    // Compared even though libcurl reported success, so that true stands for the full announced
    // size.
    if (int64_t(buffer.size()) != m_nContentLength) {  // a short transfer
        m_nLastError = kCurlErrorBase + CURLE_PARTIAL_FILE;
        fail("The server closed the connection after " + std::to_string(buffer.size()) + " of " +
             std::to_string(m_nContentLength) + " bytes.");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

CTransportFactory::CTransportFactory() {
    std::call_once(g_curlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CTransportFactory::~CTransportFactory() = default;

CConnection* CTransportFactory::Create(int service, const std::string& host, const std::string& path,
                                       uint16_t port) {
    // Each connection has its own heap allocation, so a pointer handed out stays valid when the
    // vector grows. The factory keeps ownership, and callers must not delete it.
    m_vecConnections.push_back(std::make_unique<CConnection>(service, host, path, port, this));
    return m_vecConnections.back().get();
}

CConnection* CTransportFactory::CreateHttp(const std::string& host, const std::string& path, uint16_t port) {
    return Create(SERVICE_HTTP, host, path, port);
}

CConnection* CTransportFactory::Next(const CConnection* connection) const {
    // Follows the order of creation; the last connection, or one not in the list, gives null.
    // Writing `i + 1 < size` keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < m_vecConnections.size(); ++i) {
        if (m_vecConnections[i].get() == connection) return m_vecConnections[i + 1].get();
    }
    return nullptr;
}
