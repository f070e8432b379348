#pragma once
// Drawing text and printing need the toolkit's application object. The
// program makes its own; tests and tools that only draw call this first.

// Makes the application object when none exists yet. Without a display
// (no DISPLAY or WAYLAND_DISPLAY) and no platform chosen, it runs headless.
void EnsureGuiApplication();
