#pragma once
// The document of one project file: it owns the main project, carries the
// edit mode every view reads, reads and writes the .prj file (a compound
// file whose stream "Contents" holds the archive), creates new projects and
// tells groups of views to update. It needs no window: the command-line
// tool and the tests load, save and create projects through it.

#include <memory>
#include <vector>

#include "model/VelkoryProject.h"
#include "platform/core/Document.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CArchive;
class CFile;

class CNetPlanDoc : public CDocument {
    DECLARE_DYNCREATE(CNetPlanDoc)
public:
    // Which sibling program handed this file over, and how.
    enum SiblingFlag { siblingKlevoEdit = 0, siblingKlevoReadOnly, siblingZebEdit, siblingZebReadOnly, siblingCount };

    // What the views are doing with the mouse.
    enum EditMode {
        modeView = 0, modeAdd = 1, modeEdit = 2, modeUnused = 3, modeAdjust = 4, modeDelete = 5, modeFlow = 6,
        modeInsertRow = 8, modeRemoveRow = 9,
    };

    CNetPlanDoc();
    ~CNetPlanDoc() override;

    CVelkoryject& GetProject() { return *m_pProject; }
    const CVelkoryject& GetProject() const { return *m_pProject; }

    // The whole document. Loading reads into a fresh project and takes it
    // only when every record was read; then, in this order, every working
    // calendar of the project tree takes its own project's time unit, the
    // tree learns its document and root, and the main project recalculates
    // its display network with the first undo snapshot. The scheduling
    // passes do not run: the stored dates stand until the first edit.
    void Serialize(CArchive& ar) override;

    // A new project: defaults, then the project-information dialog, whose
    // Cancel makes the creation fail (an embedded document is not asked).
    BOOL OnNewDocument() override;
    // Notes a sibling program's mark, then reads the file. A file without
    // archive content becomes a new project. A damaged file shows one
    // message, returns FALSE and leaves the document as it was.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // With a sibling mark, first the work-information file (its failure is
    // reported and the save goes on); then the project file, written beside
    // the target and renamed over it only when complete.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;

    // The archive bytes of the document as a save writes them into the
    // "Contents" stream. Throws CException* (ids that do not fit the file
    // are refused before anything is written).
    std::vector<BYTE> StoreToBytes();
    // Reads archive bytes as opening a file does, without messages. Throws
    // CException*; the document keeps its project then. The archive reads
    // the bytes where they are: hand them over with std::move when the
    // caller no longer needs them.
    void LoadFromBytes(std::vector<BYTE> bytes);

    BOOL GetSiblingFlag(int nFlag) const { return nFlag >= 0 && nFlag < siblingCount && m_bSibling[nFlag] != 0; }
    void SetSiblingFlag(int nFlag, BOOL bSet);
    BOOL HasSiblingFlag() const;

    int GetEditMode() const { return m_nEditMode; }
    void SetEditMode(int nMode) { m_nEditMode = nMode; }

    // TRUE once a load went through the archive routine.
    BOOL WasLoadedByArchive() const { return m_bLoadedByArchive; }

    // Broadcasts to groups of views, picked by their run-time class names.
    // Time-scale views: every bar chart but the sender, and every
    // time-scaled arrow view, time-scale ruler and labour view.
    void UpdateTimeScaleViews(const void* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    void RefreshTimeScaleViews(const void* pSender, LPARAM lHint = 0, CObject* pHint = nullptr)
    {
        UpdateTimeScaleViews(pSender, lHint, pHint);
    }
    // Every work table but the sender, every table header and labour view.
    void UpdateTableViews(const void* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // Every time-scale ruler but the sender.
    void UpdateCalendarViews(const void* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // The names of the atoms a sibling program sets before it starts this
    // program on a file, in the order of the flags.
    static const char* const kSiblingAtoms[siblingCount];

    DWORD m_nDocVersion = 1;

private:
    // A fresh main project linked to this document.
    void ReplaceProject(std::unique_ptr<CVelkoryject> pProject);
    // Loading in two steps: the archive read into a new main project, then
    // the links, the recalculation and the first undo snapshot.
    void ReadArchive(CArchive& ar);
    void ReadFrom(CFile& file);
    void AfterLoad();
    // Writes the archive into the file (a memory file, or the stream of the
    // compound file being saved).
    void StoreTo(CFile& file);

    std::unique_ptr<CVelkoryject> m_pProject;
    BYTE m_bSibling[siblingCount] = {};
    int m_nEditMode = modeView;
    BOOL m_bLoadedByArchive = FALSE;
};
