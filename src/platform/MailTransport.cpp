/*
 * Sends one e-mail through an SMTP server with libcurl. Send first checks the server settings, the
 * sender, the recipients, the subject and the attachments, and throws MailError with a reason
 * before any connection exists. It then builds the URL, the TLS and login options, the envelope,
 * the headers and a MIME body: a quoted-printable text part plus one base64 part per attachment.
 * It runs one blocking transfer. Base64FilePart streams each attachment from disk through read and
 * seek callbacks that libcurl calls during that transfer, so those objects are kept in a vector
 * until Send returns.
 */
#include "platform/MailTransport.h"

#include "platform/CurlSupport.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace orvo {

MailError::MailError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

// Every refusal is this text with %1 as the reason, so each MailError message starts the same way.
const QString kFailed = QStringLiteral("The e-mail could not be sent: %1");

[[noreturn]] void Refuse(const QString& why)
{
    throw MailError(kFailed.arg(why));
}

// Any C0 control character or DEL counts, so tab, CR and LF all make a name fail.
bool HasControl(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// An address as it may appear inside a message to the user.
bool IsAtext(QChar c)
{
    // Only ASCII may pass: isLetterOrNumber alone would also accept letters such as é.
    if (c.unicode() >= 0x80)
        return false;
    if (c.isLetterOrNumber())
        return true;
    return QStringLiteral("!#$%&'*+-/=?^_`{|}~").contains(c);
}

// "a.b" passes; "", ".a", "a." and "a..b" all fail.
bool IsDotAtom(const QString& text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('.'))
        || text.contains(QStringLiteral("..")))
        return false;
    for (QChar c : text)
        if (c != QLatin1Char('.') && !IsAtext(c))
            return false;
    return true;
}

bool IsDomain(const QString& domain)
{
    // A bracketed address literal only checks its characters (ASCII letters, digits, dots,
    // colons), so "[::1]" passes without its form being checked.
    if (domain.startsWith(QLatin1Char('[')) && domain.endsWith(QLatin1Char(']'))) {
        const QString inner = domain.mid(1, domain.size() - 2);
        if (inner.isEmpty())
            return false;
        for (QChar c : inner)
            if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char(':'))))
                return false;
        return true;
    }
    // A trailing dot leaves an empty last label, so "example.com." fails, as does any label over
    // 63 characters or with a hyphen at either end.
    if (domain.isEmpty() || domain.size() > 253)
        return false;
    for (const QString& label : domain.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-'))
            || label.endsWith(QLatin1Char('-')))
            return false;
        for (QChar c : label)
            if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('-'))))
                return false;
    }
    return true;
}

// An empty address and a malformed one get different reasons; role names which address in the
// message it was.
void CheckAddress(const QString& address, const QString& role)
{
    if (address.isEmpty())
        Refuse(QStringLiteral("the %1 address is empty.").arg(role));
    if (!IsPlainMailAddress(address))
        Refuse(QStringLiteral("the %1 address \"%2\" is not a valid e-mail address.").arg(role, Shown(address)));
}

// The sender comes from a setting: a refusal says where to put it right.
void CheckSender(const MailMessage& message)
{
    // Without a FromSetting, the sender is checked like a recipient, only under the role "sender".
    if (message.FromSetting.isEmpty()) {
        CheckAddress(message.From, QStringLiteral("sender"));
        return;
    }
    if (message.From.isEmpty())
        Refuse(QStringLiteral("the sender address is empty. Fill in %1.").arg(message.FromSetting));
    if (!IsPlainMailAddress(message.From))
        Refuse(QStringLiteral("the sender address \"%1\" is not a valid e-mail address. Correct %2.")
                   .arg(Shown(message.From), message.FromSetting));
}

// Every line end of the body as CR LF, as the message format asks.
QByteArray CanonicalBody(const QString& body)
{
    // Scanning UTF-8 bytes is sound because CR and LF bytes never occur inside a multibyte
    // character. For example "a\rb\nc\r\n" becomes "a\r\nb\r\nc\r\n": a lone CR or LF becomes CR
    // LF, and an existing CR LF stays one pair.
    const QByteArray in = body.toUtf8();
    QByteArray out;
    out.reserve(in.size() + in.size() / 16);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray MailDate(const QDateTime& when)
{
    // English names are fixed, whatever the locale; dayOfWeek() counts Monday as 1.
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    // offsetFromUtc() is in seconds. An offset of 19800 gives 330 minutes and "+0530"; -5400 gives
    // -90 and "-0130".
    const int offset = when.offsetFromUtc() / 60;
    const int absOffset = offset < 0 ? -offset : offset;
    return QString::asprintf("%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[d.dayOfWeek() - 1], d.day(),
                             kMonths[d.month() - 1], d.year(), t.hour(), t.minute(), t.second(), offset < 0 ? '-' : '+',
                             absOffset / 60, absOffset % 60)
        .toLatin1();
}

QByteArray ContentTypeFor(const QString& name)
{
    // The suffix is compared in lower case, so "Report.PDF" is application/pdf; a name without a
    // known suffix is application/octet-stream.
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    if (suffix == QLatin1String("xml"))
        return "application/xml";
    if (suffix == QLatin1String("txt"))
        return "text/plain";
    return "application/octet-stream";
}

// The Content-Disposition of an attachment; names that are not plain ASCII
// use the RFC 2231 form.
QByteArray DispositionFor(const QString& name)
{
    bool ascii = true;
    for (QChar c : name)
        if (c.unicode() >= 0x7F || c.unicode() < 0x20)
            ascii = false;
    // In a plain name only backslash and double quote need escaping: a"b.pdf becomes
    // filename="a\"b.pdf".
    if (ascii) {
        QByteArray quoted = name.toLatin1();
        quoted.replace("\\", "\\\\").replace("\"", "\\\"");
        return "Content-Disposition: attachment; filename=\"" + quoted + "\"";
    }
    // Letters, digits, -._~ and the listed characters stay literal; everything else, such as each
    // UTF-8 byte of "Ü", becomes %XX.
    return "Content-Disposition: attachment; filename*=UTF-8''" + name.toUtf8().toPercentEncoding("!#$&+.^_`|~-");
}

// An attachment read from its file and handed to libcurl as base64 in lines
// of 76 characters joined by CR LF, the layout of libcurl's own base64
// encoder, but many lines at a time: that encoder gives out a few hundred
// bytes a call, and each call became a send of its own.
class Base64FilePart {
public:
    explicit Base64FilePart(const QString& path)
        : m_file(path)
    {
    }

    bool open()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        // The size is fixed here; encodedSize() and next() both rely on it, so open() must come
        // before either.
        m_size = m_file.size();
        return true;
    }

    // Four characters for every three bytes begun, and CR LF between lines.
    curl_off_t encodedSize() const
    {
        // 100 bytes give (102 / 3) * 4 = 136 characters in two lines, plus one CR LF, so 138. An
        // empty file gives 0, with no line break.
        const qint64 characters = (m_size + 2) / 3 * 4;
        return characters == 0 ? 0 : characters + (characters - 1) / kLine * 2;
    }

    static size_t read(char* buffer, size_t size, size_t items, void* self)
    {
        // libcurl offers size * items bytes of room.
        return static_cast<Base64FilePart*>(self)->fill(buffer, size * items);
    }

    static int seek(void* self, curl_off_t offset, int origin)
    {
        auto* part = static_cast<Base64FilePart*>(self);
        // Only a rewind to the start is supported, which is what libcurl asks for when it must
        // send the part again; all encoding state starts over.
        if (offset != 0 || origin != SEEK_SET)
            return CURL_SEEKFUNC_CANTSEEK;
        part->m_encoded = 0;
        part->m_pending.clear();
        part->m_handed = 0;
        return part->m_file.seek(0) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
    }

private:
    static constexpr qint64 kLine = 76;
    // Whole lines of 57 bytes each, so that every block but the last ends a line.
    static constexpr qint64 kBlock = 57 * 1024;

    // Fills the buffer across as many blocks as needed. A short count, 0 included, tells libcurl
    // the part has ended; a read failure aborts the transfer instead.
    size_t fill(char* out, size_t room)
    {
        size_t given = 0;
        while (given < room) {
            if (m_handed == m_pending.size() && !next())
                return m_failed ? CURL_READFUNC_ABORT : given;
            const size_t n = std::min(room - given, size_t(m_pending.size() - m_handed));
            std::memcpy(out + given, m_pending.constData() + m_handed, n);
            m_handed += qsizetype(n);
            given += n;
        }
        return given;
    }

    // Encodes the next block of the file; false at its end or on a failure.
    bool next()
    {
        // 57 * 1024 bytes encode to exactly 1024 lines of 76 characters, so a block never ends in
        // the middle of a line.
        const qint64 length = std::min(kBlock, m_size - m_encoded);
        if (length <= 0)
            return false;
        const QByteArray bytes = m_file.read(length);
        if (bytes.size() != length) {
            m_failed = true;  // the file shrank or cannot be read: the send fails
            return false;
        }
        const QByteArray base64 = bytes.toBase64();
        m_pending.clear();
        m_pending.reserve(base64.size() + base64.size() / kLine * 2 + 2);
        for (qsizetype at = 0; at < base64.size(); at += kLine) {
            // A CR LF goes before every line except the file's first. Lines then join across
            // blocks with no trailing break, which is the count encodedSize() gives.
            if (m_encoded > 0 || at > 0)
                m_pending += "\r\n";
            m_pending += QByteArrayView(base64).sliced(at, std::min<qsizetype>(kLine, base64.size() - at));
        }
        m_handed = 0;
        m_encoded += length;
        return true;
    }

    QFile m_file;
    qint64 m_size = 0;
    qint64 m_encoded = 0;  // bytes of the file encoded so far
    QByteArray m_pending;  // encoded, not yet handed to libcurl
    qsizetype m_handed = 0;
    bool m_failed = false;
};

// One deleter with an overload per libcurl handle type serves all four unique_ptr aliases.
struct CurlDeleter {
    void operator()(CURL* p) const { curl_easy_cleanup(p); }
    void operator()(curl_slist* p) const { curl_slist_free_all(p); }
    void operator()(curl_mime* p) const { curl_mime_free(p); }
    void operator()(CURLU* p) const { curl_url_cleanup(p); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlDeleter>;

// On failure, curl_slist_append returns null and the old list stays owned by list.
void Append(CurlList& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw std::bad_alloc();
    // After the first append, grown is the same head as before, so reset() alone would free the
    // list it is about to hold; release() first avoids that.
    list.release();
    list.reset(grown);
}

QString Explain(CURLcode code, const char* detail, const QByteArray& refusal, const QString& where)
{
    // An empty server reply is passed as a null QString.
    return ExplainMailServerFailure(code, detail, refusal.isEmpty() ? QString() : QString::fromUtf8(refusal), where,
                                    QStringLiteral("did not accept the message"));
}

}  // namespace

bool IsPlainMailAddress(const QString& address)
{
    // With the last '@' at index 1 to 64, the local part is 1 to 64 characters long. In "a@b@c"
    // the local part is "a@b", which IsDotAtom refuses.
    if (address.size() > 254)
        return false;
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at > 64)
        return false;
    return IsDotAtom(address.left(at)) && IsDomain(address.mid(at + 1));
}

QByteArray EncodeMailHeaderText(const QString& text)
{
    // Text that already holds "=?" would read as the start of an encoded word, so it is encoded
    // too.
    bool plain = !text.contains(QStringLiteral("=?"));
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            plain = false;
    if (plain)
        return text.toLatin1();

    // Encoded words of at most 75 characters: 45 bytes of UTF-8 give 60 of
    // base64. A word never splits a character.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    while (start < utf8.size()) {
        // 45 bytes give 60 base64 characters, and the 12 characters of "=?UTF-8?B?" and "?=" make
        // 72, within the 75 allowed.
        qsizetype end = qMin(start + 45, utf8.size());
        // The end steps back over UTF-8 continuation bytes (10xxxxxx). With 44 ASCII bytes and
        // then "é" at bytes 44 and 45, end moves from 45 to 44.
        while (end < utf8.size() && end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        // Words after the first start on a folded line, CR LF and a space.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

MailTransport::MailTransport(MailTransportOptions options)
    : m_options(std::move(options))
{
}

void MailTransport::Send(const MailServer& server, const MailMessage& message) const
{
    // Everything that can be refused is refused before a connection exists.
    const QString host = server.Host.trimmed();
    // The trimmed host is also the one put into the URL.
    if (host.isEmpty())
        Refuse(QStringLiteral("no outgoing mail server is set."));
    if (server.Port <= 0 || server.Port > 65535)
        Refuse(QStringLiteral("the mail server port %1 is not valid.").arg(server.Port));
    if (HasLineBreak(server.Username))
        Refuse(QStringLiteral("the mail server user name contains a line break."));
    CheckSender(message);
    if (message.To.isEmpty())
        Refuse(QStringLiteral("there is no recipient."));
    for (const QString& to : message.To)
        CheckAddress(to, QStringLiteral("recipient"));
    if (HasLineBreak(message.Subject))
        Refuse(QStringLiteral("the subject contains a line break."));

    struct Attachment {
        QString path;
        QString name;
    };
    std::vector<Attachment> attachments;
    for (const MailAttachment& a : message.Attachments) {
        // Without a name, the attachment takes the file name from its path.
        const QString name = a.Name.isEmpty() ? QFileInfo(a.Path).fileName() : a.Name;
        if (HasControl(name))
            Refuse(QStringLiteral("the attachment name \"%1\" contains a line break or control character.")
                       .arg(Shown(name)));
        if (name.isEmpty())
            Refuse(QStringLiteral("an attachment has no name."));
        const QFileInfo info(a.Path);
        // The file is checked here so that a refusal comes before any connection; it is opened
        // again later.
        if (!info.isFile() || !info.isReadable())
            Refuse(QStringLiteral("the attachment \"%1\" cannot be read.").arg(Shown(a.Path)));
        attachments.push_back({a.Path, name});
    }

    InitCurl();
    CurlHandle curl(curl_easy_init());
    if (!curl)
        throw std::bad_alloc();
    CURL* h = curl.get();

    // The smtps scheme is chosen only when TLS is ticked and the port is the configured
    // implicit-TLS port. Any other port uses plain smtp, and CURLOPT_USE_SSL below then requires
    // TLS to be started on that connection.
    const bool implicitTls = server.UseTLS && server.Port == m_options.ImplicitTlsPort;
    const QString where = QStringLiteral("%1:%2").arg(host).arg(server.Port);
    CurlUrl url(curl_url());
    QByteArray urlHost = host.toUtf8();
    // A bare IPv6 host needs brackets in a URL: "::1" becomes "[::1]".
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        urlHost = '[' + urlHost + ']';
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, implicitTls ? "smtps" : "smtp", 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_HOST, urlHost.constData(), 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_PORT, QByteArray::number(server.Port).constData(), 0) != CURLUE_OK)
        Refuse(QStringLiteral("the mail server name \"%1\" is not valid.").arg(Shown(host)));

    // libcurl writes its error text here during curl_easy_perform, so the buffer must outlive that
    // call.
    char errorText[CURL_ERROR_SIZE] = {};
    ServerReplies replies(ServerReplies::Protocol::Smtp);
    curl_easy_setopt(h, CURLOPT_CURLU, url.get());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which a multithreaded program needs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    replies.watch(h);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.ConnectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(m_options.LowSpeedLimit));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_options.LowSpeedTime));
    // A reply from the server may take as long as the low-speed time allows.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_options.LowSpeedTime));

    // TLS when ticked is never optional: without it nothing, the login
    // included, is sent.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(server.UseTLS ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = QFile::encodeName(m_options.CaFile);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());

    const QByteArray user = server.Username.toUtf8();
    const QByteArray password = server.Password.toUtf8();
    // With no user name, no login is attempted and the password is not used.
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray from = message.From.toUtf8();
    const QByteArray envelopeFrom = '<' + from + '>';
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, envelopeFrom.constData());
    CurlList recipients;
    QByteArrayList toHeader;
    for (const QString& to : message.To) {
        Append(recipients, '<' + to.toUtf8() + '>');
        toHeader << to.toUtf8();
    }
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());

    CurlList headers;
    // The sender's domain makes the Message-ID take the form <uuid@domain>.
    const QByteArray domain = from.mid(from.lastIndexOf('@') + 1);
    Append(headers, "Date: " + MailDate(QDateTime::currentDateTime()));
    Append(headers, "From: " + from);
    Append(headers, "To: " + toHeader.join(", "));
    Append(headers, "Subject: " + EncodeMailHeaderText(message.Subject));
    Append(headers, "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain + '>');
    if (message.ReadReceipt)
        Append(headers, "Disposition-Notification-To: " + from);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    CurlMime mime(curl_mime_init(h));
    const QByteArray body = CanonicalBody(message.Body);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // The text part is sent quoted-printable, so non-ASCII UTF-8 and long lines travel intact.
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    std::vector<std::unique_ptr<Base64FilePart>> files;
    for (const Attachment& a : attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // Read where it lies: the file itself is never copied or renamed.
        auto& file = files.emplace_back(std::make_unique<Base64FilePart>(a.path));
        if (!file->open())
            Refuse(QStringLiteral("the attachment \"%1\" cannot be read.").arg(Shown(a.path)));
        // The size given is the encoded size. Because no libcurl encoder is set on this part, the
        // callback's output is sent as it is, already base64.
        curl_mime_data_cb(part, file->encodedSize(), &Base64FilePart::read, &Base64FilePart::seek, nullptr, file.get());
        curl_mime_type(part, ContentTypeFor(a.name).constData());
        // The headers libcurl's encoder would give, in its order; the name
        // the recipient sees is given here.
        CurlList partHeaders;
        Append(partHeaders, "Content-Transfer-Encoding: base64");
        Append(partHeaders, DispositionFor(a.name));
        // With the last argument 1, libcurl takes ownership of the header list, so the list is
        // released from partHeaders.
        curl_mime_headers(part, partHeaders.release(), 1);
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK) {
        // The reason combines libcurl's error text with any refusal the server sent back.
        Refuse(Explain(result, errorText, replies.refusal(), where));
    }
}

}  // namespace orvo
