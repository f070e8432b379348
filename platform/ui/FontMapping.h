#pragma once
// The one table that turns the face names the program's fonts carry into
// the faces installed on Linux: "宋体" draws with AR PL UMing, the Windows
// sans faces with a sans face, the Windows serif faces with a serif face.
// Chinese characters missing from a Latin face fall back to the CJK faces.

#include <string>
#include <vector>

#include "platform/core/String.h"

// The installed families to try, in order, for a face name in GBK. An empty
// name gets the program's default Chinese face; any other name is tried
// first as it is.
std::vector<std::string> FontFamiliesForFace(const CString& faceName);

// The installed family the toolkit actually draws a face with (UTF-8).
std::string InstalledFamilyForFace(const CString& faceName);
