#pragma once
#include <ctime>
#include <string>

namespace zelvan::server::mail {

struct Message {
    std::string from;
    std::string to;
    std::string replyTo; // "" for none
    std::string subject; // UTF-8, one line
    std::string body;    // UTF-8 plain text, lines ended by "\n"
    std::string messageId;
    std::time_t date = 0;
};

// The message in Internet mail form: headers with CRLF, the subject as encoded words so that
// Turkish letters survive any relay, the body in base64 so that no line is too long for SMTP and
// none of its lines can be read as the end of the data.
std::string compose(const Message& m);

} // namespace zelvan::server::mail
