/*
 * Prepares and paints the closing window of the casino. OnInitialUpdate loads the picture and the
 * bitmap font, fits the frame around the picture and plays a voice; OnDraw then repaints from
 * these members each time. OnDraw tests each member first, so a paint without them draws less
 * instead of failing.
 */
#include "corvel/casino/Farewell.h"

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/casino_layout.h"

namespace corvel {

using namespace afx;
namespace L = layout;

// Lets the framework create these classes from their runtime class, without naming their
// constructors.
IMPLEMENT_DYNCREATE(CCasinoDoc, CDocument)
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)
IMPLEMENT_DYNCREATE(CCasinoView, CView)

BEGIN_MESSAGE_MAP(CCasinoView, CView)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCasinoView::CCasinoView() = default;
CCasinoView::~CCasinoView() = default;

void CCasinoView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CClientDC dc(this);
    background = std::make_unique<CDibBitmap>(&dc, L::kFarewellFile, nullptr);
    // The font and OnDraw use the picture's palette, so the picture is loaded first.
    palette = background->palette;
    alphabetFont = std::make_unique<CBitmapFont>(&dc, L::kAlphabetFile, palette, L::kAlphabet);
    CFrameWnd* frame = GetParentFrame();
    if (frame && background->Loaded()) {
        CRect frameRect, client;
        frame->GetWindowRect(&frameRect);
        GetClientRect(&client);
        // Frame width minus client width is the border: a frame of 300 with a client of 292 and a
        // picture of 640 gives 648.
        const int w = frameRect.Width() + background->width - client.Width();
        const int h = frameRect.Height() + background->height - client.Height();
        frame->SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE);
        frame->CenterWindow();
    }
    if (frame)
        frame->SetWindowText(ProductTitle() + " - game finished");
    PlayVoice("voices\\f87.wav");
}

void CCasinoView::OnDraw(CDC* dc)
{
    if (palette) {
        dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }
    if (background)
        background->Draw(dc, 0, 0);
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetWindowText(ProductTitle() + Str(res::kStrGameFinished));
    // Nine consecutive strings, each one line pitch below the last.
    if (alphabetFont)
        for (UINT id = res::kStrFarewellLines; id < res::kStrFarewellLines + 9; ++id)
            alphabetFont->DrawString(dc, L::kFarewellText.x,
                                     L::kFarewellText.y + static_cast<int>(id - res::kStrFarewellLines) *
                                                              L::kFarewellLinePitch,
                                     static_cast<const char*>(Str(id)));
}

} // namespace corvel
