/*
 * Stores and loads the test records, builds a sample tree of them and loads such a tree while
 * turning an archive exception into a plain cause code. Each Serialize handles both directions,
 * and the order of its fields is the format, so storing and loading must stay in step. A node
 * passes the archive on to its arrays, its map and its embedded leaf, which leads recursively
 * through the whole tree. The node owns its leaves and children and deletes them in its
 * destructor.
 */
#include "tests/core/ArchiveTestRecords.h"

// VERSIONABLE_SCHEMA is a flag for the reader and isn't stored: the stream carries the plain
// schema number 1.
IMPLEMENT_SERIAL(CTestTiny, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CTestLeaf, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CTestNode, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CTestStrict, CObject, 3)

void CTestTiny::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

void CTestLeaf::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The version goes first because loading needs it to decide which of the later fields
        // exist.
        ar << m_version << m_name << m_date << m_flags;
        if (m_version >= 2) {
            ar << m_span;
            ar.Write(&m_raw, sizeof m_raw);
        }
        ar << m_amount;
        return;
    }
    ar >> m_version;
    // Checked before anything else is read, since the layout behind an unknown version can't be
    // known.
    if (m_version != 1 && m_version != 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_name >> m_date >> m_flags;
    if (m_version >= 2) {
        ar >> m_span;
        ar.Read(&m_raw, sizeof m_raw);
    }
    // Comes after the optional part, so in a version 1 record it follows the flags directly.
    ar >> m_amount;
}

CTestNode::~CTestNode()
{
    // Slots may be null, as in the sample tree; deleting a null pointer does nothing.
    for (INT_PTR i = 0; i < m_leaves.GetSize(); ++i)
        delete m_leaves[i];
    // GetNextAssoc moves pos on before the child is deleted. Deleting a child runs this destructor
    // again for its own subtree.
    for (POSITION pos = m_children.GetStartPosition(); pos;) {
        CString key;
        CTestNode* pChild = nullptr;
        m_children.GetNextAssoc(pos, key, pChild);
        delete pChild;
    }
}

void CTestNode::Serialize(CArchive& ar)
{
    DWORD version = 1;
    if (ar.IsStoring()) {
        ar << version << m_title;
    } else {
        ar >> version;
        if (version != 1)
            AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> m_title;
    }
    m_leaves.Serialize(ar);
    m_children.Serialize(ar);
    m_widths.Serialize(ar);
    m_notes.Serialize(ar);
    // Called directly rather than through the object operators, so the embedded leaf has no tag or
    // class name and takes no number.
    m_embedded.Serialize(ar);
}

void CTestStrict::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

namespace {

CTestLeaf* MakeLeaf(const char* name, double day, int raw)
{
    auto* pLeaf = new CTestLeaf;
    pLeaf->m_name = name;
    pLeaf->m_date.m_dt = day;
    pLeaf->m_span.m_span = day / 7.0;
    pLeaf->m_flags = static_cast<WORD>(raw * 3);
    pLeaf->m_raw = raw;
    pLeaf->m_amount = day * 1.5;
    return pLeaf;
}

} // namespace

CTestNode* MakeTestTree()
{
    auto* pRoot = new CTestNode;
    pRoot->m_title = "工程甲";
    pRoot->m_leaves.Add(MakeLeaf("基础工程", 45362.25, 7));
    pRoot->m_leaves.Add(MakeLeaf("", -1.25, -1));
    pRoot->m_leaves.Add(nullptr);
    pRoot->m_widths.Add(30);
    pRoot->m_widths.Add(0xFFFF);
    pRoot->m_notes.Add("备注");
    pRoot->m_notes.Add(CString('x', 300));
    pRoot->m_embedded.m_name = "embedded";
    pRoot->m_embedded.m_date.m_status = COleDateTime::null;
    for (int i = 1; i <= 3; ++i) {
        auto* pChild = new CTestNode;
        pChild->m_title.Format("子工程%d", i);
        pChild->m_leaves.Add(MakeLeaf("木工班组", 45000.0 + i, i));
        // Only the second child gets a child of its own, which makes the tree three levels deep.
        if (i == 2) {
            auto* pGrandChild = new CTestNode;
            pGrandChild->m_title = "孙";
            pGrandChild->m_leaves.Add(MakeLeaf("leaf", 1.0, 100));
            pChild->m_children.SetAt("g", pGrandChild);
        }
        CString key;
        key.Format("%d", i);
        pRoot->m_children.SetAt(key, pChild);
    }
    return pRoot;
}

int TryLoadNode(const std::vector<BYTE>& bytes, CTestNode** ppNode)
{
    CTestNode* pNode = nullptr;
    try {
        LoadBytes(bytes, [&](CArchive& ar) { ar >> pNode; });
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    // On success the caller becomes the owner, or the node is deleted here when nobody asked for
    // it. After an exception *ppNode is left untouched.
    if (ppNode)
        *ppNode = pNode;
    else
        delete pNode;
    return CArchiveException::none;
}
