/*
 * Delivers queued rows of the mail_kutusu table through an SMTP relay with libcurl. sendWaiting
 * validates the relay settings, initialises the libraries once and reads up to one batch of
 * waiting rows. For each row it claims the row by counting the attempt, composes and sends the
 * message, and records the row as sent, given up or still waiting. The attempt count doubles as
 * the claim, so two senders working the same table do not both send a row they read at the same
 * count.
 */
#include "server/mail/MailSender.h"

#include "server/core/Clock.h"
#include "server/core/MailText.h"
#include "server/mail/MailMessage.h"

#include <curl/curl.h>
#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace zelvan::server::mail {

namespace {

constexpr int Batch = 500;             // rows taken per call; the rest wait for the next one
constexpr long ConnectSeconds = 30;

enum State : int { Waiting = 0, Sent = 1, GivenUp = 2 }; // mail_kutusu.durum

struct Row {
    std::int64_t id;
    std::int64_t attempts;
    std::string to;
    std::string replyTo;
    std::string subject;
    std::string body;
};

struct Delivery {
    bool sent = false;
    bool permanent = false; // the relay refused for good
    std::string error;
};

// The bytes libcurl reads as the message.
struct Upload {
    std::string_view data;
    std::size_t offset = 0;
};

std::size_t readUpload(char* into, std::size_t size, std::size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    // Returns 0 once all bytes have been handed out, which tells libcurl that the upload has
    // ended.
    const std::size_t n = std::min(size * count, u->data.size() - u->offset);
    std::memcpy(into, u->data.data() + u->offset, n);
    u->offset += n;
    return n;
}

void initialiseOnce()
{
    static std::once_flag once;
    // If initialisation throws, std::call_once leaves the flag unset, so the next call tries
    // again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
    });
}

std::string messageId(std::int64_t id, std::string_view from)
{
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    char hex[sizeof random * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    // The id joins the row id and 16 random hex digits with the part of the sender address from
    // its '@' on, so it carries the sender's domain.
    return "zelvan." + std::to_string(id) + "." + hex + std::string(from.substr(from.find('@')));
}

Delivery deliver(const SmtpSettings& smtp, const std::string& to, const std::string& message)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return {false, false, "libcurl could not start a transfer"};
    const std::string recipient = "<" + to + ">";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, recipient.c_str()), curl_slist_free_all);
    const std::string sender = "<" + smtp.from + ">";
    Upload upload{message};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, smtp.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // used from worker threads
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, smtp.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    if (!smtp.user.empty()) {
        // Credentials only ever travel encrypted.
        curl_easy_setopt(c, CURLOPT_USERNAME, smtp.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, smtp.password.c_str());
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    } else {
        // Without credentials, TLS is used when the relay offers it, and the message goes in plain
        // text otherwise.
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    }
    const CURLcode rc = curl_easy_perform(c);
    long code = 0;
    // The last SMTP response code, which stays 0 when none was received, tells a relay refusal
    // apart from a connection failure.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    if (rc == CURLE_OK)
        return {true, false, ""};
    // libcurl's detailed error buffer is preferred over the generic text for the code.
    std::string text = error[0] ? error : curl_easy_strerror(rc);
    if (code != 0)
        text = "SMTP " + std::to_string(code) + ": " + text;
    // Only a 5xx reply counts as permanent; 4xx replies and transport failures stay retryable.
    return {false, code >= 500 && code < 600, text};
}

std::vector<Row> waitingRows(Storage& storage)
{
    std::vector<Row> rows;
    Storage::Lease r = storage.reader();
    sqlite::Statement s(r.db(), "SELECT id, deneme, kime, cevap_adresi, konu, govde FROM mail_kutusu "
                                "WHERE durum = 0 ORDER BY id LIMIT ?1");
    s.bind(1, Batch);
    while (s.step())
        rows.push_back({s.integer(0), s.integer(1), std::string(s.text(2)), std::string(s.text(3)),
                        std::string(s.text(4)), std::string(s.text(5))});
    return rows;
}

// Counts the attempt before it is made; false when another sender took the row meanwhile.
bool claim(Storage& storage, const Row& row)
{
    Storage::Lease w = storage.writer();
    sqlite::Statement s(w.db(), "UPDATE mail_kutusu SET deneme = deneme + 1 "
                                "WHERE id = ?1 AND durum = 0 AND deneme = ?2");
    s.bindAll(row.id, row.attempts).run();
    return w->changes() == 1;
}

void record(Storage& storage, std::int64_t id, State state, const std::string& error)
{
    Storage::Lease w = storage.writer();
    sqlite::Statement s(w.db(), "UPDATE mail_kutusu SET durum = ?2, son_hata = ?3, "
                                "gonderilme = CASE WHEN ?2 = 1 THEN ?4 ELSE gonderilme END WHERE id = ?1");
    s.bindAll(id, static_cast<int>(state), error, localNow()).run();
}

} // namespace

void check(const SmtpSettings& smtp)
{
    const std::string_view url = smtp.url;
    const std::size_t scheme = url.find("://");
    const std::string_view name = url.substr(0, scheme);
    if (scheme == std::string_view::npos || (name != "smtp" && name != "smtps"))
        throw std::invalid_argument("the relay must be given as smtp://host[:port] or smtps://host[:port]");
    const std::string_view authority = url.substr(scheme + 3, url.find('/', scheme + 3) - (scheme + 3));
    if (authority.empty())
        throw std::invalid_argument("the relay URL names no host");
    if (authority.find('@') != std::string_view::npos)
        throw std::invalid_argument("credentials do not belong in the relay URL (they would show in process lists)");
    if (!mailtext::looksLikeAddress(smtp.from))
        throw std::invalid_argument("the sender address is not a mail address");
}

Outcome sendWaiting(Storage& storage, const SmtpSettings& smtp)
{
    check(smtp);
    initialiseOnce();
    Outcome outcome;
    for (const Row& row : waitingRows(storage)) {
        // A row that another sender claimed since it was read is skipped without a record.
        if (!claim(storage, row))
            continue;
        Delivery d;
        if (!mailtext::looksLikeAddress(row.to)) {
            // A bad recipient is given up at once, without contacting the relay.
            d = {false, true, "the recipient is not a mail address"};
        } else {
            Message m;
            m.from = smtp.from;
            m.to = row.to;
            // A reply address that does not look like an address is dropped rather than failing
            // the row.
            m.replyTo = mailtext::looksLikeAddress(row.replyTo) ? row.replyTo : std::string();
            m.subject = mailtext::oneLine(row.subject);
            m.body = row.body;
            m.messageId = messageId(row.id, smtp.from);
            m.date = std::time(nullptr);
            d = deliver(smtp, row.to, compose(m));
        }
        if (d.sent) {
            record(storage, row.id, Sent, "");
            ++outcome.sent;
        } else if (d.permanent || row.attempts + 1 >= MaxAttempts) {
            record(storage, row.id, GivenUp, d.error);
            ++outcome.givenUp;
        } else {
            // Still waiting keeps durum at 0, so a later call picks the row up again with its
            // raised count.
            record(storage, row.id, Waiting, d.error);
            ++outcome.failed;
        }
    }
    return outcome;
}

} // namespace zelvan::server::mail
