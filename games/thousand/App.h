// The application object of 1000 and its empty document.
#pragma once

#include "platform/afx/afx.h"

namespace thousand {

// The game keeps no document data; the document only exists for the template.
class CMy1000Doc : public afx::CDocument {
    DECLARE_DYNCREATE(CMy1000Doc)
public:
    afx::BOOL OnNewDocument() override;
};

class CMy1000App : public afx::CWinApp {
public:
    afx::BOOL InitInstance() override;
};

// The single-document template of the frame resource 128 with the game's classes.
afx::CSingleDocTemplate* MakeDocTemplate();

} // namespace thousand
