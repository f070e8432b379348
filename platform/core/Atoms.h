#pragma once
// Global atoms: names shared by every program of the user, with reference
// counts, as the sibling programs use them to tell this program how they
// started it. The table is a file in the user's runtime folder
// ($XDG_RUNTIME_DIR/velkory, else /tmp/velkory-<uid>), locked while it is
// read and changed so that programs running at once agree. Names match
// without regard to ASCII case; like the table they live in, they last until
// deleted or until the runtime folder is cleared at log-out.

#include <string>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

using ATOM = WORD;

class CAtomTable {
public:
    // The table of the user's runtime folder, looked up anew on every call,
    // so that a test may point XDG_RUNTIME_DIR elsewhere.
    CAtomTable() = default;
    // The table in the given folder (a UTF-8 path), created when needed.
    explicit CAtomTable(std::string folder);

    std::string GetFolder() const;
    static std::string DefaultFolder();

    // The name's atom with its count raised by one, or a new atom
    // (0xC000-0xFFFF) with count 1. 0 for an empty name, a name longer than
    // 255 bytes, a full table or a table that cannot be used.
    ATOM Add(LPCTSTR lpString);
    // The name's atom, or 0.
    ATOM Find(LPCTSTR lpString) const;
    // Lowers the atom's count and removes it at 0. Returns 0 on success and
    // the atom itself when there is no such atom.
    ATOM Delete(ATOM nAtom);

private:
    std::string m_folder; // empty: the user's runtime folder
};

// The user's table.
ATOM GlobalAddAtom(LPCTSTR lpString);
ATOM GlobalFindAtom(LPCTSTR lpString);
ATOM GlobalDeleteAtom(ATOM nAtom);
