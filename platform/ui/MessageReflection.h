#pragma once
// Notifications that a control sends its parent (WM_COMMAND with the
// control's handle in lParam) first go back to the control itself as
// WM_REFLECT_BASE + WM_COMMAND with the same parameters, as the class
// library reflects them: a control that handles its own clicks or
// selection changes answers in its message map
//
//     ON_MESSAGE(WM_REFLECT_BASE + WM_COMMAND, OnReflectedCommand)
//
// and returns nonzero when the parent should not see the notification;
// zero passes it on to the parent's handling.

#include "platform/ui/Messages.h"

constexpr UINT WM_REFLECT_BASE = 0xBC00;
