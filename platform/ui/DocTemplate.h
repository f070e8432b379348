#pragma once
// Document templates: they make a document, its frame and its view by
// run-time class. Opening a file loads the document completely (the
// document's OnOpenDocument, with everything it computes) before the frame
// and its views are made, and a document that fails to load gets no frame.

#include <vector>

#include "platform/core/Document.h"
#include "platform/ui/FrameWnd.h"

class CDocTemplate : public CCmdTarget, public IDocumentOwner {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    UINT GetResourceID() const { return m_nIDResource; }
    CRuntimeClass* GetDocClass() const { return m_pDocClass; }
    CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }
    CRuntimeClass* GetViewClass() const { return m_pViewClass; }

    // A new document of the template's class, added to its list.
    virtual CDocument* CreateNewDocument();
    // A new frame (with its views) around the document; pOther is a frame
    // to copy (not used). Null when the frame cannot be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // A null path makes a new document (OnNewDocument). Null on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE);

    // The parts of the string of the template's resource id.
    BOOL GetDocString(CString& rString, DocStringIndex index) const override;
    // A new document's title: the document name followed by the number of
    // the next untitled document ("Prj1", "Prj2", ...).
    virtual void SetDefaultTitle(CDocument* pDocument);
    // Counts the untitled documents made; bumped once a new document exists.
    UINT m_nUntitledCount = 0;
    void OnDocumentPathSet(const CString& strPathName) override;

    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc) override;
    int GetDocumentCount() const { return static_cast<int>(m_docs.size()); }
    CDocument* GetDocument(int nIndex) const;
    // Closes every document of the template.
    void CloseAllDocuments();

    // The template that made the document, or null.
    static CDocTemplate* FromDocument(const CDocument* pDoc);

protected:
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    std::vector<CDocument*> m_docs;
};

using CMultiDocTemplate = CDocTemplate;
