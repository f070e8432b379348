/*
 * Stores each view update in call order and counts the calls that set the modified flag, until
 * Reset clears both along with the flag.
 */
#pragma once
// A document stand-in that records the view updates asked for and keeps the
// modified flag.

#include <vector>

#include "platform/core/DocumentEvents.h"

class RecordingDocumentEvents : public IDocumentEvents {
public:
    struct Update {
        // Kept as passed and not owned, so it may dangle once the sender is gone.
        const void* sender;
        LPARAM hint;
        CObject* hintObject;
    };

    void UpdateAllViews(const void* pSender, LPARAM lHint = 0, CObject* pHint = nullptr) override
    {
        m_updates.push_back(Update{pSender, lHint, pHint});
    }
    void SetModifiedFlag(BOOL bModified = TRUE) override
    {
        m_modified = bModified;
        // Counts calls that clear the flag too: TRUE then FALSE leaves the flag FALSE and the
        // count at 2.
        ++m_modifiedCalls;
    }
    BOOL IsModified() const override { return m_modified; }

    const std::vector<Update>& GetUpdates() const { return m_updates; }
    int GetModifiedCalls() const { return m_modifiedCalls; }
    void Reset()
    {
        m_updates.clear();
        m_modified = FALSE;
        m_modifiedCalls = 0;
    }

private:
    std::vector<Update> m_updates;
    BOOL m_modified = FALSE;
    int m_modifiedCalls = 0;
};
