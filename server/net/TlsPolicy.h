#pragma once
#include <openssl/ssl.h>

namespace zelvan::server {

// The TLS settings both servers use, whatever the system's OpenSSL configuration allows: TLS 1.2 at
// least, and on TLS 1.2 only forward-secret AEAD suites (ECDHE with AES-GCM or ChaCha20-Poly1305);
// TLS 1.3 suites are all of that kind. Throws std::runtime_error when OpenSSL refuses a setting.
void applyTlsPolicy(SSL_CTX* context);

} // namespace zelvan::server
