// The project inspection tool, run as a program: the sample's schedule,
// builds from descriptions, dumps of compound and flat files, and refusals
// that name what is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Texts as the tool reads and writes them: UTF-8, whatever the execution
// character set of this file.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A status of -1 stays when the program could not be started or did not end by a normal exit.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty text.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrjToolTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test's body from running, so without the tool no test gets as
    // far as calling Tool.
    void SetUp() override
    {
#ifndef VELKORY_PRJTOOL
        GTEST_SKIP() << "prjtool is not built";
#endif
    }

    // Runs the tool through the shell and waits for its end. The arguments go into the command
    // line as they stand, so callers pass paths through Quote.
    ToolRun Tool(const std::string& arguments)
    {
#ifdef VELKORY_PRJTOOL
        const fs::path err = m_dir.Path() / "stderr.txt";
        // popen hands over standard output only, so the errors go to a file. The shell empties
        // that file on each run, so err holds the messages of this run alone.
        const std::string command = std::string("'") + VELKORY_PRJTOOL + "' " + arguments + " 2>'" + err.string() + "'";
        ToolRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return run;
        std::array<char, 4096> buffer;
        std::size_t n;
        // Reads to the end of the output before closing: a tool still writing to a closed pipe
        // would be stopped by a signal and its status lost.
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only after pclose has waited for the tool, when all its messages are in the file.
        run.err = ReadText(err);
        return run;
#else
        // Only lets the fixture compile without the tool.
        return {};
#endif
    }

    // Taken from the source tree, so the build has to define VELKORY_SOURCE_DIR even when the tool
    // itself is not built.
    static fs::path Sample()
    {
        return fs::path(VELKORY_SOURCE_DIR) / "examples" / "office-building.prj";
    }

    // Keeps a path with spaces one argument for the shell. The path must hold no single quote
    // itself.
    static std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

    // The unnamed stream is closed at the end of its statement, so the text is on disk before a
    // tool run reads it. A second call with the same name replaces the file.
    fs::path Write(const char* name, const std::string& text)
    {
        const fs::path path = m_dir.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // GoogleTest makes a new fixture object for every test, so tests do not share this member.
    TempDir m_dir;
};

// The line after `  work code="CODE"` that starts with "    dates".
std::string DatesOf(const std::string& dump, const std::string& code)
{
    // The newline ties the match to the start of a line, and the closing quote keeps code 1 from
    // matching 13 or 16.
    const std::string head = "\n  work code=\"" + code + "\"";
    const std::size_t at = dump.find(head);
    if (at == std::string::npos)
        return "no work " + code;
    const std::size_t dates = dump.find("\n    dates ", at + 1);
    const std::size_t end = dump.find('\n', dates + 1);
    // The searched text, a newline, four spaces, the word and a space, is 11 characters long; what
    // is returned runs from there to the line's end.
    return dump.substr(dates + 11, end - dates - 11);
}

// The lines a saved file must reproduce. The work order is not stored, and
// neither is a work arrow's critical flag: the backward pass copies it from
// the work, and opening a file does not rerun the passes.
std::vector<std::string> SortedLinesWithoutWorkOrder(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("work-order ") != std::string::npos)
            continue;
        if (line.find("work-line ") != std::string::npos) {
            const std::size_t critical = line.find(" critical=");
            // The search for the next space starts one further on, past the space that begins the
            // match, or it would find that one and erase nothing. " critical=1 x" leaves " x";
            // with no later space the erase runs to the end of the line.
            if (critical != std::string::npos)
                line.erase(critical, line.find(' ', critical + 1) - critical);
        }
        lines.push_back(line);
    }
    // Sorted lines compare equal whatever order they were printed in, while a missing, extra or
    // repeated line still shows.
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(PrjToolTest, RecalcOfTheSampleGivesTheExpectedDates)
{
    ASSERT_TRUE(fs::exists(Sample()));
    const ToolRun run = Tool("recalc " + Quote(Sample()));
    ASSERT_EQ(run.status, 0) << run.err;
    // Calendar 1 rests on Sundays, calendar 2 on Saturdays and Sundays;
    // finishes are exclusive; lags run in calendar days.
    struct Case {
        const char* code;
        const char* why;
        const char* start;
        const char* finish;
    };
    // Work 4 starts on Saturday 16 March, rests on the 17th, works on Monday the 18th and so
    // finishes at the start of the 19th. Work 8 shows that a start which falls on a rest day is
    // not moved: it stays on Sunday 7 April. A milestone takes no time, so its start equals its
    // finish.
    const Case cases[] = {
        {"1", "first work on the plan start", "2024-03-04", "2024-03-07"},
        {"4", "2 days over a Sunday", "2024-03-16", "2024-03-19"},
        {"6", "10 days, two Sundays", "2024-03-23", "2024-04-04"},
        {"7", "FS lag 2 lands on a Saturday", "2024-04-06", "2024-04-11"},
        {"8", "FS lag 3 lands on a Sunday", "2024-04-07", "2024-04-21"},
        {"13", "SS lag 4", "2024-04-25", "2024-05-12"},
        {"16", "FF lag 2 in the five-day calendar", "2024-04-30", "2024-05-14"},
        {"19", "SF lag 20 in the five-day calendar", "2024-05-07", "2024-05-25"},
        {"12", "milestone after the roof", "2024-05-25", "2024-05-25"},
        {"25", "five-day calendar over a weekend", "2024-06-26", "2024-07-03"},
        {"28", "last work after five predecessors", "2024-07-03", "2024-07-06"},
    };
    for (const Case& c : cases) {
        const std::string expected =
            std::string("early-start=") + c.start + " 00:00 early-finish=" + c.finish + " 00:00";
        // Only the front of the line is compared, as other values may follow the early dates. For
        // a missing work DatesOf returns a text naming it, which then appears in the failure.
        EXPECT_EQ(DatesOf(run.out, c.code).substr(0, expected.size()), expected) << c.code << ": " << c.why;
    }
    // The plan's end is the finish of work 28, the last work. The text goes through U8 because the
    // tool writes UTF-8 while plain literals here have the execution character set.
    EXPECT_NE(run.out.find(U8(u8"\n  plan name=\"综合办公楼工程\" unit=1 start=2024-03-04 00:00 end=2024-07-06 00:00")),
              std::string::npos);
}

TEST_F(PrjToolTest, RecalcSavesWhatItPrints)
{
    const fs::path out = m_dir.Path() / "recalculated.prj";
    const ToolRun recalc = Tool("recalc " + Quote(Sample()) + " -o " + Quote(out));
    ASSERT_EQ(recalc.status, 0) << recalc.err;
    const ToolRun dump = Tool("dump " + Quote(out));
    ASSERT_EQ(dump.status, 0) << dump.err;
    // One side was printed from the calculated project and the other from the file read back, so a
    // value that the save loses shows as a differing line.
    EXPECT_EQ(SortedLinesWithoutWorkOrder(dump.out), SortedLinesWithoutWorkOrder(recalc.out));
}

TEST_F(PrjToolTest, BuildSavesTheProjectItPrints)
{
    const fs::path description = Write("d.txt", U8(u8"# two crews\n"
                                                    u8"project start=2024-03-04 unit=day name=\"试验 项目\"\n"
                                                    u8"calendar 2 name=\"五天\" rest=sat,sun\n"
                                                    u8"work A dur=3 name=\"挖 土\"\n"
                                                    u8"work B dur=2 cal=2\n"
                                                    u8"work M dur=0 type=2\n"
                                                    u8"work P dur=1 name=\"a\\b\\\"\n"
                                                    u8"work Q dur=1 name=\"C:\\目录\\x\"\n"
                                                    u8"rel A B type=SS lag=1\n"
                                                    u8"rel B M\n"));
    const fs::path out = m_dir.Path() / "built.prj";
    const ToolRun build = Tool("build " + Quote(description) + " -o " + Quote(out));
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_NE(build.out.find(U8(u8"plan name=\"试验 项目\"")), std::string::npos);
    EXPECT_NE(build.out.find(U8(u8"work code=\"A\" name=\"挖 土\" type=0")), std::string::npos);
    EXPECT_NE(build.out.find("work code=\"M\" name=\"\" type=2"), std::string::npos);
    EXPECT_NE(build.out.find("pred code=\"A\" type=SS lag=1"), std::string::npos);
    // Backslashes are doubled, in plain and in Chinese texts.
    EXPECT_NE(build.out.find("work code=\"P\" name=\"a\\\\b\\\\\" type=0"), std::string::npos);
    EXPECT_NE(build.out.find(U8(u8"work code=\"Q\" name=\"C:\\\\目录\\\\x\" type=0")), std::string::npos);
    EXPECT_NE(build.out.find(U8(u8"calendar code=\"2\" name=\"五天\" unit=1")), std::string::npos);
    // The week is written from Sunday to Saturday, with 0 for a rest day: resting on Saturday and
    // Sunday clears the last and the first digit.
    EXPECT_NE(build.out.find("weeks=0111110/0111110"), std::string::npos);
    // B starts a day after A on Tuesday and works Tuesday and Wednesday.
    const std::string expectedB = "early-start=2024-03-05 00:00 early-finish=2024-03-07 00:00";
    EXPECT_EQ(DatesOf(build.out, "B").substr(0, expectedB.size()), expectedB);
    const ToolRun dump = Tool("dump " + Quote(out));
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(SortedLinesWithoutWorkOrder(dump.out), SortedLinesWithoutWorkOrder(build.out));
}

TEST_F(PrjToolTest, FlatArchiveDumpsLikeTheCompoundFile)
{
    const fs::path flat = m_dir.Path() / "flat.prj";
    // Copies the Contents stream of the compound file, byte for byte, into a file of its own. This
    // needs python3 at that path with the olefile module; without them the test fails at the next
    // check and is not skipped.
    const std::string extract = "/usr/bin/python3 -c 'import olefile, sys\n"
                                "open(sys.argv[2], \"wb\").write(olefile.OleFileIO(sys.argv[1]).openstream(\"Contents\").read())\n' " +
                                Quote(Sample()) + " " + Quote(flat);
    ASSERT_EQ(std::system(extract.c_str()), 0);
    const ToolRun compound = Tool("dump " + Quote(Sample()));
    const ToolRun plain = Tool("dump " + Quote(flat));
    ASSERT_EQ(compound.status, 0) << compound.err;
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Whole outputs are compared, unsorted, since both files hold the same stream and must list it
    // in the same order.
    EXPECT_EQ(plain.out, compound.out);
}

TEST_F(PrjToolTest, MalformedDescriptionsStopAtTheirLine)
{
    const std::string head = "project start=2024-03-04 name=p\nwork 1 dur=2\n";
    struct Case {
        const char* name;
        // Owns its text: head + "..." is a temporary string, and a plain pointer into it would
        // dangle once the table is built.
        std::string text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"unknown item", head + "task 2 dur=1\n", "line 3: unknown item 'task'"},
        {"work without duration", head + "work 2 name=x\n", "line 3: work needs dur=N"},
        {"negative duration", head + "work 2 dur=-1\n", "line 3: work needs dur=N"},
        {"unknown relation type", head + "work 2 dur=1\nrel 1 2 type=XX\n", "line 4: type must be FS, FF, SF or SS"},
        {"unknown key", head + "work 2 dur=1 colour=red\n", "line 3: unknown key 'colour'"},
        {"unterminated quote", head + "work 2 dur=1 name=\"a b\n", "line 3: unterminated quote"},
        {"unknown calendar", head + "work 2 dur=1 cal=9\n", "line 3: no calendar 9"},
        {"work code used twice", head + "work 1 dur=1\n", "line 3: work 1 exists already"},
        {"relation to no work", head + "rel 1 7\n", "line 3: no work 7"},
        {"relation given twice", head + "work 2 dur=1\nrel 1 2\nrel 1 2 type=SS\n", "line 5: the two works are related already"},
        {"bad weekday", head + "calendar 2 rest=sat,sunday\n", "line 3: unknown weekday 'sunday'"},
        {"bad start date", "project start=2024-02-30 name=p\n", "line 1: project needs start=YYYY-MM-DD"},
        {"no project line", "work 1 dur=1\n", "the description has no project line"},
        {"loop", head + "work 2 dur=1\nrel 1 2\nrel 2 1\n", "the relations form a loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path description = Write("bad.txt", c.text);
        const fs::path out = m_dir.Path() / "bad.prj";
        const ToolRun run = Tool("build " + Quote(description) + " -o " + Quote(out));
        EXPECT_NE(run.status, 0);
        // Searches for the message within the error text, so the tool may put its own words around
        // it.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
        // A refused build must leave no file. All cases use the same output name, so a file left
        // by one would fail the later ones too.
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(PrjToolTest, DamagedFileIsRefusedWithOneMessage)
{
    // The length is given because the text holds zero bytes; without it the string would end after
    // the first byte.
    const fs::path bad = Write("bad.prj", std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x07", 9));
    const ToolRun run = Tool("dump " + Quote(bad));
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.out.empty());
    // Compares the whole error text, so a further message or a changed path would fail here.
    EXPECT_EQ(run.err, U8(u8"prjtool: 意外的文件格式。\nprjtool: cannot open ") + bad.string() + "\n");
}

} // namespace
