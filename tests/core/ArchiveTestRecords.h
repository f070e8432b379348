#pragma once
// Serialisable records used only by the archive tests. They follow the
// program's record rules: a u32 record version first, owned elements deleted
// by their owner, an unknown version refused.

#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/core/Object.h"
#include "platform/core/ObArray.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/StringArray.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrArray.h"
#include "platform/core/TypedPtrMap.h"
#include "platform/core/WordArrays.h"

// A record of one number.
class CTestTiny : public CObject {
    DECLARE_SERIAL(CTestTiny)
public:
    CTestTiny() = default;
    explicit CTestTiny(DWORD value) : m_value(value) {}
    void Serialize(CArchive& ar) override;

    DWORD m_value = 0;
};

// A record with every kind of plain field. Version 2 adds the span and the
// raw number; version 1 records keep their defaults.
class CTestLeaf : public CObject {
    DECLARE_SERIAL(CTestLeaf)
public:
    void Serialize(CArchive& ar) override;

    DWORD m_version = 2;
    CString m_name;
    COleDateTime m_date;
    COleDateTimeSpan m_span;
    WORD m_flags = 0;
    int m_raw = 0; // stored as its 4 bytes in memory
    double m_amount = 0.0;
};

// A record that owns nested objects: an array of leaves, a map of child
// nodes, number and text arrays and an embedded leaf record.
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    CTestNode() = default;
    ~CTestNode() override;
    void Serialize(CArchive& ar) override;

    CString m_title;
    CTypedPtrArray<CObArray, CTestLeaf*> m_leaves;
    CTypedPtrMap<CMapStringToOb, CString, CTestNode*> m_children;
    CWordArray m_widths;
    CStringArray m_notes;
    CTestLeaf m_embedded;
};

// A class whose schema is not versionable: only schema 3 can be read.
class CTestStrict : public CObject {
    DECLARE_SERIAL(CTestStrict)
public:
    void Serialize(CArchive& ar) override;
    DWORD m_value = 0;
};

// A project-like tree with nested arrays, maps, texts and dates.
CTestNode* MakeTestTree();

// The bytes an archive writes, and an archive reading them back.
template <class Fn>
std::vector<BYTE> StoreBytes(Fn&& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Detach();
}

template <class Fn>
void LoadBytes(const std::vector<BYTE>& bytes, Fn&& read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Close();
}

// Reads a CTestNode stored as an object reference; returns the cause of the
// archive exception, or CArchiveException::none (and the node) when it loaded.
int TryLoadNode(const std::vector<BYTE>& bytes, CTestNode** ppNode = nullptr);
