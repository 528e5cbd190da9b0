/*
 * Gives the rest of the client blocking TCP I/O, optionally over TLS, with a deadline on every
 * step. connect, write and readSome each start one asynchronous asio operation on a private
 * io_context and pass it to Impl::runUntil. runUntil runs the context until the operation's
 * handler sets a done flag or the time-out expires. After connect succeeds, Impl holds the
 * connection in exactly one of plain or tls, and every other call uses whichever is engaged. write
 * and readSome throw ConnectionError until connect succeeds; close and the destructor release
 * everything, so a later connect starts over.
 */
#include "remote/Transport.h"

#include "remote/RemoteError.h"

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <optional>

namespace zelvan {

using asio::ip::tcp;

// Members are destroyed in reverse order: tls goes before the sslContext it refers to, and every
// socket goes before io.
struct Transport::Impl {
    asio::io_context io;
    std::optional<asio::ssl::context> sslContext;
    std::optional<asio::ssl::stream<tcp::socket>> tls;
    std::optional<tcp::socket> plain;

    // Dereferences plain when tls is empty, so it is only valid while one of the two is engaged;
    // connect emplaces plain before its first runUntil for this reason.
    tcp::socket& socket() { return tls ? tls->next_layer() : *plain; }

    // Runs the io_context until `done` or the deadline; on the deadline cancels and reports a time-out.
    void runUntil(const bool& done, std::chrono::milliseconds timeout, std::string_view what)
    {
        // run_for leaves the context stopped when it runs out of work, and a stopped context
        // returns at once from every later run, so it is restarted first.
        io.restart();
        // Returns as soon as the one pending handler has run, so a connect that completes after 40
        // ms with a 5000 ms timeout waits only about 40 ms.
        io.run_for(timeout);
        if (!done) {
            asio::error_code ignored;
            // Closing the socket makes its pending operation complete with operation_aborted. The
            // run() below then drains that handler, so it cannot fire later and write into done
            // and error after the caller's frame has gone.
            socket().close(ignored);
            io.restart();
            io.run();
            throw ConnectionError(std::string(what) + ": timed out");
        }
    }
};

Transport::Transport() : impl_(std::make_unique<Impl>()) {}

Transport::~Transport()
{
    close();
}

void Transport::connect(const std::string& host, const std::string& port, const TlsOptions& tlsOptions,
                        std::chrono::milliseconds timeout)
{
    // Drops any earlier connection, so calling connect again reconnects cleanly.
    close();
    Impl& d = *impl_;
    d.plain.emplace(d.io);
    bool done = false;
    asio::error_code error;

    tcp::resolver resolver(d.io);
    tcp::resolver::results_type endpoints;
    // The handler captures locals by reference; this holds because runUntil does not return until
    // the handler has run or been drained.
    resolver.async_resolve(host, port, [&](const asio::error_code& ec, tcp::resolver::results_type results) {
        error = ec;
        endpoints = std::move(results);
        done = true;
    });
    // Each phase gets the full timeout, so resolving, connecting and the TLS handshake with 5000
    // ms can take up to about 15 s in total.
    d.runUntil(done, timeout, "resolving " + host);
    if (error)
        throw ConnectionError("resolving " + host + ": " + error.message());

    done = false;
    // async_connect tries each resolved endpoint in turn and reports an error only if every one
    // fails.
    asio::async_connect(*d.plain, endpoints, [&](const asio::error_code& ec, const tcp::endpoint&) {
        error = ec;
        done = true;
    });
    d.runUntil(done, timeout, "connecting to " + host + ":" + port);
    if (error) {
        close();
        throw ConnectionError("connecting to " + host + ":" + port + ": " + error.message());
    }
    // Turns off Nagle's algorithm so small request frames are sent without waiting to be
    // coalesced.
    d.plain->set_option(tcp::no_delay(true));

    if (!tlsOptions.enabled)
        return;
    d.sslContext.emplace(asio::ssl::context::tls_client);
    d.sslContext->set_options(asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    asio::error_code caError;
    // An empty caFile falls back to the system's default certificate store.
    if (tlsOptions.caFile.empty())
        d.sslContext->set_default_verify_paths(caError);
    else
        d.sslContext->load_verify_file(tlsOptions.caFile, caError);
    if (caError) {
        close();
        throw ConnectionError("TLS certificates " + tlsOptions.caFile + ": " + caError.message());
    }
    d.sslContext->set_verify_mode(asio::ssl::verify_peer);
    // A non-empty serverName overrides host both for the certificate name check and for SNI, for
    // example when host is an IP address.
    const std::string name = tlsOptions.serverName.empty() ? host : tlsOptions.serverName;
    d.sslContext->set_verify_callback(asio::ssl::host_name_verification(name));
    // The TCP socket moves into the TLS stream and plain is emptied, so from here on socket() and
    // isOpen() reach it through next_layer().
    d.tls.emplace(std::move(*d.plain), *d.sslContext);
    d.plain.reset();
    // Server name indication (what SSL_set_tlsext_host_name expands to, without its C cast).
    SSL_ctrl(d.tls->native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char*>(name.c_str()));
    // SNI is sent in the ClientHello, which is why it has to be set above, before the handshake
    // starts.
    done = false;
    d.tls->async_handshake(asio::ssl::stream_base::client, [&](const asio::error_code& ec) {
        error = ec;
        done = true;
    });
    d.runUntil(done, timeout, "TLS handshake with " + host);
    if (error) {
        close();
        throw ConnectionError("TLS handshake with " + host + ": " + error.message());
    }
}

void Transport::write(std::string_view bytes, std::chrono::milliseconds timeout)
{
    if (!isOpen())
        throw ConnectionError("not connected");
    Impl& d = *impl_;
    bool done = false;
    asio::error_code error;
    // async_write keeps writing until every byte is sent or an error occurs. bytes only needs to
    // stay valid until this call returns, because the call blocks.
    auto handler = [&](const asio::error_code& ec, std::size_t) {
        error = ec;
        done = true;
    };
    if (d.tls)
        asio::async_write(*d.tls, asio::buffer(bytes.data(), bytes.size()), handler);
    else
        asio::async_write(*d.plain, asio::buffer(bytes.data(), bytes.size()), handler);
    d.runUntil(done, timeout, "sending");
    if (error)
        throw ConnectionError("sending: " + error.message());
}

// Returns as soon as any bytes arrive, which can be fewer than size, so callers have to loop until
// they have a whole message.
std::size_t Transport::readSome(char* into, std::size_t size, std::chrono::milliseconds timeout)
{
    if (!isOpen())
        throw ConnectionError("not connected");
    Impl& d = *impl_;
    bool done = false;
    asio::error_code error;
    std::size_t got = 0;
    auto handler = [&](const asio::error_code& ec, std::size_t n) {
        error = ec;
        got = n;
        done = true;
    };
    if (d.tls)
        d.tls->async_read_some(asio::buffer(into, size), handler);
    else
        d.plain->async_read_some(asio::buffer(into, size), handler);
    d.runUntil(done, timeout, "receiving");
    if (error)
        throw ConnectionError(error == asio::error::eof ? std::string("the server closed the connection")
                                                        : "receiving: " + error.message());
    return got;
}

void Transport::close() noexcept
{
    Impl& d = *impl_;
    asio::error_code ignored;
    // Only the TCP layer is closed; no TLS close_notify is exchanged. The stream is reset before
    // sslContext because it refers to that context.
    if (d.tls) {
        d.tls->next_layer().close(ignored);
        d.tls.reset();
    }
    if (d.plain) {
        d.plain->close(ignored);
        d.plain.reset();
    }
    d.sslContext.reset();
}

bool Transport::isOpen() const noexcept
{
    // Checks the socket, not just the optionals: after a time-out runUntil closes the socket while
    // tls or plain stays engaged, and isOpen() then reports false.
    return (impl_->tls && impl_->tls->next_layer().is_open()) || (impl_->plain && impl_->plain->is_open());
}

} // namespace zelvan
