// Resource records: the stored field orders, words that are read and
// ignored, and byte-exact round trips of whatever a file holds.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ActualRes.h"
#include "model/ActuralPrice.h"
#include "model/BudgetRes.h"
#include "model/CurveValue.h"
#include "model/PlanRes.h"
#include "model/ProjectRecordClasses.h"
#include "model/Res.h"
#include "model/ResCurve.h"
#include "model/ResGraph.h"
#include "model/ResGroup.h"
#include "model/ResInGroup.h"
#include "model/ResLimit.h"
#include "model/ResUnit.h"
#include "model/Resource.h"
#include "model/Work.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Close pushes out what the archive still buffers, so the bytes are taken from the file only
    // after it.
    ar.Close();
    return file.GetBytes();
}

// Bytes left unread are not reported here; the tests notice a wrong read by storing the loaded
// object again and comparing.
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Builds the expected bytes by chained calls, each adding to the end and returning the same
// object. Numbers are copied as they lie in memory, so U32(1) adds 01 00 00 00 on a little-endian
// machine.
class Expect {
public:
    Expect& U32(DWORD v) { return Raw(&v, 4); }
    Expect& U16(WORD v) { return Raw(&v, 2); }
    Expect& Text(const char* s) 
    {
        // A text is one length byte and its characters without the closing zero, so "R" becomes 01
        // 52. This form holds for short texts only, as CArchive writes a longer prefix from 255
        // characters on.
        const BYTE length = static_cast<BYTE>(std::strlen(s));
        Raw(&length, 1);
        return Raw(s, length);
    }
    Expect& Date(const COleDateTime& d) { return U32(static_cast<DWORD>(d.m_status)).Raw(&d.m_dt, 8); }
    Expect& Span(const COleDateTimeSpan& s) { return U32(static_cast<DWORD>(s.m_status)).Raw(&s.m_span, 8); }
    Expect& Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    Bytes bytes;
};

void FillRes(CRes& res)
{
    res.m_strCode = "R";
    res.m_nValue1 = 11;
    res.m_nValue2 = 22;
    res.m_nValue3 = 33;
}

Expect ResPart()
{
    // Version 1, number 1, the code, number 3, number 2 and an empty list's count come to 20
    // bytes: 4 + 4 + 2 + 4 + 4 + 2. The chain returns a reference to a temporary, so its content
    // is moved out before the temporary goes.
    return std::move(Expect().U32(1).U32(11).Text("R").U32(33).U32(22).U16(0));
}

class ResourceRecords : public ::testing::Test {
protected:
    // Nested records are read back by class name, so the classes have to be known before a test
    // loads anything.
    void SetUp() override { RegisterProjectRecordClasses(); }
};

} // namespace

TEST_F(ResourceRecords, EachRecordKeepsItsStoredFieldOrder)
{
    const COleDateTime date(45362.25);
    const COleDateTimeSpan span(1.5);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CObject>()> make;
        Bytes expected;
    };
    const Case cases[] = {
        {"resource: int 1, code, int 3, int 2, list",
         [] {
             auto r = std::make_unique<CRes>();
             FillRes(*r);
             return r;
         },
         ResPart().bytes},
        {"planned: the base part, then its version again",
         [] {
             auto r = std::make_unique<CPlanRes>();
             FillRes(*r);
             return r;
         },
         ResPart().U32(1).bytes},
        {"budget: its own version, then the base part",
         [] {
             auto r = std::make_unique<CBudgetRes>();
             FillRes(*r);
             return r;
         },
         Expect().U32(1).Raw(ResPart().bytes.data(), ResPart().bytes.size()).bytes},
        {"actual: its own numbers backwards, no base part",
         [] {
             // FillRes sets the base fields as well, yet none is expected in the bytes, so the
             // case would catch a base part written by mistake. The row reads version 1, then 3, 2
             // and 1.
             auto r = std::make_unique<CActualRes>();
             FillRes(*r);
             r->m_nActual1 = 1;
             r->m_nActual2 = 2;
             r->m_nActual3 = 3;
             return r;
         },
         Expect().U32(1).U32(3).U32(2).U32(1).bytes},
        {"price: amount, date",
         [date] {
             auto r = std::make_unique<CActuralPrice>();
             r->m_nAmount = 500;
             r->m_date = date;
             return r;
         },
         Expect().U32(1).U32(500).Date(date).bytes},
        {"curve value: int 2, short 2, int 3, date, int 1, short 3, short 1",
         [date] {
             // The ints are 1 to 3 and the shorts 10 to 30, so each number after the version names
             // its field: 20 is short 2 and the last 10 is short 1.
             auto r = std::make_unique<CCurveValue>();
             r->m_nValue1 = 1;
             r->m_nValue2 = 2;
             r->m_nValue3 = 3;
             r->m_date = date;
             r->m_wValue1 = 10;
             r->m_wValue2 = 20;
             r->m_wValue3 = 30;
             return r;
         },
         Expect().U32(1).U32(2).U16(20).U32(3).Date(date).U32(1).U16(30).U16(10).bytes},
        {"curve: name, ints 6 5 2 1 3 4 7, lists 3 1 2",
         [] {
             auto r = std::make_unique<CResCurve>();
             r->m_strName = "C";
             // m_nValues[i] holds i + 1, so the expected 6 is m_nValues[5] and the row spells out
             // the stored order.
             for (int i = 0; i < 7; ++i)
                 r->m_nValues[i] = i + 1;
             // Only list 1 gets an entry, a null one. The final words are then 0 for the empty
             // list 3, 1 for the count of list 1, 0 for its null entry and 0 for the empty list 2.
             r->m_arrItems1.Add(nullptr);
             return r;
         },
         Expect().U32(1).Text("C").U32(6).U32(5).U32(2).U32(1).U32(3).U32(4).U32(7).U16(0).U16(1).U16(0).U16(0).bytes},
        {"graph: the version alone", [] { return std::make_unique<CResGraph>(); }, Expect().U32(1).bytes},
        {"group: text 1, int, text 2, text 3, members",
         [] {
             auto r = std::make_unique<CResGroup>();
             r->m_strText1 = "a";
             r->m_strText2 = "b";
             r->m_strText3 = "c";
             r->m_nValue = 9;
             return r;
         },
         Expect().U32(1).Text("a").U32(9).Text("b").Text("c").U16(0).bytes},
        {"group member: code, int",
         [] {
             auto r = std::make_unique<CResInGroup>();
             r->m_strCode = "g";
             r->m_nValue = 4;
             return r;
         },
         Expect().U32(1).Text("g").U32(4).bytes},
        {"limit: int 2, int 1, date",
         [date] {
             auto r = std::make_unique<CResLimit>();
             r->m_nValue1 = 1;
             r->m_nValue2 = 2;
             r->m_date = date;
             return r;
         },
         Expect().U32(1).U32(2).U32(1).Date(date).bytes},
        {"resource record: int 1, text 1, text 2, int 2, text 3, lists 1 and 2",
         [] {
             auto r = std::make_unique<CResource>();
             r->m_nValue1 = 1;
             r->m_nValue2 = 2;
             r->m_strText1 = "a";
             r->m_strText2 = "b";
             r->m_strText3 = "c";
             return r;
         },
         Expect().U32(1).U32(1).Text("a").Text("b").U32(2).Text("c").U16(0).U16(0).bytes},
        {"unit: int, span",
         [span] {
             auto r = std::make_unique<CResUnit>();
             r->m_nValue = 8;
             r->m_span = span;
             return r;
         },
         Expect().U32(1).U32(8).Span(span).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CObject> record = c.make();
        const Bytes bytes = Store([&](CArchive& ar) { record->Serialize(ar); });
        EXPECT_EQ(bytes, c.expected);

        // The loaded object is made through the runtime class, as an archive does it, so the case
        // also proves that the class can be created that way.
        std::unique_ptr<CObject> loaded(record->GetRuntimeClass()->CreateObject());
        ASSERT_NE(loaded, nullptr);
        Load(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
        // A field read into the wrong place would come out elsewhere when stored again, so equal
        // bytes show that reading and writing agree.
        EXPECT_EQ(Store([&](CArchive& ar) { loaded->Serialize(ar); }), bytes);
    }
}

TEST_F(ResourceRecords, IgnoredWordsAreReadAndWrittenBackAsVersionOne)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CObject>()> make;
        std::size_t offset;
    };
    // The offset is where the ignored word starts. For a default planned resource that is 4 for
    // the version, 4 for a number, 1 for the empty code, 4 and 4 for two numbers and 2 for the
    // list count, 19 in all; the other two begin with the word.
    const Case cases[] = {
        {"planned resource's trailing word", [] { return std::make_unique<CPlanRes>(); }, 4 + 4 + 1 + 4 + 4 + 2},
        {"budget resource's own version", [] { return std::make_unique<CBudgetRes>(); }, 0},
        {"graph's version", [] { return std::make_unique<CResGraph>(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CObject> record = c.make();
        const Bytes good = Store([&](CArchive& ar) { record->Serialize(ar); });
        Bytes odd = good;
        const DWORD strange = 0xDEADBEEF;
        std::memcpy(odd.data() + c.offset, &strange, 4);
        std::unique_ptr<CObject> loaded(record->GetRuntimeClass()->CreateObject());
        Load(odd, [&](CArchive& ar) { loaded->Serialize(ar); });
        // The result is compared with the untouched bytes and not with the altered ones: the
        // strange word must neither disturb the reading of the rest nor be kept.
        EXPECT_EQ(Store([&](CArchive& ar) { loaded->Serialize(ar); }), good);
    }
}

TEST_F(ResourceRecords, WorkResourceListsRoundTripWithNestedRecordsOfAnyClass)
{
    CWork work;
    auto* planned = new CPlanRes;
    FillRes(*planned);
    auto* price = new CActuralPrice;
    price->m_nAmount = 7;
    planned->m_arrItems.Add(price);
    planned->m_arrItems.Add(new CCurveValue);
    work.m_resource.m_arrPlanned.Add(planned);

    auto* budget = new CBudgetRes;
    budget->m_arrItems.Add(new CResUnit);
    work.m_resource.m_arrBudget.Add(budget);

    auto* actual = new CActualRes;
    actual->m_nActual2 = 5;
    work.m_resource.m_arrActual.Add(actual);
    // A null entry must keep its place, or the curve and the group behind it would move up.
    work.m_resource.m_arrActual.Add(nullptr);
    auto* curve = new CResCurve;
    // Each of the curve's lists gets another class, so lists read in the wrong order would change
    // the bytes of the second store.
    curve->m_arrItems1.Add(new CResInGroup);
    curve->m_arrItems2.Add(new CResLimit);
    curve->m_arrItems3.Add(new CResGraph);
    work.m_resource.m_arrActual.Add(curve);
    auto* group = new CResGroup;
    auto* resource = new CResource;
    resource->m_arrItems1.Add(new CRes);
    resource->m_arrItems2.Add(new CPlanRes);
    group->m_arrMembers.Add(resource);
    work.m_resource.m_arrActual.Add(group);

    const Bytes bytes = Store([&](CArchive& ar) { work.Serialize(ar); });
    CWork loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);

    ASSERT_EQ(loaded.m_resource.m_arrActual.GetSize(), 4);
    EXPECT_EQ(loaded.m_resource.m_arrActual[1], nullptr);
    const auto* loadedActual = dynamic_cast<const CActualRes*>(loaded.m_resource.m_arrActual[0]);
    ASSERT_NE(loadedActual, nullptr);
    EXPECT_EQ(loadedActual->m_nActual2, 5);
    const auto* loadedPlanned = dynamic_cast<const CPlanRes*>(loaded.m_resource.m_arrPlanned[0]);
    ASSERT_NE(loadedPlanned, nullptr);
    EXPECT_EQ(loadedPlanned->m_strCode, "R");
    ASSERT_EQ(loadedPlanned->m_arrItems.GetSize(), 2);
    EXPECT_EQ(dynamic_cast<const CActuralPrice*>(loadedPlanned->m_arrItems[0])->m_nAmount, 7);
    EXPECT_NE(dynamic_cast<const CResGroup*>(loaded.m_resource.m_arrActual[3]), nullptr);

    // A copy of the work carries the lists as deep copies.
    CWork copy(loaded);
    // Different pointers show that the copy has records of its own, and the equal bytes below show
    // that they hold the same.
    EXPECT_NE(copy.m_resource.m_arrPlanned[0], loaded.m_resource.m_arrPlanned[0]);
    EXPECT_EQ(Store([&](CArchive& ar) { copy.Serialize(ar); }), bytes);
}

TEST_F(ResourceRecords, EmptyListsAreThreeEmptyArrays)
{
    CWorkResource resources;
    // Ten bytes in all: four for the version and two for each of the three counts.
    EXPECT_EQ(Store([&](CArchive& ar) { resources.Serialize(ar); }), Expect().U32(1).U16(0).U16(0).U16(0).bytes);
}
