/*
 * Exercises CFile on disk and CMemFile in memory: reading, writing, seeking, resizing, and the
 * cause reported when an operation is refused. Names go in as GBK, and the results are checked
 * through std::filesystem and plain streams, so the class is not its own witness. Files are
 * closed, mostly by the end of an inner block, before their bytes are read back from outside.
 * Failures are observed through CauseOf, which also takes care of deleting the thrown exception.
 */
#include "platform/core/File.h"
#include "platform/core/MemFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"
#include "tests/support/TempDir.h"

namespace {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs f, which must throw a CFileException*, and returns its cause.
template <typename F>
int CauseOf(F&& f)
{
    try {
        f();
    } catch (CFileException* e) {
        // Copied out first, because Delete ends the exception that was thrown by pointer.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    // A missing exception fails the test here, so callers need not check for -1 themselves.
    ADD_FAILURE() << "no CFileException was thrown";
    return -1;
}

} // namespace

TEST(File, GbkPathReachesTheSystemAsUtf8AndBytesRoundTrip)
{
    TempDir dir;
    const CString path = dir.Gbk("计划 一.prj");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        // The length is given because the data begins with a zero byte: three binary bytes plus
        // "tail" make 7.
        f.Write("\x00\x01\xFFtail", 7);
        EXPECT_EQ(f.GetLength(), 7u);
        EXPECT_EQ(f.GetFileName(), CString("计划 一.prj"));
        EXPECT_EQ(f.GetFileTitle(), CString("计划 一"));
        f.Close();
    }
    // Looks the file up by its UTF-8 name, which shows that the GBK name was converted on its way
    // to the system.
    const auto onDisk = dir.Path() / std::filesystem::path(u8"计划 一.prj");
    ASSERT_TRUE(std::filesystem::exists(onDisk));
    EXPECT_EQ(ReadAll(onDisk), std::string("\x00\x01\xFFtail", 7));

    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead | CFile::shareDenyWrite));
    char buf[16] = {};
    // A read that runs past the end returns what was there.
    EXPECT_EQ(f.Read(buf, sizeof buf), 7u);
    EXPECT_EQ(std::string(buf, 7), std::string("\x00\x01\xFFtail", 7));
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    // 7 - 4 = 3, the start of "tail".
    EXPECT_EQ(f.Seek(-4, CFile::end), 3u);
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "tail");
    EXPECT_EQ(f.GetPosition(), 7u);
}

TEST(File, CreateTruncatesUnlessToldNotTo)
{
    TempDir dir;
    const CString path = dir.Gbk("a.bin");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("abcdef", 6);
    }
    {
        // With modeNoTruncate, modeCreate keeps a file that already exists. The six bytes grow to
        // eight with "gh", and SetLength(4) then cuts them back to "abcd".
        CFile f(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 6u);
        f.SeekToEnd();
        f.Write("gh", 2);
        f.SetLength(4);
    }
    EXPECT_EQ(ReadAll(dir.Path() / "a.bin"), "abcd");
    {
        // Opening without writing is enough to empty the file.
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ(ReadAll(dir.Path() / "a.bin"), "");
}

TEST(File, OpenFailuresReportCauseAndName)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    struct Case {
        const char* name;
        CString path;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        {"missing file", dir.Gbk("none.prj"), CFile::modeRead, CFileException::fileNotFound},
        {"missing folder", dir.Gbk("none/x.prj"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {"a folder", dir.Gbk("folder"), CFile::modeRead, CFileException::accessDenied},
        {"a folder for writing", dir.Gbk("folder"), CFile::modeCreate | CFile::modeWrite,
         CFileException::accessDenied},
        {"empty name", CString(""), CFile::modeRead, CFileException::fileNotFound},
        // 0x80 is no GBK byte: the name must not reach the system as "bad?.prj".
        {"name that is not GBK", dir.Gbk("bad\x80.prj"), CFile::modeCreate | CFile::modeWrite,
         CFileException::badPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        CFileException error;
        // Given an error object, Open returns FALSE and fills it in. The constructor further down
        // has no return value and throws the same cause.
        EXPECT_FALSE(f.Open(c.path, c.flags, &error));
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_strFileName, c.path);
        EXPECT_EQ(CauseOf([&] { CFile g(c.path, c.flags); }), c.cause);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder"));
    // The one entry is the folder made above, so none of the refused creations left a file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "nothing was created";
}

TEST(File, MisuseThrowsInsteadOfFailingQuietly)
{
    TempDir dir;
    CFile f(dir.Gbk("x"), CFile::modeCreate | CFile::modeReadWrite);
    EXPECT_EQ(CauseOf([&] { f.Seek(-1, CFile::begin); }), CFileException::badSeek);
    // From here on the object is closed, and both reading and writing must throw invalidFile.
    f.Close();
    char c;
    EXPECT_EQ(CauseOf([&] { f.Read(&c, 1); }), CFileException::invalidFile);
    EXPECT_EQ(CauseOf([&] { f.Write("x", 1); }), CFileException::invalidFile);

    // Opens the file that the first CFile created, so that one has to come first.
    CFile readOnly(dir.Gbk("x"), CFile::modeRead);
    // The exact cause is left open. Had nothing been thrown, -1 would pass this comparison, but
    // CauseOf would already have recorded a failure.
    EXPECT_NE(CauseOf([&] { readOnly.Write("x", 1); }), CFileException::none);
}

TEST(File, ExceptionsThrownByPointerCarryTheFileName)
{
    try {
        // Throws a pointer to a CFileException, which the handler below catches as the base class
        // CException*. The handler owns the object and has to call Delete.
        AfxThrowFileException(CFileException::diskFull, 28, "盘.prj");
    } catch (CException* e) {
        auto* fe = dynamic_cast<CFileException*>(e);
        ASSERT_NE(fe, nullptr);
        EXPECT_EQ(fe->m_cause, CFileException::diskFull);
        EXPECT_EQ(fe->m_lOsError, 28);
        EXPECT_EQ(fe->m_strFileName, CString("盘.prj"));
        char text[64];
        EXPECT_TRUE(fe->GetErrorMessage(text, sizeof text));
        EXPECT_NE(std::string(text).find("disk full"), std::string::npos);
        e->Delete();
    }
}

TEST(MemFile, WritesGrowSeeksAndReads)
{
    CMemFile f;
    f.Write("hello", 5);
    EXPECT_EQ(f.GetLength(), 5u);
    // A gap left by seeking past the end reads back as zeros.
    EXPECT_EQ(f.Seek(3, CFile::end), 8u);
    // The gap covers positions 5 to 7 and the byte lands at 8, so the length goes from 5 to 9.
    f.Write("!", 1);
    EXPECT_EQ(f.GetLength(), 9u);
    // The explicit length 9 keeps the zeros inside the literal; without it the string would end at
    // "hello".
    EXPECT_EQ(std::string(f.GetBytes().begin(), f.GetBytes().end()), std::string("hello\0\0\0!", 9));

    f.SeekToBegin();
    // Writing inside the contents overwrites and does not insert. The position moves to 1, and
    // stepping back by 1 lets the read below return all 9 bytes.
    f.Write("J", 1);
    f.Seek(-1, CFile::current);
    char buf[20];
    EXPECT_EQ(f.Read(buf, sizeof buf), 9u);
    EXPECT_EQ(buf[0], 'J');
    EXPECT_EQ(f.Read(buf, 1), 0u);

    // The position is 9, so moving back 10 would give -1.
    EXPECT_EQ(CauseOf([&] { f.Seek(-10, CFile::current); }), CFileException::badSeek);
    EXPECT_EQ(f.GetPosition(), 9u) << "a refused seek leaves the position alone";

    // Cutting the contents to 2 bytes also pulls the position back from 9, so it never lies beyond
    // the new end.
    f.SetLength(2);
    EXPECT_EQ(f.GetPosition(), 2u);
    // Hands the bytes to the caller and leaves the file empty.
    const std::vector<BYTE> bytes = f.Detach();
    EXPECT_EQ(bytes, (std::vector<BYTE>{'J', 'e'}));
    EXPECT_EQ(f.GetLength(), 0u);
}

TEST(MemFile, ReadsGivenBytesThroughTheFileInterface)
{
    const BYTE data[] = {1, 2, 3, 4, 5};
    // Used through a CFile pointer, which shows that code written for disk files can read from
    // memory unchanged.
    std::unique_ptr<CFile> f = std::make_unique<CMemFile>(data, sizeof data);
    BYTE out[3];
    EXPECT_EQ(f->Read(out, 3), 3u);
    EXPECT_EQ(out[2], 3);
    // Two of the five bytes are left, so the read returns 2 and fills just the first two places of
    // the buffer.
    EXPECT_EQ(f->Read(out, 3), 2u);
    EXPECT_EQ(out[1], 5);
    // A memory file has no path to open, so the call is refused and the contents stay.
    EXPECT_FALSE(f->Open("x", CFile::modeRead));
    // Closing a memory file keeps its contents for whoever holds it.
    f->Close();
    EXPECT_EQ(f->GetLength(), 5u);
}

TEST(File, RenameAndRemoveByGbkName)
{
    TempDir dir;
    {
        CFile f(dir.Gbk("旧.prj"), CFile::modeCreate | CFile::modeWrite);
        f.Write("x", 1);
    }
    CFile::Rename(dir.Gbk("旧.prj"), dir.Gbk("新.prj"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / std::filesystem::path(u8"旧.prj")));
    EXPECT_EQ(ReadAll(dir.Path() / std::filesystem::path(u8"新.prj")), "x");
    // The old name is gone after the first rename, so using it again as the source must fail.
    EXPECT_EQ(CauseOf([&] { CFile::Rename(dir.Gbk("旧.prj"), dir.Gbk("x.prj")); }), CFileException::fileNotFound);

    CFile::Remove(dir.Gbk("新.prj"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // Removing a file that no longer exists is an error, not a silent success.
    EXPECT_EQ(CauseOf([&] { CFile::Remove(dir.Gbk("新.prj")); }), CFileException::fileNotFound);
}
