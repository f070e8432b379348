#pragma once
// Objects that receive commands and private messages through a message map,
// in the manner of the class library the program was written for. The map
// is a static table per class chained to its base class's table:
//
//   header:  DECLARE_MESSAGE_MAP()
//   source:  BEGIN_MESSAGE_MAP(CMyView, CView)
//                ON_COMMAND(32771, OnViewArrow)
//                ON_UPDATE_COMMAND_UI(32771, OnUpdateViewArrow)
//                ON_MESSAGE(WM_USER + 101, OnScrollTo)
//            END_MESSAGE_MAP()
//
// Each entry binds a member function through a small function template, so a
// handler with the wrong signature does not compile. The standard window
// messages (painting, mouse, keys, sizing...) are virtual functions of CWnd
// with the class library's handler names instead of map entries.
//
// This layer has no window system in it: documents, which live below the
// user interface, receive commands too.

#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class CCmdTarget;
class CCmdUI;

// The message that carries menu, toolbar and accelerator commands.
constexpr UINT WM_COMMAND = 0x0111;

// The class library's standard commands: the file commands that the
// application and the documents handle, and the editing commands.
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
constexpr UINT ID_FILE_MRU_LAST = 0xE11F;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_FINDER = 0xE143;
constexpr UINT ID_EDIT_UNDO = 0xE12B;
constexpr UINT ID_EDIT_REDO = 0xE12C;

// Notification codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

enum class AfxSig : int {
    End,
    Message,       // LRESULT (WPARAM, LPARAM)
    Command,       // void ()
    CommandRange,  // void (UINT nID)
    CommandEx,     // BOOL (UINT nID): FALSE lets routing go on
    UpdateCommand, // void (CCmdUI*)
};

using AFX_PMSG = LRESULT (*)(CCmdTarget* pTarget, UINT nID, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND for commands, 0 ends the table
    int nCode;     // CN_COMMAND or CN_UPDATE_COMMAND_UI for commands
    UINT nID;
    UINT nLastID;
    AfxSig nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace afx_detail {
template <class F>
struct MemberClass;
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <auto F>
using ClassOf = typename MemberClass<decltype(F)>::type;

template <auto F>
LRESULT ThunkMessage(CCmdTarget* p, UINT, WPARAM w, LPARAM l)
{
    return (static_cast<ClassOf<F>*>(p)->*F)(w, l);
}
template <auto F>
LRESULT ThunkCommand(CCmdTarget* p, UINT, WPARAM, LPARAM)
{
    (static_cast<ClassOf<F>*>(p)->*F)();
    return TRUE;
}
template <auto F>
LRESULT ThunkCommandRange(CCmdTarget* p, UINT nID, WPARAM, LPARAM)
{
    (static_cast<ClassOf<F>*>(p)->*F)(nID);
    return TRUE;
}
template <auto F>
LRESULT ThunkCommandEx(CCmdTarget* p, UINT nID, WPARAM, LPARAM)
{
    return (static_cast<ClassOf<F>*>(p)->*F)(nID);
}
template <auto F>
LRESULT ThunkUpdate(CCmdTarget* p, UINT, WPARAM, LPARAM l)
{
    (static_cast<ClassOf<F>*>(p)->*F)(reinterpret_cast<CCmdUI*>(l));
    return TRUE;
}
} // namespace afx_detail

// Filled by OnCmdMsg when it is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks for a handler of the command in this object's map chain. For
    // CN_UPDATE_COMMAND_UI, pExtra is the CCmdUI. With pHandlerInfo the
    // handler is only found, not called. TRUE when handled (or found).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    // The first entry of the chain for a (non-command) message, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage);

    // Dispatches a command to this object alone, outside of any routing.
    BOOL DispatchCommand(UINT nID) { return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr); }
};

#define DECLARE_MESSAGE_MAP()                                                                                         \
public:                                                                                                               \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                     \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                 \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                   \
    {                                                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                                                  \
        using TheBaseClass = baseClass;                                                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                             \
    {0, 0, 0, 0, AfxSig::End, nullptr}                                                                                \
    }                                                                                                                 \
    ;                                                                                                                 \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                     \
    return &messageMap;                                                                                               \
    }

#define ON_MESSAGE(message, memberFxn)                                                                                \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig::Message, &afx_detail::ThunkMessage<&ThisClass::memberFxn>},
#define ON_COMMAND(id, memberFxn)                                                                                     \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig::Command,                          \
     &afx_detail::ThunkCommand<&ThisClass::memberFxn>},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                       \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig::CommandRange,                 \
     &afx_detail::ThunkCommandRange<&ThisClass::memberFxn>},
#define ON_COMMAND_EX(id, memberFxn)                                                                                  \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig::CommandEx,                        \
     &afx_detail::ThunkCommandEx<&ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                           \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig::UpdateCommand,          \
     &afx_detail::ThunkUpdate<&ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                             \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig::UpdateCommand,      \
     &afx_detail::ThunkUpdate<&ThisClass::memberFxn>},
