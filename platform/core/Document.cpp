/*
 * Carries one document through creation, loading, saving and closing, and keeps its views
 * informed. Opening and saving each wrap a CFile in a CArchive, hand it to Serialize and clear the
 * modified flag only once the archive has closed without throwing. The save commands go through
 * DoSave, which settles a name, calls OnSaveDocument and then takes over the name. Calls into
 * views may change the view list, so the update and closing loops walk a copy and look a view up
 * in the live list before using it.
 */
#include "platform/core/Document.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/Gbk.h"
#include "platform/core/MessageBox.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The text of an exception, or the fallback when it has none.
void ReportFailure(CException* e, LPCTSTR lpszFallback)
{
    // The exception is only read here; a thrown one stays with the catcher, which deletes it
    // afterwards. A text that comes back empty also leads to the fallback.
    char text[512];
    if (e && e->GetErrorMessage(text, sizeof text) && text[0])
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(lpszFallback, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CDocument::~CDocument()
{
    // Derived parts are already destroyed at this point, so the owner can use the pointer to find
    // its entry but not to reach overridden behaviour.
    if (m_pOwner)
        m_pOwner->RemoveDocument(this);
    // Views outlive their document only in tests that tear down in another
    // order; they must not keep a pointer to it.
    const std::vector<IDocumentView*> views = m_views;
    // Emptied before the views are told, so a view that answers with RemoveView finds nothing and
    // is not notified twice.
    m_views.clear();
    for (IDocumentView* v : views)
        v->OnDocumentAttached(nullptr);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    // The name starts after the last separator. A backslash can be the
    // second byte of a Chinese character, so the walk goes by character.
    const char* begin = m_strPathName.GetString();
    const char* end = begin + m_strPathName.GetLength();
    const char* name = begin;
    for (const char* p = begin; p < end; p = gbk::NextChar(p, end)) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    // For "/home/a.prj" the last separator is at index 5, so name starts at 6 and the title is the
    // remaining 5 bytes, "a.prj". A path ending in a separator gives an empty title.
    SetTitle(CString(name, static_cast<int>(end - name)));
    if (bAddToMRU && m_pOwner && !m_strPathName.IsEmpty())
        m_pOwner->OnDocumentPathSet(m_strPathName);
}

void CDocument::AddView(IDocumentView* pView)
{
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
        return;
    // The list and its version change before any callback, so code run from OnDocumentAttached
    // already sees the view as a member.
    m_views.push_back(pView);
    ++m_nViewListVersion;
    pView->OnDocumentAttached(this);
    OnChangedViewList();
}

void CDocument::RemoveView(IDocumentView* pView)
{
    const auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    ++m_nViewListVersion;
    pView->OnDocumentAttached(nullptr);
    OnChangedViewList();
}

// Positions are 1-based indexes, so that null ends the walk.
POSITION CDocument::GetFirstViewPosition() const
{
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

IDocumentView* CDocument::GetNextView(POSITION& rPosition) const
{
    // With two views, position 1 yields m_views[0] and becomes 2; position 2 yields m_views[1] and
    // becomes null. Positions are plain indexes, so they keep their meaning only while the list is
    // unchanged.
    const std::size_t index = reinterpret_cast<std::uintptr_t>(rPosition);
    if (index == 0 || index > m_views.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    IDocumentView* view = m_views[index - 1];
    rPosition = index < m_views.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 1)) : nullptr;
    return view;
}

void CDocument::UpdateAllViews(const void* pSender, LPARAM lHint, CObject* pHint)
{
    // A view may close (and leave the list) while it updates; the copy keeps
    // the walk valid, and a view that left is skipped.
    const std::vector<IDocumentView*> views = m_views;
    const unsigned version = m_nViewListVersion;
    for (IDocumentView* view : views) {
        // The search is made only once the version has moved. It must come before the next test,
        // whose dynamic_cast reads the view object and would fail on a destroyed one.
        if (m_nViewListVersion != version && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            continue;
        // With multiple inheritance the IDocumentView part may lie at another address than the
        // object itself; dynamic_cast to void gives the start of the whole object, so either form
        // of pSender matches.
        if (pSender && (pSender == view || pSender == dynamic_cast<const void*>(view)))
            continue;
        view->OnDocumentUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument()
{
    // Contents go first, so a DeleteContents that marks the document modified is overruled below.
    // The empty path makes the next DoFileSave ask for a name.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportFailure(&fe, "打开文件失败。");
        return FALSE;
    }
    // Past this point the old contents are given up; a file that could not be opened has left them
    // untouched.
    DeleteContents();
    SetModifiedFlag(TRUE); // a half-read document is not the file
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        DeleteContents();
        ReportFailure(e, "打开文件失败。");
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        ReportFailure(&fe, "保存文件失败。");
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        // The archive closes first to pass its buffered bytes on to the file. Closing the file
        // inside the try makes an error reported by the close count as a failed save.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ReportFailure(e, "保存文件失败。");
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString prompt;
    prompt.Format("是否保存对 %s 的修改？", m_strTitle.GetString());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDNO: return TRUE;
    // Yes returns the outcome of the save, so cancelling the file question or failing to write
    // also keeps the document open.
    default: return DoFileSave();
    }
}

BOOL CDocument::DoFileSave()
{
    if (m_strPathName.IsEmpty())
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    // A copy is needed because DoFileSave passes the text of m_strPathName itself, which
    // SetPathName replaces below.
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        CString filterName;
        CString ext;
        if (m_pOwner) {
            m_pOwner->GetDocString(filterName, IDocumentOwner::filterName);
            m_pOwner->GetDocString(ext, IDocumentOwner::filterExt);
        }
        newName = m_strPathName;
        if (newName.IsEmpty()) {
            // An untitled document proposes its title as the file's name.
            newName = m_strTitle;
            // With the extension ".prj", the title "Plan" becomes "Plan.prj", while "v1.2" already
            // has a dot and stays as it is.
            if (!ext.IsEmpty() && newName.Find('.') < 0)
                newName += ext;
        }
        // Filters are pairs of label and pattern split by bars: "Prj" and ".prj" give
        // "Prj|*.prj|", followed by the pair for all files. The default extension is passed
        // without its dot, "prj".
        CString filter;
        if (!filterName.IsEmpty() && !ext.IsEmpty())
            filter = filterName + "|*" + ext + "|";
        filter += "所有文件 (*.*)|*.*||";
        const CString defExt = ext.Left(1) == "." ? ext.Mid(1) : ext;
        if (!PromptForSaveFile("另存为", filter, defExt, newName))
            return FALSE;
    }
    // The new name is taken only after a successful save; with bReplace false the document keeps
    // its old path, as when writing a copy.
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

void CDocument::OnCloseDocument()
{
    // Closing a view's window removes the view from the list.
    const std::vector<IDocumentView*> views = m_views;
    for (IDocumentView* view : views) {
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnDocumentClosing();
    }
    // Emptying happens here because a call from the base destructor could no longer reach a
    // derived DeleteContents. The deletion has to be the last step.
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}
