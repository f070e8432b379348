// Typing reaches a self-drawn window as the window system delivers it: the
// key down, then WM_CHAR with the GBK bytes of the character (two messages
// for a two-byte character), then the key up; an input method's commit
// arrives the same way; a key the application's filter takes types nothing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <vector>

#include "platform/ui/SyntheticInput.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndPrivate.h"

namespace {

struct Key {
    UINT message;
    UINT code;
    bool operator==(const Key&) const = default;
};

void PrintTo(const Key& k, std::ostream* os) { *os << std::hex << "{0x" << k.message << ", 0x" << k.code << "}"; }

class TypingWnd : public CWnd {
public:
    std::vector<Key> keys;
    UINT eatKey = 0;                  // taken by the window's message filter
    CWnd* focusOnKeyDown = nullptr;   // where a key down moves the focus

    BOOL Open(CWnd* parent = nullptr)
    {
        const RECT r{20, 20, 220, 120};
        if (parent)
            return Create(nullptr, "typing", WS_CHILD | WS_VISIBLE, r, parent, 1);
        return CreateEx(0, nullptr, "typing", WS_OVERLAPPED | WS_VISIBLE, r, nullptr, 0);
    }
    std::vector<UINT> Chars() const
    {
        std::vector<UINT> c;
        for (const Key& k : keys)
            if (k.message == WM_CHAR)
                c.push_back(k.code);
        return c;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        return pMsg->message == WM_KEYDOWN && eatKey != 0 && pMsg->wParam == eatKey;
    }
    void OnKeyDown(UINT nChar, UINT, UINT) override
    {
        keys.push_back({WM_KEYDOWN, nChar});
        if (focusOnKeyDown)
            focusOnKeyDown->SetFocus();
    }
    void OnKeyUp(UINT nChar, UINT, UINT) override { keys.push_back({WM_KEYUP, nChar}); }
    void OnChar(UINT nChar, UINT, UINT) override { keys.push_back({WM_CHAR, nChar}); }
};

void SendQtKey(CWnd& w, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(WndImpl::Widget(&w), &press);
}

TEST(TypedCharactersTest, ChineseAndLatinTextArrivesAsGbkBytesInOrder)
{
    TypingWnd w;
    ASSERT_TRUE(w.Open());
    w.SetFocus();
    SynthTypeText("代码A");
    EXPECT_EQ(w.Chars(), (std::vector<UINT>{0xB4, 0xFA, 0xC2, 0xEB, 'A'}));
    // The capital comes from a real key sequence: Shift, the key, its
    // character, the releases.
    const std::vector<Key> tail(w.keys.end() - 5, w.keys.end());
    EXPECT_EQ(tail, (std::vector<Key>{{WM_KEYDOWN, VK_SHIFT},
                                      {WM_KEYDOWN, 'A'},
                                      {WM_CHAR, 'A'},
                                      {WM_KEYUP, 'A'},
                                      {WM_KEYUP, VK_SHIFT}}));
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "Shift is up again";
}

TEST(TypedCharactersTest, KeysThatTypeControlCharactersSendThemAfterTheKeyDown)
{
    struct Case {
        const char* name;
        const char* text;
        UINT vk;
        UINT ch;
    };
    const Case cases[] = {
        {"lower-case letter", "q", 'Q', 'q'}, {"digit", "7", '7', '7'},     {"space", " ", VK_SPACE, ' '},
        {"return", "\r", VK_RETURN, 0x0D},    {"tab", "\t", VK_TAB, 0x09}, {"backspace", "\b", VK_BACK, 0x08},
        {"escape", "\x1b", VK_ESCAPE, 0x1B},
    };
    for (const Case& c : cases) {
        TypingWnd w;
        ASSERT_TRUE(w.Open());
        w.SetFocus();
        SynthTypeText(c.text);
        EXPECT_EQ(w.keys, (std::vector<Key>{{WM_KEYDOWN, c.vk}, {WM_CHAR, c.ch}, {WM_KEYUP, c.vk}})) << c.name;
    }
}

TEST(TypedCharactersTest, KeysWithoutCharactersAndFilteredKeysTypeNothing)
{
    TypingWnd w;
    ASSERT_TRUE(w.Open());
    w.SetFocus();
    SendQtKey(w, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
    SendQtKey(w, Qt::Key_Left, Qt::NoModifier, QString());
    SendQtKey(w, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    EXPECT_EQ(w.keys, (std::vector<Key>{{WM_KEYDOWN, VK_DELETE}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, 'X'}}));

    w.keys.clear();
    w.eatKey = VK_RETURN;
    SynthTypeText("\r");
    EXPECT_EQ(w.keys, (std::vector<Key>{{WM_KEYUP, VK_RETURN}})) << "the filter took the key down";
}

TEST(TypedCharactersTest, AKeyOutsideTheKeyboardTableStillTypesItsText)
{
    TypingWnd w;
    ASSERT_TRUE(w.Open());
    w.SetFocus();
    // A dead-key composition delivers the character without a key of its own.
    SendQtKey(w, 0, Qt::NoModifier, QString(QChar(0xE9)));
    EXPECT_EQ(w.Chars(), (std::vector<UINT>{0xA8, 0xA6})); // "é" in GBK
}

TEST(TypedCharactersTest, TheCharacterGoesToTheWindowTheKeyWasPressedIn)
{
    TypingWnd parent;
    ASSERT_TRUE(parent.Open());
    TypingWnd grid;
    TypingWnd editor;
    ASSERT_TRUE(grid.Open(&parent));
    ASSERT_TRUE(editor.Open(&parent));
    grid.focusOnKeyDown = &editor;
    grid.SetFocus();
    SynthTypeText("k");
    EXPECT_EQ(grid.keys, (std::vector<Key>{{WM_KEYDOWN, 'K'}, {WM_CHAR, 'k'}}));
    EXPECT_EQ(editor.keys, (std::vector<Key>{{WM_KEYUP, 'K'}}));
    EXPECT_EQ(CWnd::GetFocus(), &editor);
}

} // namespace
