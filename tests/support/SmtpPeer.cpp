/*
 * Starts the SMTP test peer script as a child process and reads back what it recorded. The
 * constructor turns the Options into command-line flags and hands them to StartPortPeer, which
 * blocks until the script prints its port; the destructor stops it through StopPeer. The script
 * and this class share only the temporary folder m_out: each received message is a msg-*.json file
 * there, decoded by ReadMail, beside clear.log and store-seconds.log. The readers open these files
 * on every call, so each call shows what the script has written by then.
 */
#include "support/SmtpPeer.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace orvo::test {

namespace {

// Debian's interpreter, which has python3-aiosmtpd; another python3 may come
// first on the PATH.

QByteArray FromBase64(const QJsonValue& value)
{
    // The peer stores byte fields as Base64 text; a missing or non-string value decodes to an
    // empty array.
    return QByteArray::fromBase64(value.toString().toLatin1());
}

ReceivedMail ReadMail(const QString& path)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(ReadFileBytes(path), &error);
    // A record that is not JSON throws with the parser's message, so one bad file fails the whole
    // messages() call.
    if (doc.isNull())
        throw std::runtime_error(("unreadable peer record " + path + ": " + error.errorString()).toStdString());
    const QJsonObject o = doc.object();
    const QJsonObject m = o.value("message").toObject();

    ReceivedMail mail;
    mail.mailFrom = o.value("mail_from").toString();
    for (const QJsonValue& v : o.value("rcpt_tos").toArray())
        mail.rcptTos << v.toString();
    mail.login = o.value("login").toString();
    mail.tls = o.value("tls").toBool();
    mail.raw = FromBase64(o.value("raw"));
    mail.subject = m.value("subject").toString();
    for (const QJsonValue& h : m.value("headers").toArray())
        mail.headers.emplace_back(h.toArray().at(0).toString(), h.toArray().at(1).toString());
    mail.body = FromBase64(m.value("body"));
    mail.bodyCharset = m.value("body_charset").toString();
    mail.bodyEncoding = m.value("body_encoding").toString();
    for (const QJsonValue& v : m.value("attachments").toArray()) {
        const QJsonObject a = v.toObject();
        mail.attachments.push_back(
            {a.value("filename").toString(), a.value("content_type").toString(), FromBase64(a.value("data"))});
    }
    return mail;
}

}  // namespace

QString ReceivedMail::header(const QString& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QString();
}

QByteArray ReceivedMail::rawHeaders() const
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    // end + 2 keeps the CR LF of the last header and drops the empty line: for "A: 1\r\n\r\nbody"
    // end is 4 and the result is "A: 1\r\n". Without an empty line the whole raw data comes back.
    return end < 0 ? raw : raw.left(end + 2);
}

SmtpPeer::SmtpPeer()
    : SmtpPeer(Options{})
{
}

SmtpPeer::SmtpPeer(const Options& options)
{
    if (!m_out.isValid())
        throw std::runtime_error("cannot make the SMTP peer's folder");

    QStringList args{QStringLiteral("--out"), m_out.path()};
    const QString tls = options.tls == Tls::None       ? QStringLiteral("none")
                        : options.tls == Tls::StartTls ? QStringLiteral("starttls")
                                                       : QStringLiteral("implicit");
    args << QStringLiteral("--tls") << tls;
    // The certificate and its key are passed for every TLS mode, Tls::None included.
    args << QStringLiteral("--cert") << FixturePath(QStringLiteral("mail/%1.pem").arg(options.certificate));
    args << QStringLiteral("--key") << FixturePath(QStringLiteral("mail/%1.key").arg(options.certificate));
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;

    m_port = StartPortPeer(m_process, QStringLiteral("smtp_peer.py"), args);
}

SmtpPeer::~SmtpPeer()
{
    StopPeer(m_process);
}

std::vector<ReceivedMail> SmtpPeer::messages() const
{
    std::vector<ReceivedMail> result;
    const QDir dir(m_out.path());
    // Sorting by file name makes the order independent of how the directory lists its entries.
    for (const QString& name : dir.entryList({QStringLiteral("msg-*.json")}, QDir::Files, QDir::Name))
        result.push_back(ReadMail(dir.filePath(name)));
    return result;
}

QByteArray SmtpPeer::clearTraffic() const
{
    const QString path = QDir(m_out.path()).filePath(QStringLiteral("clear.log"));
    // A missing log gives an empty array rather than the exception ReadFileBytes would throw.
    return QFile::exists(path) ? ReadFileBytes(path) : QByteArray();
}

std::vector<double> SmtpPeer::storeSeconds() const
{
    std::vector<double> seconds;
    const QString path = QDir(m_out.path()).filePath(QStringLiteral("store-seconds.log"));
    if (!QFile::exists(path))
        return seconds;
    // The trailing line end yields an empty last piece, which the check skips; a line that is not
    // a number becomes 0.
    for (const QByteArray& line : ReadFileBytes(path).split('\n')) {
        if (!line.isEmpty())
            seconds.push_back(line.toDouble());
    }
    return seconds;
}

QString SmtpPeer::CaFile(const QString& certificate)
{
    return FixturePath(QStringLiteral("mail/%1.pem").arg(certificate));
}

}  // namespace orvo::test
