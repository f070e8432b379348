#include "model/NetPlanDoc.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/WorkInfoExport.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/ProjectRecordClasses.h"
#include "model/SettingsRecordClasses.h"
#include "platform/core/Archive.h"
#include "platform/core/Atoms.h"
#include "platform/core/CompoundFile.h"
#include "platform/core/File.h"
#include "platform/core/MemFile.h"
#include "platform/core/MessageBox.h"

IMPLEMENT_DYNCREATE(CNetPlanDoc, CDocument)

const char* const CNetPlanDoc::kSiblingAtoms[siblingCount] = {"PlanEdit", "PlanReadOnly", "ZebPlanEdit",
                                                             "ZebPlanReadOnly"};

namespace {

const char* const kFormatError = "意外的文件格式。";
const char* const kExportFailed = "存储工程信息文件失败！";
// Large saves pass through the archive in fewer, larger writes.
constexpr int kArchiveBufferSize = 64 * 1024;

// The class names of the views the broadcasts pick; the views themselves
// live in the user interface libraries.
const char* const kGantView = "CGantView";
const char* const kScaleArrowView = "CScaleArrowView";
const char* const kCalandarView = "CCalandarView";
const char* const kLabourResView = "CLabourResView";
const char* const kWorkTableView = "CWorkTableView";
const char* const kTableHeadView = "CTableHeadView";

// Whether the view's class, or a class it derives from, has that name.
bool IsViewOf(const IDocumentView* pView, const char* pszClassName)
{
    for (const CRuntimeClass* pClass = pView->GetViewRuntimeClass(); pClass != nullptr;
         pClass = pClass->m_pBaseClass) {
        if (std::strcmp(pClass->m_lpszClassName, pszClassName) == 0)
            return true;
    }
    return false;
}

bool IsSender(const IDocumentView* pView, const void* pSender)
{
    return pSender != nullptr && (pSender == pView || pSender == dynamic_cast<const void*>(pView));
}

// The projects of the tree, the main project first; sub-project works carry
// their own embedded project. Each works map is walked in place: the tree's
// order does not matter to its callers.
std::vector<CBaseProject*> CollectProjectTree(CBaseProject& root)
{
    std::vector<CBaseProject*> projects{&root};
    for (std::size_t i = 0; i < projects.size(); ++i) {
        projects[i]->m_mapWorks.ForEachInPlace([&](const CString&, CObject* value) {
            if (value != nullptr && value->IsKindOf(RUNTIME_CLASS(CChildProject)))
                projects.push_back(static_cast<CChildProject*>(value)->GetSubProject());
        });
    }
    return projects;
}

void ReportException(CException* e, const char* pszFallback)
{
    char text[512] = {};
    if (dynamic_cast<CFileException*>(e) != nullptr && e->GetErrorMessage(text, sizeof text) && text[0])
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(pszFallback, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CNetPlanDoc::CNetPlanDoc()
{
    // Every record class must be known by name before a file names it.
    RegisterProjectRecordClasses();
    RegisterSettingsRecordClasses();
    ReplaceProject(std::make_unique<CVelkoryject>());
}

CNetPlanDoc::~CNetPlanDoc() = default;

void CNetPlanDoc::ReplaceProject(std::unique_ptr<CVelkoryject> pProject)
{
    m_pProject = std::move(pProject);
    m_pProject->SetDocument(this);
    m_pProject->SetRootProject(m_pProject.get());
}

void CNetPlanDoc::SetSiblingFlag(int nFlag, BOOL bSet)
{
    if (nFlag >= 0 && nFlag < siblingCount)
        m_bSibling[nFlag] = bSet ? 1 : 0;
}

BOOL CNetPlanDoc::HasSiblingFlag() const
{
    for (BYTE flag : m_bSibling) {
        if (flag != 0)
            return TRUE;
    }
    return FALSE;
}

void CNetPlanDoc::Serialize(CArchive& ar)
{
    m_bLoadedByArchive = TRUE;
    if (ar.IsStoring()) {
        ar << m_nDocVersion;
        ar << static_cast<DWORD>(m_nEditMode);
        m_pProject->Serialize(ar);
        ar << DWORD(0); // embedded items: documents of this program hold none
        return;
    }
    ReadArchive(ar);
    AfterLoad();
}

void CNetPlanDoc::ReadArchive(CArchive& ar)
{
    m_bLoadedByArchive = TRUE;
    DWORD version = 0;
    ar >> version;
    if (version != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    DWORD nEditModeWord = 0;
    ar >> nEditModeWord;
    const int nEditMode = static_cast<int>(nEditModeWord);
    auto pProject = std::make_unique<CVelkoryject>();
    pProject->Serialize(ar);
    DWORD nItems = 0;
    ar >> nItems;
    // Embedded items come from containers this program cannot serve.
    if (nItems != 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    m_nDocVersion = version;
    m_nEditMode = nEditMode;
    // AfterLoad links the whole project tree to this document.
    m_pProject = std::move(pProject);
}

void CNetPlanDoc::AfterLoad()
{
    // One walk over the tree links every project, as SetDocument and
    // SetRootProject would, each walking every works map again.
    const std::vector<CBaseProject*> projects = CollectProjectTree(*m_pProject);
    for (CBaseProject* project : projects) {
        project->m_pDocument = this;
        project->m_pRootProject = m_pProject.get();
        const int unit = project->GetTimeUnit();
        POSITION pos = project->m_mapCalendars.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CCalendarData* calendar = nullptr;
            project->m_mapCalendars.GetNextAssoc(pos, code, calendar);
            if (calendar != nullptr)
                calendar->m_nUnitMode = unit;
        }
    }
    m_pProject->Recalculate(TRUE);
}

std::vector<BYTE> CNetPlanDoc::StoreToBytes()
{
    if (!m_pProject->CheckIdsFitFile())
        AfxThrowArchiveException(CArchiveException::genericException);
    CMemFile file;
    StoreTo(file);
    return file.Detach();
}

void CNetPlanDoc::StoreTo(CFile& file)
{
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
    ar.m_pDocument = this;
    Serialize(ar);
    ar.Close();
}

void CNetPlanDoc::ReadFrom(CFile& file)
{
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = this;
    ReadArchive(ar);
    ar.Close();
}

void CNetPlanDoc::LoadFromBytes(std::vector<BYTE> bytes)
{
    {
        CMemFile file(std::move(bytes));
        ReadFrom(file);
    }
    // The file's bytes are gone before the recalculation and the first
    // undo snapshot take their memory.
    AfterLoad();
}

BOOL CNetPlanDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    ReplaceProject(std::make_unique<CVelkoryject>());
    m_pProject->InitNewProject();
    // A document made for a container is created without asking.
    if (!IsEmbedded() && !m_pProject->EditProjectInfo())
        return FALSE;
    const CString& name = m_pProject->m_planInfo.m_strProjectName;
    if (!name.IsEmpty()) {
        m_pProject->m_gantPrintSetting.m_title.m_strTitle = name;
        m_pProject->m_pertPrintSetting.m_title.m_strTitle = name;
        m_pProject->m_arrowPrintSetting.m_title.m_strTitle = name;
        m_pProject->m_scaleArrowPrintSetting.m_title.m_strTitle = name;
    }
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CNetPlanDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    for (int flag = 0; flag < siblingCount; ++flag) {
        const ATOM atom = GlobalFindAtom(kSiblingAtoms[flag]);
        if (atom != 0) {
            m_bSibling[flag] = 1;
            GlobalDeleteAtom(atom);
            break;
        }
    }

    m_bLoadedByArchive = FALSE;
    std::unique_ptr<CFile> contents;
    try {
        contents = CCompoundFile::OpenContents(lpszPathName);
    } catch (CException* e) {
        ReportException(e, kFormatError);
        e->Delete();
        return FALSE;
    }
    if (contents->GetLength() == 0) {
        // No archive content: the file becomes a new project.
        ReplaceProject(std::make_unique<CVelkoryject>());
        m_pProject->InitNewProject();
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    try {
        ReadFrom(*contents);
        // As for LoadFromBytes: the file's bytes go first.
        contents.reset();
        AfterLoad();
    } catch (CException* e) {
        ReportException(e, kFormatError);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CNetPlanDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (HasSiblingFlag()) {
        // The side file never stops the save of the project itself.
        BOOL bExported = FALSE;
        try {
            bExported = ExportProjectWorkInfo(*m_pProject);
        } catch (CException* e) {
            e->Delete();
        }
        if (!bExported)
            AfxMessageBox(kExportFailed, MB_OK | MB_ICONEXCLAMATION);
    }
    // Ids too wide for the file are reported by the check itself.
    if (!m_pProject->CheckIdsFitFile())
        return FALSE;
    try {
        CCompoundFile::WriteContents(lpszPathName, [this](CFile& file) { StoreTo(file); });
    } catch (CException* e) {
        ReportException(e, "保存文件失败。");
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CNetPlanDoc::UpdateTimeScaleViews(const void* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    std::vector<IDocumentView*> views;
    while (pos != nullptr)
        views.push_back(GetNextView(pos));
    for (IDocumentView* view : views) {
        if ((IsViewOf(view, kGantView) && !IsSender(view, pSender)) || IsViewOf(view, kScaleArrowView) ||
            IsViewOf(view, kCalandarView) || IsViewOf(view, kLabourResView))
            view->OnDocumentUpdate(pSender, lHint, pHint);
    }
}

void CNetPlanDoc::UpdateTableViews(const void* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    std::vector<IDocumentView*> views;
    while (pos != nullptr)
        views.push_back(GetNextView(pos));
    for (IDocumentView* view : views) {
        if ((IsViewOf(view, kWorkTableView) && !IsSender(view, pSender)) || IsViewOf(view, kTableHeadView) ||
            IsViewOf(view, kLabourResView))
            view->OnDocumentUpdate(pSender, lHint, pHint);
    }
}

void CNetPlanDoc::UpdateCalendarViews(const void* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    std::vector<IDocumentView*> views;
    while (pos != nullptr)
        views.push_back(GetNextView(pos));
    for (IDocumentView* view : views) {
        if (IsViewOf(view, kCalandarView) && !IsSender(view, pSender))
            view->OnDocumentUpdate(pSender, lHint, pHint);
    }
}
