#pragma once
// Input made by the program itself (tests, demonstrations): it takes the
// same road as the user's input, so the cursor confinement, the capture,
// WM_SETCURSOR and the MK_ flags apply exactly as they do to real input.
// Positions are screen coordinates.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

enum class MouseButton { Left, Right, Middle };

void SynthMouseMove(POINT ptScreen);
void SynthButtonDown(MouseButton button, POINT ptScreen);
void SynthButtonUp(MouseButton button, POINT ptScreen);
// Down, up, double click, up, as the window system delivers a double click.
void SynthDoubleClick(MouseButton button, POINT ptScreen);
void SynthClick(MouseButton button, POINT ptScreen);
// Keys go to the window with the focus. Shift, Ctrl and Alt stay down
// until released, and show in GetKeyState and in the mouse flags.
void SynthKeyDown(UINT nVirtKey);
void SynthKeyUp(UINT nVirtKey);
void SynthWheel(POINT ptScreen, int nDelta);
// Types the text (GBK) into the window with the focus as the toolkit's own
// events: each ASCII character as a key press and release (with Shift
// pressed around capitals and shifted signs), each run of other characters
// as an input method's commit. So the window sees WM_KEYDOWN, WM_CHAR and
// WM_KEYUP as it does for a user's typing.
void SynthTypeText(const char* pszText);
