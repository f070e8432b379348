// The two project targets: a whole .prj file by path, and the bytes of its
// "Contents" stream in memory. After a load each dumps the document (every
// stored member read back) and saves its archive again.

#include <vector>

#include "model/NetPlanDoc.h"
#include "platform/core/Exception.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tools/prjtool/ProjectDump.h"

namespace fuzz {

namespace {

void AfterLoad(CNetPlanDoc& doc)
{
    Consume(DumpDocument(doc));
    try {
        const std::vector<BYTE> bytes = doc.StoreToBytes();
        Consume(bytes.data(), bytes.size());
    } catch (CException* e) {
        // Ids that no longer fit the file are refused before anything is written.
        e->Delete();
    }
}

} // namespace

void ProjectFile(const std::uint8_t* data, std::size_t size)
{
    InstallQuietSeams();
    const std::string path = WriteScratchFile(data, size);
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    if (doc.OnOpenDocument(path.c_str()))
        AfterLoad(doc);
}

void ContentsArchive(const std::uint8_t* data, std::size_t size)
{
    InstallQuietSeams();
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    try {
        doc.LoadFromBytes(std::vector<BYTE>(data, data + size));
    } catch (CException* e) {
        e->Delete();
        return;
    }
    AfterLoad(doc);
}

} // namespace fuzz
