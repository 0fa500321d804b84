// Fetching one small file over HTTPS (libcurl), with the server's certificate
// and host name verified and the transfer bounded in time and size.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace orvo {

class TransferError : public std::runtime_error {
public:
    explicit TransferError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

struct HttpGetOptions {
    int ConnectTimeoutMs = 15000;
    int LowSpeedLimit = 1;   // bytes per second ...
    int LowSpeedTime = 30;   // ... for this many seconds fails the transfer
    qint64 MaxBytes = 1 << 20;
    QString CaFile;          // empty: the system's certificate authorities
};

// The body of a successful (2xx) reply. Only https:// addresses are fetched.
QByteArray HttpsGet(const QString& url, const HttpGetOptions& options = {});

}  // namespace orvo
