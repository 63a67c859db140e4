/*
 * Prints through the DC the print dialog returned, calling the view's OnDraw between StartPage and
 * EndPage. Each failing step has its own result, and a page failure aborts the document first.
 */
#include "platform/afx/print_page.h"

#include "platform/afx/propsheet.h"

namespace afx {

PagePrint PrintOnePage(CView& view, const char* document)
{
    CPrintDialog pd(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION | PD_RETURNDC,
                    &view);
    if (pd.DoModal() != IDOK || !pd.GetPrinterDC())
        return PagePrint::NotConfirmed;
    CDC dc;
    dc.Attach(pd.GetPrinterDC());
    if (dc.StartDoc(document) <= 0) {
        AfxReportPrintStartFailure(&view);
        return PagePrint::NotStarted;
    }
    if (dc.StartPage() <= 0) {
        dc.AbortDoc();
        return PagePrint::PageFailed;
    }
    // Must precede OnDraw, whose coordinates are then tenths of a millimetre.
    dc.SetMapMode(MM_LOMETRIC);
    view.OnDraw(&dc);
    if (dc.EndPage() <= 0) {
        dc.AbortDoc();
        return PagePrint::PageFailed;
    }
    dc.EndDoc();
    return PagePrint::Printed;
}

} // namespace afx
