#pragma once
// What the confirmation before deleting several works is handed: the
// question and one line per work, "[" + code + "]:" + name. The dialog only
// asks; IDOK lets the project delete them.

#include "platform/core/ModalDialogs.h"
#include "platform/core/String.h"
#include "platform/core/StringArray.h"

constexpr UINT IDD_DELETE_WORKS = 296; // "删除作业"

class CDeleteWorksDlgArgs : public CDialogArgs {
public:
    CString m_strQuestion;
    CStringArray m_arrWorks;
};
