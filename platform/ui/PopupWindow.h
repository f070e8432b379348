#pragma once
// Top-level windows that float over their owner without a frame and
// without taking the focus when shown: hover tips and drop-down palettes.

class CWnd;

// Call after the window is created (WS_POPUP, no WS_CHILD), before it shows.
void MakeBorderlessPopup(CWnd* pWnd);
