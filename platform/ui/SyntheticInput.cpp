/*
 * Feeds input made by the program into its own windows. Mouse moves, buttons, the wheel and
 * virtual keys go as window messages to the DeliverMouse, DeliverWheel and DeliverKey functions.
 * Typed text takes another path: it is converted from GBK to Unicode and sent to the focused
 * widget as toolkit key events and input method commits. The focus is looked up again before every
 * such event, so a handler that moves it redirects what follows.
 */
#include "platform/ui/SyntheticInput.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <cstring>

#include "platform/core/TextCodec.h"
#include "platform/ui/WndPrivate.h"

namespace {

// The callers derive the other messages from this one. For each button the window system numbers
// down, up and double click consecutively, so +1 is the up and +2 the double click: WM_LBUTTONDOWN
// 0x201, WM_LBUTTONUP 0x202, WM_LBUTTONDBLCLK 0x203.
UINT DownMessage(MouseButton b)
{
    return b == MouseButton::Right ? WM_RBUTTONDOWN : b == MouseButton::Middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
}

// The toolkit's key for an ASCII character, and whether a US keyboard needs
// Shift for it.
int QtKeyOf(char16_t c, bool& shift)
{
    // 'a' and 'A' end up as the same key; only this flag and the event's text tell them apart.
    shift = (c >= u'A' && c <= u'Z') || std::strchr("~!@#$%^&*()_+{}|:\"<>?", static_cast<char>(c)) != nullptr;
    switch (c) {
    case u'\r':
    case u'\n': return Qt::Key_Return;
    case u'\t': return Qt::Key_Tab;
    case u'\b': return Qt::Key_Backspace;
    case 0x1B: return Qt::Key_Escape;
    default: break;
    }
    // The toolkit names printable keys by their upper-case character.
    return (c >= u'a' && c <= u'z') ? static_cast<int>(c - u'a' + u'A') : static_cast<int>(c);
}

void SendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // sendEvent handles the event before it returns and does not take ownership, so the event can
    // live on the stack.
    QKeyEvent e(type, key, modifiers, text);
    QCoreApplication::sendEvent(w, &e);
}

QWidget* FocusWidget()
{
    CWnd* focus = CWnd::GetFocus();
    return focus ? WndImpl::Widget(focus) : nullptr;
}

void TypeAscii(char16_t c)
{
    bool shift = false;
    const int key = QtKeyOf(c, shift);
    // A line feed is typed as a carriage return, the character the Enter key produces.
    const QString text = QString(QChar(c == u'\n' ? u'\r' : c));
    if (shift)
        if (QWidget* w = FocusWidget())
            SendKey(w, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString());
    const Qt::KeyboardModifiers held = shift ? Qt::ShiftModifier : Qt::NoModifier;
    // The key's own handler may move the focus; the release goes where the
    // window system would send it, to the window that has the focus then.
    if (QWidget* w = FocusWidget())
        SendKey(w, QEvent::KeyPress, key, held, text);
    if (QWidget* w = FocusWidget())
        SendKey(w, QEvent::KeyRelease, key, held, text);
    // Shift is already up in the modifiers of its own release, hence NoModifier here.
    if (shift)
        if (QWidget* w = FocusWidget())
            SendKey(w, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString());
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

void SynthTypeText(const char* pszText)
{
    // A null text counts as empty, and the loop below then does nothing.
    const QString text = QString::fromStdString(Utf8FromGbk(CString(pszText ? pszText : "")));
    int i = 0;
    while (i < text.size()) {
        if (text[i].unicode() < 0x80) {
            TypeAscii(text[i].unicode());
            ++i;
            continue;
        }
        // The run ends at the next ASCII character or at the end of the text: two letters, three
        // Chinese characters and a digit give two key strokes, one commit of three characters and
        // one more key stroke.
        int end = i;
        while (end < text.size() && text[end].unicode() >= 0x80)
            ++end;
        if (QWidget* w = FocusWidget()) {
            QInputMethodEvent commit;
            commit.setCommitString(text.mid(i, end - i));
            QCoreApplication::sendEvent(w, &commit);
        }
        i = end;
    }
}
