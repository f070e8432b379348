/*
 * Checks that a block of bytes put into a compound file comes back unchanged, and that bad files
 * and failed saves end in a CFileException with a fitting cause. Contents come from a seeded
 * generator, go to disk through WriteContents, and return by two routes that must agree:
 * ReadContents in one go and OpenContents in pieces. Raw file access alongside the class lets the
 * tests damage a file, compare it byte for byte, or supply one that is no compound file. Each test
 * works in its own TempDir, whose listing also shows whether a save left anything behind.
 */
#include "platform/core/CompoundFile.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Bypasses CCompoundFile to get the bytes as they lie on disk. A file that cannot be opened gives
// an empty vector, not an error.
std::vector<BYTE> ReadRaw(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

void WriteRaw(const fs::path& p, const std::vector<BYTE>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The same size and seed give the same bytes, so a test can call this again for the expected
// contents without keeping a copy.
std::vector<BYTE> Pattern(std::size_t n, unsigned seed)
{
    std::vector<BYTE> bytes(n);
    std::mt19937 rng(seed);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(rng());
    return bytes;
}

// Returns -1 when f throws no CFileException, so one table can hold both failing and succeeding
// cases. The exception arrives by pointer and belongs to the catcher, so the cause is copied out
// before Delete ends the object. What f returns is dropped; a caller that wants it assigns to a
// captured variable.
template <typename F>
int CauseOf(F&& f)
{
    try {
        f();
    } catch (CFileException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// What OpenContents hands out, read in uneven pieces, with a step back and a
// second read of the same bytes on the way.
std::vector<BYTE> ReadThroughFile(const CString& path)
{
    const std::unique_ptr<CFile> file = CCompoundFile::OpenContents(path);
    std::vector<BYTE> bytes;
    // No piece may be larger than the 65536-byte buffer below. The uneven sizes make reads start
    // and stop away from sector boundaries.
    const UINT pieces[] = {1, 7, 4096, 333, 65536};
    for (std::size_t i = 0;; ++i) {
        BYTE buffer[65536];
        const UINT want = pieces[i % std::size(pieces)];
        const UINT got = file->Read(buffer, want);
        // Two bytes must have been read before stepping back two. Round 0 asks for one byte and so
        // skips this; the first step back comes in round 3, after the 333-byte piece.
        if (got >= 2 && i % 3 == 0) {
            // Reading again after a step back gives the same bytes.
            BYTE again[2] = {};
            file->Seek(-2, CFile::current);
            EXPECT_EQ(file->Read(again, 2), 2u);
            EXPECT_TRUE(again[0] == buffer[got - 2] && again[1] == buffer[got - 1]);
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
        // A short read marks the end. If the contents finish exactly on a piece, the next round
        // reads 0 bytes and stops there; empty contents stop in round 0.
        if (got < want)
            break;
    }
    EXPECT_EQ(file->GetLength(), bytes.size());
    EXPECT_EQ(file->GetPosition(), bytes.size());
    return bytes;
}

std::vector<std::string> Entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so sorting makes the result comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces every UTF-16LE occurrence of `from` with `to` (same length).
void RenameEntry(std::vector<BYTE>& file, const std::string& from, const std::string& to)
{
    // Entry names are stored as UTF-16LE, so an ASCII name becomes its letters with a zero byte
    // after each: 'C', 0, 'o', 0 and so on.
    std::vector<BYTE> needle;
    for (char c : from) {
        needle.push_back(static_cast<BYTE>(c));
        needle.push_back(0);
    }
    // The search stops at the first match, and that match is what gets rewritten.
    auto it = std::search(file.begin(), file.end(), needle.begin(), needle.end());
    ASSERT_NE(it, file.end());
    // Letter i sits at offset 2 * i, and the zero bytes between stay as they are. A longer `to`
    // would write over whatever follows the name.
    for (std::size_t i = 0; i < to.size(); ++i)
        *(it + static_cast<std::ptrdiff_t>(2 * i)) = static_cast<BYTE>(to[i]);
}

} // namespace

TEST(CompoundFile, ContentsRoundTripAcrossStreamSizes)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::size_t size;
    };
    // Below 4096 bytes a stream lives in the mini stream, from 4096 on in
    // whole sectors; both layouts must read back.
    const Case cases[] = {
        {"empty", 0}, {"one byte", 1}, {"just below the mini-stream limit", 4095},
        {"at the mini-stream limit", 4096}, {"several sectors", 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> contents = Pattern(c.size, static_cast<unsigned>(c.size));
        // Each case saves to the same path, so from the second on the save replaces an existing
        // file, including a larger stream taking the place of a smaller one.
        const CString path = dir.Gbk("工程.prj");
        CCompoundFile::WriteContents(path, contents);
        // The class gets the name in GBK and the file system gets it in UTF-8; finding the file
        // here shows that both spellings lead to the same name.
        const std::vector<BYTE> onDisk = ReadRaw(dir.Path() / fs::path(u8"工程.prj"));
        EXPECT_TRUE(CCompoundFile::HasSignature(onDisk.data(), onDisk.size()));
        EXPECT_EQ(CCompoundFile::ReadContents(path), contents);
        EXPECT_EQ(ReadThroughFile(path), contents);
    }
    EXPECT_EQ(Entries(dir.Path()).size(), 1u) << "no temporary file is left behind";
}

TEST(CompoundFile, IndependentReaderSeesExactlyOneContentsStream)
{
    TempDir dir;
    // One size on each side of the 4096-byte limit, so the outside reader meets both the mini
    // stream and whole sectors.
    for (std::size_t size : {std::size_t{300}, std::size_t{70000}}) {
        SCOPED_TRACE(size);
        const std::vector<BYTE> contents = Pattern(size, 7);
        CCompoundFile::WriteContents(dir.Gbk("p.prj"), contents);
        WriteRaw(dir.Path() / "expected.bin", contents);
        // A failed assert makes Python exit with a non-zero status, which std::system passes on.
        // The listing includes storages, so an extra stream or folder entry fails the test too. It
        // needs python3 at this path with the olefile module; without them the command fails and
        // so does the test.
        const std::string command =
            "/usr/bin/python3 -c 'import olefile, sys\n"
            "ole = olefile.OleFileIO(sys.argv[1])\n"
            "entries = ole.listdir(streams=True, storages=True)\n"
            "assert entries == [[\"Contents\"]], entries\n"
            "data = ole.openstream(\"Contents\").read()\n"
            "assert data == open(sys.argv[2], \"rb\").read(), len(data)\n' '" +
            (dir.Path() / "p.prj").string() + "' '" + (dir.Path() / "expected.bin").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

TEST(CompoundFile, FlatArchiveIsReadWhole)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // A file counts as compound only when all eight signature bytes match. The last case ends the
    // signature in E0 where E1 is required, so its bytes come back as they are, like those of the
    // empty and the very short file.
    const Case cases[] = {
        {"archive bytes", {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF}},
        {"empty file", {}},
        {"shorter than a signature", {0xD0, 0xCF, 0x11}},
        {"signature with one byte wrong", {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE0, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(dir.Path() / "flat.prj", c.bytes);
        EXPECT_EQ(CCompoundFile::ReadContents(dir.Gbk("flat.prj")), c.bytes);
        EXPECT_EQ(ReadThroughFile(dir.Gbk("flat.prj")), c.bytes);
    }
}

TEST(CompoundFile, ContentsOpenedForReadingCannotBeWrittenNorSeekOutside)
{
    TempDir dir;
    CCompoundFile::WriteContents(dir.Gbk("p.prj"), Pattern(10000, 5));
    const std::unique_ptr<CFile> file = CCompoundFile::OpenContents(dir.Gbk("p.prj"));
    const BYTE byte = 0;
    EXPECT_EQ(CauseOf([&] { file->Write(&byte, 1); }), CFileException::accessDenied);
    EXPECT_EQ(CauseOf([&] { file->Seek(-1, CFile::begin); }), CFileException::badSeek);
    EXPECT_EQ(CauseOf([&] { file->Seek(1, CFile::end); }), CFileException::badSeek);
    // 10000 - 10 = 9990. The refused seeks before this must not have made the file unusable.
    EXPECT_EQ(file->Seek(-10, CFile::end), 9990u);
    BYTE tail[20] = {};
    // Asks for 20 bytes with 10 left: the read returns what remains and does not throw.
    EXPECT_EQ(file->Read(tail, sizeof tail), 10u);
    const std::vector<BYTE> expected = Pattern(10000, 5);
    EXPECT_TRUE(std::equal(tail, tail + 10, expected.end() - 10));
}

TEST(CompoundFile, DamagedOrMissingFilesThrowFileExceptions)
{
    TempDir dir;
    CCompoundFile::WriteContents(dir.Gbk("good.prj"), Pattern(5000, 3));
    const std::vector<BYTE> good = ReadRaw(dir.Path() / "good.prj");

    std::vector<BYTE> noContents = good;
    RenameEntry(noContents, "Contents", "Dontents");
    std::vector<BYTE> upperCase = good;
    RenameEntry(upperCase, "Contents", "CONTENTS");
    // Keeps the 512-byte header but loses most of the sectors it refers to.
    std::vector<BYTE> truncated(good.begin(), good.begin() + 700);
    // The eight signature bytes alone are enough to rule out a flat archive, so the file must be
    // refused and not returned as eight bytes of contents.
    std::vector<BYTE> signatureOnly(good.begin(), good.begin() + 8);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    };
    // A cause of -1 means the read succeeds: the stream name is matched without regard to case.
    const Case cases[] = {
        {"no Contents stream", noContents, CFileException::invalidFile},
        {"truncated", truncated, CFileException::invalidFile},
        {"signature only", signatureOnly, CFileException::invalidFile},
        {"stream name in other case", upperCase, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(dir.Path() / "bad.prj", c.bytes);
        EXPECT_EQ(CauseOf([&] { CCompoundFile::ReadContents(dir.Gbk("bad.prj")); }), c.cause);
        EXPECT_EQ(CauseOf([&] { ReadThroughFile(dir.Gbk("bad.prj")); }), c.cause);
    }
    // Reads what the last case left in bad.prj, so the upper-case entry has to stay last in the
    // table.
    EXPECT_EQ(CCompoundFile::ReadContents(dir.Gbk("bad.prj")), Pattern(5000, 3));
    EXPECT_EQ(CauseOf([&] { CCompoundFile::ReadContents(dir.Gbk("missing.prj")); }), CFileException::fileNotFound);
    EXPECT_EQ(CauseOf([&] { CCompoundFile::OpenContents(dir.Gbk("missing.prj")); }), CFileException::fileNotFound);
}

TEST(CompoundFile, MutatedFilesNeverCrash)
{
    TempDir dir;
    CCompoundFile::WriteContents(dir.Gbk("good.prj"), Pattern(6000, 11));
    const std::vector<BYTE> good = ReadRaw(dir.Path() / "good.prj");
    // The fixed seed produces the same damaged files on each run, so a failing round can be
    // repeated.
    std::mt19937 rng(20261217);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<BYTE> bytes = good;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < edits; ++i) {
            // Keep the signature so the compound reader is exercised.
            const std::size_t at = 8 + rng() % (bytes.size() - 8);
            // About one edit in four writes 0xFF, the byte that the format's special sector
            // numbers are largely made of; the others write a random value.
            bytes[at] = (rng() % 4 == 0) ? 0xFF : static_cast<BYTE>(rng());
        }
        WriteRaw(dir.Path() / "m.prj", bytes);
        // Both readers take the same bytes out of the file, or both refuse it.
        std::vector<BYTE> whole;
        std::vector<BYTE> piecewise;
        // The results leave through captured vectors because CauseOf returns just the cause. Both
        // routes must report the same cause, or both -1.
        const int cause = CauseOf([&] { whole = CCompoundFile::ReadContents(dir.Gbk("m.prj")); });
        EXPECT_EQ(CauseOf([&] { piecewise = ReadThroughFile(dir.Gbk("m.prj")); }), cause);
        if (cause == -1) {
            // A damaged size field or a sector chain that loops must not yield more bytes than the
            // file holds.
            EXPECT_LE(whole.size(), bytes.size());
            EXPECT_EQ(piecewise, whole);
        } else {
            ++refused;
        }
    }
    // Most damage is noticed; the point is that nothing crashed or hung.
    EXPECT_GT(refused, 0);
}

TEST(CompoundFile, FailedSaveLeavesTheEarlierFileByteIdentical)
{
    TempDir dir;
    const CString path = dir.Gbk("plan.prj");
    CCompoundFile::WriteContents(path, Pattern(100, 1));
    const std::vector<BYTE> before = ReadRaw(dir.Path() / "plan.prj");
    // The earlier file has to be smaller than the limit set below, so that the limit strikes the
    // 300000-byte save.
    ASSERT_LT(before.size(), 64u * 1024);

    // A file-size limit makes the system refuse the write part-way, the way a
    // full disk would, even for a user who may write anywhere.
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Lowers just the soft limit. The hard limit stays, which lets an unprivileged process raise
    // the soft one again afterwards.
    small.rlim_cur = 64 * 1024;
    // The default action of SIGXFSZ ends the process. With the signal ignored, the oversized write
    // fails with an error code that the class can turn into an exception.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int cause = CauseOf([&] { CCompoundFile::WriteContents(path, Pattern(300000, 2)); });
    // The limit and the signal handler apply to the whole process, so both are put back before any
    // check can report or leave the test.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(cause, CFileException::diskFull);
    EXPECT_EQ(ReadRaw(dir.Path() / "plan.prj"), before);
    // The partly written new file must be gone as well, leaving the old one alone in the folder.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"plan.prj"});
    EXPECT_EQ(CCompoundFile::ReadContents(path), Pattern(100, 1));
}

TEST(CompoundFile, SaveOverAFolderIsRefusedWithoutLeftovers)
{
    TempDir dir;
    // The inner folder gives the target contents that a save could destroy; it is checked again
    // below.
    fs::create_directories(dir.Path() / "plan.prj" / "inside");
    EXPECT_EQ(CauseOf([&] { CCompoundFile::WriteContents(dir.Gbk("plan.prj"), Pattern(10, 1)); }),
              CFileException::accessDenied);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"plan.prj"});
    EXPECT_TRUE(fs::is_directory(dir.Path() / "plan.prj" / "inside"));
    // With the parent folder missing, any cause will do, but the save must throw.
    EXPECT_NE(CauseOf([&] { CCompoundFile::WriteContents(dir.Gbk("none/plan.prj"), Pattern(10, 1)); }), -1);
}

TEST(CompoundFile, ReplacingKeepsPermissionsAndLinks)
{
    TempDir dir;
    CCompoundFile::WriteContents(dir.Gbk("real.prj"), Pattern(10, 1));
    fs::permissions(dir.Path() / "real.prj", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link target is relative, so it resolves to the file beside the link.
    fs::create_symlink("real.prj", dir.Path() / "link.prj");

    // Saving through the link must change the file it points to. Replacing the link itself would
    // leave real.prj with its old 10 bytes and turn link.prj into a plain file.
    CCompoundFile::WriteContents(dir.Gbk("link.prj"), Pattern(20, 2));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.prj"));
    EXPECT_EQ(CCompoundFile::ReadContents(dir.Gbk("real.prj")), Pattern(20, 2));
    // The new contents must keep owner read and write plus group read (0640), whatever mode a
    // newly created file would get.
    EXPECT_EQ(fs::status(dir.Path() / "real.prj").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
