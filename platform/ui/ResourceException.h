#pragma once
// Thrown (by pointer) when a window or drawing object the program needs
// cannot be made.

#include "platform/core/Exception.h"

class CResourceException : public CException {
public:
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override
    {
        CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
        static const char kText[] = "A window resource could not be created.";
        if (!lpszError || nMaxError == 0)
            return TRUE;
        UINT i = 0;
        for (; i + 1 < nMaxError && kText[i]; ++i)
            lpszError[i] = kText[i];
        lpszError[i] = '\0';
        return TRUE;
    }
};

[[noreturn]] inline void AfxThrowResourceException() { throw new CResourceException; }
