/*
 * Checks CDib from its size arithmetic to the finished BMP file. Constructing one sets up only the
 * header; CreateDibSection then makes the pixel buffer, which the tests fill before WriteBmp or
 * WriteBmpFile sends it out. Output goes to a memory file for byte checks, to a file that runs out
 * of room, or to a temporary folder. The failure tests also count the messages caught by
 * ScriptedMessageBox.
 */
#include <gtest/gtest.h>

#include "imaging/Dib.h"
#include "imaging/RasterImage.h"
#include "platform/core/MemFile.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"

using namespace imaging_test;

namespace {

// Reads four bytes, lowest first, and needs at + 3 to be inside b. The cast keeps a high top byte
// out of the sign bit of an int.
DWORD Le32(const std::vector<BYTE>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (DWORD(b[at + 3]) << 24);
}

// A file whose disk fills up after a number of bytes.
class FullDiskFile : public CMemFile {
public:
    explicit FullDiskFile(UINT room) : m_room(room) {}
    // A write that does not fit is refused whole, so no part of it reaches the memory file.
    // Testing before subtracting also keeps the unsigned room from wrapping round to a huge value.
    void Write(const void* data, UINT count) override
    {
        if (count > m_room)
            AfxThrowFileException(CFileException::diskFull);
        m_room -= count;
        CMemFile::Write(data, count);
    }

private:
    // Bytes that can still be written; it shrinks with each accepted write.
    UINT m_room;
};

} // namespace

TEST(Dib, SizesFollowTheBitCount)
{
    struct Case {
        const char* name;
        int width, height, bits;
        DWORD imageSize, colours;
        int stride;
    };
    // A row is width times bits, rounded up to 32 bits: 33 pixels at 1 bit take 8 bytes, and 9
    // pixels at 4 bits take 36 bits, also 8 bytes. The image size is that stride times the height.
    // Depths up to 8 bits have 2 to the power of the depth colours, deeper ones none.
    const Case cases[] = {
        {"24 bits, rows already aligned", 100, 50, 24, 15000, 0, 300},
        {"24 bits, rows padded", 101, 50, 24, 15200, 0, 304},
        {"8 bits", 10, 3, 8, 36, 256, 12},
        {"4 bits", 9, 2, 4, 16, 16, 8},
        {"1 bit", 33, 2, 1, 16, 2, 8},
        {"32 bits", 3, 2, 32, 24, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDib dib(c.width, c.height, c.bits);
        ASSERT_NE(dib.GetHeader(), nullptr);
        EXPECT_EQ(dib.GetImageSize(), c.imageSize);
        EXPECT_EQ(dib.GetColourCount(), c.colours);
        EXPECT_EQ(dib.GetStride(), c.stride);
        EXPECT_EQ(dib.GetHeader()->biSize, 40u);
        EXPECT_EQ(dib.GetHeader()->biClrUsed, c.colours);
        EXPECT_EQ(dib.GetHeader()->biClrImportant, c.colours);
        // The header field may stay 0 for uncompressed pixels, so the real size has to come from
        // GetImageSize.
        EXPECT_EQ(dib.GetHeader()->biSizeImage, 0u);
        EXPECT_EQ(dib.GetSize(), CSize(c.width, c.height));
        EXPECT_EQ(dib.GetBits(), nullptr);
    }
}

TEST(Dib, UnusableSizesLeaveItEmpty)
{
    struct Case {
        const char* name;
        int width, height, bits;
    };
    // The large case would need 180000 * 60000 bytes, about 10.8 billion, which does not fit in a
    // 32-bit size.
    const Case cases[] = {
        {"zero width", 0, 10, 24},
        {"negative height", 10, -10, 24},
        {"too large", 60000, 60000, 24},
        {"no bit count", 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDib dib(c.width, c.height, c.bits);
        EXPECT_EQ(dib.GetHeader(), nullptr);
        EXPECT_EQ(dib.GetSize(), CSize(0, 0));
        EXPECT_EQ(dib.CreateDibSection(), nullptr);
        CMemFile file;
        // An empty object must fail before writing, so the file is left without even a partial
        // header.
        EXPECT_FALSE(dib.WriteBmp(&file));
        EXPECT_EQ(file.GetLength(), 0u);
    }
}

TEST(Dib, PixelBufferIsMadeOnceAndZeroed)
{
    CDib dib(7, 3, 24);
    BYTE* bits = dib.CreateDibSection();
    ASSERT_NE(bits, nullptr);
    for (DWORD i = 0; i < dib.GetImageSize(); ++i)
        ASSERT_EQ(bits[i], 0);
    // A second call returns null and leaves the first buffer in place. Later users must take the
    // pointer from GetBits.
    EXPECT_EQ(dib.CreateDibSection(), nullptr);
    EXPECT_EQ(dib.GetBits(), bits);
}

TEST(Dib, WriteBmpWritesHeaderTableAndRows)
{
    struct Case {
        const char* name;
        int width, height, bits;
        DWORD offset;
    };
    // The offset is 54 plus four bytes a colour: 256 colours give 1078 and two give 62.
    const Case cases[] = {
        {"24-bit export picture", 101, 50, 24, 54},
        {"8-bit with its table", 10, 4, 8, 1078},
        {"1-bit with its table", 9, 2, 1, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDib dib(c.width, c.height, c.bits);
        BYTE* bits = dib.CreateDibSection();
        ASSERT_NE(bits, nullptr);
        // The pattern starts at 1 and repeats only after 256 bytes, so an untouched zero buffer or
        // shifted rows would not match.
        for (DWORD i = 0; i < dib.GetImageSize(); ++i)
            bits[i] = static_cast<BYTE>(i * 7 + 1);
        CMemFile file;
        ASSERT_TRUE(dib.WriteBmp(&file));
        const std::vector<BYTE>& bytes = file.GetBytes();
        ASSERT_EQ(bytes.size(), c.offset + dib.GetImageSize());
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Le32(bytes, 2), 0u) << "the size field is left 0";
        EXPECT_EQ(Le32(bytes, 6), 0u);
        EXPECT_EQ(Le32(bytes, 10), c.offset);
        EXPECT_EQ(Le32(bytes, 14), 40u);
        EXPECT_EQ(Le32(bytes, 18), DWORD(c.width));
        EXPECT_EQ(Le32(bytes, 22), DWORD(c.height));
        EXPECT_TRUE(std::equal(bits, bits + dib.GetImageSize(), bytes.begin() + c.offset));
    }
}

TEST(Dib, WrittenBitmapReadsBackAsARasterImage)
{
    CDib dib(5, 3, 24);
    BYTE* bits = dib.CreateDibSection();
    // Bottom row first: mark the bottom-left pixel red and the top-right blue.
    bits[2] = 255;
    // Five pixels take 15 bytes, padded to a stride of 16. The third stored row is the top one, so
    // 2 * 16 + 12 = 44 is the blue byte of its last pixel. Red is the third byte of a pixel, hence
    // index 2 above.
    bits[2 * dib.GetStride() + 4 * 3] = 255;
    CMemFile file;
    ASSERT_TRUE(dib.WriteBmp(&file));
    CRasterImage image(RASTER_BMP);
    ASSERT_TRUE(LoadFromBytes(image, file.GetBytes(), RASTER_BMP)) << image.GetLastError();
    EXPECT_EQ(ColourFromTop(image, 0, 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(ColourFromTop(image, 4, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(ColourFromTop(image, 2, 1), (Rgb{0, 0, 0}));
}

TEST(Dib, FileErrorShowsWriteErrorAndFails)
{
    ScriptedMessageBox box;
    CDib dib(20, 20, 24);
    dib.CreateDibSection();
    // The picture needs 54 + 20 * 60 = 1254 bytes, so 100 bytes of room must run out during the
    // write.
    FullDiskFile file(100);
    EXPECT_FALSE(dib.WriteBmp(&file));
    ASSERT_EQ(box.GetTexts().size(), 1u);
    EXPECT_EQ(box.GetTexts()[0], CString("write error"));
    EXPECT_EQ(box.GetShown()[0].type & MB_TYPEMASK, MB_OK);
}

TEST(Dib, WriteBmpFileReplacesTheTargetOnlyWhenAllIsWritten)
{
    ScriptedMessageBox box;
    TempDir dir;
    CDib dib(11, 4, 24);
    BYTE* bits = dib.CreateDibSection();
    for (DWORD i = 0; i < dib.GetImageSize(); ++i)
        bits[i] = static_cast<BYTE>(i);
    // The same picture written to memory serves as the reference for the file on disk.
    CMemFile expected;
    ASSERT_TRUE(dib.WriteBmp(&expected));

    // An old, shorter file is put there first, so the comparison proves its content was replaced
    // completely.
    WriteBytes(dir.Path() / "sheet.bmp", Bytes{'o', 'l', 'd'});
    ASSERT_TRUE(dib.WriteBmpFile(dir.Gbk("sheet.bmp")));
    EXPECT_EQ(ReadBytes(dir.Path() / "sheet.bmp"), expected.GetBytes());

    // A target that cannot be replaced (a folder with something in it)
    // shows the message and keeps what was there.
    std::filesystem::create_directory(dir.Path() / "taken.bmp");
    WriteBytes(dir.Path() / "taken.bmp" / "inside", Bytes{'x'});
    EXPECT_FALSE(dib.WriteBmpFile(dir.Gbk("taken.bmp")));
    EXPECT_EQ(ReadBytes(dir.Path() / "taken.bmp" / "inside"), Bytes{'x'});
    // One message in total means the successful write before it showed none.
    ASSERT_EQ(box.GetTexts().size(), 1u);
    EXPECT_EQ(box.GetTexts()[0], CString("write error"));
    // Only the two targets remain: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
              2);
}
