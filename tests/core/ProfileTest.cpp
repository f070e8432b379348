/*
 * Checks that program settings written through CProfile or straight into a CSettingsStore can be
 * read back, and how they look in the settings file on disk. CProfile turns a section and an entry
 * into a registry-like key path and value name; the store keeps these in settings.reg inside a
 * Velkory folder below the user's configuration folder. Tests that use the shared store first
 * redirect that folder with ConfigHome, while the last two build a store on a folder of their own.
 */
#include "platform/core/Profile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"
#include "tests/support/TempDir.h"

namespace {

// Points the user's configuration folder at a temporary one.
class ConfigHome {
public:
    ConfigHome()
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadOld = old != nullptr;
        // The old value is copied into a string, since the pointer from getenv may stop being
        // valid once setenv runs.
        if (old)
            m_old = old;
        ::setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
    }
    // Puts the variable back before m_dir is destroyed, as members go after the destructor body. A
    // variable that was unset is unset again rather than left empty, which m_hadOld tells apart.
    ~ConfigHome()
    {
        if (m_hadOld)
            ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    bool m_hadOld = false;
    std::string m_old;
};

std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

CProfile AppProfile()
{
    CProfile profile;
    profile.SetRegistryKey("Brindlecove");
    profile.SetProfileName("rudoviro");
    return profile;
}

} // namespace

TEST(Profile, ValuesSurviveInTheUsersConfigurationFolder)
{
    ConfigHome home;
    {
        CProfile profile = AppProfile();
        EXPECT_EQ(profile.GetProfileInt("Settings", "bXPMode", 1), 1u) << "nothing stored yet";
        // Stores 0 while the later read passes 1 as its default, so a lost value cannot pass for a
        // stored one.
        EXPECT_TRUE(profile.WriteProfileInt("Settings", "bXPMode", 0));
        EXPECT_TRUE(profile.WriteProfileInt("BarState1-SCBar-123", "sizeHorzCX", -20));
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/home/user/工程 一.prj"));
        const BYTE blob[] = {0, 1, 0xFF, 0x5C};
        EXPECT_TRUE(profile.WriteProfileBinary("Settings", "State", blob, sizeof blob));
    }
    // A fresh profile object, as in the next run of the program.
    CProfile profile = AppProfile();
    EXPECT_EQ(profile.GetProfileInt("Settings", "bXPMode", 1), 0u);
    EXPECT_EQ(static_cast<int>(profile.GetProfileInt("BarState1-SCBar-123", "sizeHorzCX", 0)), -20);
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1"), CString("/home/user/工程 一.prj"));
    BYTE* data = nullptr;
    UINT bytes = 0;
    // ASSERT ends the test here on failure, because data may still be null below. On success the
    // array belongs to the caller, who frees it with delete[].
    ASSERT_TRUE(profile.GetProfileBinary("Settings", "State", &data, &bytes));
    EXPECT_EQ(std::vector<BYTE>(data, data + bytes), (std::vector<BYTE>{0, 1, 0xFF, 0x5C}));
    delete[] data;

    // Keyed exactly as the program names them, readable by a person.
    const std::string text = ReadText(home.Path() / "Velkory" / "settings.reg");
    // Header and value are matched as one piece, which pins the line end to \n, the number to
    // eight hex digits and bXPMode to the first place in its section.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Brindlecove\\rudoviro\\Settings]\n\"bXPMode\"=dword:00000000"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"File1\"=\"/home/user/\xE5\xB7\xA5\xE7\xA8\x8B \xE4\xB8\x80.prj\""), std::string::npos)
        << "text is stored as UTF-8";
}

TEST(Profile, NamesMatchWithoutCaseAndTypesMustAgree)
{
    ConfigHome home;
    CProfile profile = AppProfile();
    ASSERT_TRUE(profile.WriteProfileInt("Settings", "bXPMode", 7));
    ASSERT_TRUE(profile.WriteProfileString("Settings", "Name", "text"));
    CProfile other;
    other.SetRegistryKey("BRINDLECOVE");
    other.SetProfileName("RudoViro");
    EXPECT_EQ(other.GetProfileInt("settings", "BXPMODE", 1), 7u);
    // A text is not a number and a number is not a text.
    EXPECT_EQ(other.GetProfileInt("Settings", "Name", 3), 3u);
    EXPECT_EQ(other.GetProfileString("Settings", "bXPMode", "dflt"), CString("dflt"));
    // Rewriting under another spelling keeps one value.
    ASSERT_TRUE(other.WriteProfileInt("SETTINGS", "bxpmode", 8));
    // The rewrite keeps the first spelling, so the list holds one bXPMode and no bxpmode beside
    // it.
    EXPECT_EQ(GetSettingsStore().GetValueNames(HKEY_CURRENT_USER, "Software\\Brindlecove\\rudoviro\\Settings"),
              (std::vector<CString>{"bXPMode", "Name"}));
}

TEST(Profile, DeletingEntriesAndSections)
{
    ConfigHome home;
    CProfile profile = AppProfile();
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", "a.prj"));
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File2", "b.prj"));
    // A null value deletes the entry; a null entry, further down, deletes the whole section with
    // its key. Deleting what is already gone still counts as success, and the key
    // Software\Brindlecove above it stays.
    EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", nullptr));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", "gone"), CString("gone"));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2"), CString("b.prj"));
    EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", nullptr)) << "already gone";
    EXPECT_TRUE(profile.WriteProfileString("Recent File List", nullptr, nullptr));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2", "gone"), CString("gone"));
    EXPECT_FALSE(GetSettingsStore().KeyExists(HKEY_CURRENT_USER, "Software\\Brindlecove\\rudoviro\\Recent File List"));
    EXPECT_TRUE(GetSettingsStore().KeyExists(HKEY_CURRENT_USER, "Software\\Brindlecove"));
}

TEST(Profile, AwkwardTextComesBackByteForByte)
{
    ConfigHome home;
    CSettingsStore& store = GetSettingsStore();
    struct Case {
        const char* name;
        std::string value;
    };
    // Values must hold no NUL, since they are handed over as C strings. The last byte of 0x81 0x5C
    // equals a backslash, so escaping byte by byte would take half a character for a backslash of
    // its own.
    const Case cases[] = {
        {"quotes and backslashes", "say \"hi\" C:\\dir\\"},
        {"line breaks and tabs", "one\r\ntwo\tthree"},
        {"GBK with a trail byte 0x5C", "\x81\x5C\xD6\xD0"},
        {"bytes that are not GBK", "\x80\xFF\x81"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\T", c.name, c.value.c_str()));
        CString back;
        ASSERT_TRUE(store.QueryString(HKEY_CURRENT_USER, "Software\\T", c.name, back));
        EXPECT_EQ(std::string(back.GetString(), back.GetLength()), c.value);
    }
    // A key name whose trail byte is a backslash is one name, not two.
    ASSERT_TRUE(store.SetDword(HKEY_CURRENT_USER, "Software\\\x81\x5C", "v", 5));
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "Software\\\x81"));
    DWORD d = 0;
    // Leading, doubled and trailing backslashes in a path are skipped, so this reaches the key
    // written above.
    EXPECT_TRUE(store.QueryDword(HKEY_CURRENT_USER, "\\Software\\\\\x81\x5C\\", "V", d));
    EXPECT_EQ(d, 5u);
    EXPECT_FALSE(store.SetString(HKEY_CURRENT_USER, "Software\\T", "bad\nname", "x"));
    EXPECT_FALSE(store.SetString(HKEY_CURRENT_USER, "", "v", "x"));
}

TEST(Profile, SiblingCommPathIsReadWithItsBufferLimit)
{
    ConfigHome home;
    CSettingsStore& store = GetSettingsStore();
    const std::string fits(79, 'a');
    const std::string tooLong(80, 'b');
    ASSERT_TRUE(store.SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmarsh\\Zeb", "CommPath", fits.c_str()));
    ASSERT_TRUE(store.SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmarsh\\Klevo", "CommPath", tooLong.c_str()));
    struct Case {
        const char* name;
        RegistryRoot root;
        const char* key;
        BOOL ok;
        const char* value;
    };
    // The limit of 80 bytes includes the terminator: 79 characters and a NUL just fit, while 80
    // and a NUL make 81 and fail. A failed read must leave the caller's string as it was.
    const Case cases[] = {
        {"fits with its terminator", HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmarsh\\Zeb", TRUE, fits.c_str()},
        {"key spelled in other case", HKEY_LOCAL_MACHINE, "software\\quellmarsh\\ZEB", TRUE, fits.c_str()},
        {"one byte too long", HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmarsh\\Klevo", FALSE, "unchanged"},
        {"other root", HKEY_CURRENT_USER, "SOFTWARE\\Quellmarsh\\Zeb", FALSE, "unchanged"},
        {"missing key", HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmarsh\\Nobody", FALSE, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString value("unchanged");
        EXPECT_EQ(ReadRegistryString(c.root, c.key, "CommPath", value, 80), c.ok);
        EXPECT_EQ(value, CString(c.value));
    }
}

TEST(Profile, DamagedLinesLoseOnlyThemselves)
{
    ConfigHome home;
    std::filesystem::create_directories(home.Path() / "Velkory");
    // The broken lines fail in different ways: no key yet, an unknown root, a dword without hex
    // digits or with nine of them, a bad hex byte, a name not followed by '='. The good value ends
    // in \r\n among \n lines, and 0000002a is 2 * 16 + 10 = 42. The @ line holds the value with
    // the empty name.
    std::ofstream(home.Path() / "Velkory" / "settings.reg", std::ios::binary)
        << "garbage line\n"
           "\"orphan\"=\"before any key\"\n"
           "[HKEY_NOWHERE\\X]\n\"a\"=\"b\"\n"
           "[HKEY_CURRENT_USER\\Software\\K]\n"
           "\"bad dword\"=dword:xyz\n"
           "\"long dword\"=dword:123456789\n"
           "\"bad hex\"=hex:0g,12\n"
           "\"unterminated=\"x\n"
           "\"good\"=dword:0000002a\r\n"
           "@=\"default value\"\n";
    CSettingsStore& store = GetSettingsStore();
    DWORD d = 0;
    EXPECT_TRUE(store.QueryDword(HKEY_CURRENT_USER, "Software\\K", "good", d));
    EXPECT_EQ(d, 42u);
    CString text;
    EXPECT_TRUE(store.QueryString(HKEY_CURRENT_USER, "Software\\K", "", text));
    EXPECT_EQ(text, CString("default value"));
    EXPECT_EQ(store.GetValueNames(HKEY_CURRENT_USER, "Software\\K"), (std::vector<CString>{"good", ""}));
    // Writing keeps what was readable.
    ASSERT_TRUE(store.SetDword(HKEY_CURRENT_USER, "Software\\K", "new", 1));
    EXPECT_TRUE(store.QueryDword(HKEY_CURRENT_USER, "Software\\K", "good", d));
}

TEST(Profile, UnwritableFolderFailsWithoutHarm)
{
    TempDir dir;
    std::ofstream(dir.Path() / "file") << "x";
    // The parent is a regular file, so the folder cannot be created, whatever rights the user
    // running the test has.
    CSettingsStore store((dir.Path() / "file" / "Velkory").string());
    EXPECT_FALSE(store.SetDword(HKEY_CURRENT_USER, "Software\\K", "v", 1));
    DWORD d = 0;
    // A write that failed must not stay visible from memory either.
    EXPECT_FALSE(store.QueryDword(HKEY_CURRENT_USER, "Software\\K", "v", d));
    CProfile profile(&store);
    EXPECT_FALSE(profile.WriteProfileString("S", "e", "v"));
    EXPECT_EQ(profile.GetProfileString("S", "e", "d"), CString("d"));
}

TEST(Profile, TwoProcessesWritingAtOnceLoseNothing)
{
    TempDir dir;
    const std::string folder = (dir.Path() / "Velkory").string();
    constexpr int kEach = 40;
    // Parent and child each build their own store after the fork, so the folder on disk is what
    // connects them.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char* who = child == 0 ? "child" : "parent";
    CSettingsStore store(folder);
    bool ok = true;
    for (int i = 0; i < kEach; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", who, i);
        // The call stands before && so that each write is tried even after an earlier one failed.
        ok = store.SetDword(HKEY_CURRENT_USER, "Software\\Race", name, static_cast<DWORD>(i)) && ok;
    }
    // Leaving through _exit skips the destructor of dir, whose folder the parent still needs, and
    // keeps the child from going on to further tests.
    if (child == 0)
        ::_exit(ok ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(ok);
    // 40 names per process, child0 to child39 and parent0 to parent39, must give 80; fewer would
    // mean that one process overwrote entries of the other.
    EXPECT_EQ(store.GetValueNames(HKEY_CURRENT_USER, "Software\\Race").size(), 2u * kEach);
}
