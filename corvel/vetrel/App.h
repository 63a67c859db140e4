// vetrel's application object and its document (a modified flag only).
#pragma once

#include "platform/afx/afx.h"

namespace vetrel {

class CVetrelDoc : public afx::CDocument {
    DECLARE_DYNCREATE(CVetrelDoc)
public:
    afx::BOOL OnNewDocument() override;
    // Any name is accepted and nothing is read: a word of the game's command line that
    // the platform takes for a document name opens the table all the same.
    afx::BOOL OnOpenDocument(afx::LPCTSTR path) override;
};

class CVetrelApp : public afx::CWinApp {
public:
    CVetrelApp();
    afx::BOOL InitInstance() override;
};

// The single-document template of resources 128 with the table's classes.
afx::CSingleDocTemplate* MakeDocTemplate();
// What every run installs before the first window: the processor's wait window and its
// unowned message box.
void InstallProcessorHooks();

} // namespace vetrel
