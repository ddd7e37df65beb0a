#include "platform/AutoVersionNumber.h"

std::string AutoVersionNumber::VersionText() { return std::string("V") + MULLOOP_VERSION; }
