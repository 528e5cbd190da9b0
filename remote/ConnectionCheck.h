#pragma once
#include <functional>
#include <string_view>

namespace zelvan {

class Connection;

inline constexpr std::string_view ConnectionFailedText = "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!";

// Shows an error message to the user; the user interface installs it (none: nothing is shown).
using ErrorMessageHook = std::function<void(std::string_view text)>;
void setConnectionMessageHook(ErrorMessageHook hook);

// Makes sure the connection is open: closes it, then tries to open it up to 11 times with a 500 ms
// pause after every failed attempt. When all fail and `messageFlag` is 1, shows ConnectionFailedText.
// Returns whether the connection is open (left open on success, closed on failure). A refused session
// is not retried: its SessionEndedError reaches the caller.
bool BaglantiKontrol(Connection& connection, int messageFlag);

} // namespace zelvan
