// What the program's libcurl transfers share: the one-time library set-up, the
// server's last refusal as it may be shown, and the explanation of a failed
// mail-server session in the user's words.
#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>

namespace orvo {

// Initialises libcurl once for the run.
void InitCurl();

// "<scheme>://<host>:<port>/" built by libcurl's URL parser, so that a host
// cannot smuggle a path, a login or another port in; empty when the host is
// not a valid host name or address.
QByteArray ServerUrl(const char* scheme, const QString& host, int port);

// The server's last refusal (a 4xx or 5xx reply, or "-ERR ..."), kept from
// libcurl's protocol log. An error text is built from it, so it must never
// hold a password: a reply to a command that may have carried one (PASS,
// AUTH, a line of a login exchange, anything not known to be harmless) is
// kept as its status alone, because a server may repeat what it was sent.
// Replies to the other commands are kept whole.
class ServerReplies {
public:
    enum class Protocol { Smtp, Pop3, Ftp };

    explicit ServerReplies(Protocol protocol)
        : m_protocol(protocol)
    {
    }

    // Turns on libcurl's protocol log of the handle and reads it here; the
    // object must outlive the handle's transfers.
    void watch(CURL* handle);
    void clear() { m_refusal.clear(); }
    const QByteArray& refusal() const { return m_refusal; }

    // What the log hands over: a line sent or a line received.
    void sent(const QByteArray& line);
    void received(const QByteArray& line);

private:
    Protocol m_protocol;
    bool m_lastCommandHarmless = true;  // nothing sent yet: the greeting is whole
    QByteArray m_refusal;
};

// "the mail server <where> ..." for the failure code, then the libcurl detail
// in brackets and, when the server refused something, "Server reply: <line>".
// `otherwise` ends the sentence for codes without a text of their own.
QString ExplainMailServerFailure(CURLcode code, const char* detail, const QString& refusal, const QString& where,
                                 const QString& otherwise);

}  // namespace orvo
