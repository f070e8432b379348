#pragma once
// A document: the data of one open file, its title and path, whether it has
// unsaved changes, and the views that show it. The views live in the user
// interface; the document knows them only through IDocumentView, so that the
// model and its tests can hold and update documents without any window.

#include <vector>

#include "platform/core/CmdTarget.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/Position.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CArchive;
class CDocument;

class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    // The view's run-time class: broadcasts and the main frame pick views
    // by it.
    virtual CRuntimeClass* GetViewRuntimeClass() const = 0;
    // pSender is the object that asked for the update (the view itself when
    // a view asked, compared by its complete object); lHint and pHint say
    // what changed, 0 and null meaning everything.
    virtual void OnDocumentUpdate(const void* pSender, LPARAM lHint, CObject* pHint) = 0;
    // Told when the view joins (pDocument) or leaves (null) a document.
    virtual void OnDocumentAttached(CDocument* pDocument) {}
    // The document is closing: a view closes the window that holds it.
    virtual void OnDocumentClosing() {}

    BOOL IsViewKindOf(const CRuntimeClass* pClass) const { return GetViewRuntimeClass()->IsDerivedFrom(pClass); }
};

// What keeps a list of documents (the document templates of the user
// interface): told when one of its documents is destroyed.
class IDocumentOwner {
public:
    virtual ~IDocumentOwner() = default;
    virtual void RemoveDocument(CDocument* pDocument) = 0;
    // The parts of the document string ("\nPrj\nPrj\nverudu(*.prj)\n.prj\n..."):
    // FALSE and an empty text for a part the owner does not have.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const
    {
        rString.Empty();
        return FALSE;
    }
    // A document now stands for the file: the recent-file list learns it.
    virtual void OnDocumentPathSet(const CString& strPathName) {}
};

class CDocument : public CCmdTarget, public IDocumentEvents {
    DECLARE_DYNAMIC(CDocument)
    DECLARE_MESSAGE_MAP()
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Also makes the title the file's name (the part after the last folder
    // separator, extension included) and, with bAddToMRU, puts the path at
    // the top of the recent-file list through the owner.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);

    // A document made for a container rather than for the user (a template
    // asked not to show it): it is created without asking anything.
    BOOL IsEmbedded() const { return m_bEmbedded; }
    void SetEmbedded(BOOL bEmbedded = TRUE) { m_bEmbedded = bEmbedded; }

    BOOL IsModified() const override { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) override { m_bModified = bModified; }

    // Views, in the order they were added. A view is added once.
    void AddView(IDocumentView* pView);
    void RemoveView(IDocumentView* pView);
    POSITION GetFirstViewPosition() const;
    IDocumentView* GetNextView(POSITION& rPosition) const;
    int GetViewCount() const { return static_cast<int>(m_views.size()); }

    // Every view except pSender gets OnDocumentUpdate. A view that removes
    // itself (or another) during the broadcast does not upset the walk.
    void UpdateAllViews(const void* pSender, LPARAM lHint = 0, CObject* pHint = nullptr) override;

    // The document's life. The defaults: a new document is empty and
    // unmodified; opening and saving read and write a plain archive of the
    // file through Serialize, reporting a failure in a message box.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Asks every view to close, empties the document and, when it deletes
    // itself automatically, deletes it. Nothing may touch it afterwards.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Before a modified document closes: asks whether to save it. TRUE when
    // it may close (saved, or the user chose not to save).
    virtual BOOL SaveModified();
    // Saves under the document's path; a document without one asks for a
    // name as Save As does. FALSE when nothing was saved.
    virtual BOOL DoFileSave();
    // Saves under lpszPathName, or under a name the save question gives when
    // it is null (proposed: the path, else the title with the file type's
    // extension). With bReplace the document takes the new name. FALSE when
    // the question was cancelled or the save failed.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);

    // The file commands of the document (close, save, save as).
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    // Called after a view was added or removed.
    virtual void OnChangedViewList() {}

    // The owner is told when the document is destroyed.
    void SetDocumentOwner(IDocumentOwner* pOwner) { m_pOwner = pOwner; }
    IDocumentOwner* GetDocumentOwner() const { return m_pOwner; }

    // Deleted by OnCloseDocument (TRUE by default); tests on the stack clear it.
    BOOL m_bAutoDelete = TRUE;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    BOOL m_bEmbedded = FALSE;

private:
    IDocumentOwner* m_pOwner = nullptr;
    std::vector<IDocumentView*> m_views;
    // Bumped whenever the list changes, so a broadcast notices removals.
    unsigned m_nViewListVersion = 0;
};
