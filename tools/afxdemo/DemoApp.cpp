// The class-library layer's demo: a single-document program with a frame, a menu with
// a right-aligned title, a status bar, a drawing view, a dialog with data exchange, a
// two-page property sheet and a statement that prints to PDF.
#include "platform/afx/afx.h"
#include "tools/afxdemo/DemoDoc.h"
#include "tools/afxdemo/DemoView.h"
#include "tools/afxdemo/MainFrame.h"
#include "tools/afxdemo/resources.h"

namespace afxdemo {
namespace {

class CDemoApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        InstallResources();
        Enable3dControls();
        SetRegistryKey("Local Demo Applications");
        LoadStdProfileSettings(4);
        AddDocTemplate(new CSingleDocTemplate(kFrame, RUNTIME_CLASS(CDemoDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CDemoView)));
        CCommandLineInfo info;
        ParseCommandLine(info);
        if (!ProcessShellCommand(info))
            return FALSE;
        m_pMainWnd->UpdateWindow();
        return TRUE;
    }
};

CDemoApp theApp;

} // namespace
} // namespace afxdemo
