#include "charts/ShownWorks.h"

#include "charts/GantRowWalk.h"

void CShownWorks::Collect(const CGantViewDoc& doc)
{
    m_works.clear();
    m_works.reserve(static_cast<size_t>(doc.GetRowCount()));
    WalkGantRows(doc, [this](int, const CSuperNode& row, int, int) {
        if (IsBarRow(row))
            m_works.insert(row.GetWork());
    });
}
