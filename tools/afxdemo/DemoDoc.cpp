/*
 * Starting a new document zeroes both sums and leaves the options alone.
 */
#include "tools/afxdemo/DemoDoc.h"

namespace afxdemo {

IMPLEMENT_DYNCREATE(CDemoDoc, CDocument)

BOOL CDemoDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    deposits = withdrawals = 0;
    return TRUE;
}

} // namespace afxdemo
