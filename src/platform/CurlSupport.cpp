#include "platform/CurlSupport.h"

#include <QByteArray>

#include <mutex>
#include <new>

namespace orvo {

void InitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray ServerUrl(const char* scheme, const QString& host, int port)
{
    if (host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@')))
        return QByteArray();
    CURLU* url = curl_url();
    if (!url)
        throw std::bad_alloc();
    QByteArray urlHost = host.toUtf8();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        urlHost = '[' + urlHost + ']';
    char* full = nullptr;
    const bool valid = curl_url_set(url, CURLUPART_SCHEME, scheme, 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_HOST, urlHost.constData(), 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_PORT, QByteArray::number(port).constData(), 0) == CURLUE_OK
        && curl_url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK;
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
    const QString text = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code)).trimmed();
    why += QStringLiteral(" (%1).").arg(text);
    if (!refusal.isEmpty())
        why += QStringLiteral(" Server reply: %1").arg(refusal);
    return why;
}

}  // namespace orvo
