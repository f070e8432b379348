#pragma once
// Settings of the precedence (activity-on-node) diagram, stored inside the
// plan settings.

#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class CPertSeting : public CObject
{
    DECLARE_SERIAL(CPertSeting)
public:
    CPertSeting();
    void Serialize(CArchive& ar) override;

    // Stores n when n > 20 and returns TRUE; otherwise stores 20 and returns
    // FALSE, which ends the precedence frame's fit-to-pages narrowing.
    BOOL SetColumnSpacing(int n);
    int GetColumnSpacing() const { return m_nColumnSpacing; }

    // Relation line style 0, 1, 2 -> link code 1, 2, 3; anything else 0.
    static int GetLinkStyleCode(int nStyle);

    DWORD m_nVersion;
    int m_nLinkStyle;        // 0 direct, 1 shared, 2 separate
    BOOL m_bShowDuration;    // stored as one byte
    int m_nTemplateIndex;    // index of the node-box template
    int m_nRowSpacing;
    int m_nColumnSpacing;
};
