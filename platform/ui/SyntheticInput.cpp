#include "platform/ui/SyntheticInput.h"

#include "platform/ui/WndPrivate.h"

namespace {

UINT DownMessage(MouseButton b)
{
    return b == MouseButton::Right ? WM_RBUTTONDOWN : b == MouseButton::Middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
}

} // namespace

void SynthMouseMove(POINT ptScreen) { DeliverMouse(WM_MOUSEMOVE, ptScreen); }
void SynthButtonDown(MouseButton button, POINT ptScreen) { DeliverMouse(DownMessage(button), ptScreen); }
void SynthButtonUp(MouseButton button, POINT ptScreen) { DeliverMouse(DownMessage(button) + 1, ptScreen); }

void SynthDoubleClick(MouseButton button, POINT ptScreen)
{
    DeliverMouse(DownMessage(button), ptScreen);
    DeliverMouse(DownMessage(button) + 1, ptScreen);
    DeliverMouse(DownMessage(button) + 2, ptScreen);
    DeliverMouse(DownMessage(button) + 1, ptScreen);
}

void SynthClick(MouseButton button, POINT ptScreen)
{
    DeliverMouse(DownMessage(button), ptScreen);
    DeliverMouse(DownMessage(button) + 1, ptScreen);
}

void SynthKeyDown(UINT nVirtKey) { DeliverKey(WM_KEYDOWN, nVirtKey); }
void SynthKeyUp(UINT nVirtKey) { DeliverKey(WM_KEYUP, nVirtKey); }
void SynthWheel(POINT ptScreen, int nDelta) { DeliverWheel(ptScreen, nDelta); }
