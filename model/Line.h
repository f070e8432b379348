#pragma once
// Base of the arrows of the activity-on-arrow network: a work's arrow
// (CWorkLine) or a dummy arrow standing for relations (CRelatLine). A line's
// position in its project's lines is its id; on file it names its nodes by
// id, in memory by pointer.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"

class CArchive;
class CBaseProject;
class CJoinNode;
class CNode;

// Ids are 32-bit in memory; files hold them in 16 bits, where 0xFFFF means
// unset. NO_ID stands for that in memory.
constexpr int NO_ID = -1;
constexpr int MAX_FILE_ID = 65534;

class CLine : public CObject {
    DECLARE_DYNAMIC(CLine)
public:
    // What the line is, fixed by its class when it is made. The network's
    // walks tell work arrows from dummies on every line they pass; asking
    // the object model costs a virtual call and a walk up the class chain,
    // this costs one byte of the line they read anyway.
    enum class Kind : unsigned char { Other, WorkArrow, Dummy };

    CLine() = default;
    // Copies every scalar field; the node pointers and the project are not
    // copied. The kind stays the one the line was made with.
    CLine& operator=(const CLine& other);

    Kind GetKind() const { return m_kind; }
    BOOL IsWorkArrow() const { return m_kind == Kind::WorkArrow; }
    BOOL IsDummy() const { return m_kind == Kind::Dummy; }

    void Serialize(CArchive& ar) override;

    // The join node when one stands for the end, else the plain node.
    CNode* GetFromNode() const;
    CNode* GetToNode() const;

    // Order of the out-lines of a node before the row layout: 1 this first,
    // 2 other first, 0 equal.
    int Compare(const CLine& other) const;

    DWORD m_nVersion = 1;

private:
    // Sits in the padding after the version, so a line is no larger.
    Kind m_kind = Kind::Other;

public:
    CBaseProject* m_pProject = nullptr;
    int m_nRow = -1;
    int m_bDeleted = 0; // marked for removal by the network compaction; not stored
    CNode* m_pFromNode = nullptr;
    CNode* m_pToNode = nullptr;
    CJoinNode* m_pFromJoinNode = nullptr; // display network only
    CJoinNode* m_pToJoinNode = nullptr;
    // row x layer spacing; -1 for an arrow whose ends share one x (no row).
    int m_nY = -1;
    int m_bPlaced = 0;
    int m_nId = NO_ID;
    int m_nFromId = -1;
    int m_nToId = -1;
    int m_nSpare = 1; // stored and copied only

protected:
    explicit CLine(Kind kind) : m_kind(kind) {}
    // Only a line of the same class copies itself: it keeps that class's kind.
    CLine(const CLine& other);

    void SerializeLinePart(CArchive& ar);
};

using CLineArray = COwnedArray<CLine>;
