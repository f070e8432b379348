/*
 * Translates between the text a combo shows and the value it stands for by intercepting the edit
 * control's text messages. Each translation is a synchronous message to the parent, which owns the
 * column lists; without a parent this is a plain edit.
 */
#include "dialogs/MultiColumnComboEdit.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CMultiColumnComboEdit, CEdit)

namespace {

constexpr std::size_t kLongestText = 255;

// The scan stops at size, so a buffer without a terminator is not read past its end.
std::size_t TerminatedLength(const char* buffer, std::size_t size)
{
    const void* end = std::memchr(buffer, '\0', size);
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : size;
}

} // namespace

LRESULT CMultiColumnComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* combo = GetParent();
    if (!combo)
        return CEdit::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT: {
        const LRESULT shown = combo->SendMessage(WM_MULTICOMBO_LOOKUP, 0, lParam);
        return CEdit::WindowProc(WM_SETTEXT, wParam, shown ? shown : reinterpret_cast<LPARAM>(""));
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // The base call must come first: it fills the buffer with the shown text, which the combo
        // then uses as its search key and replaces in place.
        CEdit::WindowProc(WM_GETTEXT, wParam, lParam);
        combo->SendMessage(WM_MULTICOMBO_FIND, wParam, lParam);
        return static_cast<LRESULT>(TerminatedLength(buffer, static_cast<std::size_t>(wParam)));
    }
    case WM_GETTEXTLENGTH: {
        const LRESULT shown = CEdit::WindowProc(WM_GETTEXTLENGTH, 0, 0);
        char translated[kLongestText + 1] = {};
        CEdit::WindowProc(WM_GETTEXT, sizeof(translated), reinterpret_cast<LPARAM>(translated));
        combo->SendMessage(WM_MULTICOMBO_FIND, sizeof(translated), reinterpret_cast<LPARAM>(translated));
        // The value may be longer than the shown text, so the larger length counts: 3 shown and 8
        // translated give 9.
        return std::max<LRESULT>(shown, static_cast<LRESULT>(TerminatedLength(translated, sizeof(translated)))) + 1;
    }
    default: return CEdit::WindowProc(message, wParam, lParam);
    }
}
