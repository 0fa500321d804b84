/*
 * Fetches one HTTPS address into memory with a single libcurl easy handle. The address is checked
 * with QUrl before curl is touched. A write callback collects the body into a Sink and stops the
 * transfer once the size limit would be passed. The outcome then sorts into TransferError kinds:
 * overflow first, then curl failures split into no connection versus other, then non-2xx statuses,
 * with 404 told apart. Messages name only the host.
 */
#include "platform/HttpGet.h"

#include "platform/CurlSupport.h"

#include <curl/curl.h>

#include <QUrl>

#include <memory>

namespace orvo {

namespace {

// The body collected so far, the byte limit from MaxBytes, and whether a chunk was refused for
// passing it.
struct Sink {
    QByteArray data;
    qint64 limit = 0;
    bool overflow = false;
};

size_t collect(char* ptr, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // The check runs before appending, so the body never exceeds the limit. With the default
    // 1048576 bytes, 1048000 held plus a 1000-byte chunk gives 1049000, and the chunk is refused.
    if (sink->data.size() + qint64(bytes) > sink->limit) {
        sink->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    sink->data.append(ptr, qsizetype(bytes));
    return bytes;
}

// True once the server's first reply byte arrived: a time-out before it is a
// server that could not be reached, one after it a transfer that failed.
bool Answered(CURL* h)
{
    curl_off_t firstByte = 0;
    // The start-transfer time is in microseconds; zero means no reply byte was received.
    return curl_easy_getinfo(h, CURLINFO_STARTTRANSFER_TIME_T, &firstByte) == CURLE_OK && firstByte > 0;
}

}  // namespace

TransferError::TransferError(const QString& message, TransferFailure kind)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
{
}

QByteArray HttpsGet(const QString& url, const HttpGetOptions& options)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // Only the host is placed in the message, because the path or query may hold a key.
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("https") || parsed.host().isEmpty())
        throw TransferError(QStringLiteral("Not an https address: %1")
                                .arg(parsed.host().isEmpty() ? QStringLiteral("(no server)") : parsed.host()));

    InitCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw TransferError(QStringLiteral("The transfer library could not be initialised."));

    Sink sink;
    sink.limit = options.MaxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = parsed.toEncoded();
    const QByteArray caFile = options.CaFile.toLocal8Bit();
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are followed, at most five, and only to https addresses, so a redirect cannot
    // downgrade to plain http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(options.ConnectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, long(options.LowSpeedLimit));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(options.LowSpeedTime));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(options.TimeoutMs));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(h);
    // Checked before the curl code, because the refused write also makes curl fail; this way an
    // oversize reply reads as "too large", not as a write error.
    if (sink.overflow)
        throw TransferError(QStringLiteral("The reply from %1 is too large.").arg(parsed.host()));
    if (rc != CURLE_OK) {
        const QString reason = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(rc));
        // A time-out counts as no connection only when no reply byte came at all; a transfer that
        // stalled after the server answered is Other.
        const bool noConnection = rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_CONNECT
                                  || (rc == CURLE_OPERATION_TIMEDOUT && !Answered(h));
        throw TransferError(QStringLiteral("%1: %2").arg(parsed.host(), reason),
                            noConnection ? TransferFailure::Connect : TransferFailure::Other);
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Any status outside 200–299 fails, including a 3xx left over once the five redirects are used
    // up; only 404 gets its own kind.
    if (status < 200 || status > 299)
        throw TransferError(QStringLiteral("%1 answered with status %2.").arg(parsed.host()).arg(status),
                            status == 404 ? TransferFailure::NotFound : TransferFailure::Other);
    return sink.data;
}

}  // namespace orvo
