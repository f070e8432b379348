#pragma once
// The drawing benchmarks need the toolkit's application object. They draw
// into images, so they run headless unless a platform is chosen; each calls
// this before its first drawing.

#include <cstdlib>

#include "platform/ui/GuiApplication.h"

inline void EnsureOffscreenApplication()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureGuiApplication();
}
