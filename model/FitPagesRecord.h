#pragma once
// The own record of the print settings that only fit pages wide and high
// (logic arrow diagram, precedence diagram): both store the same version-1 layout.

#include "model/RecordIo.h"

namespace FitPagesRecord {

inline void Serialize(CArchive& ar, int& nFitPagesWide, int& nFitPagesHigh)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteI32(ar, nFitPagesWide);
        RecordIo::WriteI32(ar, nFitPagesHigh);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    nFitPagesWide = RecordIo::ReadI32(ar);
    nFitPagesHigh = RecordIo::ReadI32(ar);
}

} // namespace FitPagesRecord
