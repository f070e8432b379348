#include "platform/ui/PrintInfo.h"

CPrintInfo::CPrintInfo() = default;
