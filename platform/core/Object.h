#pragma once
// The object model every persistent record stands on: run-time class
// information, dynamic creation by class name and serialisation through an
// archive, in the manner of the class library the records were designed for.
//
// A class takes part with one pair of macros:
//   header:  DECLARE_SERIAL(CWork)           (or DECLARE_DYNAMIC / DECLARE_DYNCREATE)
//   source:  IMPLEMENT_SERIAL(CWork, CObject, VERSIONABLE_SCHEMA | 1)
//
// Registration and static libraries. IMPLEMENT_DYNAMIC and friends register
// the class with a static initialiser in the class's own object file, into a
// registry that lives in a function-local static (so the order in which
// object files are initialised does not matter). A linker pulls an object
// file out of a static library only when something references it, and a
// class that is only ever created by name from an archive is referenced by
// nothing. Every library whose classes are read from archives therefore
// offers one function that names them all, for example
//
//   void RegisterModelClasses()
//   {
//       AfxRegisterClasses({RUNTIME_CLASS(CWork), RUNTIME_CLASS(CChildProject), ...});
//   }
//
// and whoever loads an archive calls it first. Naming RUNTIME_CLASS(X) forces
// X's object file into the program, and the explicit registration does not
// depend on that file's static initialiser having run. Registering a class
// twice is harmless.

#include <cstddef>
#include <initializer_list>

#include "platform/core/WinTypes.h"

class CObject;
class CArchive;

// Set in a class's schema when older schemas may be read by the current code;
// the archive then hands the stored schema to Serialize (GetObjectSchema)
// instead of refusing it.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

// The schema of a class that cannot be serialised.
constexpr UINT AFX_NOT_SERIALIZABLE = 0xFFFFu;

struct CRuntimeClass {
    const char* m_lpszClassName; // plain ASCII: it is what archives store
    int m_nObjectSize;
    UINT m_wSchema; // AFX_NOT_SERIALIZABLE for classes that are not serialisable
    CObject* (*m_pfnCreateObject)(); // null for classes that cannot be created by name
    CRuntimeClass* m_pBaseClass; // null only for CObject

    // A new object of this class, or null when the class cannot be created.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // The schema without the versionable flag.
    UINT GetSchemaNumber() const { return m_wSchema & ~VERSIONABLE_SCHEMA; }
    BOOL IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }

    // The registered class with exactly this name, or null.
    static CRuntimeClass* FromName(const char* lpszClassName);
    static CRuntimeClass* FromName(const char* pchClassName, std::size_t nLength);
    // A new object of the registered class of that name, or null.
    static CObject* CreateObject(const char* lpszClassName);
};

// Adds a class to the registry of classes known by name. The first class
// registered under a name keeps it.
void AfxRegisterClass(CRuntimeClass* pClass);
void AfxRegisterClasses(std::initializer_list<CRuntimeClass*> classes);

// Registers at static-initialisation time (used by the IMPLEMENT_ macros).
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pClass) { AfxRegisterClass(pClass); }
};

class CObject {
public:
    // A bare CObject is a valid (if empty) object, e.g. a hint passed to views.
    CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Writes or reads the object's own record; CObject has none.
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

    static CRuntimeClass* GetThisClass();
    static CRuntimeClass classCObject;

protected:
    // Records copy themselves through their own copy operations; a bare
    // CObject is never copied (that would slice a record).
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Reads an object whose class must derive from pClass (null: any class).
// Used by the typed extraction operator that DECLARE_SERIAL declares.
CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClass);

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                                                                   \
public:                                                                                                               \
    static CRuntimeClass class##class_name;                                                                           \
    static CRuntimeClass* GetThisClass() { return &class_name::class##class_name; }                                  \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                 \
    DECLARE_DYNAMIC(class_name)                                                                                       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                                    \
    DECLARE_DYNCREATE(class_name)                                                                                     \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

// The run-time class is initialised from constants only, so it is complete
// before any static initialiser (of any object file) looks at it.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                          \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), (wSchema),       \
                                                   (pfnNew), &base_class_name::class##base_class_name};               \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                          \
    static const AFX_CLASSINIT _velkory_init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, AFX_NOT_SERIALIZABLE, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                              \
    CObject* class_name::CreateObject() { return new class_name; }                                                    \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, AFX_NOT_SERIALIZABLE, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                                        \
    CObject* class_name::CreateObject() { return new class_name; }                                                    \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)                            \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb)                                             \
    {                                                                                                                 \
        pOb = static_cast<class_name*>(AfxReadObject(ar, RUNTIME_CLASS(class_name)));                                 \
        return ar;                                                                                                    \
    }
