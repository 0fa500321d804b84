/*
 * Reads a POP3 mailbox through libcurl and takes apart the messages fetched from it. Open checks
 * the settings, sets up one curl handle and fills the message list from LIST and, when the server
 * offers it, UIDL. Retrieve and Delete then reuse that handle through perform, which fails and
 * drops the handle if a request had to open a new connection. Close, or destroying the session,
 * ends the handle, and deletions take effect only then. ReadReceivedMessage splits a fetched
 * message into headers and body, decodes the subject, takes a sender only from a single plain From
 * address, and picks the first plain-text part as the body.
 */
#include "platform/Pop3Session.h"

#include "platform/CurlSupport.h"
#include "platform/MailTransport.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QStringDecoder>

#include <curl/curl.h>

#include <mutex>

namespace orvo {

Pop3Error::Pop3Error(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

const QString kFailed = QStringLiteral("The mailbox could not be read: %1");

// Every refusal goes through here, so each error text starts with the same mailbox phrase,
// followed by the cause.
[[noreturn]] void Refuse(const QString& why)
{
    throw Pop3Error(kFailed.arg(why));
}

// libcurl write callback: appends each received chunk to the QByteArray set as WRITEDATA and
// reports all of it as taken; returning less would make libcurl abort the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// A server refusal, when there is one, is passed through Shown before it goes into the text; an
// empty one is passed as a null QString.
QString Explain(CURLcode code, const char* detail, const QByteArray& refusal, const QString& where)
{
    return ExplainMailServerFailure(code, detail, refusal.isEmpty() ? QString() : Shown(QString::fromUtf8(refusal)),
                                    where, QStringLiteral("refused a request"));
}

}  // namespace

// State of one open connection. The byte arrays keep the user, password and CA path whose pointers
// are handed to libcurl alongside the handle. used records that a request has already run, which
// lets perform tell a reconnect apart from the first connect.
struct Pop3Session::Handle {
    CURL* curl = nullptr;
    QByteArray user;
    QByteArray password;
    QByteArray caFile;
    char errorText[CURL_ERROR_SIZE] = {};
    // Collects the server's replies during a request; Open attaches it to the handle, and perform
    // clears it before each request and reads the refusal from it on failure.
    ServerReplies replies{ServerReplies::Protocol::Pop3};
    bool used = false;

    ~Handle()
    {
        // Ending the handle logs out (QUIT), so the deletions take effect.
        if (curl)
            curl_easy_cleanup(curl);
    }
};

Pop3Session::Pop3Session(Pop3Server server, Pop3Options options)
    : m_server(std::move(server))
    , m_options(std::move(options))
{
}

Pop3Session::~Pop3Session() = default;

// Calling Open again replaces the handle, which ends the earlier session and its pending deletions
// before a new one starts.
void Pop3Session::Open()
{
    // Everything that can be refused is refused before a connection exists.
    const QString host = m_server.Host.trimmed();
    if (host.isEmpty())
        Refuse(QStringLiteral("no incoming mail server is set."));
    if (m_server.Port <= 0 || m_server.Port > 65535)
        Refuse(QStringLiteral("the mail server port %1 is not valid.").arg(m_server.Port));
    if (m_server.Username.isEmpty())
        Refuse(QStringLiteral("no mailbox user name is set."));
    // A line break would end the USER or PASS command line early and start another command, so it
    // is refused.
    if (HasLineBreak(m_server.Username) || HasLineBreak(m_server.Password))
        Refuse(QStringLiteral("the mailbox user name or password contains a line break."));

    // Example: UseTLS with Port equal to ImplicitTlsPort gives a pop3s URL with TLS from the
    // start; UseTLS on any other port gives a pop3 URL, and CURLOPT_USE_SSL below then demands
    // STLS.
    const bool implicitTls = m_server.UseTLS && m_server.Port == m_options.ImplicitTlsPort;
    // m_where names the server in every later error text, with the host passed through Shown.
    m_where = QStringLiteral("%1:%2").arg(Shown(host)).arg(m_server.Port);

    // An empty result means the host could not be put into a URL. The trailing slash lets perform
    // append a message number directly, so message 3 is the base URL followed by 3.
    m_baseUrl = ServerUrl(implicitTls ? "pop3s" : "pop3", host, m_server.Port);
    if (m_baseUrl.isEmpty())
        Refuse(QStringLiteral("the mail server name \"%1\" is not valid.").arg(Shown(host)));
    if (!m_baseUrl.endsWith('/'))
        m_baseUrl += '/';

    InitCurl();
    m_handle = std::make_unique<Handle>();
    m_handle->curl = curl_easy_init();
    // A failed curl_easy_init is reported as memory exhaustion, not as a mailbox error.
    if (!m_handle->curl)
        throw std::bad_alloc();
    CURL* h = m_handle->curl;
    // Only the two POP3 schemes are allowed on this handle, so the URL built from the host cannot
    // switch libcurl to another protocol.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "pop3,pop3s");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_handle->errorText);
    // No signals, so libcurl's timeouts do not rely on SIGALRM, which matters in a multithreaded
    // program.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    m_handle->replies.watch(h);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.ConnectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(m_options.LowSpeedLimit));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_options.LowSpeedTime));
    // The wait for each single server reply is bounded by the same seconds as the low-speed limit.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_options.LowSpeedTime));

    // TLS when ticked is never optional: without it nothing, the login
    // included, is sent.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(m_server.UseTLS ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // Certificate and host-name checks are on whether or not TLS is required; CAINFO is set only
    // for a non-empty CaFile, otherwise libcurl's default authorities apply.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    m_handle->caFile = QFile::encodeName(m_options.CaFile);
    if (!m_handle->caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, m_handle->caFile.constData());

    m_handle->user = m_server.Username.toUtf8();
    m_handle->password = m_server.Password.toUtf8();
    curl_easy_setopt(h, CURLOPT_USERNAME, m_handle->user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, m_handle->password.constData());

    // Without a message number the request is LIST.
    const QByteArray listing = perform(QByteArray(), nullptr, true);
    // Each LIST line is "number size", e.g. "2 1534" gives Number 2 and Size 1534. Lines with
    // fewer fields, such as the empty last line, and lines with non-numeric fields or a number
    // below 1 are skipped.
    m_messages.clear();
    for (const QByteArray& line : listing.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() < 2)
            continue;
        bool numberOk = false;
        bool sizeOk = false;
        Pop3MessageInfo info;
        info.Number = fields[0].toInt(&numberOk);
        info.Size = fields[1].toLongLong(&sizeOk);
        if (numberOk && sizeOk && info.Number > 0)
            m_messages.push_back(info);
    }

    // The lasting names let a reader pass over messages it has seen in an
    // earlier session. They are optional in POP3: without them every message
    // is simply new each time.
    QByteArray names;
    // A refused UIDL leaves names empty, and every Uid stays empty. perform resets m_handle only
    // when it found a reconnect, so a missing handle here means the session itself is lost.
    try {
        names = perform(QByteArray(), "UIDL", true);
    } catch (const Pop3Error&) {
        if (!m_handle)
            throw;  // the connection is gone, not just the command refused
    }
    // Each UIDL line must be exactly "number uid"; the uid goes to the listed message with that
    // number, and numbers absent from LIST are ignored.
    for (const QByteArray& line : names.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        bool numberOk = false;
        const int number = fields.size() == 2 ? fields[0].toInt(&numberOk) : 0;
        if (!numberOk)
            continue;
        for (Pop3MessageInfo& info : m_messages) {
            if (info.Number == number)
                info.Uid = QString::fromLatin1(fields[1]);
        }
    }
}

// With a message number as the path and no custom command, libcurl sends RETR; the whole raw
// message comes back as the body.
QByteArray Pop3Session::Retrieve(int number)
{
    return perform(QByteArray::number(number), nullptr, true);
}

// DELE answers with a status line only, so no body is expected. The server deletes the message
// only when the session ends with QUIT, at Close or destruction.
void Pop3Session::Delete(int number)
{
    perform(QByteArray::number(number), "DELE", false);
}

// After this, requests are refused as not open until Open runs again.
void Pop3Session::Close()
{
    m_handle.reset();
}

// Runs one request on the session's handle and returns what the server sent as data. On a curl
// error the handle is kept and a Pop3Error is thrown with the server's refusal.
QByteArray Pop3Session::perform(const QByteArray& path, const char* command, bool wantBody)
{
    if (!m_handle)
        Refuse(QStringLiteral("the session with the mail server is not open."));
    CURL* h = m_handle->curl;
    const QByteArray url = m_baseUrl + path;
    QByteArray body;
    // The error text and the collected replies are cleared, so a failure reports only this
    // request.
    m_handle->errorText[0] = '\0';
    m_handle->replies.clear();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, command);
    curl_easy_setopt(h, CURLOPT_NOBODY, wantBody ? 0L : 1L);
    // body is local, so WRITEDATA may point at it only while curl_easy_perform runs. It and the
    // custom command are reset right after, before any throw, so no later request reuses them.
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);

    const CURLcode result = curl_easy_perform(h);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
    curl_easy_setopt(h, CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
    if (result != CURLE_OK) {
        Refuse(Explain(result, m_handle->errorText, m_handle->replies.refusal(), m_where));
    }

    // Message numbers and deletions belong to one session: a request that
    // needed a new connection ran in another one.
    long connects = 0;
    // CURLINFO_NUM_CONNECTS is 0 when the open connection was reused. The first request (used
    // false) is allowed its connect. A later request that connected again ran in a new POP3
    // session, where the old message numbers and pending deletions no longer hold, so the handle
    // is dropped and Open must run again.
    curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
    if (m_handle->used && connects > 0) {
        m_handle.reset();
        Refuse(QStringLiteral("the connection to the mail server %1 was lost.").arg(m_where));
    }
    m_handle->used = true;
    return body;
}

// ------------------------------------------------------------ message reading

namespace {

// One MIME entity: its header fields in order of appearance, duplicates kept, and the raw bytes
// after the blank line. header returns the first field of a name and count counts them; names must
// be passed lower-case.
struct Part {
    std::vector<std::pair<QByteArray, QByteArray>> headers;  // name lower-cased, value unfolded
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key == name)
                return value;
        return QByteArray();
    }
    int count(const QByteArray& name) const
    {
        int n = 0;
        for (const auto& h : headers)
            if (h.first == name)
                ++n;
        return n;
    }
};

// Reads header lines up to the first empty line, with CR LF or LF endings, and joins lines that
// start with a blank or tab onto the field before with one space. A line with no colon after its
// first character starts no field and is dropped. Everything after the blank line is the body;
// with no blank line the body is empty. E.g. "Subject: Hi", " there", "", "Text" gives subject "Hi
// there" and body "Text".
Part SplitPart(const QByteArray& raw)
{
    Part part;
    qsizetype pos = 0;
    QByteArray name;
    QByteArray value;
    auto flush = [&] {
        if (!name.isEmpty())
            part.headers.emplace_back(name.trimmed().toLower(), value.trimmed());
        name.clear();
        value.clear();
    };
    while (pos < raw.size()) {
        qsizetype end = raw.indexOf('\n', pos);
        const qsizetype next = end < 0 ? raw.size() : end + 1;
        if (end < 0)
            end = raw.size();
        QByteArray line = raw.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            pos = next;
            break;
        }
        if ((line[0] == ' ' || line[0] == '\t') && !name.isEmpty()) {
            value += ' ' + line.trimmed();
        } else {
            flush();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) {
                name = line.left(colon);
                value = line.mid(colon + 1);
            }
        }
        pos = next;
    }
    flush();
    part.body = raw.mid(pos);
    return part;
}

// "type/subtype; name=value; name="quoted value"" into the lower-case type
// and the parameters (names lower-cased).
QByteArray ContentType(const QByteArray& field, std::vector<std::pair<QByteArray, QByteArray>>* params)
{
    const qsizetype semi = field.indexOf(';');
    const QByteArray type = (semi < 0 ? field : field.left(semi)).trimmed().toLower();
    qsizetype pos = semi < 0 ? field.size() : semi + 1;
    // Parameters are name=value pairs after the first ';', and reading stops at a segment with no
    // '='. A quoted value ends at its closing quote, with backslash escapes removed, and the rest
    // up to the next ';' is skipped. E.g. 'text/plain; charset="utf-8"' gives type text/plain and
    // charset utf-8.
    while (pos < field.size()) {
        const qsizetype eq = field.indexOf('=', pos);
        if (eq < 0)
            break;
        const QByteArray name = field.mid(pos, eq - pos).trimmed().toLower();
        pos = eq + 1;
        while (pos < field.size() && (field[pos] == ' ' || field[pos] == '\t'))
            ++pos;
        QByteArray value;
        if (pos < field.size() && field[pos] == '"') {
            ++pos;
            while (pos < field.size() && field[pos] != '"') {
                if (field[pos] == '\\' && pos + 1 < field.size())
                    ++pos;
                value += field[pos++];
            }
            const qsizetype after = field.indexOf(';', pos);
            pos = after < 0 ? field.size() : after + 1;
        } else {
            const qsizetype after = field.indexOf(';', pos);
            value = field.mid(pos, (after < 0 ? field.size() : after) - pos).trimmed();
            pos = after < 0 ? field.size() : after + 1;
        }
        params->emplace_back(name, value);
    }
    return type;
}

// The first parameter of that name, or empty when it is absent; the name must be lower-case, as
// ContentType stores it.
QByteArray Param(const std::vector<std::pair<QByteArray, QByteArray>>& params, const QByteArray& name)
{
    for (const auto& [key, value] : params)
        if (key == name)
            return value;
    return QByteArray();
}

// -1 marks a non-hex character, which lets FromQuotedPrintable tell an escape from a soft break or
// a literal '='.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Quoted-printable; in a header ("Q" words) "_" stands for a blank.
QByteArray FromQuotedPrintable(const QByteArray& in, bool header)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '_' && header) {
            out += ' ';
        } else if (c == '=') {
            // An escape needs two hex digits after the '='; e.g. "=C3=A9" gives the two bytes 0xC3
            // 0xA9.
            if (i + 2 < in.size() && HexValue(in[i + 1]) >= 0 && HexValue(in[i + 2]) >= 0) {
                out += static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
                i += 2;
            } else {
                // A soft line break: "=" at the end of a line, blanks allowed before the line end.
                qsizetype j = i + 1;
                while (j < in.size() && (in[j] == ' ' || in[j] == '\t'))
                    ++j;
                if (j < in.size() && in[j] == '\r')
                    ++j;
                // The '=' and the blanks and line end after it are dropped, joining this line to
                // the next. A trailing '=' at the very end of the input is dropped too, and any
                // other '=' is kept as it is.
                if (j < in.size() && in[j] == '\n') {
                    i = j;
                } else if (j >= in.size()) {
                    i = j;
                } else {
                    out += c;
                }
            }
        } else {
            out += c;
        }
    }
    return out;
}

// A missing, ASCII or UTF-8 charset goes to DecodeText. Other names go to QStringDecoder, and a
// name it does not know also falls back to DecodeText.
QString Decode(const QByteArray& bytes, const QByteArray& charset)
{
    const QByteArray name = charset.trimmed().toLower();
    if (name.isEmpty() || name == "us-ascii" || name == "utf-8" || name == "utf8")
        return DecodeText(bytes);
    if (name == "iso-8859-1" || name == "latin1" || name == "iso8859-1") {
        // Mail marked Latin-1 is most often written in the Windows code page,
        // which agrees with it on every printable character.
        QStringDecoder cp1252("windows-1252");
        return cp1252.isValid() ? cp1252.decode(bytes) : QString::fromLatin1(bytes);
    }
    QStringDecoder decoder(name.constData());
    if (decoder.isValid())
        return decoder.decode(bytes);
    return DecodeText(bytes);
}

// RFC 2047 encoded words; blanks between two encoded words are dropped.
QString DecodeHeader(const QByteArray& value)
{
    QString out;
    qsizetype pos = 0;
    bool lastWasEncoded = false;
    // Walks the value from one "=?" to the next. An encoded word is =?charset?X?text?= with a
    // one-letter X, so q2 must follow q1 by two. Otherwise only the "=?" is copied, and the scan
    // moves on past it.
    while (pos < value.size()) {
        const qsizetype start = value.indexOf("=?", pos);
        if (start < 0) {
            out += DecodeText(value.mid(pos));
            break;
        }
        const qsizetype q1 = value.indexOf('?', start + 2);
        const qsizetype q2 = q1 < 0 ? -1 : value.indexOf('?', q1 + 1);
        const qsizetype end = q2 < 0 ? -1 : value.indexOf("?=", q2 + 1);
        if (end < 0 || q2 != q1 + 2) {
            // Not an encoded word: kept as it stands.
            out += DecodeText(value.mid(pos, start + 2 - pos));
            pos = start + 2;
            lastWasEncoded = false;
            continue;
        }
        const QByteArray between = value.mid(pos, start - pos);
        // Blank text between two encoded words is dropped, so "=?utf-8?Q?a?= =?utf-8?Q?b?="
        // decodes to "ab".
        if (!(lastWasEncoded && between.trimmed().isEmpty()))
            out += DecodeText(between);
        // A language suffix is cut off the charset, so "utf-8*en" becomes "utf-8".
        QByteArray charset = value.mid(start + 2, q1 - start - 2);
        const qsizetype star = charset.indexOf('*');  // RFC 2231 language
        if (star >= 0)
            charset.truncate(star);
        const char encoding = static_cast<char>(QChar::toUpper(static_cast<char32_t>(value[q1 + 1])));
        const QByteArray text = value.mid(q2 + 1, end - q2 - 1);
        // An unknown encoding letter keeps the whole word as raw text, and it still counts as an
        // encoded word for the blank rule.
        if (encoding == 'B')
            out += Decode(QByteArray::fromBase64(text), charset);
        else if (encoding == 'Q')
            out += Decode(FromQuotedPrintable(text, true), charset);
        else
            out += DecodeText(value.mid(start, end + 2 - start));
        lastWasEncoded = true;
        pos = end + 2;
    }
    return out;
}

// Undoes base64 or quoted-printable as the part's Content-Transfer-Encoding names it; any other or
// missing value returns the body unchanged.
QByteArray TransferDecoded(const Part& part)
{
    const QByteArray encoding = part.header("content-transfer-encoding").trimmed().toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(part.body);
    if (encoding == "quoted-printable")
        return FromQuotedPrintable(part.body, false);
    return part.body;
}

// The first plain-text part that is not an attachment; nesting is bounded.
bool FindText(const QByteArray& raw, int depth, QString* text)
{
    const Part part = SplitPart(raw);
    std::vector<std::pair<QByteArray, QByteArray>> params;
    QByteArray type = ContentType(part.header("content-type"), &params);
    // A part without a Content-Type counts as text/plain.
    if (type.isEmpty())
        type = "text/plain";
    // The pieces between delimiter lines are searched in order, and the first that yields text
    // wins. A missing boundary, or nesting deeper than 8, gives up, which bounds the recursion.
    if (type.startsWith("multipart/")) {
        const QByteArray boundary = Param(params, "boundary");
        if (boundary.isEmpty() || depth > 8)
            return false;
        const QByteArray delimiter = "--" + boundary;
        // The first delimiter is either at the very start of the body or after a line feed; any
        // preamble before it is skipped.
        qsizetype pos = part.body.startsWith(delimiter) ? 0 : part.body.indexOf("\n" + delimiter);
        while (pos >= 0) {
            // pos is at the delimiter or at the line feed before it. The piece starts after the
            // end of the delimiter line, and the closing "--boundary--" ends the search.
            qsizetype lineEnd = part.body.indexOf('\n', pos + (part.body[pos] == '\n' ? 1 : 0));
            if (lineEnd < 0)
                return false;
            const QByteArray marker = part.body.mid(pos, lineEnd - pos).trimmed();
            if (marker == delimiter + "--")
                return false;
            const qsizetype next = part.body.indexOf("\n" + delimiter, lineEnd);
            qsizetype stop = next < 0 ? part.body.size() : next;
            // The CR of the CR LF before the next delimiter belongs to the delimiter, not to the
            // piece.
            if (stop > lineEnd + 1 && part.body[stop - 1] == '\r')
                --stop;
            if (FindText(part.body.mid(lineEnd + 1, stop - lineEnd - 1), depth + 1, text))
                return true;
            pos = next;
        }
        return false;
    }
    // Only a text/plain part that is not marked as an attachment gives the body, decoded with its
    // charset parameter.
    if (type != "text/plain")
        return false;
    if (part.header("content-disposition").trimmed().toLower().startsWith("attachment"))
        return false;
    *text = Decode(TransferDecoded(part), Param(params, "charset"));
    return true;
}

// The one addr-spec of a From header, or empty.
QString SenderAddress(const QString& field)
{
    // Display names and comments may hold anything, "<", "," and "@" too.
    QString plain;
    // quoted and comment track being inside a quoted string or a comment, which may be nested;
    // their contents and any backslash-escaped characters are left out of plain.
    bool quoted = false;
    int comment = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (quoted) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
        } else if (comment > 0) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('('))
                ++comment;
            else if (c == QLatin1Char(')'))
                --comment;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('(')) {
            comment = 1;
        } else {
            plain += c;
        }
    }
    // A ',' or ';' outside quotes and comments marks a list or a group, which has no single
    // sender.
    if (plain.contains(QLatin1Char(',')) || plain.contains(QLatin1Char(';')))
        return QString();
    QString address = plain.trimmed();
    // With angle brackets, the address is what lies between the only '<' and the next '>'; without
    // them, the whole remaining text must be the address. E.g. '"X, Y" <a@b> (c)' leaves ' <a@b>
    // ', and a@b must then pass IsPlainMailAddress.
    const qsizetype open = plain.indexOf(QLatin1Char('<'));
    if (open >= 0) {
        const qsizetype close = plain.indexOf(QLatin1Char('>'), open);
        if (close < 0 || plain.indexOf(QLatin1Char('<'), open + 1) >= 0)
            return QString();
        address = plain.mid(open + 1, close - open - 1).trimmed();
    }
    return IsPlainMailAddress(address) ? address : QString();
}

}  // namespace

ReceivedMessage ReadReceivedMessage(const QByteArray& raw)
{
    ReceivedMessage message;
    const Part top = SplitPart(raw);
    // Encoded words in the subject are decoded; a missing Subject gives empty text.
    message.Subject = DecodeHeader(top.header("subject"));
    // A message that names more than one sender has no sender to trust. The
    // address itself is plain ASCII, so the field is read undecoded: a decoded
    // display name could hold "<" or ",".
    if (top.count("from") == 1)
        message.Sender = SenderAddress(DecodeText(top.header("from")));
    // The body stays empty when no plain-text part is found; a false result from FindText is not
    // treated as an error.
    FindText(raw, 0, &message.Body);
    return message;
}

}  // namespace orvo
