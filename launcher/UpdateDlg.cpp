/*
 * Turns the update engine's events into control records that a view can draw, and the user's
 * commands into the end of the run. Notify passes an event to its onEvent overload, which stores
 * values under m_mutex and marks them with setDirty, or posts a message. RunModal's loop takes the
 * queue, and refresh copies the marked values into m_mapControls. The first result given to
 * endDialog ends the loop; the engine is then stopped, the view closed and Auto Play stored.
 * m_mutex is not recursive: post, endDialog and SetAutoPlay must be called without it, setDirty
 * with it held.
 */
#include "launcher/UpdateDlg.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "launcher/QuitSignal.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"

namespace {

const char* const kAutoPlayKey = "Software/HALM/RZK/AutoPlay";

// One bit for each group of values that refresh() copies to the controls. The event handlers set
// them through setDirty(), and refresh() clears them together.
enum : uint32_t {
    DIRTY_SPEED_IMAGE = 0x1,
    DIRTY_FILES = 0x2,
    DIRTY_OVERALL = 0x4,
    DIRTY_STATUS = 0x8,
    DIRTY_FILE_BAR = 0x10,
    DIRTY_FILE_ROW = 0x40,
    DIRTY_LEFT = 0x80,
    DIRTY_STOP_TIMER = 0x100,
    DIRTY_RIGHT = 0x200,
    DIRTY_TITLE = 0x400,
};

int64_t NowMs() {
    return platform::NowMilliseconds();
}

// The format must take exactly two doubles. The text is cut at 127 characters.
std::string Format(const char* format, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

// A question of the system's own text, with the reason in words on a line of its own.
std::string WithReason(const std::string& text, const std::string& reason) {
    return reason.empty() ? text : text + "\n" + reason;
}

int DetectControl(int index) {
    // The order is that of the engine's detection index, not of the control numbers: index 2 is
    // DirectX and index 3 memory. The same index numbers the bits of the failed requirements.
    static const int controls[] = {IDC_DETECT_OS,     IDC_DETECT_CPU,   IDC_DETECT_DIRECTX,
                                   IDC_DETECT_MEMORY, IDC_DETECT_VIDEO, IDC_DETECT_NETWORK};
    return index >= 0 && index < 6 ? controls[index] : 0;
}

}  // namespace

std::string BoxLine(const std::string& caption, const std::string& text) {
    return caption.empty() ? text : "[" + caption + "] " + text;
}

// The pointers are borrowed and never deleted here, so what they point to must outlive the dialog.
// Each of the three may be null: without an updater nothing starts, without a view nobody is
// asked, without settings Auto Play is on and is not stored.
CUpdateDlg::CUpdateDlg(std::string suffix, CUpdater* updater, CUpdateDlgView* view,
                       platform::SettingsStore* userSettings)
    : m_strSuffix(std::move(suffix)),
      m_pUpdater(updater),
      m_pView(view),
      m_pUserSettings(userSettings),
      m_nResult(RESULT_NONE),
      m_nDirty(0),
      m_nOverall(0),
      m_nFileValue(0),
      m_nFilesToDownload(0),
      m_nBytesToDownload(0),
      m_nFilesWritten(0),
      m_nBytesWritten(0),
      m_nBytesReceived(0),
      m_nStartTick(0),
      m_bTimer(false),
      m_fSpeed(0.0f),
      m_bSelfUpdate(false),
      m_bDownloadMode(false),
      m_nFailedRequirements(0),
      m_nFailCount(0),
      m_bFileRowShown(false),
      m_bAutoPlay(true),
      m_bWaitShown(false) {
    const std::pair<int, const char*> texts[] = {
        {IDC_PLAY, "Play(&P)"},
        {IDC_EXIT, "Exit(&X)"},
        {IDC_AUTOPLAY, "&Auto Play"},
        {IDC_STATUS, "Collecting update information from server ..."},
        {IDC_FILE_LABEL, "File Download progress"},
        {IDC_LEFT_HEADING, "Analyzing Speed"},
        {IDC_RIGHT_HEADING, "Gathering Information"},
        {1013, "Download Speed"},
        {IDC_SPEED, "Calculating..."},
        {1039, "Remaining Time"},
        {IDC_REMAINING, "Calculating..."},
        {1028, "Number Of Files"},
        {IDC_FILES, "Calculating..."},
        {1040, "Disk Capacity"},
        {IDC_MEGABYTES, "Calculating..."},
        {IDC_DETECT_OS, "Detecting..."},
        {IDC_DETECT_CPU, "Detecting..."},
        {IDC_DETECT_MEMORY, "Detecting..."},
        {IDC_DETECT_VIDEO, "Detecting..."},
        {IDC_DETECT_DIRECTX, "Detecting..."},
        {IDC_DETECT_NETWORK, "Detecting..."},
        {1091, "Windows 2000/XP"},
        {1092, "Pentium III 1GHz"},
        {1093, "256 MB"},
        {1096, "Geforce4 MX"},
        {1094, "DirectX 9.0c"},
        {IDC_OVERALL_PERCENT, ""},
        {IDC_FILE_PERCENT, ""},
        {IDC_OVERALL_BAR, ""},
        {IDC_FILE_BAR, ""},
        {IDC_SPEED_IMAGE, ""},
        {IDC_FILES_IMAGE, ""},
        {IDC_CLOSE, ""},
        {IDC_MINIMISE, ""},
    };
    // Indexing the map creates the record, visible and enabled by CControl's defaults, so the
    // exceptions have to follow this loop.
    for (const auto& [id, text] : texts) m_mapControls[id].m_strText = text;
    // Play stays disabled until onComplete(); onCommand() ignores it before that.
    m_mapControls[IDC_PLAY].m_bEnabled = false;
    // The file row waits for refresh() to learn that there are files to download. The two verdicts
    // are not in the table above, so their records are created here, and onVerdict() shows one of
    // them.
    for (int hidden : {int(IDC_FILE_BAR), int(IDC_FILE_LABEL), int(IDC_FILE_PERCENT), int(IDC_VERDICT_MET),
                       int(IDC_VERDICT_NOT_MET)}) {
        m_mapControls[hidden].m_bVisible = false;
    }
}

CUpdateDlg::~CUpdateDlg() = default;

std::map<int, CControl> CUpdateDlg::GetControls() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_mapControls;
}

std::vector<std::string> CUpdateDlg::GetNews() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_vecNews;
}

CControl CUpdateDlg::GetControl(int id) const {
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto it = m_mapControls.find(id);
    // An unknown id gives a default record, visible and enabled with no text, and adds nothing to
    // the map.
    return it == m_mapControls.end() ? CControl() : it->second;
}

std::string CUpdateDlg::GetTitle() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_strTitle;
}

bool CUpdateDlg::IsSelfUpdate() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_bSelfUpdate;
}

bool CUpdateDlg::IsFileRowShown() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_bFileRowShown;
}

int CUpdateDlg::GetResult() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_nResult;
}

// Keeps the flag that onComplete() reads and the check mark that the view draws in step. Here the
// control is changed directly, without a dirty bit.
void CUpdateDlg::SetAutoPlay(bool checked) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_bAutoPlay = checked;
    m_mapControls[IDC_AUTOPLAY].m_nValue = checked ? 1 : 0;
}

void CUpdateDlg::post(int id, uint32_t param, std::string text) {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Pushing at the back keeps the posting order, which the verdict and the completion rely
        // on.
        m_queMessages.push_back(Message{id, param, std::move(text)});
    }
    m_cvMessages.notify_all();
}

void CUpdateDlg::setDirty(uint32_t bits) {
    // Bits that are still set mean that a refresh is already queued or about to run, so many
    // events between two turns of the loop cost one message. The message is pushed directly
    // because post() would lock the mutex that the caller already holds.
    const bool pending = m_nDirty != 0;
    m_nDirty |= bits;
    if (!pending) m_queMessages.push_back(Message{WM_DLG_REFRESH, 0, std::string()});
    m_cvMessages.notify_all();
}

void CUpdateDlg::endDialog(int result) {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The first result stands. An engine thread that reports a failure while the user is
        // leaving cannot change it.
        if (m_nResult == RESULT_NONE) m_nResult = result;
    }
    // Wakes RunModal(), whose wait also ends on a result.
    m_cvMessages.notify_all();
}

void CUpdateDlg::PostCommand(int control) {
    // A command travels as a negative id, which keeps it apart from the positive WM_DLG_ messages:
    // Play (1) is posted as -1, and handle() turns it back to 1.
    post(-control);
}

void CUpdateDlg::stopEngine() {
    // The view comes first: an engine thread may be blocked in a question, and Stop() would wait
    // for a thread that waits for an answer. Call this without m_mutex, since the handlers on
    // those threads need it to finish. It can run twice in one session, from a command or
    // onComplete() and again at the end of RunModal().
    if (m_pView != nullptr) m_pView->Closing();
    if (m_pUpdater != nullptr) m_pUpdater->Stop();
}

// Returns true only when the engine has started. On false RunModal() skips its loop but still
// closes down in the usual order.
bool CUpdateDlg::initialise() {
    uint32_t stored = 1;
    // A missing or unreadable setting counts as Auto Play on.
    if (m_pUserSettings != nullptr &&
        m_pUserSettings->GetNumber(kAutoPlayKey, stored) == platform::SettingStatus::Ok) {
        SetAutoPlay(stored != 0);
    } else {
        SetAutoPlay(true);
    }
    if (m_pUpdater == nullptr) return false;
    // The listener is set before Start() so that the first events already find it.
    m_pUpdater->SetListener(this);
    CDetectParams params;  // the game's minimum requirements; the probe address comes from "Detect"
    if (m_pView != nullptr) m_pView->DescribeVideo(params.m_Video);
    if (!m_pUpdater->Start("launch.conf", &params, m_strSuffix)) {
        // A handler may have told the user and ended the dialog while Start() ran, as the one for
        // a configuration error does. The general message is only for a failure that has set no
        // result yet.
        if (GetResult() == RESULT_NONE) {
            if (m_pView != nullptr) m_pView->Ask("", "Can not find update information.", BUTTONS_OK);
            endDialog(RESULT_CANCEL);
        }
        return false;
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nStartTick = NowMs();
    m_nBytesReceived = 0;
    return true;
}

int CUpdateDlg::RunModal() {
    if (m_pView != nullptr && !m_pView->Open(*this)) {
        // Nothing has been started on this path, so neither the engine, the view's Close() nor the
        // stored setting is touched.
        endDialog(RESULT_CANCEL);
        return GetResult();
    }
    if (initialise()) {
        if (m_pView != nullptr) m_pView->Changed();  // Auto Play as stored
        // The wait below lasts at most one frame. The clamp keeps a view's 0 from making the loop
        // spin and a large value from delaying the timer and the check for a quit signal.
        const int frameMs = m_pView != nullptr ? std::clamp(m_pView->GetFrameMs(), 1, 200) : 200;
        int64_t nextTick = NowMs() + 200;
        for (;;) {
            std::deque<Message> messages;
            // The signal is looked at on each turn, so it is noticed within about one frame even
            // when no message arrives.
            if (const int signal = CQuitSignal::GetRequest()) {
                platform::Printf("The update program ends on signal %d\n", signal);
                {
                    std::lock_guard<std::mutex> guard(m_mutex);
                    m_bTimer = false;
                }
                endDialog(RESULT_CANCEL);
                break;
            }
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // The predicate is checked before sleeping, so a message or result that came
                // during the last turn is not slept through.
                m_cvMessages.wait_for(lock, std::chrono::milliseconds(frameMs),
                                      [this] { return !m_queMessages.empty() || m_nResult != RESULT_NONE; });
                // Messages still in the queue are dropped once there is a result.
                if (m_nResult != RESULT_NONE) break;
                // Takes the whole queue and frees the lock, because the handlers lock it
                // themselves and the engine's threads can go on posting meanwhile.
                messages.swap(m_queMessages);
            }
            for (const Message& message : messages) handle(message);
            bool changed = !messages.empty();
            if (NowMs() >= nextTick) {
                // Counted from now, not from the missed tick, so a long question is not followed
                // by a burst of ticks.
                nextTick = NowMs() + 200;
                // onTimer() has to stand on the left: with the operands swapped, a turn that
                // handled messages would skip it.
                changed = onTimer() || changed;
            }
            if (m_pView != nullptr) {
                if (changed) m_pView->Changed();
                m_pView->Pump(*this);
            }
        }
    }
    // Closing always stops the engine first.
    stopEngine();
    if (m_pView != nullptr) m_pView->Close(*this);
    // Also reached when the engine did not start, so the choice is stored then too.
    if (m_pUserSettings != nullptr) m_pUserSettings->SetNumber(kAutoPlayKey, m_bAutoPlay ? 1 : 0);
    return GetResult();
}

void CUpdateDlg::handle(const Message& message) {
    if (message.m_nId < 0) {
        onCommand(-message.m_nId);
        return;
    }
    switch (message.m_nId) {
        case WM_DLG_REFRESH:
            refresh();
            break;
        case WM_DLG_COMPLETE:
            onComplete();
            break;
        case WM_DLG_DETECT_TEXT:
            onDetectText(message.m_nParam, message.m_strText);
            break;
        case WM_DLG_VERDICT:
            onVerdict();
            break;
        // WM_DLG_NEWS ends here on purpose of its own: the news is already stored, and the message
        // only makes the loop call the view's Changed().
        default:
            break;
    }
}

void CUpdateDlg::onComplete() {
    bool close;
    // Without a window nobody can press Play: the update plays as with Auto Play.
    const bool unseen = m_pView == nullptr || !m_pView->HasWindow();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_mapControls[IDC_PLAY].m_bEnabled = true;
        // A launcher that updated itself closes whatever Auto Play says.
        close = m_bSelfUpdate || m_bAutoPlay;
    }
    if (!close && unseen) {
        platform::Printf(
            "The update is finished; without a window nobody can click \"Play\", so the game starts\n");
        close = true;
    }
    if (close) {
        // Runs after the lock is released, since stopping may wait for threads that need it.
        stopEngine();
        endDialog(RESULT_OK);
    }
}

// `param` holds the control in its low half and the failed requirements' bits in its high one.
void CUpdateDlg::onDetectText(uint32_t param, const std::string& text) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // The bits add up over all results; onVerdict() looks at the sum. A "Detecting ..." message
    // carries 0 here and changes nothing.
    m_nFailedRequirements |= param >> 16;
    CControl& control = m_mapControls[int(param & 0xFFFF)];
    control.m_strText = text;
    control.m_bVisible = true;
}

void CUpdateDlg::onVerdict() {
    std::lock_guard<std::mutex> guard(m_mutex);
    // The queue keeps its order, so results posted before the verdict have been counted by now.
    m_mapControls[m_nFailedRequirements != 0 ? IDC_VERDICT_NOT_MET : IDC_VERDICT_MET].m_bVisible = true;
}

// Copies the marked groups to the controls on the dialog's thread. The values are read now and not
// when they were marked, so several events in a row show as their latest state.
void CUpdateDlg::refresh() {
    std::lock_guard<std::mutex> guard(m_mutex);
    const uint32_t dirty = m_nDirty;
    // The row appears once and stays; a run with nothing to download never shows it.
    if ((dirty & DIRTY_FILE_ROW) && m_nFilesToDownload > 0 && !m_bFileRowShown) {
        for (int id : {int(IDC_FILE_BAR), int(IDC_FILE_LABEL), int(IDC_FILE_PERCENT)})
            m_mapControls[id].m_bVisible = true;
        m_bFileRowShown = true;
    }
    if (dirty & DIRTY_OVERALL) {
        m_mapControls[IDC_OVERALL_BAR].m_nValue = m_nOverall;
        // The bars count in thousandths: 456 gives 45.6, shown as "46%".
        m_mapControls[IDC_OVERALL_PERCENT].m_strText =
            std::to_string(int(std::lround(m_nOverall / 10.0))) + "%";
    }
    if (dirty & DIRTY_STATUS) m_mapControls[IDC_STATUS].m_strText = m_strStatus;
    if (dirty & DIRTY_FILE_BAR) {
        m_mapControls[IDC_FILE_BAR].m_nValue = m_nFileValue;
        m_mapControls[IDC_FILE_PERCENT].m_strText =
            std::to_string(int(std::lround(m_nFileValue / 10.0))) + "%";
    }
    if (dirty & DIRTY_FILES) {
        if (m_nFilesToDownload <= 0) {
            m_mapControls[IDC_FILES].m_strText = "Has no update";
            m_mapControls[IDC_MEGABYTES].m_strText = "Has no update";
        } else {
            m_mapControls[IDC_FILES].m_strText =
                std::to_string(m_nFilesWritten) + "/" + std::to_string(m_nFilesToDownload);
            // The bytes are first cut to whole kilobytes: 1572864 bytes are 1536 KB and show as
            // 1.50.
            m_mapControls[IDC_MEGABYTES].m_strText =
                Format("%.2f/%.2f MB", double(m_nBytesWritten / 1024) / 1024.0,
                       double(m_nBytesToDownload / 1024) / 1024.0);
        }
        // Steps through frames 0, 1 and 2 with each file written; the fourth file shows frame 1
        // again.
        m_mapControls[IDC_FILES_IMAGE].m_nValue = int(m_nFilesWritten % 3);
    }
    if (dirty & DIRTY_SPEED_IMAGE)
        m_mapControls[IDC_SPEED_IMAGE].m_nValue = int((m_nBytesReceived / 51200) % 3);
    if (dirty & DIRTY_LEFT) m_mapControls[IDC_LEFT_HEADING].m_strText = m_strLeftHeading;
    if (dirty & DIRTY_STOP_TIMER) m_bTimer = false;
    if (dirty & DIRTY_RIGHT) m_mapControls[IDC_RIGHT_HEADING].m_strText = m_strRightHeading;
    if (dirty & DIRTY_TITLE) m_strTitle = m_strPendingTitle;
    // Clearing under the same lock that setDirty() needs means no bit is lost: a later one finds 0
    // and posts a new refresh.
    m_nDirty = 0;
}

bool CUpdateDlg::onTimer() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_bTimer) return false;
    const int64_t elapsed = NowMs() - m_nStartTick;
    // Guards the division below when no time has passed.
    if (elapsed <= 0) return false;
    // The average in bytes per second since m_nStartTick, not the speed of the last tick.
    float speed = float(double(m_nBytesReceived) / (double(elapsed) * 0.001));
    // Smooths the display: a shown 1000 and a new average of 2000 give 1100. The first value is
    // taken as it is, as there is nothing to blend it with.
    if (m_fSpeed > 0.0f) speed = m_fSpeed * 0.9f + speed * 0.1f;
    m_fSpeed = speed;
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f KB/S", double(speed) / 1024.0);
    m_mapControls[IDC_SPEED].m_strText = text;
    if (speed <= 0.0f) return true;  // nothing received yet: the remaining time stays "Calculating..."
    // Counts what is not yet written, not what is not yet received. The floor of 0 keeps the time
    // from turning negative when more was written than was queued.
    const int64_t left = std::max<int64_t>(0, m_nBytesToDownload - m_nBytesWritten);
    const long seconds = std::lround(double(left) / double(speed));
    // Example: 7500000 bytes left at 2000 bytes a second are 3750 seconds, shown as "01:02:30".
    std::snprintf(text, sizeof(text), "%.2ld:%.2ld:%.2ld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    m_mapControls[IDC_REMAINING].m_strText = text;
    return true;
}

void CUpdateDlg::onCommand(int control) {
    switch (control) {
        case IDC_PLAY: {
            // Checked here as well as in the window, because PostCommand() takes any control at
            // any time.
            if (!GetControl(IDC_PLAY).m_bEnabled) return;
            stopEngine();
            endDialog(RESULT_OK);
            break;
        }
        case IDC_EXIT:
        case IDC_CLOSE: {
            // Without a view there is nobody to confirm, so the command is ignored. The question
            // is asked without the lock, and the engine's handlers keep working behind it.
            if (m_pView == nullptr ||
                m_pView->Ask("", "Quit the update program?", BUTTONS_YES_NO) != ANSWER_YES) {
                return;
            }
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                m_bTimer = false;
            }
            stopEngine();
            endDialog(RESULT_CANCEL);
            break;
        }
        case IDC_AUTOPLAY:
            // Toggles what the control shows now, so two clicks in the queue cancel out.
            SetAutoPlay(!GetControl(IDC_AUTOPLAY).m_nValue);
            break;
        default:
            break;  // minimising is the window's business
    }
}

// Runs inside the configuration event. It fetches each board's index at once, shows a board that
// is current, and queues the files of one that is not; writeBoards() finishes those later. The
// data may lack a closing zero, as the length is passed along.
void CUpdateDlg::readBoards(const uint8_t* data, uint32_t length) {
    CUpdateConfig config;
    std::string error;
    if (!ParseConfiguration(std::string(reinterpret_cast<const char*>(data), length), m_strSuffix, config,
                            error)) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_strDownloadUrl = config.m_strDownloadUrl;
    }
    for (const CBoardInfo& board : config.m_vecBoards) {
        CConnection* connection = m_pUpdater->GetTransportFactory()->CreateHttp(
            board.m_strHost, board.m_strRemotePath, board.m_nPort);
        connection->SetListener(m_pUpdater);
        connection->SetLimits(m_pUpdater->GetLimits());
        std::vector<uint8_t> fetched;
        // One board that cannot be reached does not stop the others or the update.
        if (!connection->Get(board.m_strFile, fetched)) {
            platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                              "The news board's index %s is not fetched: %s\n", board.m_strFile.c_str(),
                              connection->GetLastReason().c_str());
            continue;
        }
        CBoardIndex remote, local;
        // An index that cannot be read is never compared; an unreadable fetched one changes nothing.
        if (!ParseBoardIndex(std::string(fetched.begin(), fetched.end()), remote) || !remote.m_bHasVersion)
            continue;
        std::string localData;
        const std::string indexPath = board.m_strLocalPath + board.m_strFile;
        // The local copy is current only when its index can be read and has the same version; in
        // any other case the board is fetched anew.
        if (m_pUpdater->GetFolder().ReadFile(indexPath, localData) && ParseBoardIndex(localData, local) &&
            local.m_bHasVersion && local.m_strVersion == remote.m_strVersion) {
            loadNews(board.m_strLocalPath, local.m_vecFiles);  // the board is current
            continue;
        }
        m_pUpdater->DeleteTree(board.m_strLocalPath);
        Board queued;
        queued.m_vecIndex = fetched;
        queued.m_strIndexPath = indexPath;
        queued.m_strFolder = board.m_strLocalPath;
        queued.m_vecFiles = remote.m_vecFiles;
        for (const std::string& context : remote.m_vecFiles) {
            std::string safe;
            // A name that cannot be made a path inside the folder is neither queued nor listed in
            // m_vecLocal, so writeBoards() does not wait for it.
            if (!NormaliseRelativePath(board.m_strLocalPath + context, safe)) continue;
            m_pUpdater->QueueDownload(connection, context, safe);
            // Kept in the same normalised form as it was queued, since WasFetched() is asked with
            // it.
            queued.m_vecLocal.push_back(safe);
        }
        std::lock_guard<std::mutex> guard(m_mutex);
        m_vecBoards.push_back(std::move(queued));
    }
}

// At the end of the downloads: the index of each board whose files all arrived is written
// after them, and that board's news is read once they are written. The index of a board whose
// files did not arrive (a failed download, or a run that fetches only the launcher) is not, so
// the next run fetches the board again.
void CUpdateDlg::writeBoards() {
    std::vector<Board> boards;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Takes the list away, so a board is handled once and the engine is called without the
        // lock.
        boards.swap(m_vecBoards);
    }
    for (const Board& board : boards) {
        const bool arrived =
            std::all_of(board.m_vecLocal.begin(), board.m_vecLocal.end(),
                        [this](const std::string& local) { return m_pUpdater->WasFetched(local); });
        if (!arrived) continue;
        m_pUpdater->QueueWrite(board.m_strIndexPath, board.m_vecIndex.data(),
                               uint32_t(board.m_vecIndex.size()));
        std::lock_guard<std::mutex> guard(m_mutex);
        // When several boards arrived, the last one is the one whose news onEvent(CUpdateEndArgs)
        // reads.
        m_strNewsFolder = board.m_strFolder;
        m_vecNewsFiles = board.m_vecFiles;
    }
}

// The text of the board's readable files (HTML and plain text, the first few, each read up
// to a bound) becomes the news the window shows.
void CUpdateDlg::loadNews(const std::string& folder, const std::vector<std::string>& files) {
    const size_t kMaxFiles = 4, kMaxBytes = 64 * 1024, kMaxFileSize = 1024 * 1024;
    std::vector<std::string> news;
    size_t read = 0;
    for (const std::string& file : files) {
        std::string safe, data;
        const size_t dot = file.rfind('.');
        std::string extension = dot == std::string::npos ? "" : file.substr(dot + 1);
        // The cast matters: tolower() is undefined for a negative char, which a byte above 127 can
        // be.
        for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension != "html" && extension != "htm" && extension != "txt") continue;
        // Only files that were really read count towards the limit, so a missing or oversized one
        // does not use up a place.
        if (read == kMaxFiles || !NormaliseRelativePath(folder + file, safe)) continue;
        const platform::ConfinedFolder& root = m_pUpdater->GetFolder();
        // The size is asked first, so a file above 1 MB is skipped without being loaded; one
        // between 64 KB and 1 MB is read and then cut.
        const std::optional<uint64_t> size = root.RegularFileSize(safe);
        if (!size || *size > kMaxFileSize || !root.ReadFile(safe, data)) continue;
        ++read;
        if (data.size() > kMaxBytes) data.resize(kMaxBytes);
        for (std::string& paragraph : BoardText(data)) news.push_back(std::move(paragraph));
    }
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Replaces the old news as a whole, also with nothing when no file could be read.
        m_vecNews = std::move(news);
    }
    post(WM_DLG_NEWS);
}

int CUpdateDlg::Notify(const CUpdateEvent& event) {
    // Overload resolution picks the handler by the event's type. An event without a handler of its
    // own falls to the template in the class, which answers 0.
    return std::visit([this](const auto& args) { return onEvent(args); }, event);
}

int CUpdateDlg::onEvent(const CTransferStartArgs&) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_bWaitShown) {  // the server answered: the status is what it was
        m_bWaitShown = false;
        m_strStatus = m_strStatusBeforeWait;
        setDirty(DIRTY_STATUS);
    }
    return 0;
}

int CUpdateDlg::onEvent(const CTransferWaitArgs& a) {
    char text[1024];
    // The limit is rounded up to whole seconds: 1500 ms show as 2 s, 1000 ms as 1 s.
    std::snprintf(text, sizeof(text), "Waiting for %s:%d to send %s (at most %lld s) ...",
                  a.m_strHost.c_str(), int(a.m_nPort), a.m_strObject.c_str(),
                  static_cast<long long>((a.m_nLimitMs + 999) / 1000));
    std::lock_guard<std::mutex> guard(m_mutex);
    // Only the first of several waits saves the status; a second would save the waiting text
    // itself.
    if (!m_bWaitShown) m_strStatusBeforeWait = m_strStatus;
    m_bWaitShown = true;
    m_strStatus = text;
    setDirty(DIRTY_STATUS);
    return 0;
}

int CUpdateDlg::onEvent(const CTransferProgressArgs& a) {
    // Widened before multiplying: 5000000 * 1000 no longer fits in 32 bits. An object of length 0
    // counts as complete.
    const int value = a.m_nLength > 0 ? int(uint64_t(a.m_nOffset) * 1000 / a.m_nLength) : 1000;
    std::lock_guard<std::mutex> guard(m_mutex);
    // Before the downloads start, transfers move the overall bar; afterwards they move the file
    // bar, and the overall bar follows the files written.
    if (m_bDownloadMode) {
        m_nFileValue = value;
        setDirty(DIRTY_FILE_BAR | DIRTY_SPEED_IMAGE);
    } else {
        m_nOverall = value;
        setDirty(DIRTY_OVERALL | DIRTY_SPEED_IMAGE);
    }
    // Still counted in the refresh just queued, which cannot run before this lock is released.
    m_nBytesReceived += a.m_nChunk;
    return 0;
}

int CUpdateDlg::onEvent(const CConfigArgs& a) {
    readBoards(a.m_pData, a.m_nLength);
    return 0;
}

int CUpdateDlg::onEvent(const CVersionArgs& a) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_strStatus = "Checking files ...";
    // Without this, the next transfer to start would put back the status saved before the wait,
    // over the new one.
    m_bWaitShown = false;
    m_strPendingTitle = "Quillomar [ Version - " + a.m_strVersion + " ]";
    setDirty(DIRTY_STATUS | DIRTY_TITLE);
    return 0;
}

int CUpdateDlg::onEvent(const CCheckArgs& a) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // m_nChecked counts from 0, hence the + 1: the first of 4 files gives 250 and the last 1000.
    // The minimum holds the bar at its end if the count goes further.
    m_nOverall =
        a.m_nAll > 0 ? int(std::min<uint64_t>(1000, (uint64_t(a.m_nChecked) + 1) * 1000 / a.m_nAll)) : 1000;
    setDirty(DIRTY_OVERALL);
    return 0;
}

int CUpdateDlg::onEvent(const CQueuedArgs& a) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // Marks nothing dirty; the totals reach the controls when the downloads start.
    m_nFilesToDownload = a.m_nFiles;
    m_nBytesToDownload = a.m_nBytes;
    return 0;
}

// The downloads begin: the file row shows, and a large update may be fetched from the web
// instead (1 ends the run).
int CUpdateDlg::onEvent(const CDownloadStartArgs&) {
    bool ask;
    std::string url;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_bDownloadMode = true;
        m_strLeftHeading = "Downloading Files";
        m_strRightHeading = "Updating Files";
        m_nOverall = 0;
        if (m_nFilesToDownload > 0) {
            m_strStatus = "Game update percentage completed.";
            m_bWaitShown = false;
        }
        setDirty(DIRTY_FILES | DIRTY_OVERALL | DIRTY_STATUS | DIRTY_FILE_ROW | DIRTY_LEFT | DIRTY_RIGHT);
        url = m_strDownloadUrl;
        // The limit is 209715200 bytes (200 MB); an update of exactly that size is not asked
        // about.
        ask = !url.empty() && m_nBytesToDownload > int64_t(kLargeUpdate);
    }
    if (ask && m_pView != nullptr && m_pView->AskDownloadFromWeb()) {
        m_pView->OpenAddress(url);
        endDialog(RESULT_CANCEL);
        return 1;
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    // Started afresh after the question, so neither the earlier transfers nor the time the user
    // took to answer count in the speed.
    m_nBytesReceived = 0;
    m_nStartTick = NowMs();
    m_bTimer = true;
    return 0;
}

int CUpdateDlg::onEvent(const CDownloadEndArgs&) {
    // Called before locking, as it takes the lock itself.
    writeBoards();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_strLeftHeading = "Download Completed";
    setDirty(DIRTY_LEFT | DIRTY_STOP_TIMER);
    return 0;
}

// A failed download is tried again quietly a few times; then (or at once, when it waited out
// its limits) the user decides: keep on (0) or end the update (-1).
int CUpdateDlg::onEvent(const CDownloadFailArgs& a) {
    bool askUser = false;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // -1 means the user chose to keep on. It holds for every later file in this run, so the
        // question is asked at most once with that answer.
        if (m_nFailCount == -1) return 0;
        // An object that has waited its whole limit is asked about at once: its next try would
        // wait as long again.
        if (a.m_bOverdue) {
            m_strLastFailed = a.m_strName;
            askUser = true;
        } else if (a.m_strName != m_strLastFailed) {
            m_strLastFailed = a.m_strName;
            m_nFailCount = 0;
            return 0;
        } else {
            // The first failure of a file sets the count to 0 and the next five find 0 to 4, so
            // the seventh in a row asks.
            askUser = m_nFailCount++ > 4;
        }
    }
    if (!askUser) {
        // Pauses the thread that reported the failure, with the lock released.
        platform::SleepMilliseconds(500);
        return 0;
    }
    char text[1024];
    std::snprintf(text, sizeof(text),
                  "Error (%d) happens while downloading file '%s'. Do you want to keep on download?",
                  a.m_nError, a.m_strName.c_str());
    if (m_pView != nullptr &&
        m_pView->Ask("Error", WithReason(text, a.m_strReason), BUTTONS_YES_NO) == ANSWER_YES) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_nFailCount = -1;
        return 0;
    }
    endDialog(RESULT_CANCEL);
    return -1;
}

int CUpdateDlg::onEvent(const CDetectStartArgs& a) {
    post(WM_DLG_DETECT_TEXT, uint32_t(DetectControl(a.m_nIndex)), "Detecting ...");
    platform::SleepMilliseconds(100);
    return 0;
}

int CUpdateDlg::onEvent(const CDetectResult& r) {
    const uint32_t failed = r.m_bMet ? 0 : (1u << r.m_nIndex);
    // Packs control and failure into one number: DirectX (index 2, control 1084 or 0x43C) that
    // falls short gives bit 4 and the value 0x4043C; one that is met gives 0x43C.
    post(WM_DLG_DETECT_TEXT, uint32_t(DetectControl(r.m_nIndex)) | (failed << 16), r.m_strText);
    return 0;
}

int CUpdateDlg::onEvent(const CDetectEndArgs&) {
    post(WM_DLG_VERDICT);
    return 0;
}

int CUpdateDlg::onEvent(const CWriteFailArgs& a) {
    char text[1024];
    std::snprintf(text, sizeof(text), "Error (%d) happens while updating file '%s'.", a.m_nError,
                  a.m_strName.c_str());
    // Only Retry carries on. Cancel, or having no view to ask, ends the dialog and tells the
    // engine to stop with -1.
    if (m_pView != nullptr &&
        m_pView->Ask("Error", WithReason(text, a.m_strReason), BUTTONS_RETRY_CANCEL) == ANSWER_RETRY)
        return 0;
    endDialog(RESULT_CANCEL);
    return -1;
}

int CUpdateDlg::onEvent(const CWrittenArgs& a) {
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_nFilesWritten;
    m_nBytesWritten += a.m_nLength;
    // With nothing queued the bar is left alone, which also avoids a division by zero. Example: 3
    // MB written of 12 MB give 250, shown as "25%".
    if (m_nBytesToDownload > 0)
        m_nOverall = int(std::lround(double(m_nBytesWritten) / double(m_nBytesToDownload) * 1000.0));
    setDirty(DIRTY_FILES | DIRTY_OVERALL);
    return 0;
}

int CUpdateDlg::onEvent(const CUpdateEndArgs&) {
    std::string folder;
    std::vector<std::string> files;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        folder = m_strNewsFolder;
        files = m_vecNewsFiles;
    }
    // Without the lock, since loadNews() takes it. A board that was already current was read in
    // readBoards() and is not in this list.
    if (!files.empty()) loadNews(folder, files);  // the board's new files are written now
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_strRightHeading = "Update Completed";
        m_nOverall = 1000;
        m_strStatus = "The update is finished, please click \"Play\" to start the game.";
        m_bWaitShown = false;
        m_nFileValue = 1000;
        setDirty(DIRTY_FILES | DIRTY_OVERALL | DIRTY_STATUS | DIRTY_FILE_BAR | DIRTY_RIGHT);
    }
    // Posted after the refresh is queued, so the final texts are in the controls before
    // onComplete() may close the dialog.
    post(WM_DLG_COMPLETE);
    return 0;
}

int CUpdateDlg::onEvent(const CConfigErrorArgs& a) {
    if (m_pView != nullptr)
        m_pView->Ask("Error", WithReason("Error happens while reading Config file.", a.m_strReason),
                     BUTTONS_OK);
    endDialog(RESULT_CANCEL);
    return -1;
}

int CUpdateDlg::onEvent(const CSelfUpdateArgs&) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // Read by onComplete(), and by the caller through IsSelfUpdate().
    m_bSelfUpdate = true;
    return 0;
}
