// Printing a view's drawing as the one page of a document: the print dialog, the
// document, the page in 0.1 mm units (y upward from the page's top), the view's OnDraw.
#pragma once

#include "platform/afx/view.h"

namespace afx {

enum class PagePrint {
    NotConfirmed, // the print dialog was cancelled: nothing printed
    NotStarted,   // the document could not start: the standard box was shown
    PageFailed,   // the page could not be started or ended: the document was aborted
    Printed,
};

PagePrint PrintOnePage(CView& view, const char* document);

} // namespace afx
