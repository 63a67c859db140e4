/*
 * Runs a program around one CWinApp object: start-up, message loop, profile settings, recent
 * files, documents and the wait cursor. The constructor records the object in gApp, so it must
 * exist before AfxWinMain looks for it there. AfxWinMain fills in the names and paths, calls
 * InitInstance and hands over to Run. Run offers each message to PreTranslateMessage before
 * dispatching it, and calls OnIdle when the queue is empty. The profile methods read
 * m_pszProfileName, so they have no file name to work with until AfxWinMain has set it.
 */
#include "platform/afx/app.h"

#include <cstring>
#include <string>

#include "platform/afx/doc.h"
#include "platform/afx/file.h"
#include "platform/afx/frame.h"
#include "platform/afx/temp_objects.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/files.h"
#include "platform/kernel/profile.h"
#include "platform/ui/help.h"
#include "platform/win/winmain.h"

namespace afx {
namespace {

// Set by the CWinApp constructor and cleared by the destructor; an object made later takes the
// place of an earlier one.
CWinApp* gApp = nullptr;
// Null until AfxWinMain stores it, so constructors of global objects can't use it to load
// resources.
HINSTANCE gInstance = nullptr;

constexpr const char* kRecentSection = "Recent File List";

bool IsFlagStart(char c)
{
    return c == '/' || c == '-';
}

} // namespace

std::vector<CString> SplitCommandLine(const char* line)
{
    std::vector<CString> words;
    if (!line)
        return words;
    std::string word;
    // inWord is kept apart from the word's text so that an empty pair of quotes still counts: a ""
    // b gives three words, the second one empty.
    bool inWord = false, quoted = false;
    for (const char* p = line; *p; ++p) {
        char c = *p;
        if (c == '"') {
            // The quote itself is dropped and may stand inside a word: ab"c d"e becomes the single
            // word abc de. A backslash has no special meaning here.
            quoted = !quoted;
            inWord = true;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.emplace_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord)
        words.emplace_back(word);
    return words;
}

// m_nShellCommand stays FileNew until a name is taken, so a line of flags alone asks for a new
// document.
void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL)
{
    // Flags the layer does not know are ignored; the first other word names a file.
    if (flag || !param)
        return;
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR appName)
{
    if (appName)
        appName_ = appName;
    gApp = this;
}

CWinApp::~CWinApp()
{
    // An object that has already been replaced must not unhook its successor.
    if (gApp == this)
        gApp = nullptr;
}

int CWinApp::ExitInstance()
{
    return 0;
}

BOOL CWinApp::OnIdle(LONG)
{
    // Run gets here between messages, so temporary objects such as those of CDC::FromHandle must
    // not be kept from one message to a later one.
    detail::ClearTemporaryObjects();
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame->OnIdleUpdate();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    return msg && detail::PreTranslate(*msg);
}

int CWinApp::Run()
{
    MSG m;
    for (;;) {
        // PM_NOREMOVE leaves the message for GetMessage. With an empty queue OnIdle runs once,
        // whatever it returns, and GetMessage then blocks until something arrives.
        if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE))
            OnIdle(0);
        int r = GetMessage(&m, nullptr, 0, 0);
        if (r <= 0)
            break;
        if (!PreTranslateMessage(&m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    int code = ExitInstance();
    detail::ClearTemporaryObjects();
    // A nonzero result of ExitInstance wins; otherwise the code given to PostQuitMessage, carried
    // in WM_QUIT's wParam, is returned.
    return code ? code : static_cast<int>(m.wParam);
}

bool CWinApp::OnCmdMsg(UINT id, int code)
{
    return DispatchOwnCommand(id, code);
}

void CWinApp::SetRegistryKey(LPCTSTR key)
{
    registryKey_ = key ? key : "";
    // The pointer refers to the member's own buffer, which an assignment may move, so it is taken
    // again each time.
    m_pszRegistryKey = registryKey_;
}

// Must run before AddToRecentFileList has any effect, since recentMax_ starts at 0. Empty entries
// are skipped and the gap closes: with File1 and File3 set, the list holds two names.
void CWinApp::LoadStdProfileSettings(UINT count)
{
    recentMax_ = count;
    recent_.clear();
    for (UINT i = 1; i <= count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%u", i);
        CString f = GetProfileString(kRecentSection, key, "");
        if (!f.IsEmpty())
            recent_.push_back(f);
    }
}

void CWinApp::AddToRecentFileList(LPCTSTR path)
{
    if (!path || !*path || recentMax_ == 0)
        return;
    // Copied first because path may point into an element of recent_ that the next lines remove or
    // move.
    CString p = path;
    // Names are matched without regard to case, so a reopened file moves to the front instead of
    // appearing twice: A, B, C plus b gives b, A, C.
    std::erase_if(recent_, [&](const CString& r) { return r.CompareNoCase(p) == 0; });
    recent_.insert(recent_.begin(), p);
    if (recent_.size() > recentMax_)
        recent_.resize(recentMax_);
    // Runs to recentMax_, not to the list's size: a null value deletes its entry, so with two
    // names and a limit of four, File3 and File4 are removed from the profile.
    for (UINT i = 1; i <= recentMax_; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%u", i);
        WriteProfileString(kRecentSection, key, i <= recent_.size() ? recent_[i - 1].GetString() : nullptr);
    }
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR def)
{
    std::string buf(32768, '\0');
    DWORD n = GetPrivateProfileString(section, entry, def ? def : "", buf.data(),
                                      static_cast<DWORD>(buf.size()), m_pszProfileName);
    // n is the length without the end mark; cutting here keeps the unused zero bytes out of the
    // string.
    buf.resize(n);
    return CString(std::move(buf));
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int def)
{
    return GetPrivateProfileInt(section, entry, def, m_pszProfileName);
}

// A null value deletes the entry, and a null entry deletes the whole section.
BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    return WritePrivateProfileString(section, entry, value, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    return WriteProfileString(section, entry, std::to_string(value).c_str());
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return win::LoadIcon(m_hInstance, MAKEINTRESOURCE(static_cast<WORD>(id)));
}

HICON CWinApp::LoadIcon(LPCTSTR name) const
{
    return win::LoadIcon(m_hInstance, name);
}

HCURSOR CWinApp::LoadCursor(UINT id) const
{
    return win::LoadCursor(m_hInstance, MAKEINTRESOURCE(static_cast<WORD>(id)));
}

HCURSOR CWinApp::LoadCursor(LPCTSTR name) const
{
    return win::LoadCursor(m_hInstance, name);
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR name) const
{
    // A null instance selects the system's own cursors instead of the program's.
    return win::LoadCursor(nullptr, name);
}

HICON CWinApp::LoadStandardIcon(LPCTSTR name) const
{
    return win::LoadIcon(nullptr, name);
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command)
{
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    win::WinHelp(owner, m_pszHelpFilePath, command, data);
}

// Calls nest through waitDepth_, which stops at 0 so that a surplus -1 does not swallow a later
// +1. For +1, +1, -1, -1 the depth goes 1, 2, 1, 0, and the old cursor returns at the last step.
void CWinApp::DoWaitCursor(int change)
{
    waitDepth_ = std::max(0, waitDepth_ + change);
    if (waitDepth_ > 0) {
        HCURSOR old = SetCursor(win::LoadCursor(nullptr, IDC_WAIT));
        // Saved at the outermost +1 alone; a nested call would get the wait cursor itself as the
        // old one.
        if (change > 0 && waitDepth_ == 1)
            waitRestore_ = old;
    } else {
        SetCursor(waitRestore_ ? waitRestore_ : win::LoadCursor(nullptr, IDC_ARROW));
        waitRestore_ = nullptr;
    }
}

// The list deletes the template later, so it must come from new and be added once.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate)
        templates_.emplace_back(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR fileName)
{
    CDocTemplate* t = GetFirstDocTemplate();
    if (!t)
        return nullptr;
    CDocument* doc = t->OpenDocumentFile(fileName);
    // A file enters the recent list after it has opened, so failed names and new documents stay
    // out.
    if (doc && fileName)
        AddToRecentFileList(fileName);
    return doc;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    std::vector<CString> words = SplitCommandLine(m_lpCmdLine);
    for (size_t i = 0; i < words.size(); ++i) {
        const CString& w = words[i];
        // Quotes are gone by now, so a quoted word that begins with "/" or "-" is a flag too.
        bool flag = !w.IsEmpty() && IsFlagStart(w[0]);
        CString param = flag ? w.Mid(1) : w;
        info.ParseParam(param, flag, i + 1 == words.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: {
        CDocTemplate* t = GetFirstDocTemplate();
        return t && t->OpenDocumentFile(nullptr) != nullptr;
    }
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    default:
        return TRUE;
    }
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE lets the main window's handler decide whether to close; without a window the loop
    // is ended directly.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
    else
        PostQuitMessage(0);
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* t = GetFirstDocTemplate())
        t->OpenDocumentFile(nullptr);
}

void CWinApp::OnHelp()
{
    WinHelp(0, HELP_CONTENTS);
}

CWinApp* AfxGetApp()
{
    return gApp;
}

CWnd* AfxGetMainWnd()
{
    return gApp ? gApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return gInstance;
}

HINSTANCE AfxGetResourceHandle()
{
    return gInstance;
}

// Falls back to the string resource when there is no application object or its name is still
// empty, so it also works before AfxWinMain has run.
CString AfxGetAppTitle()
{
    if (gApp && gApp->m_pszAppName && *gApp->m_pszAppName)
        return gApp->m_pszAppName;
    CString t = LoadStringResource(AFX_IDS_APP_TITLE);
    return t;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    return win::MessageBox(nullptr, text ? text : "", AfxGetAppTitle(), type | MB_TASKMODAL);
}

int AfxMessageBox(UINT textId, UINT type, UINT)
{
    return AfxMessageBox(LoadStringResource(textId), type);
}

namespace detail {

bool PreTranslate(MSG& m)
{
    // The 0x8000 bit means the key is down, so Shift+F1 and Ctrl+F1 go on as ordinary keys. F1
    // does too when the active window has no permanent object.
    if (m.message == WM_KEYDOWN && m.wParam == VK_F1 && !(GetKeyState(VK_SHIFT) & 0x8000) &&
        !(GetKeyState(VK_CONTROL) & 0x8000)) {
        if (CWnd* active = CWnd::FromHandlePermanent(GetActiveWindow())) {
            active->SendMessage(WM_COMMAND, ID_HELP, 0);
            return true;
        }
    }
    for (HWND h = m.hwnd; h; h = win::GetParent(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->PreTranslateMessage(&m))
            return true;
        // Stops at the first window that is not a child, since GetParent would go on to a popup's
        // owner and a dialog's keys would reach the frame behind it.
        if (!(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return false;
}

void RunModal(const std::function<bool()>& done)
{
    ModalLoop loop;
    loop.done = done;
    loop.preTranslate = [](MSG& m) { return PreTranslate(m); };
    RunModalLoop(loop);
}

} // namespace detail

int AfxWinMain(HINSTANCE instance, LPTSTR cmdLine, int cmdShow)
{
    CWinApp* app = gApp;
    gInstance = instance;
    if (!app)
        return 1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine;
    app->m_nCmdShow = cmdShow;
    char self[1024] = {};
    GetModuleFileName(nullptr, self, sizeof self);
    std::string exe = self;
    if (size_t slash = exe.find_last_of("/\\"); slash != std::string::npos)
        exe = exe.substr(slash + 1);
    // A path ending in \DEMO.EXE gives DEMO, and from it DEMO.INI and DEMO.HLP. The size test
    // keeps a file called just ".exe" from ending up with an empty name.
    if (exe.size() > 4 && CString(exe.substr(exe.size() - 4)).CompareNoCase(".exe") == 0)
        exe.resize(exe.size() - 4);
    app->exeName_ = exe;
    app->m_pszExeName = app->exeName_;
    // A name given to the constructor comes first, then the string resource, then the program
    // file's name.
    if (app->appName_.IsEmpty())
        app->appName_ = LoadStringResource(AFX_IDS_APP_TITLE);
    if (app->appName_.IsEmpty())
        app->appName_ = exe;
    app->m_pszAppName = app->appName_;
    app->profileName_ = CString(exe) + ".INI";
    app->m_pszProfileName = app->profileName_;
    app->helpPath_ = CString(exe) + ".HLP";
    app->m_pszHelpFilePath = app->helpPath_;
    int code = 0;
    bool init = false;
    try {
        init = app->InitInstance() != FALSE;
    } catch (const CException& e) {
        // init stays false after a CException, so the program leaves through the branch below.
        e.ReportError();
    }
    // Without a main window there is nothing for the loop to wait for.
    if (!init || !app->m_pMainWnd) {
        // ExitInstance also runs after a failed InitInstance, so an override must cope with a
        // half-finished set-up.
        code = app->ExitInstance();
        detail::ClearTemporaryObjects();
        return code;
    }
    return app->Run();
}

} // namespace afx
