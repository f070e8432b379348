// prjtool: looks into project files through the program's own document.
//   prjtool dump FILE                      the canonical dump
//   prjtool recalc FILE [-o OUT]           schedules as an edit does, dumps, saves
//   prjtool build DESCRIPTION [-o OUT]     builds a project from a description
// Paths, descriptions and dumps are UTF-8; the project's texts are GBK.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "model/NetPlanDoc.h"
#include "model/ProjectDialogs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/TextCodec.h"
#include "tools/prjtool/ProjectBuild.h"
#include "tools/prjtool/ProjectDescription.h"
#include "tools/prjtool/ProjectDump.h"

namespace {

// Messages of the program go to standard error as UTF-8 lines, answered as
// when nobody is there to ask.
class StderrMessageBox : public IMessageBox {
public:
    int Show(const CString& text, const CString&, UINT type, UINT) override
    {
        std::cerr << "prjtool: " << Utf8FromGbk(text) << "\n";
        return DefaultMessageBoxAnswer(type);
    }
};

int Usage()
{
    std::cerr << "usage: prjtool dump FILE\n"
                 "       prjtool recalc FILE [-o OUT]\n"
                 "       prjtool build DESCRIPTION [-o OUT]\n";
    return 2;
}

bool Open(CNetPlanDoc& doc, const std::string& path)
{
    const CString gbkPath = GbkFromUtf8(path);
    if (!doc.OnOpenDocument(gbkPath))
        return false;
    doc.SetPathName(gbkPath);
    return true;
}

bool Save(CNetPlanDoc& doc, const std::string& path)
{
    const CString gbkPath = GbkFromUtf8(path);
    if (!doc.OnSaveDocument(gbkPath))
        return false;
    doc.SetPathName(gbkPath);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    const std::string input = argv[2];
    std::string output;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc && output.empty())
            output = argv[++i];
        else
            return Usage();
    }
    if (command == "dump" && !output.empty())
        return Usage();

    StderrMessageBox messages;
    SetMessageBox(&messages);
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    if (command == "dump" || command == "recalc") {
        if (!Open(doc, input)) {
            std::cerr << "prjtool: cannot open " << input << "\n";
            return 1;
        }
        if (command == "recalc") {
            CVelkoryject& project = doc.GetProject();
            project.BuildWorkOrder();
            project.CalculateSchedule();
            project.Recalculate(TRUE);
        }
    } else if (command == "build") {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::cerr << "prjtool: cannot read " << input << "\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        ProjectDescription description;
        std::string error;
        if (!ParseProjectDescription(text.str(), description, error) || !BuildProject(doc, description, error)) {
            std::cerr << "prjtool: " << input << ": " << error << "\n";
            return 1;
        }
    } else {
        return Usage();
    }

    if (!output.empty() && !Save(doc, output)) {
        std::cerr << "prjtool: cannot save " << output << "\n";
        return 1;
    }
    std::cout << DumpDocument(doc);
    return std::cout.good() ? 0 : 1;
}
