// What the program's libcurl transfers share: the one-time library set-up and
// the explanation of a failed mail-server session in the user's words.
#pragma once

#include <curl/curl.h>

#include <QString>

namespace orvo {

// Initialises libcurl once for the run.
void InitCurl();

// "<scheme>://<host>:<port>/" built by libcurl's URL parser, so that a host
// cannot smuggle a path, a login or another port in; empty when the host is
// not a valid host name or address.
QByteArray ServerUrl(const char* scheme, const QString& host, int port);

// "the mail server <where> ..." for the failure code, then the libcurl detail
// in brackets and, when the server refused something, "Server reply: <line>".
// `otherwise` ends the sentence for codes without a text of their own.
QString ExplainMailServerFailure(CURLcode code, const char* detail, const QString& refusal, const QString& where,
                                 const QString& otherwise);

}  // namespace orvo
