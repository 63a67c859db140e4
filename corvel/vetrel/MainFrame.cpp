/*
 * Runs the frame window around the table: it creates the status bar, keeps the effect switches in
 * step with their menu checks, and answers palette, help and close messages. The view reads
 * `switches` and hands over `palette`, so palette messages do nothing until it has. Closing goes
 * through the view first, because a network call may still be waiting.
 */
#include "corvel/vetrel/MainFrame.h"

#include "corvel/casino/pictures/PictureButton.h"
#include "corvel/vetrel/Resources.h"
#include "corvel/vetrel/View.h"
#include "platform/kernel/profile.h"
#include "platform/media/playsound.h"
#include "platform/ui/help.h"
#include "platform/win/shell.h"

namespace vetrel {

using namespace afx;

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_COMMAND(res::kCmdSounds, OnSounds)
ON_COMMAND(res::kCmdSpeech, OnSpeech)
ON_COMMAND(res::kCmdAnimation, OnAnimation)
ON_COMMAND(res::kCmdHelp, OnRules)
ON_COMMAND(ID_HELP, OnRules) // F1: the same page
END_MESSAGE_MAP()

namespace {
// The separator comes first and makes the pane for messages; the other three show the lock keys.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Caption and system menu, no sizing border; the view sizes the frame to its table.
    cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    cs.cx = kFrameWidth;
    cs.cy = kFrameHeight;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // The base call comes first because the status bar needs an existing frame as its parent.
    // Returning -1 makes window creation fail.
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!statusBar.Create(this) || !statusBar.SetIndicators(kIndicators, 4))
        return -1;
    if (HICON icon = win::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(res::kIcon)))
        SetIcon(icon, FALSE);
    return 0;
}

BOOL CMainFrame::Realize(bool background)
{
    // Null until the view has loaded its picture; palette messages can come earlier.
    if (!palette)
        return FALSE;
    CClientDC dc(this);
    CPalette* old = dc.SelectPalette(palette, background ? TRUE : FALSE);
    UINT changed = dc.RealizePalette();
    // The old palette goes back as a background one, so that putting it back does not claim the
    // foreground again.
    if (old)
        dc.SelectPalette(old, TRUE);
    // A non-zero count means that palette entries were mapped anew, so pixels already on the
    // screen may show wrong colours until repainted.
    if (changed)
        Invalidate(TRUE);
    return changed ? TRUE : FALSE;
}

BOOL CMainFrame::OnQueryNewPalette()
{
    return Realize(false);
}

void CMainFrame::OnPaletteChanged(CWnd* focus)
{
    // Not for a change this frame or one of its children made.
    if (focus && (focus->m_hWnd == m_hWnd || win::IsChild(m_hWnd, focus->m_hWnd)))
        return;
    // Realizing makes the system send this message again; without the test above, the frame would
    // answer its own change endlessly.
    Realize(true);
}

bool CMainFrame::Flip(UINT command, bool& value)
{
    // `value` is a reference into `switches`, so the view sees the change at its next read. The
    // return value is the new state, which OnSounds passes on.
    value = !value;
    if (CMenu* menu = GetMenu())
        menu->CheckMenuItem(command, MF_BYCOMMAND | (value ? MF_CHECKED : MF_UNCHECKED));
    return value;
}

void CMainFrame::OnSounds()
{
    // The picture buttons click only while sound effects are on.
    corvel::CPictureButton::SetSoundOption(Flip(res::kCmdSounds, switches.sound));
}

void CMainFrame::OnSpeech()
{
    Flip(res::kCmdSpeech, switches.voice);
}

void CMainFrame::OnAnimation()
{
    Flip(res::kCmdAnimation, switches.animation);
}

void CMainFrame::OnRules()
{
    // Find gives -1 when the brand word is absent, and the help file opens; a match at 0 or later
    // leads to the web page.
    if (LoadStringResource(res::kStrHelpBrand).Find(res::kWebHelpBrand) < 0) {
        win::WinHelp(m_hWnd, res::kHelpFile, win::HELP_CONTEXT, res::kHelpContext);
        return;
    }
    char page[512] = {};
    win::GetPrivateProfileString(res::kHelpSection, res::kHelpPageKey, res::kDefaultHelpPage, page,
                                 sizeof page, kProfileFile);
    // The shell reports failure by a small number, not by zero alone, hence the comparison with a
    // floor.
    if (win::ShellOpen(m_hWnd, "open", page, nullptr, nullptr, SW_SHOWNORMAL) <= win::kShellSuccessFloor) {
        CString caption = LoadStringResource(res::kStrInternalError) + " M1010-0597";
        MessageBox(LoadStringResource(res::kStrNoBrowser), caption, MB_OK | MB_ICONWARNING);
    }
}

void CMainFrame::OnClose()
{
    // A blocked call is cancelled first (the table then counts as disconnected and shows
    // its box); the frame closes only when nothing was waiting.
    if (auto* view = dynamic_cast<CVetrelView*>(GetActiveView()); view && view->CancelBlocking() == 0)
        return;
    CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    // A null name stops a sound still playing asynchronously.
    win::PlaySound(nullptr, nullptr, 0);
    CFrameWnd::OnDestroy();
}

} // namespace vetrel
