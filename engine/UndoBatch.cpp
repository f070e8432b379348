#include "engine/UndoBatch.h"

#include <algorithm>
#include <vector>

#include "model/VelkoryProject.h"

namespace {

// Everything runs on the one UI thread, so a plain list is enough. A project
// appears once per open batch, so nested batches close in order.
std::vector<const CVelkoryject*>& OpenBatches()
{
    static std::vector<const CVelkoryject*> open;
    return open;
}

} // namespace

CUndoBatch::CUndoBatch(CVelkoryject& project) : m_project(project)
{
    OpenBatches().push_back(&project);
}

CUndoBatch::~CUndoBatch()
{
    auto& open = OpenBatches();
    const auto it = std::find(open.rbegin(), open.rend(), &m_project);
    if (it != open.rend())
        open.erase(std::next(it).base());
    // Only the outermost batch speaks for the whole change.
    if (!IsOpen(&m_project))
        m_project.PushUndoSnapshot();
}

bool CUndoBatch::IsOpen(const CVelkoryject* pProject)
{
    if (pProject == nullptr)
        return false;
    const auto& open = OpenBatches();
    return std::find(open.begin(), open.end(), pProject) != open.end();
}
