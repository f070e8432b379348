#pragma once
// The confirmation before works are deleted (296, "删除作业"): one line per
// work, "[" + code + "]:" + name, under the question. It only asks; on IDOK
// the project deletes them.

#include "dialogs/KitButtons.h"
#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/ui/Dialog.h"

class CDeleteWorkDlg : public CDialog {
public:
    static constexpr UINT IDD = 296;
    static void RegisterTemplate();

    // The lines as the project wrote them.
    CDeleteWorkDlg(const CStringArray& lines, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Replaces the template's question when not empty.
    CString m_strQuestion;

private:
    const CStringArray& m_lines;
    CKitOkCancel m_kit;
};
