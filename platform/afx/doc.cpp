/*
 * Keeps a document joined to its views, and builds document, frame and view from runtime classes
 * for one resource id. The document and its views point at each other without ownership, so
 * AddView, RemoveView and the destructor keep both sides in step. CSingleDocTemplate owns the one
 * document; OpenDocumentFile reuses it and the main frame when they exist, makes them when they
 * don't, then loads the contents and updates the frame.
 */
#include "platform/afx/doc.h"

#include <algorithm>

#include "platform/afx/app.h"
#include "platform/afx/frame.h"
#include "platform/afx/view.h"

namespace afx {

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Views may outlive the document, so their back pointers are cleared and don't dangle.
    for (CView* v : views_)
        v->document_ = nullptr;
}

// The title is left alone; OpenDocumentFile sets it before this call, so an override may still
// change it.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    path_.Empty();
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR)
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// TRUE means that the caller may go on and replace the contents. After the answer No the modified
// flag stays set until the document is cleared.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString t;
    t.Format("Save changes to %s?", title_.IsEmpty() ? "Untitled" : title_.GetString());
    switch (AfxMessageBox(t, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // Documents of these programs keep nothing to save.
        SetModifiedFlag(FALSE);
        return TRUE;
    default:
        return TRUE;
    }
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
}

void CDocument::SetTitle(LPCTSTR title)
{
    title_ = title ? title : "";
    for (CView* v : views_)
        if (CFrameWnd* f = v->GetParentFrame())
            f->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCTSTR path, BOOL addToRecent)
{
    path_ = path ? path : "";
    CString name = path_;
    // The later of the two separators wins: in "C:\docs\a.txt" the cut is 7 and the title "a.txt".
    // With no separator the cut is -1 and the whole name is kept.
    int cut = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    SetTitle(name.Mid(cut + 1));
    if (addToRecent && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(path_);
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A null sender updates each view. OnUpdate must not add or remove views, since that would
    // invalidate this loop over views_.
    for (CView* v : views_)
        if (v != sender)
            v->OnUpdate(sender, hint, hintObject);
}

void CDocument::AddView(CView* view)
{
    // A second entry for the same view would make it update twice.
    if (!view || std::find(views_.begin(), views_.end(), view) != views_.end())
        return;
    views_.push_back(view);
    view->document_ = this;
}

void CDocument::RemoveView(CView* view)
{
    std::erase(views_, view);
    // A view that has since joined another document keeps that pointer.
    if (view && view->document_ == this)
        view->document_ = nullptr;
}

bool CDocument::OnCmdMsg(UINT id, int code)
{
    return DispatchOwnCommand(id, code);
}

CDocTemplate::CDocTemplate(UINT id, const CRuntimeClass* doc, const CRuntimeClass* frame,
                           const CRuntimeClass* view)
    : id_(id), docClass_(doc), frameClass_(frame), viewClass_(view)
{
    string_.LoadString(id);
}

// Skips one newline per index, then takes the text up to the next. In "Main\nDoc\n\nText", index 1
// starts at 5 and ends at 8, giving "Doc". Index 2 is present but empty and gives TRUE; index 4
// does not exist and gives FALSE with out empty.
BOOL CDocTemplate::GetDocString(CString& out, DocStringIndex index) const
{
    out.Empty();
    int start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        int nl = string_.Find('\n', start);
        if (nl < 0)
            return FALSE;
        start = nl + 1;
    }
    int end = string_.Find('\n', start);
    out = string_.Mid(start, end < 0 ? string_.GetLength() - start : end - start);
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* o = docClass_ ? docClass_->CreateObject() : nullptr;
    // An object of the wrong class is deleted here; on success the caller owns the document.
    auto* doc = dynamic_cast<CDocument*>(o);
    if (!doc) {
        delete o;
        return nullptr;
    }
    doc->template_ = this;
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*)
{
    CObject* o = frameClass_ ? frameClass_->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(o);
    if (!frame) {
        delete o;
        return nullptr;
    }
    // The context carries the view class and the document into the frame's creation, where the
    // view is to be made.
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = viewClass_;
    context.m_pNewDocTemplate = this;
    // A frame that could not be made has deleted itself.
    if (!frame->LoadFrame(id_, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    if (frame)
        frame->InitialUpdateFrame(doc, makeVisible);
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible)
{
    CWinApp* app = AfxGetApp();
    bool created = false;
    if (!doc_) {
        doc_.reset(CreateNewDocument());
        if (!doc_)
            return nullptr;
        created = true;
    } else if (!doc_->SaveModified()) {
        return nullptr;
    }
    auto* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (!frame || !frame->m_hWnd) {
        frame = CreateNewFrame(doc_.get(), nullptr);
        if (!frame) {
            // Only a document made by this call is dropped; an earlier one stays.
            if (created)
                doc_.reset();
            return nullptr;
        }
        if (app && !app->m_pMainWnd)
            app->m_pMainWnd = frame;
        created = true;
    }
    BOOL ok = FALSE;
    if (!path) {
        doc_->title_ = "Untitled";
        ok = doc_->OnNewDocument();
    } else {
        // The path and title change only after a successful open, so a failed one does not rename
        // the document.
        ok = doc_->OnOpenDocument(path);
        if (ok)
            doc_->SetPathName(path, FALSE);
    }
    if (!ok) {
        // A first frame without a document goes again.
        if (created && frame->m_hWnd && frame == (app ? app->m_pMainWnd : nullptr))
            frame->DestroyWindow();
        return nullptr;
    }
    // Comes last, when the document already has its new contents.
    InitialUpdateFrame(frame, doc_.get(), makeVisible);
    return doc_.get();
}

} // namespace afx
