// Every dialog template this test program registers, built and checked.

#include "tests/ui/DialogGallery.h"

namespace {

TEST(DialogGallery, EveryRegisteredTemplateBuildsSoundly) { dialog_gallery::CheckEveryTemplate(); }

} // namespace
