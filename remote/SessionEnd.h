#pragma once
#include <functional>
#include <string>

namespace zelvan {

// Told when the server refuses the session a connection presents (expired, signed off, user disabled):
// no retry can help, the user must log in again. Called on whichever thread made the call, once per
// refusal; `token` is the refused session, `reason` the server's text.
using SessionEndedHook = std::function<void(const std::string& token, const std::string& reason)>;
void setSessionEndedHook(SessionEndedHook hook);
void reportSessionEnded(const std::string& token, const std::string& reason);

} // namespace zelvan
