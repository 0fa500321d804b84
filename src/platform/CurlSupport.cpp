/*
 * Supports the program's libcurl transfers: one-time library set-up, building a server URL through
 * libcurl's own parser, and turning a failed mail session into a sentence. ServerReplies attaches
 * to a handle's debug log. Each sent header goes to sent, which records whether the command was
 * harmless. Each received line goes to received, which keeps the latest 4xx, 5xx or -ERR reply
 * either whole or cut to its status, depending on that record. Order therefore matters: a reply is
 * judged by the command sent just before it.
 */
#include "platform/CurlSupport.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <new>

namespace orvo {

namespace {

// Commands that never carry a secret, by protocol: a reply to one of them
// may be shown as the server wrote it.
bool IsHarmlessCommand(ServerReplies::Protocol protocol, const QByteArray& line)
{
    static const char* const smtp[] = {"EHLO", "HELO", "STARTTLS", "MAIL", "RCPT", "DATA", "RSET", "NOOP", "QUIT"};
    static const char* const pop3[] = {"CAPA", "STLS", "USER", "LIST", "RETR", "DELE",
                                       "STAT", "UIDL", "TOP",  "NOOP", "RSET", "QUIT"};
    static const char* const ftp[] = {"USER", "AUTH TLS", "AUTH SSL", "PBSZ", "PROT", "PWD",  "CWD",  "CDUP",
                                      "MKD",  "TYPE",     "PASV",     "EPSV", "EPRT", "PORT", "STOR", "SIZE",
                                      "MDTM", "REST",     "SYST",     "FEAT", "OPTS", "QUIT", "LIST", "NLST"};
    // The line is trimmed and upper-cased, so "rcpt to:<x>" matches RCPT. A command matches only
    // as a whole word, so "USERS" is not USER. Anything absent from the lists, such as PASS or
    // AUTH PLAIN, counts as not harmless.
    const QByteArray upper = line.trimmed().toUpper();
    auto matches = [&upper](const char* command) {
        const qsizetype length = qstrlen(command);
        return upper.startsWith(command) && (upper.size() == length || upper[length] == ' ');
    };
    switch (protocol) {
    case ServerReplies::Protocol::Smtp:
        return std::any_of(std::begin(smtp), std::end(smtp), matches);
    case ServerReplies::Protocol::Pop3:
        return std::any_of(std::begin(pop3), std::end(pop3), matches);
    case ServerReplies::Protocol::Ftp:
        return std::any_of(std::begin(ftp), std::end(ftp), matches);
    }
    // Reached only for a protocol value outside the enum, which is then treated as not harmless.
    return false;
}

int OnProtocolLog(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* replies = static_cast<ServerReplies*>(user);
    const QByteArray text(data, static_cast<qsizetype>(size));
    // Outgoing headers are passed on whole. Incoming ones are split into lines and trimmed, so a
    // CRLF reply arrives as one line without its \r. Data and TLS records are ignored.
    if (type == CURLINFO_HEADER_OUT) {
        replies->sent(text);
    } else if (type == CURLINFO_HEADER_IN) {
        for (const QByteArray& line : text.split('\n')) {
            if (!line.trimmed().isEmpty())
                replies->received(line.trimmed());
        }
    }
    // libcurl expects a debug callback to return 0.
    return 0;
}

}  // namespace

void ServerReplies::watch(CURL* handle)
{
    // libcurl calls the debug function only while verbose output is on.
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, OnProtocolLog);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, this);
}

void ServerReplies::sent(const QByteArray& line)
{
    // Only the first line counts: a command goes out alone.
    const qsizetype end = line.indexOf('\n');
    m_lastCommandHarmless = IsHarmlessCommand(m_protocol, end < 0 ? line : line.left(end));
}

void ServerReplies::received(const QByteArray& line)
{
    QByteArray status;
    if (m_protocol == Protocol::Pop3) {
        if (!line.startsWith("-ERR"))
            return;
        status = "-ERR";
    } else {
        if (!line.startsWith('4') && !line.startsWith('5'))
            return;
        // After a login line, "535 Authentication failed" is kept as "535". Each later refusal
        // overwrites the earlier one, and replies below 400 leave the kept refusal unchanged.
        status = line.left(3);
    }
    m_refusal = m_lastCommandHarmless ? line : status;
}

void InitCurl()
{
    static std::once_flag once;
    // call_once makes concurrent first calls run the initialisation exactly once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray ServerUrl(const char* scheme, const QString& host, int port)
{
    // These characters are rejected before parsing, because a '/' or '@' would let the text be
    // read as a path or a login.
    if (host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@')))
        return QByteArray();
    CURLU* url = curl_url();
    if (!url)
        throw std::bad_alloc();
    QByteArray urlHost = host.toUtf8();
    // An IPv6 address such as "::1" is wrapped as "[::1]", as URL syntax requires for a host
    // containing colons.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        urlHost = '[' + urlHost + ']';
    char* full = nullptr;
    const bool valid = curl_url_set(url, CURLUPART_SCHEME, scheme, 0) == CURLUE_OK
                       && curl_url_set(url, CURLUPART_HOST, urlHost.constData(), 0) == CURLUE_OK
                       && curl_url_set(url, CURLUPART_PORT, QByteArray::number(port).constData(), 0) == CURLUE_OK
                       && curl_url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK;
    // The URL is copied before curl_free releases libcurl's string, and both frees run on every
    // path. The && chain stops at the first part libcurl rejects.
    QByteArray result = valid ? QByteArray(full) : QByteArray();
    curl_free(full);
    curl_url_cleanup(url);
    return result;
}

QString ExplainMailServerFailure(CURLcode code, const char* detail, const QString& refusal, const QString& where,
                                 const QString& otherwise)
{
    QString why;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        why = QStringLiteral("the mail server %1 was not found").arg(where);
        break;
    case CURLE_COULDNT_CONNECT:
        why = QStringLiteral("no connection to the mail server %1").arg(where);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        why = QStringLiteral("the mail server %1 did not answer in time").arg(where);
        break;
    case CURLE_USE_SSL_FAILED:
        why = QStringLiteral("the mail server %1 does not offer TLS").arg(where);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        why = QStringLiteral("the certificate of the mail server %1 could not be verified").arg(where);
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
        why = QStringLiteral("no TLS connection to the mail server %1").arg(where);
        break;
    case CURLE_LOGIN_DENIED:
        why = QStringLiteral("the mail server %1 refused the login").arg(where);
        break;
    default:
        why = QStringLiteral("the mail server %1 %2").arg(where, otherwise);
        break;
    }
    // The libcurl detail is used when it is non-empty, otherwise the code's standard text. For
    // example, CURLE_LOGIN_DENIED with detail "bad password" and refusal "535" gives "the mail
    // server W refused the login (bad password). Server reply: 535".
    const QString text = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code)).trimmed();
    why += QStringLiteral(" (%1).").arg(text);
    if (!refusal.isEmpty())
        why += QStringLiteral(" Server reply: %1").arg(refusal);
    return why;
}

}  // namespace orvo
