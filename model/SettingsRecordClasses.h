#pragma once
// Names the settings, list and print record classes for loading by class
// name (see Object.h on static libraries). Call before reading an archive.

void RegisterSettingsRecordClasses();
