/*
 * Drives one libcurl easy handle through the FTP steps of a transfer. Open checks the account,
 * builds the base address and configures the handle. Each later step (log in, create a folder,
 * upload) is one call to perform with its own path. Folder parts and remote names are checked and
 * percent-encoded by folderPath before any connection is made, so bad input is refused without
 * touching the network. The handle and the byte buffers it points into live together in Handle and
 * are dropped on any failure, so the next step connects afresh. Failures become FtpError texts
 * built from a short cause, curl's detail and the server's refusing reply.
 */
#include "platform/FtpTransfer.h"

#include "platform/CurlSupport.h"
#include "platform/Folders.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

namespace orvo {

// The QString goes to std::runtime_error as UTF-8, and message() decodes what() as UTF-8 again, so
// non-ASCII text in a reason survives the round trip.
FtpError::FtpError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

[[noreturn]] void RefuseInput(const QString& why)
{
    // Every refusal of input goes through here, so all such messages share one prefix and one
    // exception type with the connection failures raised by perform.
    throw FtpError(QStringLiteral("The FTP transfer cannot start: %1").arg(why));
}

// A name that stands for nothing but itself on the server.
bool IsPlainName(const QString& name)
{
    // A name passes only when SafePathComponent leaves it unchanged: "report.pdf" passes, while
    // "a/b" or ".hidden" would be rewritten and is therefore refused.
    return !name.isEmpty() && SafePathComponent(name) == name;
}

// Upload's read callback. It returns the bytes read from the QFile. Zero at end of file tells curl
// the upload is complete. A read error returns CURL_READFUNC_ABORT, which Reason reports as a
// local file that could not be read to the end.
size_t OnRead(char* buffer, size_t size, size_t count, void* user)
{
    const qint64 read = static_cast<QFile*>(user)->read(buffer, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

// A listing or reply body is never wanted.
size_t OnDiscard(char*, size_t size, size_t count, void*)
{
    // Claiming every byte as consumed keeps curl from treating the discarded body as a write
    // error.
    return size * count;
}

// Maps a curl result to the short cause placed in the middle of perform's message. Several
// server-side refusals share one phrase, and any code not listed falls back to "the transfer
// failed".
QString Reason(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("the server was not found");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("no connection could be made");
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return QStringLiteral("the server did not answer in time");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("the server does not offer TLS");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("its certificate could not be verified");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("no TLS connection could be made");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("the login was refused");
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_FTP_PORT_FAILED:
        return QStringLiteral("the server refused it");
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("the local file could not be read to the end");
    default:
        return QStringLiteral("the transfer failed");
    }
}

}  // namespace

// The curl handle together with every buffer whose constData pointer is given to it (user name,
// password, CA file, URL, error text). Keeping them in one object makes them live exactly as long
// as the handle that reads them.
struct FtpTransfer::Handle {
    CURL* curl = nullptr;
    QByteArray user;
    QByteArray password;
    QByteArray caFile;
    QByteArray url;
    char errorText[CURL_ERROR_SIZE] = {};
    // The server's replies recorded for the current step; perform clears it before each request
    // and takes the refusal from it for the error text.
    ServerReplies replies{ServerReplies::Protocol::Ftp};

    ~Handle()
    {
        // Ending the handle logs out (QUIT).
        if (curl)
            curl_easy_cleanup(curl);
    }
};

FtpTransfer::FtpTransfer(FtpServer server, FtpOptions options)
    : m_server(std::move(server))
    , m_options(std::move(options))
{
}

FtpTransfer::~FtpTransfer() = default;

// Idempotent: once a handle exists, Open returns at once, so CreateFolder and Upload can call it
// before every step and reuse the logged-in connection.
void FtpTransfer::Open()
{
    if (m_handle)
        return;

    // Everything that can be refused is refused before a connection exists.
    const QString host = m_server.Host.trimmed();
    if (host.isEmpty())
        RefuseInput(QStringLiteral("no FTP server is set."));
    // Only ports 1 to 65535 are accepted; 0 or a negative value is refused here, not by curl.
    if (m_server.Port <= 0 || m_server.Port > 65535)
        RefuseInput(QStringLiteral("the FTP port %1 is not valid.").arg(m_server.Port));
    if (m_server.Username.isEmpty())
        RefuseInput(QStringLiteral("no FTP user name is set."));
    if (HasLineBreak(m_server.Username) || HasLineBreak(m_server.Password))
        RefuseInput(QStringLiteral("the FTP user name or password contains a line break."));

    const bool implicitTls = m_server.UseTLS && m_server.Port == m_options.ImplicitTlsPort;
    // The host and port named in every failure message, e.g. "files.example:21".
    m_where = QStringLiteral("%1:%2").arg(Shown(host)).arg(m_server.Port);

    m_baseUrl = ServerUrl(implicitTls ? "ftps" : "ftp", host, m_server.Port);
    if (m_baseUrl.isEmpty())
        RefuseInput(QStringLiteral("the FTP server name \"%1\" is not valid.").arg(Shown(host)));
    // The folder parts follow as they are given; the base ends in its root "/".
    while (m_baseUrl.endsWith('/'))
        m_baseUrl.chop(1);

    InitCurl();
    auto handle = std::make_unique<Handle>();
    handle->curl = curl_easy_init();
    // A null handle from curl_easy_init is reported as an allocation failure, not as an FtpError.
    if (!handle->curl)
        throw std::bad_alloc();
    CURL* h = handle->curl;
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, handle->errorText);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    handle->replies.watch(h);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnDiscard);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.ConnectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(m_options.LowSpeedLimit));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_options.LowSpeedTime));
    // The same LowSpeedTime seconds also bound the wait for each server reply.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_options.LowSpeedTime));

    // ".." must reach the server as a change to the parent folder, and one
    // CWD a part makes the server create each missing folder on the way.
    curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    // Passive mode, trying EPSV first.
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    // Ignores the IP address in the server's PASV reply.
    curl_easy_setopt(h, CURLOPT_FTP_SKIP_PASV_IP, 1L);

    // TLS when ticked is never optional: without it nothing, the login
    // included, is sent, and the file travels protected too.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(m_server.UseTLS ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty CaFile leaves CURLOPT_CAINFO unset, so curl uses its default certificate
    // authorities.
    handle->caFile = QFile::encodeName(m_options.CaFile);
    if (!handle->caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, handle->caFile.constData());

    handle->user = m_server.Username.toUtf8();
    handle->password = m_server.Password.toUtf8();
    curl_easy_setopt(h, CURLOPT_USERNAME, handle->user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, handle->password.constData());

    // The handle must be stored before perform, which reaches the curl handle through m_handle. If
    // the login fails, perform resets it again and throws, so a later call to Open retries from
    // scratch.
    m_handle = std::move(handle);
    // The login folder itself, nothing fetched: connect, log in, PWD.
    perform("/", false, false, QStringLiteral("log in on"));
}

void FtpTransfer::CreateFolder(const FtpFolder& folder)
{
    // The path is built, and its parts are checked, before Open, so a bad folder name is refused
    // without connecting.
    const QByteArray path = folderPath(folder);
    Open();
    perform(path, false, true, QStringLiteral("create the folder \"%1\" on").arg(Shown(folder.join(QLatin1Char('/')))));
}

void FtpTransfer::Upload(const QString& localFile, const FtpFolder& folder, const QString& remoteName)
{
    // Name, folder and local file are all checked before Open, so none of these refusals costs a
    // connection.
    const QByteArray path = folderPath(folder);
    if (!IsPlainName(remoteName))
        RefuseInput(QStringLiteral("the remote file name \"%1\" is not one plain file name.").arg(Shown(remoteName)));
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        RefuseInput(QStringLiteral("the file \"%1\" could not be read (%2).").arg(localFile, file.errorString()));
    Open();

    CURL* h = m_handle->curl;
    curl_easy_setopt(h, CURLOPT_READFUNCTION, OnRead);
    // The callback reads from this local QFile, so the handle points at a stack object for the
    // duration of the perform call.
    curl_easy_setopt(h, CURLOPT_READDATA, &file);
    // The size lets curl send the file's exact length, e.g. 2048 bytes for a 2 KiB report.
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    // The readable remote path for the message only, e.g. folder {"in","2024"} and name "a.pdf"
    // give "in/2024/a.pdf".
    const QString target = folder.isEmpty() ? remoteName
                                            : folder.join(QLatin1Char('/')) + QLatin1Char('/') + remoteName;
    // A failed upload drops the handle and the connection with it.
    perform(path + QUrl::toPercentEncoding(remoteName), true, m_options.CreateMissingFolders,
            QStringLiteral("upload \"%1\" to").arg(Shown(target)));
    // Runs only after a successful perform, since a failure throws and drops the handle. It leaves
    // the kept handle without a pointer to the QFile, which is destroyed when Upload returns.
    curl_easy_setopt(h, CURLOPT_READDATA, static_cast<void*>(nullptr));
}

void FtpTransfer::Close()
{
    // Destroying the Handle ends the curl handle and with it the session; the next step opens a
    // new one.
    m_handle.reset();
}

QByteArray FtpTransfer::folderPath(const FtpFolder& folder) const
{
    // Every part is followed by "/", so {"in",".."} becomes "/in/../" and an empty folder "/", the
    // login folder. ".." is let through unencoded in meaning because the handle sends the path as
    // is.
    QByteArray path = "/";
    for (const QString& part : folder) {
        if (part != QLatin1String("..") && !IsPlainName(part))
            RefuseInput(QStringLiteral("the remote folder name \"%1\" is not one plain folder name.").arg(Shown(part)));
        path += QUrl::toPercentEncoding(part) + '/';
    }
    return path;
}

void FtpTransfer::perform(const QByteArray& path, bool upload, bool createFolders, const QString& what)
{
    CURL* h = m_handle->curl;
    // The URL is kept in the handle so the pointer passed to CURLOPT_URL stays valid for the whole
    // request.
    m_handle->url = m_baseUrl + path;
    // Error text and recorded replies are reset first, so a message never carries the detail or
    // reply of an earlier step.
    m_handle->errorText[0] = '\0';
    m_handle->replies.clear();
    curl_easy_setopt(h, CURLOPT_URL, m_handle->url.constData());
    curl_easy_setopt(h, CURLOPT_UPLOAD, upload ? 1L : 0L);
    // Without a transfer the request walks the folders only (creating the
    // missing ones when asked) and fetches nothing.
    curl_easy_setopt(h, CURLOPT_NOBODY, upload ? 0L : 1L);
    // With RETRY, curl sends MKD for each missing folder and tries CWD again even when MKD failed,
    // e.g. because the folder appeared in the meantime.
    curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS,
                     static_cast<long>(createFolders ? CURLFTP_CREATE_DIR_RETRY : CURLFTP_CREATE_DIR_NONE));

    const CURLcode result = curl_easy_perform(h);
    if (result == CURLE_OK)
        return;

    // Built as, for example, "Could not log in on the FTP server host:21: the login was refused
    // (…). Server reply: …". curl's own error buffer is preferred over the generic
    // curl_easy_strerror text when curl filled it.
    const QString refusal = Shown(QString::fromUtf8(m_handle->replies.refusal()));
    const QString detail =
        QString::fromUtf8(m_handle->errorText[0] ? m_handle->errorText : curl_easy_strerror(result)).trimmed();
    QString why = QStringLiteral("Could not %1 the FTP server %2: %3 (%4).").arg(what, m_where, Reason(result), detail);
    if (!refusal.isEmpty())
        why += QStringLiteral(" Server reply: %1").arg(refusal);
    // Only a server that offers no TLS gets the hint, and only when a setting name was given.
    if (result == CURLE_USE_SSL_FAILED && !m_server.PlainSessionSetting.isEmpty())
        why += QStringLiteral(" To allow a session without TLS, set %1.").arg(m_server.PlainSessionSetting);
    // A failed step may leave the connection in any state: the next step
    // starts afresh.
    m_handle.reset();
    throw FtpError(why);
}

}  // namespace orvo
