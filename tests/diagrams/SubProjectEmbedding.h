#pragma once
// A sub-project for the diagram tests: a project file of the works a
// builder adds, embedded in a work of the main project as an expanded
// sub-project, as the import command does.

#include <functional>

#include "model/ChildProject.h"
#include "model/NetPlanDoc.h"
#include "model/SubProjectDialogArgs.h"
#include "platform/core/CompoundFile.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/OneFileDialog.h"
#include "tests/support/ScriptedDialogs.h"

// The file is written at path; the sub-project starts on the given date.
// TRUE when the project took it.
inline bool EmbedSubProject(CVelkoryject& project, CWork& work, const CString& path, const COleDateTime& start,
                            const std::function<void(EditingBuilder&)>& build)
{
    CNetPlanDoc source;
    source.m_bAutoDelete = FALSE;
    source.GetProject().InitNewProject();
    source.GetProject().m_planInfo.SetPlanStart(start);
    EditingBuilder sub(source.GetProject());
    build(sub);
    CCompoundFile::WriteContents(path, source.StoreToBytes());
    OneFile file(path);
    ScriptedDialogs dialogs;
    dialogs.On(IDD_IMPORT_MODE, [](CDialogArgs& args) -> INT_PTR {
        static_cast<CImportModeDlgArgs&>(args).m_nMode = CImportModeDlgArgs::modeEmbed;
        return IDOK;
    });
    return project.ImportSubProject(&work) != FALSE;
}
