#pragma once
// Modal dialogs that the model opens without knowing them: the caller fills
// an argument object (a class of its own derived from CDialogArgs, holding
// what the dialog is handed and, after IDOK, what it wrote back) and asks for
// the dialog by its resource id. The user interface installs the real
// dialogs, tests install scripted ones.

#include <functional>
#include <map>

#include "platform/core/WinTypes.h"

class CDialogArgs {
public:
    virtual ~CDialogArgs() = default;
};

class IModalDialogs {
public:
    virtual ~IModalDialogs() = default;
    // Runs dialog nIDTemplate modally and returns how it ended (IDOK or
    // IDCANCEL as the dialog's own buttons decide).
    virtual INT_PTR RunModal(UINT nIDTemplate, CDialogArgs& args) = 0;
};

// Installs the dialogs (not owned; they must outlive their installation) and
// returns those they replace. Null removes them.
IModalDialogs* SetModalDialogs(IModalDialogs* pDialogs);
IModalDialogs* GetModalDialogs();

// Runs a dialog through the installed dialogs. With none installed, or for
// an id they do not know, the dialog counts as cancelled: IDCANCEL, and the
// arguments are left as they were.
INT_PTR RunModalDialog(UINT nIDTemplate, CDialogArgs& args);

// Dialogs looked up by resource id: what the user interface registers its
// dialogs in before installing it.
class CModalDialogRegistry : public IModalDialogs {
public:
    using Handler = std::function<INT_PTR(CDialogArgs& args)>;

    // Replaces any handler registered for the id.
    void Register(UINT nIDTemplate, Handler handler);
    void Unregister(UINT nIDTemplate);
    bool IsRegistered(UINT nIDTemplate) const;

    // IDCANCEL for an id with no handler.
    INT_PTR RunModal(UINT nIDTemplate, CDialogArgs& args) override;

private:
    std::map<UINT, Handler> m_handlers;
};
