/*
 * Hands out a generated project, taken from a kept copy on disk when that copy reproduces it
 * exactly and generated anew otherwise. A kept project is two files: its saved bytes, and a text
 * of state that is compared beside them. An opened copy is used only if saving it again gives the
 * same bytes and UnsavedState the same text, so a stale or damaged copy leads to a new generation.
 * The text is also input: RestoreLineOrder parses its node lines, so writer and parser must agree
 * on the format.
 */
#include "bench/GeneratedProjectCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/NetworkRows.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/SuperNode.h"
#include "platform/core/Archive.h"
#include "platform/core/Exception.h"
#include "platform/core/MemFile.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const CString& text)
{
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Writes one line: the name, then each element after a space. An empty array still gives its line,
// which RestoreLineOrder reads as an empty list.
template <class Array, class Write>
void List(std::ostream& out, const char* name, const Array& array, Write&& write)
{
    out << name;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        out << ' ';
        write(array.GetAt(i));
    }
    out << '\n';
}

// The bytes the newest snapshot's base part is saved as, folded into one
// number: the snapshot is kept in a form of its own, and what it restores is
// what counts.
size_t SnapshotFingerprint(CVelkoryject& project)
{
    // Without a current snapshot there is nothing to copy, and the fingerprint is 0.
    if (project.m_nUndoIndex < 0)
        return 0;
    const std::unique_ptr<CBaseProject> copy = project.m_arrUndo.GetAt(project.m_nUndoIndex)->MakeCopy();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The qualified call picks the base class's version even if Serialize is virtual, so only
        // the base part is written.
        copy->CBaseProject::Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE>& bytes = file.GetBytes();
    // The next work code is folded in too, so it counts even where the bytes are equal. A standard
    // library that hashes differently only makes the kept text mismatch, which ends in a new
    // generation.
    return std::hash<std::string_view>{}(
               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ^
           static_cast<size_t>(copy->m_nNextWorkCode);
}

// Gives false when the file cannot be opened or reading breaks off; an empty file counts as read.
bool ReadFile(const fs::path& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written beside the final name and renamed, so a run stopped halfway
// leaves nothing that looks kept.
bool WriteFile(const fs::path& path, const void* data, size_t size)
{
    fs::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // The flush brings a failed write, such as on a full disk, to light before the rename. The
        // stream closes at the end of this block, so the file is no longer open when it is
        // renamed.
        if (!out.flush())
            return false;
    }
    std::error_code error;
    // Replaces a file already kept under this name. The form with an error code reports failure
    // without throwing.
    fs::rename(partial, path, error);
    return !error;
}

// The lists of arrows a node arrives and leaves by are not saved; reading
// lists them in the order of the arrows, the entry in the order it linked
// them, and the network regeneration follows that order. The state lists
// them as "node ID", " in IDS", " out IDS".
void RestoreLineOrder(CVelkoryject& project, const std::string& state)
{
    // For example, "node 4" followed by " in 7 2" makes arrows 7 and 2 the arriving arrows of node
    // 4 in that order, where reading alone would have listed 2 before 7.
    std::istringstream lines(state);
    std::string line;
    CNode* node = nullptr;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "node") {
            int id = NO_ID;
            words >> id;
            // Ids serve as indexes, so a node must sit at the index equal to its id. A mismatch
            // means the text does not fit this project, and the exception makes Open return null.
            if (id < 0 || id >= project.m_arrNodes.GetSize() || project.m_arrNodes.GetAt(id)->m_nId != id)
                AfxThrowArchiveException(CArchiveException::badIndex);
            node = project.m_arrNodes.GetAt(id);
            continue;
        }
        // Lines of other kinds are passed over. An in or out line belongs to the last node line
        // before it.
        if (node == nullptr || (word != "in" && word != "out"))
            continue;
        const bool in = word == "in";
        CLinePtrArray& list = in ? node->m_arrInLines : node->m_arrOutLines;
        CLinePtrArray ordered;
        int id = NO_ID;
        while (words >> id) {
            if (id < 0 || id >= project.m_arrLines.GetSize())
                AfxThrowArchiveException(CArchiveException::badIndex);
            CLine* arrow = project.m_arrLines.GetAt(id);
            // An arrow in an in list must end at this node, and one in an out list must start
            // there.
            if (arrow->m_nId != id || (in ? arrow->m_pToNode : arrow->m_pFromNode) != node)
                AfxThrowArchiveException(CArchiveException::badIndex);
            ordered.Add(arrow);
        }
        // The list may only be reordered, so its length has to stay the same.
        if (ordered.GetSize() != list.GetSize())
            AfxThrowArchiveException(CArchiveException::badIndex);
        list.RemoveAll();
        list.Append(ordered);
    }
}

// The project opened from saved bytes with the node arrow lists of the
// state, or null when they cannot be read.
std::unique_ptr<GeneratedProject> Open(int works, const std::vector<BYTE>& saved, const std::string& state)
{
    try {
        return std::make_unique<GeneratedProject>(
            works, saved, [&state](CVelkoryject& project) { RestoreLineOrder(project, state); });
    } catch (CException* e) {
        // The exception arrives by pointer and is released here. Only exceptions of this family
        // turn into null; others pass on to the caller.
        e->Delete();
        return nullptr;
    }
}

} // namespace

// Writes the state as text, one line per item, for comparison by plain equality. Anything added
// here takes part in the test that decides whether a kept copy is used, and changing the format
// makes copies kept earlier mismatch.
std::string UnsavedState(CVelkoryject& project)
{
    std::ostringstream out;
    out << "next-code " << project.m_nNextWorkCode << '\n';
    out << "undo " << project.m_arrUndo.GetSize() << ' ' << project.m_nUndoIndex << ' '
        << SnapshotFingerprint(project) << '\n';
    out << "current " << (project.m_pCurrentWork != nullptr ? Text(project.m_pCurrentWork->m_strCode) : "-") << '\n';
    // With no rows kept, Matches is not called and both numbers are 0.
    const NetworkRows* rows = NetworkRows::Kept(project);
    out << "rows-kept " << (rows != nullptr) << ' ' << (rows != nullptr && rows->Matches(project)) << '\n';
    auto id = [&out](const auto* element) { out << element->m_nId; };
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        const CNode* node = project.m_arrNodes.GetAt(i);
        out << "node " << node->m_nId << '\n';
        List(out, " in", node->m_arrInLines, id);
        List(out, " out", node->m_arrOutLines, id);
    }
    // A node with id 12 at x 300, row 4, ordinal 1 is written as "12@300,4,1".
    List(out, "display-nodes", project.m_arrDisplayNodes, [&out](const CNode* node) {
        out << node->m_nId << '@' << node->m_nX << ',' << node->m_nRow << ',' << node->m_nOrdinal;
    });
    List(out, "display-lines", project.m_arrDisplayLines, id);
    List(out, "flat-works", project.m_arrFlatWorks, [&out](const CWork* work) { out << Text(work->m_strCode); });
    out << "numbered " << (project.m_pFirstNode != nullptr ? project.m_pFirstNode->m_nId : NO_ID) << ' '
        << (project.m_pLastNode != nullptr ? project.m_pLastNode->m_nId : NO_ID) << '\n';
    out << "refresh " << project.m_bScaleArrowRefresh << ' ' << project.m_bGantRefresh << '\n';
    const CGantViewDoc& outline = project.GetGantViewDoc();
    out << "outline";
    for (int i = 0; i < outline.GetRowCount(); ++i)
        out << ' ' << Text(outline.GetRow(i)->GetWorkCode());
    out << '\n';
    return out.str();
}

std::unique_ptr<GeneratedProject> GeneratedOrKept(int works, ProjectShape shape)
{
    // An unset variable is treated like an empty one: the project is generated and no file is read
    // or written.
    const char* directory = std::getenv("VELKORY_BENCH_CACHE");
    return GeneratedOrKept(works, shape, directory != nullptr ? directory : "", true).project;
}

KeptProject GeneratedOrKept(int works, ProjectShape shape, const std::string& directory, bool tell)
{
    if (directory.empty())
        return {std::make_unique<GeneratedProject>(works, shape)};
    // A shape named S with 500 works at generator version 2 gives S-500-g2. Raising the version
    // leaves files of the earlier one unread, which is needed when the generator's output changes.
    const std::string name =
        std::string(ShapeName(shape)) + "-" + std::to_string(works) + "-g" + std::to_string(kGeneratorVersion);
    const fs::path projectPath = fs::path(directory) / (name + ".project");
    const fs::path statePath = fs::path(directory) / (name + ".state");
    auto say = [&](const std::string& what) {
        if (tell)
            std::cerr << "generated project " << name << ": " << what << '\n';
    };

    std::string kept;
    std::string keptState;
    if (ReadFile(projectPath, kept) && ReadFile(statePath, keptState)) {
        const std::vector<BYTE> saved(kept.begin(), kept.end());
        std::unique_ptr<GeneratedProject> opened = Open(works, saved, keptState);
        // Both comparisons are needed: equal bytes say nothing of the arrow order in the nodes,
        // the display lists or the undo position, which the text covers.
        if (opened != nullptr && opened->Save() == saved && UnsavedState(opened->project) == keptState) {
            say("opened from " + projectPath.string());
            return {std::move(opened), true};
        }
        say("the kept project differs from what opening it gives; generating it again");
    }

    auto generated = std::make_unique<GeneratedProject>(works, shape);
    std::vector<BYTE> saved;
    try {
        saved = generated->Save();
    } catch (CException* e) {
        // A network with more nodes or arrows than the file's ids can number
        // cannot be saved, so it cannot be kept either.
        e->Delete();
        say("cannot be saved; not kept");
        return {std::move(generated)};
    }
    const std::string state = UnsavedState(generated->project);
    // A trial opening before anything is written, with the same test a later run applies. A
    // project that would fail it then is not kept, and the generated one is returned in either
    // case.
    std::unique_ptr<GeneratedProject> opened = Open(works, saved, state);
    if (opened == nullptr || opened->Save() != saved || UnsavedState(opened->project) != state) {
        say("an opened copy would differ from the generated project; not kept");
        return {std::move(generated)};
    }
    // Errors from these two calls are not examined; a directory that could not be made shows up as
    // a failed write. Removing the old state first keeps it from being paired with a new project
    // file if the run stops between the two writes.
    std::error_code error;
    fs::create_directories(directory, error);
    // The state goes last: a project file without it is not opened.
    fs::remove(statePath, error);
    if (!WriteFile(projectPath, saved.data(), saved.size()) ||
        !WriteFile(statePath, state.data(), state.size())) {
        say("could not be kept in " + directory);
        return {std::move(generated)};
    }
    say("generated and kept in " + projectPath.string());
    return {std::move(generated)};
}
