// The demo's document: the options the dialog edits and the sums the sheet books.
#pragma once

#include "platform/afx/afx.h"

namespace afxdemo {

using namespace afx;

class CDemoDoc : public CDocument {
    DECLARE_DYNCREATE(CDemoDoc)
public:
    CString name = "Player";
    int sound = 1;
    int speed = 0; // 0 fast, 1 slow
    CString table = "Roulette";
    double deposits = 0;
    double withdrawals = 0;
    BOOL OnNewDocument() override;
};

} // namespace afxdemo
