#include "server/net/TlsPolicy.h"

#include <stdexcept>

namespace zelvan::server {

namespace {

// The TLS 1.2 part of the widely used "intermediate" server profile, without the DHE suites (they
// need Diffie-Hellman parameters of our own and add nothing for current clients).
constexpr const char* Tls12Suites = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

} // namespace

void applyTlsPolicy(SSL_CTX* context)
{
    if (SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1)
        throw std::runtime_error("TLS: cannot set TLS 1.2 as the lowest version");
    if (SSL_CTX_set_cipher_list(context, Tls12Suites) != 1)
        throw std::runtime_error("TLS: cannot set the TLS 1.2 cipher suites");
    // The server's order decides, so a client that also offers weaker suites still gets the first above.
    SSL_CTX_set_options(context, SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION);
}

} // namespace zelvan::server
