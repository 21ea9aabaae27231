// The library's own copy of the host's service table: bound by set-up, kept
// for the life of the process. The host's calls never overlap, so nothing
// guards it.
#pragma once

#include "tavlek.h"

namespace tavlek::host {

// Copies the host's table; the host may free its own afterwards.
void Bind(const TavlekHostServices& services);

// The bound table; all slots null before set-up.
const TavlekHostServices& Table();

namespace testing {
// Back to the table of a freshly loaded library.
void Unbind();
}  // namespace testing

}  // namespace tavlek::host
