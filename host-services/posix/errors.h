// The reason for the last failing system call of this backend: errno's text
// (services/last_error.h).
#pragma once

#include "host-services/last_error.h"
