#pragma once
// What the model tells the document it belongs to: that views must be
// updated and that the project has been changed. The document implements
// this; a project holds a pointer to it (null while it belongs to none), and
// tests give the project a recording one.

#include "platform/core/WinTypes.h"

class CObject;

class IDocumentEvents {
public:
    virtual ~IDocumentEvents() = default;
    // Every view except pSender updates itself; lHint and pHint say what
    // changed (0 and null: everything).
    virtual void UpdateAllViews(const void* pSender, LPARAM lHint = 0, CObject* pHint = nullptr) = 0;
    virtual void SetModifiedFlag(BOOL bModified = TRUE) = 0;
    virtual BOOL IsModified() const = 0;
};
