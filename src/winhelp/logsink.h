#pragma once

// The log sink is shared by every build.
#include "platform/logsink.h"
