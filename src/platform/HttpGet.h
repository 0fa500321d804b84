// Fetching one small file over HTTPS (libcurl), with the server's certificate
// and host name verified and the transfer bounded in time and size.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace orvo {

// What kind of failure ended a transfer, for callers that answer each kind
// with its own text.
enum class TransferFailure {
    Connect,   // the server was not found, refused or did not answer in time
    NotFound,  // the server answered 404
    Other,     // anything else: TLS, verification, another status, a reply too large
};

// The message names the server and the cause; it never holds the address's
// path or query, which may carry an account's key.
class TransferError : public std::runtime_error {
public:
    explicit TransferError(const QString& message, TransferFailure kind = TransferFailure::Other);
    QString message() const { return QString::fromUtf8(what()); }
    TransferFailure kind() const { return m_kind; }

private:
    TransferFailure m_kind;
};

struct HttpGetOptions {
    int ConnectTimeoutMs = 15000;
    int LowSpeedLimit = 1;   // bytes per second ...
    int LowSpeedTime = 30;   // ... for this many seconds fails the transfer
    int TimeoutMs = 120000;  // the whole transfer, however it trickles
    qint64 MaxBytes = 1 << 20;
    QString CaFile;  // empty: the system's certificate authorities
};

// The body of a successful (2xx) reply. Only https:// addresses are fetched.
QByteArray HttpsGet(const QString& url, const HttpGetOptions& options = {});

}  // namespace orvo
