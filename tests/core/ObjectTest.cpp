// Run-time classes: kinds, dynamic creation by name and registration.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Object.h"
#include "tests/core/ArchiveTestRecords.h"

namespace {

// Known by name and usable in kind checks, but without a creation function, so asking for an
// object by this name yields null.
class CTestShape : public CObject {
    DECLARE_DYNAMIC(CTestShape)
};

// Can be created by name, yet is not serializable; the step between CTestShape and CTestFlag.
class CTestRound : public CTestShape {
    DECLARE_DYNCREATE(CTestRound)
};

class CTestFlag : public CTestRound {
    DECLARE_SERIAL(CTestFlag)
public:
    // Loading must read the same fields in the same order as storing writes them, since the
    // archive data carries no field names.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_width;
        else
            ar >> m_width;
    }
    int m_width = 0;
};

// Each line names the direct base, and IsKindOf follows these links. VERSIONABLE_SCHEMA is a flag
// combined with the number, so GetSchemaNumber reports plain 1 for CTestFlag while IsVersionable
// reports the flag.
IMPLEMENT_DYNAMIC(CTestShape, CObject)
IMPLEMENT_DYNCREATE(CTestRound, CTestShape)
IMPLEMENT_SERIAL(CTestFlag, CTestRound, VERSIONABLE_SCHEMA | 1)

// A class whose object file the linker might have dropped: its run-time
// class exists, but no static initialiser registered it.
class CTestUnlisted : public CObject {
public:
    // These members are written by hand in place of the DECLARE and IMPLEMENT macros, because the
    // macros would also register the class at start-up.
    static CRuntimeClass classCTestUnlisted;
    static CRuntimeClass* GetThisClass() { return &classCTestUnlisted; }
    CRuntimeClass* GetRuntimeClass() const override { return &classCTestUnlisted; }
    static CObject* CreateObject() { return new CTestUnlisted; }
    // Only loading moves data, as the test below supplies the stored bytes itself.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
            ar >> m_value;
    }
    DWORD m_value = 0;
};

// The entries are the name, object size, schema, creation function and base class. Defining this
// record does not add it to the registered classes.
CRuntimeClass CTestUnlisted::classCTestUnlisted = {"CTestUnlisted", static_cast<int>(sizeof(CTestUnlisted)),
                                                    VERSIONABLE_SCHEMA | 1, &CTestUnlisted::CreateObject,
                                                    &CObject::classCObject};

TEST(ObjectTest, KindsFollowTheBaseChain)
{
    struct Case {
        const char* name;
        std::unique_ptr<CObject> object;
        CRuntimeClass* asked;
        bool expected;
    };
    Case cases[] = {
        {"flag is a round", std::make_unique<CTestFlag>(), RUNTIME_CLASS(CTestRound), true},
        {"flag is a shape", std::make_unique<CTestFlag>(), RUNTIME_CLASS(CTestShape), true},
        {"flag is an object", std::make_unique<CTestFlag>(), RUNTIME_CLASS(CObject), true},
        {"round is not a flag", std::make_unique<CTestRound>(), RUNTIME_CLASS(CTestFlag), false},
        {"flag is not a tiny", std::make_unique<CTestFlag>(), RUNTIME_CLASS(CTestTiny), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check climbs from the object's own class towards CObject. It never goes down, so a
        // CTestRound is no CTestFlag, and CTestTiny does not lie on the path from CTestFlag.
        EXPECT_EQ(c.object->IsKindOf(c.asked), c.expected ? TRUE : FALSE);
    }
    CTestFlag flag;
    EXPECT_EQ(flag.GetRuntimeClass(), RUNTIME_CLASS(CTestFlag));
    EXPECT_STREQ(flag.GetRuntimeClass()->m_lpszClassName, "CTestFlag");
    EXPECT_EQ(RUNTIME_CLASS(CTestFlag)->GetSchemaNumber(), 1u);
    EXPECT_TRUE(RUNTIME_CLASS(CTestFlag)->IsVersionable());
}

TEST(ObjectTest, OnlySerialClassesAreSerializable)
{
    CTestShape shape;
    CTestRound round;
    CTestFlag flag;
    EXPECT_FALSE(shape.IsSerializable());
    EXPECT_FALSE(round.IsSerializable());
    EXPECT_TRUE(flag.IsSerializable());
}

TEST(ObjectTest, CreatesObjectsByClassName)
{
    struct Case {
        const char* name;
        CRuntimeClass* expected; // null: nothing is created
    };
    const Case cases[] = {
        {"CTestFlag", RUNTIME_CLASS(CTestFlag)},
        {"CTestRound", RUNTIME_CLASS(CTestRound)},
        {"CTestShape", nullptr}, // known, but not creatable
        {"CTestflag", nullptr}, // names are case-sensitive
        {"CNoSuchClass", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The caller owns the created object; the unique_ptr frees it, and holds null when nothing
        // was created.
        std::unique_ptr<CObject> pObject(CRuntimeClass::CreateObject(c.name));
        if (c.expected) {
            ASSERT_NE(pObject, nullptr);
            EXPECT_EQ(pObject->GetRuntimeClass(), c.expected);
        } else {
            EXPECT_EQ(pObject, nullptr);
        }
    }
    // The shape is registered after all: the null above came from its lacking a creation function,
    // not from an unknown name.
    EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), RUNTIME_CLASS(CTestShape));
}

TEST(ObjectTest, UnregisteredClassIsFoundWhenAskedForAndAfterExplicitRegistration)
{
    // In order: the new-class tag 0xFFFF, schema 1, the name length 13, the 13 characters of the
    // name and the value 42 as four bytes, all numbers with the low byte first.
    const std::vector<BYTE> bytes = {0xFF, 0xFF, 0x01, 0x00, 13,   0x00, 'C', 'T', 'e', 's', 't', 'U',
                                     'n',  'l',  'i',  's',  't', 'e',  'd', 42,  0,   0,   0};
    // Returns the cause of a failed read, or none. The exception arrives as a pointer and is
    // released with Delete, so its cause is copied out first.
    auto load = [&](const CRuntimeClass* pAsked) -> int {
        try {
            LoadBytes(bytes, [&](CArchive& ar) {
                std::unique_ptr<CObject> pObject(ar.ReadObject(pAsked));
                EXPECT_EQ(static_cast<CTestUnlisted*>(pObject.get())->m_value, 42u);
            });
        } catch (CArchiveException* e) {
            const int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return CArchiveException::none;
    };

    // These checks must come before AfxRegisterClasses below, after which the name can be found by
    // every reader. With a null class to ask for, the reader has only the registered names to go
    // by.
    EXPECT_EQ(CRuntimeClass::FromName("CTestUnlisted"), nullptr);
    EXPECT_EQ(load(nullptr), CArchiveException::badClass);
    // The reader that asks for the class names it, so the class is known.
    EXPECT_EQ(load(RUNTIME_CLASS(CTestUnlisted)), CArchiveException::none);

    // A library's registration function makes it known to every reader;
    // registering twice changes nothing.
    AfxRegisterClasses({RUNTIME_CLASS(CTestUnlisted), RUNTIME_CLASS(CTestUnlisted)});
    EXPECT_EQ(CRuntimeClass::FromName("CTestUnlisted"), RUNTIME_CLASS(CTestUnlisted));
    EXPECT_EQ(load(nullptr), CArchiveException::none);
}

TEST(ObjectTest, FirstClassRegisteredUnderANameKeepsIt)
{
    // The record is static so that it stays valid after the test, as registration is given its
    // address. Had it replaced the real class, its null creation function would stop CTestFlag
    // from being created by name.
    static CRuntimeClass impostor = {"CTestFlag", 0, 1, nullptr, &CObject::classCObject};
    AfxRegisterClass(&impostor);
    EXPECT_EQ(CRuntimeClass::FromName("CTestFlag"), RUNTIME_CLASS(CTestFlag));
}

TEST(ObjectTest, SerialClassReadsItselfThroughTheTypedOperator)
{
    CTestFlag flag;
    flag.m_width = -3;
    // Storing through a pointer writes the class along with the data, which lets loading create a
    // new CTestFlag of its own. That object belongs to the test, hence the delete at the end.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar << &flag; });
    CTestFlag* pBack = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pBack; });
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->m_width, -3);
    delete pBack;
}

} // namespace
