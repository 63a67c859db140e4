// Documents and the single-document template that joins a document class, a frame
// class and a view class under one resource id.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/cstring.h"
#include "platform/afx/object.h"

namespace afx {

class CView;
class CFrameWnd;
class CDocTemplate;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    // Opens the named file (the default reads nothing and clears the contents).
    virtual BOOL OnOpenDocument(LPCTSTR path);
    virtual void DeleteContents() {}
    virtual BOOL IsModified() { return modified_; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified != FALSE; }
    // Asks "Save changes to <title>?" only when modified; false on Cancel.
    virtual BOOL SaveModified();
    virtual void OnCloseDocument();
    virtual void SetTitle(LPCTSTR title);
    const CString& GetTitle() const { return title_; }
    const CString& GetPathName() const { return path_; }
    virtual void SetPathName(LPCTSTR path, BOOL addToRecent = TRUE);
    CDocTemplate* GetDocTemplate() const { return template_; }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    void AddView(CView* view);
    void RemoveView(CView* view);
    CView* GetFirstView() const { return views_.empty() ? nullptr : views_.front(); }
    bool OnCmdMsg(UINT id, int code) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend class CDocTemplate;
    friend class CSingleDocTemplate;
    CDocTemplate* template_ = nullptr;
    std::vector<CView*> views_;
    CString title_, path_;
    bool modified_ = false;
};

// What a frame needs to make its view and join it to a document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    CDocTemplate(UINT id, const CRuntimeClass* doc, const CRuntimeClass* frame, const CRuntimeClass* view);
    // A part of the template's string (resource id), the parts separated by '\n'.
    BOOL GetDocString(CString& out, DocStringIndex index) const;
    UINT GetResourceId() const { return id_; }
    // Null opens a new document; false results give null.
    virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) = 0;
    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);

protected:
    UINT id_;
    const CRuntimeClass* docClass_;
    const CRuntimeClass* frameClass_;
    const CRuntimeClass* viewClass_;
    CString string_;
};

// One document and one frame at a time: a new or opened document replaces the
// contents of the one there is.
class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) override;
    CDocument* GetDocument() const { return doc_.get(); }

private:
    std::unique_ptr<CDocument> doc_;
};

} // namespace afx
