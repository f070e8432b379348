#pragma once
// The toolkit's message box behind the message-box seam of platform/core.

#include "platform/core/MessageBox.h"

// Installs the toolkit's message box for the rest of the program's life;
// the user interface calls it once at start-up.
void InstallToolkitMessageBox();

// The buttons, default button and icon a box type asks for, as the box
// shows them (for checks without a user).
struct MessageBoxLayout {
    int buttons[3];     // answers (IDOK, IDYES ...) left to right, 0 unused
    int defaultAnswer;  // the answer of the default button
    int icon;           // 0 none, 1 error, 2 question, 3 warning, 4 information
};
MessageBoxLayout GetMessageBoxLayout(UINT nType);
