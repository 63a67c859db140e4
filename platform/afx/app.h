// The application object: one per program, made as a global; the layer's WinMain
// runs its InitInstance and then its message loop until the main window is gone.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/afx/cstring.h"
#include "platform/afx/object.h"

namespace afx {

class CWnd;
class CDocument;
class CDocTemplate;

// What a command line asks for: a file to open, or a new document.
class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing };
    virtual ~CCommandLineInfo() = default;
    // Each word of the line in turn; flag words come without their "/" or "-".
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
};

// The words of a command-line tail: split at blanks, a double quote grouping blanks
// into a word (a quote left open runs to the end of the line).
std::vector<CString> SplitCommandLine(const char* line);

int AfxWinMain(HINSTANCE instance, LPTSTR cmdLine, int cmdShow);

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The message loop; ends with WM_QUIT. The result is the program's exit code.
    virtual int Run();
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    bool OnCmdMsg(UINT id, int code) override;

    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr; // the command-line tail, as WinMain got it
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    LPCTSTR m_pszAppName = "";     // string 57344, else the program's name
    LPCTSTR m_pszExeName = "";     // the program file's name without ".exe"
    LPCTSTR m_pszProfileName = ""; // "<program>.INI" in the Windows folder
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszHelpFilePath = "";

    // The 3-D look and control containers are always there.
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }
    // Only recorded: settings stay in the profile file.
    void SetRegistryKey(LPCTSTR key);
    // Reads the recent-file list (up to count names) from the profile.
    void LoadStdProfileSettings(UINT count = 4);
    void AddToRecentFileList(LPCTSTR path);
    const std::vector<CString>& RecentFiles() const { return recent_; }

    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR def = nullptr);
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int def);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);

    HICON LoadIcon(UINT id) const;
    HICON LoadIcon(LPCTSTR name) const;
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadCursor(LPCTSTR name) const;
    HCURSOR LoadStandardCursor(LPCTSTR name) const;
    HICON LoadStandardIcon(LPCTSTR name) const;
    // The help file (m_pszHelpFilePath) at a context number, or its contents.
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    // +1 shows the wait cursor (nested), -1 takes one away, 0 shows it again.
    void DoWaitCursor(int change);

    // Templates belong to the application from here on.
    void AddDocTemplate(CDocTemplate* docTemplate);
    CDocTemplate* GetFirstDocTemplate() const
    {
        return templates_.empty() ? nullptr : templates_.front().get();
    }
    virtual CDocument* OpenDocumentFile(LPCTSTR fileName);
    // m_lpCmdLine's words into info.
    void ParseCommandLine(CCommandLineInfo& info);
    // A new document or the named file opened; false when that failed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // The standard commands.
    void OnAppExit();
    void OnFileNew();
    void OnHelp();

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend int AfxWinMain(HINSTANCE instance, LPTSTR cmdLine, int cmdShow);
    std::vector<std::unique_ptr<CDocTemplate>> templates_;
    std::vector<CString> recent_;
    UINT recentMax_ = 0;
    CString appName_, exeName_, profileName_, registryKey_, helpPath_;
    int waitDepth_ = 0;
    HCURSOR waitRestore_ = nullptr;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
CString AfxGetAppTitle();
inline void AfxEnableControlContainer() {}

// A box with the application's title; without an owner it keeps every window of the
// program from input until answered (MB_TASKMODAL).
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = UINT(-1));

// Runs the application object made as the program's global (the layer's WinMain).
int AfxWinMain(HINSTANCE instance, LPTSTR cmdLine, int cmdShow);

namespace detail {
// The message-loop step shared by the application and modal windows: offers the
// message to the objects from its window up (and F1 to the active window as ID_HELP);
// true when one of them handled it.
bool PreTranslate(MSG& msg);
// Runs a modal loop until done() (WM_QUIT is posted again for the outer loop).
void RunModal(const std::function<bool()>& done);
} // namespace detail

} // namespace afx
