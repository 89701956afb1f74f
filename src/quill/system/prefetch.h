#pragma once

// PrefetchMemory is the core's (base/prefetch.h), which the catalogue's
// filing uses too.
#include "base/prefetch.h"  // IWYU pragma: export
