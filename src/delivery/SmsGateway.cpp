/*
 * Builds client SMS notifications and sends them through an HTTP gateway: the text and the number
 * are made here, SmsRequestUrl combines them with the settings into one GET address, SendSms
 * fetches it and SmsReplyAccepted judges the reply. SendSms removes the previous reply file first,
 * maps transfer failures onto SmsOutcome and saves the new reply before judging it. ShowSmsOutcome
 * turns an outcome into a message box; nothing here retries.
 */
#include "delivery/SmsGateway.h"

#include "delivery/MailTexts.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace orvo {

namespace {

const QString kResultFile = QStringLiteral("sms_result.txt");

QByteArray QueryItem(const char* name, const QString& value)
{
    // Only the value is percent-encoded and the name goes in as it is; for example, the value
    // "a&b=c" becomes "a%26b%3Dc".
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

}  // namespace

QString SmsMessageText(const TLabData& LabData, const SSettings& Settings)
{
    return QStringLiteral("Lab analysis sent for Project ") + LabData.ProjectID + QStringLiteral("\nSample Number: ")
           + LabData.SampleNumber + QStringLiteral("\nParameters: ") + LabData.Parameters
           + QStringLiteral("\nDate Analysed: ") + MailDateText(LabData.DateAnalysed) + QStringLiteral("\nLaboratory: ")
           + Settings.CompanyName;
}

QString SmsNumber(int CountryCode, const QString& Typed)
{
    // A plain concatenation: code 27 and the typed "082 555-1234" give "270825551234", the typed
    // leading zero included.
    QString number = QString::number(CountryCode) + Typed;
    number.remove(QLatin1Char('-'));
    number.remove(QLatin1Char(' '));
    return number;
}

QByteArray SmsRequestUrl(const SSettings& Settings, const QString& Number, const QString& Text)
{
    const QString host = Settings.SmsHost.trimmed();
    // These characters would end the authority or start a path, query, fragment, user info or
    // escape; a host that holds any of them is refused instead of parsed.
    static const QString kNotInHost = QStringLiteral("/?#@\\");
    if (host.isEmpty())
        return QByteArray();
    for (const QChar c : host)
        if (kNotInHost.contains(c) || c.isSpace() || c.category() == QChar::Other_Control)
            return QByteArray();
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    // StrictMode makes setAuthority refuse malformed input instead of correcting it; the checks
    // below refuse a result that has no host or that carries user info.
    base.setAuthority(host, QUrl::StrictMode);
    base.setPath(QStringLiteral("/sms/json"));
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty())
        return QByteArray();

    // Each value is encoded whole, so that nothing in a Project ID or a typed
    // number can end its value and start another.
    const QByteArray query = QueryItem("api_key", Settings.SmsKey) + '&' + QueryItem("api_secret", Settings.SmsSecret)
                             + '&' + QueryItem("from", Settings.SmsFrom) + '&' + QueryItem("to", Number) + '&'
                             + QueryItem("text", Text);
    // Only the base passes through QUrl; the query is appended as bytes that are already encoded,
    // so QUrl cannot encode or decode them again.
    return base.toEncoded() + '?' + query;
}

bool SmsReplyAccepted(const QByteArray& Reply)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(Reply, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonArray messages = document.object().value(QStringLiteral("messages")).toArray();
    if (messages.isEmpty())
        return false;
    for (const QJsonValue& message : messages) {
        const QJsonValue status = message.toObject().value(QStringLiteral("status"));
        // The status may come as the string "0" or the number 0; any other value, or a missing
        // status, fails the whole reply, so one refused message among several gives Rejected.
        const bool sent = status.isString() ? status.toString() == QLatin1String("0")
                                            : status.isDouble() && status.toDouble() == 0;
        if (!sent)
            return false;
    }
    return true;
}

HttpGetOptions SmsGatewayOptions()
{
    HttpGetOptions options;
    // Connecting may take up to 15 s and the whole request up to 30 s; the reply is bounded at 64
    // KiB.
    options.ConnectTimeoutMs = 15000;
    options.LowSpeedTime = 20;
    options.TimeoutMs = 30000;
    options.MaxBytes = 64 * 1024;
    return options;
}

SmsOutcome SendSms(const SSettings& Settings, const QString& Number, const QString& Text, const HttpGetOptions& Options)
{
    // Checked before any file or network work, so the NoGateway outcome never touches the Temp
    // folder.
    if (Settings.SmsHost.trimmed().isEmpty())
        return SmsOutcome::NoGateway;
    const QString folder = TempFolder(Settings.Datastore);
    const QString resultFile = QDir(folder).filePath(kResultFile);
    // A reply left from an earlier message must not pass for this one's.
    QFile::remove(resultFile);

    const QByteArray url = SmsRequestUrl(Settings, Number, Text);
    // A host that SmsRequestUrl refused counts as a general failure and not as NoGateway, because
    // a host is set.
    if (url.isEmpty())
        return SmsOutcome::Failed;
    QByteArray reply;
    try {
        reply = HttpsGet(QString::fromLatin1(url), Options);
    } catch (const TransferError& e) {
        switch (e.kind()) {
        case TransferFailure::Connect:
            return SmsOutcome::ConnectFailed;
        case TransferFailure::NotFound:
            return SmsOutcome::NotFound;
        case TransferFailure::Other:
            return SmsOutcome::Failed;
        }
        // Reached only for a kind outside the three handled above.
        return SmsOutcome::Failed;
    }
    // The reply is kept for whoever wants to see what the gateway said; the
    // decision rests on the bytes received, written or not.
    if (EnsureFolder(folder))
        WritePrivateFile(resultFile, reply, ExistingFile::Replace);
    return SmsReplyAccepted(reply) ? SmsOutcome::Sent : SmsOutcome::Rejected;
}

QString NoSmsGatewayText()
{
    // The settings file's path is filled in at the time of the call.
    return QStringLiteral(
               "SMS notifications can not be sent: no SMS gateway has been set up. To send them, set Host "
               "(with Key, Secret and From) under [SMS] in the settings file \"%1\".")
        .arg(SettingsFilePath());
}

void ShowSmsOutcome(SmsOutcome Outcome)
{
    const QString notificationError = QStringLiteral("SMS Notification Error");
    switch (Outcome) {
    case SmsOutcome::Sent:
        return;
    case SmsOutcome::NoGateway:
        ShowMessage(NoSmsGatewayText(), notificationError, PromptIcon::Error);
        return;
    case SmsOutcome::ConnectFailed:
        ShowMessage(QStringLiteral("Unable to connect to send SMS notification."), QStringLiteral("SMS Connect Error"),
                    PromptIcon::Error);
        return;
    case SmsOutcome::NotFound:
        ShowMessage(QStringLiteral("Can not find URL for SMS notification."), notificationError, PromptIcon::Error);
        return;
    case SmsOutcome::Failed:
    // Failed and Rejected look the same to the user; only the saved reply tells them apart.
    case SmsOutcome::Rejected:
        ShowMessage(QStringLiteral("Can not send SMS notification."), notificationError, PromptIcon::Error);
        return;
    }
}

}  // namespace orvo
