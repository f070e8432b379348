// The registry of pictures: the platform's own pictures read, cursors map to
// the toolkit's shapes or to pictures with hot spots, a missing file is
// reported once and counts as missing, icons read from files on disk.

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/TextCodec.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ResourceImagesPrivate.h"

namespace {

// Collects the toolkit's warnings while it lives.
class WarningLog {
public:
    // Qt's message handler is a plain function for the whole process, so it reaches this object
    // through the static s_log, which is set before the handler goes in. Only one log may
    // therefore live at a time.
    WarningLog() { s_log = &m_lines, m_previous = qInstallMessageHandler(&Handler); }
    ~WarningLog()
    {
        // The former handler is back in place before s_log is cleared and the lines are destroyed.
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    // Counts the messages that contain the part; a message holding it twice still counts once.
    int Count(const std::string& part) const
    {
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    // Messages are stored and not passed on to the previous handler, so they do not appear in the
    // test output while a log lives.
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_log)
            s_log->push_back(text.toStdString());
    }
    static inline std::vector<std::string>* s_log = nullptr;
    std::vector<std::string> m_lines;
    QtMessageHandler m_previous = nullptr;
};

std::filesystem::path TempFile(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("velkory-images-" + std::to_string(::getpid()) + "-" + name);
}

TEST(ResourceImagesTest, ThePlatformsOwnPicturesRead)
{
    EXPECT_EQ(AfxImageSize(ImageKind::Bitmap, IDB_KIT_OK), CSize(16, 16));
    EXPECT_EQ(AfxImageSize(ImageKind::Bitmap, IDB_KIT_CANCEL), CSize(16, 16));
    EXPECT_TRUE(AfxHasImage(ImageKind::Icon, IDR_PROGRAM_ICON));
    // The id must survive the trip through the handle.
    EXPECT_EQ(AfxIconId(AfxLoadIcon(IDR_PROGRAM_ICON)), IDR_PROGRAM_ICON);
    EXPECT_EQ(AfxLoadIcon(9999), nullptr);
}

TEST(ResourceImagesTest, TheViewsCursorsArePicturesWithTheirHotSpotOnThePicture)
{
    // Every cursor id the views and frames name.
    const UINT ids[] = {163, 164, 240, 241, 242, 243, 244, 245, 246, 250, 255, 274, 311, 314, 30978};
    for (UINT id : ids) {
        EXPECT_TRUE(AfxHasImage(ImageKind::Cursor, id)) << id;
        const QCursor c = ResourceCursor(id);
        // A cursor made from a picture reports BitmapCursor, so one that fell back to the arrow
        // shape fails here.
        EXPECT_EQ(c.shape(), Qt::BitmapCursor) << id;
        const QImage image = c.pixmap().toImage();
        ASSERT_FALSE(image.isNull()) << id;
        const QPoint hot = c.hotSpot();
        EXPECT_TRUE(image.rect().contains(hot)) << id;
        // The pointer's pixel is part of the drawing, not the transparent
        // surround (a dot of the rim counts).
        bool near = false;
        // Looks at the hot spot and its eight neighbours. For a hot spot at (0, 0) five of these
        // nine points lie outside the picture, so contains() has to come before pixelColor().
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                near = near || (image.rect().contains(hot + QPoint(dx, dy)) && image.pixelColor(hot + QPoint(dx, dy)).alpha() > 0);
        EXPECT_TRUE(near) << id;
    }
}

TEST(ResourceImagesTest, StandardCursorsTakeTheToolkitsShapes)
{
    struct Row {
        UINT id;
        Qt::CursorShape shape;
    };
    const Row rows[] = {
        {IDC_ARROW, Qt::ArrowCursor},       {IDC_CROSS, Qt::CrossCursor},        {IDC_SIZEWE, Qt::SizeHorCursor},
        {IDC_SIZENS, Qt::SizeVerCursor},    {IDC_SIZEALL, Qt::SizeAllCursor},    {IDC_WAIT, Qt::WaitCursor},
        {IDC_IBEAM, Qt::IBeamCursor},       {IDC_HAND, Qt::PointingHandCursor},  {IDC_NO, Qt::ForbiddenCursor},
        {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZENESW, Qt::SizeBDiagCursor},
    };
    for (const Row& r : rows) {
        EXPECT_TRUE(IsStandardCursor(r.id)) << r.id;
        EXPECT_EQ(ResourceCursor(r.id).shape(), r.shape) << r.id;
    }
    // 250 is among the picture cursors checked in the test above.
    EXPECT_FALSE(IsStandardCursor(250));
}

TEST(ResourceImagesTest, AMissingFileIsReportedOnceByItsIdAndCountsAsMissing)
{
    // In place before the registration, so a warning is caught whichever of the following calls
    // raises it.
    WarningLog log;
    AfxRegisterImage(ImageKind::Bitmap, 9101, "/nonexistent/velkory/picture.png");
    EXPECT_FALSE(AfxHasImage(ImageKind::Bitmap, 9101));
    EXPECT_EQ(AfxImageSize(ImageKind::Bitmap, 9101), CSize(0, 0));
    EXPECT_TRUE(ResourceImage(ImageKind::Bitmap, 9101).isNull());
    // Three lookups have met the missing file by now, yet one message is expected.
    EXPECT_EQ(log.Count("bitmap 9101"), 1);

    // A cursor without any picture shows the arrow, reported once too.
    EXPECT_EQ(ResourceCursor(9102).shape(), Qt::ArrowCursor);
    // The second request must give the same fallback without adding a message.
    EXPECT_EQ(ResourceCursor(9102).shape(), Qt::ArrowCursor);
    EXPECT_EQ(log.Count("cursor 9102"), 1);
}

TEST(ResourceImagesTest, PicturesOnDiskReadByTheirGbkPathAndReplaceEarlierOnes)
{
    // File names on disk are UTF-8; the program names them in GBK.
    const std::filesystem::path path = TempFile(Utf8FromGbk("按钮.png"));
    // Width and height differ, so exchanged sides would show in the size checks.
    QImage image(20, 18, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    // The same file goes by two spellings here: UTF-8 for the standard library and Qt, GBK for the
    // Afx calls.
    const CString gbkPath = GbkFromUtf8(path.string());

    AfxRegisterImage(ImageKind::ToolButton, 9103, "/nonexistent/first.png");
    // Same kind and id as the line before, so the readable file has to replace the missing one.
    AfxRegisterImage(ImageKind::ToolButton, 9103, gbkPath);
    EXPECT_EQ(AfxImageSize(ImageKind::ToolButton, 9103), CSize(20, 18));
    EXPECT_EQ(ToolButtonImage(9103, 16).pixelColor(3, 3), QColor(Qt::red));

    const HICON icon = AfxLoadIconFile(gbkPath);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(AfxImageSize(ImageKind::Icon, AfxIconId(icon)), CSize(20, 18));
    // Reading the same path again yields a new id, so callers cannot compare icons by the file
    // they came from.
    EXPECT_NE(AfxIconId(AfxLoadIconFile(gbkPath)), AfxIconId(icon)) << "each file read is an icon of its own";
    EXPECT_EQ(AfxLoadIconFile(GbkFromUtf8(path.string() + ".absent")), nullptr);
    std::filesystem::remove(path);
}

} // namespace
