#pragma once

// The updater dialog: starts the update engine, shows the progress of checks, downloads and
// writes, the speed and remaining time, the detection results and the news board, asks what to
// do when transfers or writes fail, and ends with Play, Exit or an automatic close.
//
// The dialog is a model: its controls are records whose texts, images, visibility and bar
// values anyone can read (tests, or the window drawing them). Worker threads change its state
// only under its lock and post private messages; the controls change only on the thread that
// runs the dialog, in the handlers of those messages. A view shows it: the painted window when
// there is a display (UpdateWindow.h), or reports only when there is none; questions go to it.
// Where nobody can answer (no window), a finished update plays as Auto Play would: nobody could
// press Play. A quit signal (QuitSignal.h) ends the dialog as Exit does, without asking.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "launcher/Updater.h"

namespace platform {
class SettingsStore;
}

enum EUpdateDlgControl {
    IDC_PLAY = 1,
    IDC_EXIT = 2,
    IDC_CLOSE = 1003,
    IDC_MINIMISE = 1006,
    IDC_AUTOPLAY = 1012,
    IDC_OVERALL_BAR = 1017,
    IDC_FILE_BAR = 1008,
    IDC_STATUS = 1042,
    IDC_OVERALL_PERCENT = 1043,
    IDC_FILE_LABEL = 1009,
    IDC_FILE_PERCENT = 1044,
    IDC_LEFT_HEADING = 1035,
    IDC_RIGHT_HEADING = 1038,
    IDC_SPEED = 1010,
    IDC_REMAINING = 1036,
    IDC_FILES = 1015,
    IDC_MEGABYTES = 1037,
    IDC_SPEED_IMAGE = 1033,
    IDC_FILES_IMAGE = 1034,
    IDC_DETECT_OS = 1081,
    IDC_DETECT_CPU = 1082,
    IDC_DETECT_MEMORY = 1083,
    IDC_DETECT_DIRECTX = 1084,
    IDC_DETECT_NETWORK = 1085,
    IDC_DETECT_VIDEO = 1086,
    IDC_VERDICT_MET = 1001,
    IDC_VERDICT_NOT_MET = 1002,
    IDC_BOTTOM_STRIP = 1005,
};

enum EUpdateDlgMessage {
    WM_DLG_REFRESH = 2025,
    WM_DLG_COMPLETE = 2026,
    WM_DLG_DETECT_TEXT = 2027,
    WM_DLG_VERDICT = 2028,
    WM_DLG_NEWS = 2029,  // the news board's text changed
};

enum EDialogButtons { BUTTONS_OK, BUTTONS_YES_NO, BUTTONS_RETRY_CANCEL };
enum EDialogAnswer { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_RETRY = 4, ANSWER_YES = 6, ANSWER_NO = 7 };
enum EDialogResult { RESULT_NONE = 0, RESULT_OK = 1, RESULT_CANCEL = 2 };

// A box's question as a log line: "[caption] text", or the text alone when it has no caption.
std::string BoxLine(const std::string& caption, const std::string& text);

struct CControl {
    std::string m_strText;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    int m_nValue = 0;  // bars: 0 to 1000; animations: the frame shown
};

class CUpdateDlg;

// Where a window attaches: the questions and what the dialog cannot do by itself. Questions
// may come from the engine's worker threads; everything else is called on the dialog's thread.
class CUpdateDlgView {
public:
    virtual ~CUpdateDlgView() = default;
    // The dialog starts (before the engine), runs (at least every GetFrameMs, and after its
    // messages were handled) and has ended (after the engine stopped). Open is false when the
    // dialog cannot be shown as this view shows it (the view has said why): the dialog then
    // ends with Cancel at once, since nobody could follow the update or answer its questions.
    virtual bool Open(CUpdateDlg&) { return true; }
    virtual void Pump(CUpdateDlg&) {}
    virtual void Close(CUpdateDlg&) {}
    virtual int GetFrameMs() const { return 200; }
    // The engine is about to be stopped: a question still waiting must be answered now, since
    // the thread that asked it is about to be waited for.
    virtual void Closing() {}
    // What the video requirement is judged on.
    virtual void DescribeVideo(CVideoInfo&) {}
    virtual int Ask(const std::string& caption, const std::string& text, int buttons) = 0;
    // The "Continue update" question: true for "Download From Web".
    virtual bool AskDownloadFromWeb() = 0;
    // Opens an address in the user's browser.
    virtual void OpenAddress(const std::string& address) = 0;
    // The controls changed (a window repaints).
    virtual void Changed() {}
    // True when a user sees the dialog; without a window nobody can answer or read anything.
    virtual bool HasWindow() const { return false; }
};

class CUpdateDlg : public CUpdateListener {
public:
    static constexpr uint32_t kLargeUpdate = 0xC800000;  // bytes above which the full client is offered

    CUpdateDlg(std::string suffix, CUpdater* updater, CUpdateDlgView* view,
               platform::SettingsStore* userSettings);
    ~CUpdateDlg() override;

    // Runs the dialog on the calling thread until it ends; returns RESULT_OK or RESULT_CANCEL.
    int RunModal();
    // Commands, as the buttons give them; they are carried out on the dialog's thread.
    void PostCommand(int control);
    void SetAutoPlay(bool checked);

    int Notify(const CUpdateEvent& event) override;

    // Observable state (copies, taken under the lock).
    CControl GetControl(int id) const;
    std::map<int, CControl> GetControls() const;
    std::vector<std::string> GetNews() const;
    std::string GetTitle() const;
    bool IsSelfUpdate() const;
    bool IsFileRowShown() const;
    int GetResult() const;

private:
    struct Message {
        int m_nId;
        uint32_t m_nParam;
        std::string m_strText;
    };

    void post(int id, uint32_t param = 0, std::string text = std::string());
    void setDirty(uint32_t bits);  // caller holds the lock; posts a refresh when none is pending
    void endDialog(int result);
    bool initialise();
    void handle(const Message& message);
    void onComplete();
    void onDetectText(uint32_t param, const std::string& text);
    void onVerdict();
    void refresh();
    bool onTimer();  // true when it changed a text
    void onCommand(int control);
    // The engine's events, one handler each; the answer is Notify's. Those the dialog has no
    // use for carry on.
    int onEvent(const CTransferStartArgs&);
    int onEvent(const CTransferWaitArgs& a);
    int onEvent(const CTransferProgressArgs& a);
    int onEvent(const CConfigArgs& a);
    int onEvent(const CVersionArgs& a);
    int onEvent(const CCheckArgs& a);
    int onEvent(const CQueuedArgs& a);
    int onEvent(const CDownloadStartArgs&);
    int onEvent(const CDownloadEndArgs&);
    int onEvent(const CDownloadFailArgs& a);
    int onEvent(const CDetectStartArgs& a);
    int onEvent(const CDetectResult& r);
    int onEvent(const CDetectEndArgs&);
    int onEvent(const CWriteFailArgs& a);
    int onEvent(const CWrittenArgs& a);
    int onEvent(const CUpdateEndArgs&);
    int onEvent(const CConfigErrorArgs& a);
    int onEvent(const CSelfUpdateArgs&);
    template <class TEvent>
    int onEvent(const TEvent&) {
        return 0;
    }
    // A news board whose files were queued; its index is written once they all arrived.
    struct Board {
        std::vector<uint8_t> m_vecIndex;
        std::string m_strIndexPath;
        std::string m_strFolder;
        std::vector<std::string> m_vecFiles;  // as the index names them
        std::vector<std::string> m_vecLocal;  // as they were queued
    };

    void readBoards(const uint8_t* data, uint32_t length);
    void writeBoards();
    void loadNews(const std::string& folder, const std::vector<std::string>& files);
    void stopEngine();

    std::string m_strSuffix;
    CUpdater* m_pUpdater;
    CUpdateDlgView* m_pView;
    platform::SettingsStore* m_pUserSettings;

    mutable std::mutex m_mutex;
    std::condition_variable m_cvMessages;
    std::deque<Message> m_queMessages;
    int m_nResult;

    std::map<int, CControl> m_mapControls;
    std::string m_strTitle;
    uint32_t m_nDirty;
    int m_nOverall;
    int m_nFileValue;
    std::string m_strStatus;
    std::string m_strLeftHeading;
    std::string m_strRightHeading;
    std::string m_strPendingTitle;
    int64_t m_nFilesToDownload;
    int64_t m_nBytesToDownload;
    int64_t m_nFilesWritten;
    int64_t m_nBytesWritten;
    int64_t m_nBytesReceived;
    int64_t m_nStartTick;
    bool m_bTimer;
    float m_fSpeed;
    bool m_bSelfUpdate;
    bool m_bDownloadMode;
    uint32_t m_nFailedRequirements;
    std::string m_strDownloadUrl;
    std::string m_strLastFailed;
    int m_nFailCount;
    std::vector<Board> m_vecBoards;
    std::string m_strNewsFolder;  // the board whose files are read once they are written
    std::vector<std::string> m_vecNewsFiles;
    std::vector<std::string> m_vecNews;
    bool m_bFileRowShown;
    bool m_bAutoPlay;
    bool m_bWaitShown;  // the status tells what a transfer waits for
    std::string m_strStatusBeforeWait;
};
