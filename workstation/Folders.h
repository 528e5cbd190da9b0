#pragma once
#include <string>

namespace zelvan {

// The user's folders, without a trailing separator; empty when the system cannot name them.

// The per-user settings folder (the configuration folder followed by "zelvanet"), created when it
// does not exist yet.
std::string AyarKlasoruAl();
// The user's Documents folder.
std::string BelgelerKlasoruAl();
// The user's desktop folder.
std::string MasaustuKlasoruAl();

} // namespace zelvan
