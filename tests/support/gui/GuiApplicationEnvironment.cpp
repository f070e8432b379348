// Windows, text, fonts and printers need the toolkit's application object;
// every test program of the window layer links this file, so the object is
// made before its first test runs.

#include <gtest/gtest.h>

#include "platform/ui/GuiApplication.h"

namespace {

class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureGuiApplication(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace
