#pragma once
// What the bar chart, the work table and its column head show beyond the
// project data: the outline of display rows, the work-table layout, the
// active filter's name, the grouping and sort terms and the grouping switch.
// The main project embeds one, stores it after its own data, and keeps its
// outline current as works come and go.

#include <cstdint>
#include <vector>

#include "model/GroupTerm.h"
#include "model/SortTerm.h"
#include "model/SuperNodes.h"
#include "model/WorkTableSetting.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CArchive;
class CVelkoryject;
class CWork;

constexpr UINT IDD_WORK_TABLE_SET = 165;   // "工作表设置"
constexpr UINT IDD_GROUP_SET = 178;        // "分组设置"

// The grouping dialog edits the document state's group terms, sort terms
// and grouping switch in place.
class CGroupSetDlgArgs : public CDialogArgs {
public:
    CGantViewDoc* m_pDoc = nullptr;
};

// The work-table dialog edits the setting in place (columns at once, the
// frozen-column count and the row height on its OK).
class CWorkTableSetDlgArgs : public CDialogArgs {
public:
    CVelkoryject* m_pProject = nullptr;
    CWorkTableSetting* m_pSetting = nullptr;
};

class CGantViewDoc : public CObject {
    DECLARE_SERIAL(CGantViewDoc)
public:
    static constexpr DWORD kVersion = 4;
    // Colour of the single group that holds every work when grouping is on
    // without terms.
    static constexpr COLORREF kAllWorksGroupColour = 0xFF0C84;

    CGantViewDoc();
    ~CGantViewDoc() override;
    CGantViewDoc(const CGantViewDoc&) = delete;
    CGantViewDoc& operator=(const CGantViewDoc&) = delete;

    // Version 4 is written; versions 1 (without the grouping switch, which
    // then stays off) and 4 are read; any other version is a format error.
    void Serialize(CArchive& ar) override;

    CVelkoryject* GetProject() const { return m_pProject; }
    void SetProject(CVelkoryject* pProject) { m_pProject = pProject; }

    // New-project defaults: the default columns, the group terms "分部工程"
    // and "班组", one sort term by work code. Grouping stays off.
    void SetDefaults();
    void AddDefaultGroupTerms();
    void AddDefaultSortTerm();

    // The outline anew from every work of the project in its map order,
    // filtered, grouped and sorted. An ungrouped outline of the project's
    // own works is made in the memory of the rows it had, and keeps their
    // order without sorting again when the same works sort as they did.
    void Rebuild();
    // The same outline from rows made new and sorted every time: the form
    // the kept rows are checked against.
    void RebuildAnew();
    // A row for one work, left at the end of its group until the next
    // rebuild. 0 when the active filter refuses a work of the main project,
    // or a sub-project work's sub-project has no row.
    BOOL AddWork(CWork* pWork);
    // Removes the work's row together with the groups that held only it;
    // 0 when the work has no row.
    BOOL RemoveWork(CWork* pWork);
    // After loading: the root's summary work and every row's work by code.
    void RelinkWorks();

    void SetFilterName(const CString& strName) { m_strFilterName = strName; }
    CString GetFilterName() const { return m_strFilterName; }

    // Rows as the panes use them.
    int GetRowCount() const { return static_cast<int>(m_root.GetRowCount()); }
    // Null outside the display rows.
    CSuperNode* GetRow(int nIndex) const { return m_root.GetRow(nIndex); }
    // -1 outside the display rows.
    int GetRowHeight(int nIndex) const;
    // Group levels above the work rows; 0 while the outline has no rows.
    int GetLevelCount() const;
    int GetIndentWidth() const;
    // Indentation plus the frozen columns: the part that never scrolls.
    int GetFixedWidth() const;
    void MoveColumn(int nFrom, int nTo) { m_tableSetting.MoveColumn(nFrom, nTo); }

    // Dialog 178, then (after IDOK) the rebuild and every view updated;
    // returns 1, or 0 when the dialog ended otherwise.
    int EditGroups();
    // Dialog 165, then whatever closed it: the row height the label fonts
    // need, every view updated, the document modified.
    void EditTableSetting();
    // Sets every row to the height the bar-chart labels and the table font
    // need, or to the table's row height when that is larger.
    void ApplyTableRowHeight();

    CSuperNodes& GetRoot() { return m_root; }
    const CSuperNodes& GetRoot() const { return m_root; }
    CWorkTableSetting& GetTableSetting() { return m_tableSetting; }
    const CWorkTableSetting& GetTableSetting() const { return m_tableSetting; }
    CGroupTermArray& GetGroupTerms() { return m_arrGroupTerms; }
    const CGroupTermArray& GetGroupTerms() const { return m_arrGroupTerms; }
    CSortTermArray& GetSortTerms() { return m_arrSortTerms; }
    const CSortTermArray& GetSortTerms() const { return m_arrSortTerms; }
    BOOL IsGroupingOn() const { return m_bGrouping; }
    void SetGroupingOn(BOOL bOn) { m_bGrouping = bOn; }
    DWORD GetVersion() const { return m_nVersion; }

private:
    void UpdateAllViews();
    // Every work of the project in its map order.
    std::vector<CWork*> WorksInMapOrder() const;
    void RebuildAnew(const std::vector<CWork*>& works);
    // False, with the outline untouched, when the rebuild groups the works
    // or must make rows of another kind than a work row under the root.
    bool RebuildUngrouped(const std::vector<CWork*>& works);

    CSuperNodes m_root;
    CVelkoryject* m_pProject = nullptr;
    CWorkTableSetting m_tableSetting;
    CString m_strFilterName;
    DWORD m_nVersion = kVersion;
    CGroupTermArray m_arrGroupTerms;
    CSortTermArray m_arrSortTerms;
    BOOL m_bGrouping = FALSE;
    // The works the last ungrouped rebuild showed, in the order it took them,
    // and where each of its sorted rows stood in that list. Only a hint: a
    // rebuild uses the order after checking it against the works it has.
    std::vector<CWork*> m_sortedFrom;
    std::vector<std::uint32_t> m_sortedOrder;
};
