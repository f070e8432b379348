// Fonts of settings records chosen through the standard font dialog: opened
// on the record's font and colour with screen fonts and effects; OK replaces
// them, Cancel leaves them.

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/FontChoice.h"
#include "platform/ui/CommonDialogs.h"

namespace {

class ScriptedFonts : public ICommonDialogProvider {
public:
    ScriptedFonts() : m_previous(SetCommonDialogProvider(this)) {}
    ~ScriptedFonts() override { SetCommonDialogProvider(m_previous); }
    BOOL ChooseFile(const FileDialogRequest&, CString&) override { return FALSE; }
    BOOL ChooseColor(COLORREF&) override { return FALSE; }
    BOOL ChoosePrinter(PrintDialogRequest&) override { return FALSE; }
    BOOL ChooseFont(LOGFONT& lf, COLORREF& color, DWORD flags) override
    {
        askedFace = lf.lfFaceName;
        askedColour = color;
        askedFlags = flags;
        if (!answer)
            return FALSE;
        std::strcpy(lf.lfFaceName, "Arial");
        lf.lfHeight = -16;
        color = RGB(0, 0, 255);
        return TRUE;
    }

    BOOL answer = TRUE;
    CString askedFace;
    COLORREF askedColour = 0;
    DWORD askedFlags = 0;

private:
    ICommonDialogProvider* m_previous;
};

LOGFONT Song()
{
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "宋体");
    return lf;
}

TEST(FontChoice, OkReplacesTheFontAndTheColourWhereTheRecordTakesIt)
{
    struct Case {
        const char* name;
        BOOL answer;
        BOOL takeColour;
        LONG height;
        COLORREF colour;
    };
    const Case cases[] = {
        {"OK with the colour", TRUE, TRUE, -16, RGB(0, 0, 255)},
        {"OK, colour kept", TRUE, FALSE, -16, RGB(255, 0, 0)},
        {"Cancel", FALSE, TRUE, -12, RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFonts fonts;
        fonts.answer = c.answer;
        LOGFONT lf = Song();
        COLORREF colour = RGB(255, 0, 0);
        EXPECT_EQ(ChooseRecordFont(lf, &colour, c.takeColour), c.answer);
        EXPECT_EQ(fonts.askedFace, CString("宋体"));
        EXPECT_EQ(fonts.askedColour, RGB(255, 0, 0));
        EXPECT_EQ(fonts.askedFlags, 0x101u);
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(colour, c.colour);
    }
}

} // namespace
