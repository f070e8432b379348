#pragma once
// Base of the exceptions the program throws by pointer, as the class library
// did: the catcher owns the object and ends it with Delete().

#include "platform/core/WinTypes.h"

class CException {
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    virtual ~CException() = default;

    // Frees an exception that was thrown with new. Exceptions built on the
    // stack (m_bAutoDelete false) survive the call.
    void Delete()
    {
        if (m_bAutoDelete)
            delete this;
    }

    // Copies a short description into the buffer (always terminated when
    // nMaxError > 0). Returns FALSE when there is nothing to say.
    virtual BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const
    {
        if (pnHelpContext)
            *pnHelpContext = 0;
        if (lpszError && nMaxError > 0)
            lpszError[0] = '\0';
        return FALSE;
    }

    BOOL m_bAutoDelete = TRUE;
};
