// Tool bars and picture buttons show the registered pictures: a bar loaded
// from its resource sizes its buttons for them, shows each command's picture
// (embossed grey while disabled) with its tip as tool tip, and a button
// whose picture is missing shows its tip text; the kit's picture buttons
// show their bitmaps.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/SystemMetrics.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ResourceImagesPrivate.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/WndPrivate.h"

namespace {

constexpr UINT kBar = 9200;
// The three commands cover the outcomes a button can have: a picture that loads, a registered
// picture whose file does not exist, and no registration at all.
constexpr UINT kPictured = 9201;
constexpr UINT kMissingFile = 9202;
constexpr UINT kNoPicture = 9203;

// An 18 x 18 red square with a black diagonal, drawn for the test.
std::string WritePicture()
{
    // The process id in the name keeps test programs running at the same time from overwriting or
    // deleting each other's picture.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("velkory-toolbar-" + std::to_string(::getpid()) + ".png");
    QImage image(18, 18, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the border around the square has to be cleared
    // explicitly.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(2, 2, 14, 14, Qt::red);
    p.setPen(Qt::black);
    p.drawLine(2, 2, 15, 15);
    // Ends painting before the save, so the file gets the finished drawing.
    p.end();
    image.save(QString::fromStdString(path.string()));
    return path.string();
}

class ToolBarImagesTest : public ::testing::Test {
protected:
    // Pictures, strings and the bar's layout are registered before LoadToolBar, which looks them
    // up by command id. RecalcLayout comes last, since the frame can only place a bar that already
    // has its buttons.
    void SetUp() override
    {
        picture = WritePicture();
        AfxRegisterImage(ImageKind::ToolButton, kPictured, picture.c_str());
        AfxRegisterImage(ImageKind::ToolButton, kMissingFile, "/nonexistent/velkory/button.png");
        // The text before the line feed is the long prompt and the text after it is the tip. Only
        // the second part is expected as tool tip below.
        AfxRegisterString(kPictured, "打开一个文件\n打开");
        AfxRegisterString(kMissingFile, "保存文件\n保存");
        AfxRegisterString(kNoPicture, "打印文件\n打印");
        // The 0 is a separator and takes an index of its own. The buttons are therefore at 0, 2
        // and 3, the numbers the tests use.
        AfxRegisterToolBar(kBar, {kPictured, 0, kMissingFile, kNoPicture}, SIZE{18, 18});
        // The frame is a member of the fixture, so it must not delete itself when its window is
        // destroyed.
        frame.m_bAutoDelete = FALSE;
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 500, 300}));
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
        ASSERT_TRUE(bar.LoadToolBar(kBar));
        frame.RecalcLayout();
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        std::filesystem::remove(picture);
    }
    // Gives the middle of button i in the bar's client coordinates. Callers that move the mouse
    // must convert it to screen coordinates first.
    CPoint Centre(int i) const
    {
        RECT r;
        bar.GetItemRect(i, &r);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Invalidate followed by UpdateWindow paints at once, so the pixel shows the button's current
    // state. For a picture centred on the button, the offset lands on picture pixel (12, 6),
    // inside the square that spans 2 to 15 and six pixels from the diagonal.
    COLORREF Painted(CPoint at)
    {
        bar.Invalidate();
        bar.UpdateWindow();
        return bar.GetSurface()->GetPixel(at.x + 3, at.y - 3); // on the red, off the diagonal
    }

    std::string picture;
    CFrameWnd frame;
    CToolBar bar;
};

TEST_F(ToolBarImagesTest, ButtonsShowTheirCommandsPicturesAtTheBarsSize)
{
    EXPECT_TRUE(bar.HasButtonImage(0));
    EXPECT_FALSE(bar.HasButtonImage(2)) << "its file is missing";
    EXPECT_FALSE(bar.HasButtonImage(3)) << "nothing registered";
    RECT r;
    bar.GetItemRect(0, &r);
    EXPECT_EQ(CRect(r).Size(), CSize(18 + 7, 18 + 7));
    // A button without a picture is as wide as its tip text.
    bar.GetItemRect(3, &r);
    // Written as "more than 24", this means at least as wide as a picture button, which is 25.
    EXPECT_GT(CRect(r).Width(), 18 + 7 - 1);

    EXPECT_EQ(Painted(Centre(0)), RGB(255, 0, 0));
    // Disabled: the picture's strokes embossed in the shadow colour.
    bar.SetButtonStyle(0, bar.GetButtonStyle(0) | TBBS_DISABLED);
    EXPECT_EQ(Painted(Centre(0)), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(ToolBarImagesTest, TheTipOfTheButtonUnderTheMouseIsTheToolTip)
{
    QWidget* widget = WndImpl::Widget(&bar);
    CPoint at = Centre(0);
    bar.ClientToScreen(&at);
    SynthMouseMove(at);
    // The literal holds GBK bytes while Qt hands back Unicode, so both sides are brought to UTF-8
    // before comparing.
    EXPECT_EQ(widget->toolTip().toStdString(), Utf8FromGbk("打开"));
    at = Centre(3);
    bar.ClientToScreen(&at);
    SynthMouseMove(at);
    EXPECT_EQ(widget->toolTip().toStdString(), Utf8FromGbk("打印"));
}

TEST(ToolButtonThemeTest, StandardCommandsWithoutAPictureTakeTheDesktopsThemedIcon)
{
    // A theme of one icon, "document-open", drawn blue.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velkory-theme-" + std::to_string(::getpid()));
    // The folders must match the Directories entry written to index.theme below, or the theme
    // finds no icon.
    std::filesystem::create_directories(root / "plain" / "16x16" / "actions");
    // The stream is a temporary and closes at the end of the statement, so the index is on disk
    // before the theme is selected.
    std::ofstream(root / "plain" / "index.theme") << "[Icon Theme]\nName=plain\nDirectories=16x16/actions\n\n"
                                                     "[16x16/actions]\nSize=16\nType=Fixed\n";
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    blue.save(QString::fromStdString((root / "plain" / "16x16" / "actions" / "document-open.png").string()));
    // Search paths and theme name are global to the process. They are saved here and put back at
    // the end; the checks between are EXPECTs, so a failed one still reaches the restoring lines.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(root.string())});
    QIcon::setThemeName(QStringLiteral("plain"));

    constexpr UINT kOpen = 57601;
    // The file does not exist, so the lookup has to fall through to the theme's icon.
    AfxRegisterImage(ImageKind::ToolButton, kOpen, "/nonexistent/velkory/open.png");
    EXPECT_EQ(ToolButtonImage(kOpen, 16).pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_TRUE(ToolButtonImage(9299, 16).isNull()) << "not a standard command";

    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
    std::filesystem::remove_all(root);
}

TEST(PictureButtonTest, KitButtonsShowTheirBitmapsAndACaptionWithoutOne)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 300, 100}, nullptr, 0));
    CXTButton ok;
    ASSERT_TRUE(ok.Create("确定", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 10, 100, 40}, &host, IDOK));
    ok.SetBitmap(CSize(16, 16), IDB_KIT_OK, TRUE);
    // The cast gives null if the control is not backed by a push button. The next line stops the
    // test before the pointer is used.
    auto* button = qobject_cast<QPushButton*>(WndImpl::Widget(&ok));
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
    // The OK picture is a green tick.
    const QImage tick = button->icon().pixmap(16, 16).toImage();
    // One pixel of the exact green is enough, so the test does not depend on the shape of the
    // tick.
    bool green = false;
    for (int y = 0; y < tick.height(); ++y)
        for (int x = 0; x < tick.width(); ++x)
            green = green || tick.pixelColor(x, y) == QColor(0, 128, 0);
    EXPECT_TRUE(green);
    EXPECT_EQ(button->text().toStdString(), Utf8FromGbk("确定"));

    ok.SetBitmap(CSize(16, 16), 9299, TRUE); // registered nowhere
    // An unknown picture id removes the earlier icon instead of leaving it in place.
    EXPECT_TRUE(button->icon().isNull());
    host.DestroyWindow();
}

} // namespace
