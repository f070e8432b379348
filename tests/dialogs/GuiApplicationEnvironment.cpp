// Windows, fonts and printers need the toolkit's application object; it is
// made before the first test runs.

#include <gtest/gtest.h>

#include "platform/ui/GuiApplication.h"

namespace {

class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureGuiApplication(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace
