/*
 * Flushes C stdio buffers, which _Exit would drop, then exits immediately.
 */
#include "workstation/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

namespace zelvan {

void ProgramiSonlandir()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace zelvan
