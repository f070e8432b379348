/*
 * Checks a table of named, counted atoms that is kept in a folder, so that several handles and
 * processes see the same entries. Most tests open CAtomTable on a temporary folder of their own;
 * the one with a second process uses the global functions, with the runtime folder redirected
 * first. They cover numbering, counting, name matching, refused names, damaged table lines and a
 * folder that is a symbolic link.
 */
#include "platform/core/Atoms.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

// Points the user's runtime folder at a temporary one.
class RuntimeDir {
public:
    // Copies the old value before setenv, which may invalidate the pointer from getenv. m_hadOld
    // keeps an unset variable apart from one set to an empty text.
    RuntimeDir()
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
    }
    // The destructor body runs before m_dir is destroyed, so the variable is restored while the
    // temporary folder object still exists.
    ~RuntimeDir()
    {
        if (m_hadOld)
            ::setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    bool m_hadOld = false;
    std::string m_old;
};

} // namespace

TEST(Atoms, TwoHandlesShareNamesAndCounts)
{
    TempDir dir;
    const std::string folder = (dir.Path() / "atoms").string();
    // The two objects share nothing but the folder, so whatever one sees of the other's changes
    // has gone through it.
    CAtomTable sibling(folder);
    CAtomTable self(folder);

    const ATOM edit = sibling.Add("PlanEdit");
    EXPECT_EQ(edit, 0xC000);
    EXPECT_EQ(sibling.Add("ZebPlanReadOnly"), 0xC001);
    EXPECT_EQ(self.Find("planedit"), edit) << "names match without case";
    // Names are compared whole: the end of "ZebPlanReadOnly" doesn't match.
    EXPECT_EQ(self.Find("PlanReadOnly"), 0);

    // Two adds need two deletes.
    EXPECT_EQ(sibling.Add("PLANEDIT"), edit);
    // Delete returns 0 for success and the atom itself for failure. This one takes the count from
    // 2 to 1, so the name stays.
    EXPECT_EQ(self.Delete(edit), 0);
    EXPECT_EQ(sibling.Find("PlanEdit"), edit);
    EXPECT_EQ(self.Delete(edit), 0);
    EXPECT_EQ(sibling.Find("PlanEdit"), 0);
    EXPECT_EQ(self.Delete(edit), edit) << "deleting a missing atom fails";

    // A freed number is given out again.
    EXPECT_EQ(self.Add("PlanReadOnly"), 0xC000);
    EXPECT_EQ(sibling.Find("ZebPlanReadOnly"), 0xC001);
}

TEST(Atoms, NamesOutsideTheRulesAreRefused)
{
    TempDir dir;
    CAtomTable table((dir.Path() / "atoms").string());
    const std::string longest(255, 'x');
    const std::string tooLong(256, 'x');
    struct Case {
        const char* name;
        const char* atomName;
        bool accepted;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"null", nullptr, false},
        {"255 bytes", longest.c_str(), true},
        {"256 bytes", tooLong.c_str(), false},
        {"GBK name", "计划编辑", true},
        {"spaces and punctuation", "a b#1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ATOM atom = table.Add(c.atomName);
        EXPECT_EQ(atom != 0, c.accepted);
        // For a refused name Add returned 0, and Find must also give 0; for an accepted one both
        // give the same number.
        EXPECT_EQ(table.Find(c.atomName), atom);
    }
    // GBK trail bytes are not ASCII letters: 0x81 0x41 and 0x81 0x61 differ.
    const ATOM upper = table.Add("\x81\x41");
    EXPECT_NE(upper, 0);
    EXPECT_EQ(table.Find("\x81\x61"), 0);
}

TEST(Atoms, AnotherProcessSeesTheAtom)
{
    // Must come before the fork, so that the child inherits the redirected folder.
    RuntimeDir runtime;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it doesn't run the remaining tests or the parent's exit
    // handlers; its result travels in the exit code.
    if (child == 0)
        ::_exit(GlobalAddAtom("PlanReadOnly") != 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The child has ended by now, so the atom outlives the process that added it.
    const ATOM atom = GlobalFindAtom("PlanReadOnly");
    ASSERT_NE(atom, 0);
    EXPECT_EQ(CAtomTable((runtime.Path() / "velkory").string()).Find("PlanReadOnly"), atom)
        << "the user's table lives in the runtime folder";
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("PlanReadOnly"), 0);
}

TEST(Atoms, DamagedTableLinesAreDropped)
{
    TempDir dir;
    const auto folder = dir.Path() / "atoms";
    std::filesystem::create_directory(folder);
    // Each line holds the atom in hex, its count and the name's bytes in hex. The bad lines stand
    // between good ones, to show that reading goes on after each of them.
    std::ofstream(folder / "atoms") << "garbage\n"
                                       "c000 1 506c616e45646974\n" // PlanEdit
                                       "c001 0 41\n"               // count 0
                                       "0001 1 42\n"               // not a string atom
                                       "c002 1 4\n"                // odd hex
                                       "c003 2 706c616e65646974\n" // planedit again
                                       "c004 1 5a6562\n";          // Zeb
    CAtomTable table(folder.string());
    EXPECT_EQ(table.Find("PlanEdit"), 0xC000);
    EXPECT_EQ(table.Find("A"), 0);
    EXPECT_EQ(table.Find("B"), 0);
    EXPECT_EQ(table.Find("Zeb"), 0xC004);
    // The line for c001 was dropped for its zero count, so that number is free and, being the
    // lowest free one, is given out first.
    EXPECT_EQ(table.Add("New"), 0xC001);
}

TEST(Atoms, AFolderThatIsALinkIsNotTrusted)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    std::filesystem::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
    CAtomTable table((dir.Path() / "link").string());
    EXPECT_EQ(table.Add("PlanEdit"), 0);
    // Nothing may be written through the link into the real folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "real" / "atoms"));
}
