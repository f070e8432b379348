/*
 * Starts without a printer context and deletes the one held at destruction.
 */
#include "platform/ui/PrintInfo.h"

CPrintInfo::CPrintInfo() = default;

CPrintInfo::~CPrintInfo()
{
    if (m_hPrinterDC)
        ::DeleteDC(m_hPrinterDC);
}
