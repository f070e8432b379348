/*
 * Offers the works of a project in a two-column combo and hands back one code through m_strCode.
 * Construction registers the template if it is not there yet, data exchange ties the combo and the
 * code to the dialog, and initialisation then loads the rows from the project's map.
 */
#include "dialogs/FindWorkDlg.h"

#include <vector>

#include "model/BaseProject.h"
#include "model/Work.h"
#include "platform/ui/DataExchange.h"

namespace {

constexpr UINT IDC_WORKS = 1172;

} // namespace

void CFindWorkDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("查找作业", {
        Label("工作代码：").At(0, 0),
        Combo(IDC_WORKS, CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS).Size(160, 0).At(0, 1),
        ButtonRow(),
    }));
}

CFindWorkDlg::CFindWorkDlg(CBaseProject* pProject, CWnd* pParent) : CDialog(IDD, pParent), m_pProject(pProject)
{
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CFindWorkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
    DDX_Control(pDX, IDC_WORKS, m_works);
    DDX_CBString(pDX, IDC_WORKS, m_strCode);
}

BOOL CFindWorkDlg::OnInitDialog()
{
    // Attaches m_works through DoDataExchange, so the columns and rows can be set only after it.
    CDialog::OnInitDialog();
    m_works.Init(2, 0, 1);
    m_works.SetColumnWidths({50, 150});
    // Without a project the combo simply stays empty.
    if (m_pProject) {
        std::vector<std::vector<CString>> rows;
        POSITION pos = m_pProject->m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            m_pProject->m_mapWorks.GetNextAssoc(pos, code, work);
            // A code mapped to a null work is still listed, with an empty name.
            rows.push_back({code, work ? work->m_info.m_strName : CString()});
        }
        m_works.AddRows(rows);
    }
    m_kit.Dress();
    return TRUE;
}
