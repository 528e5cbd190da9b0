#pragma once

namespace zelvan {

// Ends the process at once with exit code 0, without closing windows or any further clean-up.
[[noreturn]] void ProgramiSonlandir();

} // namespace zelvan
