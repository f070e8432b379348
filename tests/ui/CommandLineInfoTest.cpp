/*
 * Checks how the arguments of a program become a shell command, a file name, run flags and printer
 * details. Parse gives a temporary application a program name followed by the case's arguments and
 * returns the filled result. The shell command must be preset before parsing, because the outcome
 * depends on it: the table starts from "nothing", while the second test starts from "new
 * document". The last test covers the conversion of text from UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/WinApp.h"

namespace {

struct Case {
    const char* name;
    std::vector<const char*> args;
    CCommandLineInfo::ShellCommand command;
    const char* file;
    BOOL embedded;
    BOOL automated;
    const char* printer;
    const char* port;
};

CCommandLineInfo Parse(const std::vector<const char*>& args, CCommandLineInfo::ShellCommand preset)
{
    CWinApp app;
    // The first argument is the program's name, as in main, so the case's own arguments start at
    // index 1.
    std::vector<const char*> argv{"velkory"};
    argv.insert(argv.end(), args.begin(), args.end());
    app.SetCommandLine(static_cast<int>(argv.size()), argv.data());
    CCommandLineInfo info;
    // Set before parsing: a file name alone turns FileNew into FileOpen but leaves FileNothing as
    // it is.
    info.m_nShellCommand = preset;
    app.ParseCommandLine(info);
    return info;
}

TEST(CommandLineInfo, SwitchesAndFileNames)
{
    // Parsed as the program parses it: with nothing asked for by default.
    const Case cases[] = {
        {"nothing", {}, CCommandLineInfo::FileNothing, "", FALSE, FALSE, "", ""},
        {"a file alone stays nothing", {"a.prj"}, CCommandLineInfo::FileNothing, "a.prj", FALSE, FALSE, "", ""},
        {"an absolute path is a file", {"/home/plan/a.prj"}, CCommandLineInfo::FileNothing, "/home/plan/a.prj", FALSE,
         FALSE, "", ""},
        {"a root file named like no switch", {"/pp"}, CCommandLineInfo::FileNothing, "/pp", FALSE, FALSE, "", ""},
        {"embedding", {"/Embedding"}, CCommandLineInfo::FileNothing, "", TRUE, FALSE, "", ""},
        {"automation with a dash", {"-automation"}, CCommandLineInfo::FileNothing, "", FALSE, TRUE, "", ""},
        {"print", {"/p", "a.prj"}, CCommandLineInfo::FilePrint, "a.prj", FALSE, FALSE, "", ""},
        {"print in capitals", {"/P", "a.prj"}, CCommandLineInfo::FilePrint, "a.prj", FALSE, FALSE, "", ""},
        {"print to", {"/pt", "a.prj", "Office", "drv", "port1"}, CCommandLineInfo::FilePrintTo, "a.prj", FALSE, FALSE,
         "Office", "port1"},
        {"dde", {"/dde"}, CCommandLineInfo::FileDDE, "", FALSE, FALSE, "", ""},
        {"unregister", {"/Unregister"}, CCommandLineInfo::AppUnregister, "", FALSE, FALSE, "", ""},
        {"unregserver", {"-unregserver"}, CCommandLineInfo::AppUnregister, "", FALSE, FALSE, "", ""},
        {"an unknown dash switch is ignored", {"-x", "b.prj"}, CCommandLineInfo::FileNothing, "b.prj", FALSE, FALSE, "",
         ""},
        {"the first file counts", {"a.prj", "b.prj"}, CCommandLineInfo::FileNothing, "a.prj", FALSE, FALSE, "", ""},
    };
    // A slash word that is no known switch, such as "/pp", counts as a file, since absolute paths
    // begin the same way; an unknown dash word is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CCommandLineInfo info = Parse(c.args, CCommandLineInfo::FileNothing);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_STREQ(info.m_strFileName.GetString(), c.file);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        EXPECT_EQ(info.m_bRunAutomated, c.automated);
        // The splash flag has no column of its own: it is off when either the embedded or the
        // automated flag is on.
        EXPECT_EQ(info.m_bShowSplash, !c.embedded && !c.automated);
        // Print-to takes file, printer, driver and port in that order. The driver, "drv" in the
        // table, is not compared.
        EXPECT_STREQ(info.m_strPrinterName.GetString(), c.printer);
        EXPECT_STREQ(info.m_strPortName.GetString(), c.port);
    }
}

TEST(CommandLineInfo, AFileAloneOpensWhenANewDocumentWasTheDefault)
{
    EXPECT_EQ(Parse({"a.prj"}, CCommandLineInfo::FileNew).m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(Parse({}, CCommandLineInfo::FileNew).m_nShellCommand, CCommandLineInfo::FileNew);
}

TEST(CommandLineInfo, ArgumentsArriveAsGbk)
{
    // The escapes are the UTF-8 bytes of 二号, three for each character; they must arrive converted
    // to the encoding of the program's own strings.
    const CCommandLineInfo info = Parse({"/tmp/\xE4\xBA\x8C\xE5\x8F\xB7.prj"}, CCommandLineInfo::FileNothing);
    EXPECT_STREQ(info.m_strFileName.GetString(), "/tmp/二号.prj");
}

} // namespace
