/*
 * Compares what GetSysColor and GetSystemMetrics return with fixed expected values, including
 * indexes outside their tables, which give 0. The screen size is the one input a test can replace:
 * a CScreenSizeScope sets it for as long as it lives and brings back the earlier size when it is
 * destroyed, so scopes can be nested.
 */
#include "platform/core/SystemMetrics.h"

#include <gtest/gtest.h>

TEST(SystemMetrics, ColoursComeFromTheClassicScheme)
{
    struct Case {
        const char* name;
        int index;
        COLORREF expected;
    };
    // A COLORREF holds red in its low byte and blue in its third, so 0x800000 is RGB(0, 0, 128).
    const Case cases[] = {
        {"window", COLOR_WINDOW, RGB(255, 255, 255)},
        {"window text", COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {"button face", COLOR_BTNFACE, 0xC0C0C0},
        {"3-D face is the button face", COLOR_3DFACE, 0xC0C0C0},
        {"button shadow", COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {"button text", COLOR_BTNTEXT, RGB(0, 0, 0)},
        {"highlight is navy", COLOR_HIGHLIGHT, 0x800000},
        {"highlight text", COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {"3-D light", COLOR_3DLIGHT, RGB(192, 192, 192)},
        {"tooltip background", COLOR_INFOBK, RGB(255, 255, 225)},
        {"tooltip text", COLOR_INFOTEXT, RGB(0, 0, 0)},
        {"below the table", -1, 0},
        {"beyond the table", 31, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetSysColor(c.index), c.expected);
    }
}

TEST(SystemMetrics, FixedMetricsAndAnInjectableScreen)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXHTHUMB), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYVTHUMB), 16);
    EXPECT_EQ(GetSystemMetrics(-5), 0);
    EXPECT_EQ(GetSystemMetrics(1000), 0);

    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kDefaultScreenWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kDefaultScreenHeight);
    {
        CScreenSizeScope screen(1920, 1080);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
        EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1080);
        // The full-screen client area leaves out the caption, so its height is held to a bound and
        // not to an exact number.
        EXPECT_LT(GetSystemMetrics(SM_CYFULLSCREEN), 1080);
        {
            // Sizes below 1 are raised to 1.
            CScreenSizeScope nonsense(-4, 0);
            EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1);
            EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1);
        }
        // The inner scope restores the size it found, 1080, and not the default.
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kDefaultScreenHeight);
}
