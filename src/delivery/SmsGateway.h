// Client notifications by SMS text message through the gateway of the
// settings ([SMS] Host, Key, Secret, From): one HTTPS GET of
// /sms/json, every query value percent-encoded, the gateway verified and the
// request bounded in time. The reply is kept as Temp/sms_result.txt and read:
// the message counts as sent only when the gateway says so.
#pragma once

#include "data/LabData.h"
#include "data/SSettings.h"
#include "platform/HttpGet.h"

#include <QByteArray>
#include <QString>

namespace orvo {

// The text of the message: the project, sample number, parameters, date
// analysed and laboratory, one a line.
QString SmsMessageText(const TLabData& LabData, const SSettings& Settings);

// The recipient: the client's country code as decimal text and the typed
// number, without "-" and blanks. Nothing else is changed or added.
QString SmsNumber(int CountryCode, const QString& Typed);

// The request address: https://<host>/sms/json?api_key=..&api_secret=..&from=
// ..&to=..&text=.., each value percent-encoded (only letters, digits and
// "-._~" stay as they are). Empty when the host setting is empty or is not
// one host name or address with an optional port.
QByteArray SmsRequestUrl(const SSettings& Settings, const QString& Number, const QString& Text);

// True when the reply is the gateway's JSON with at least one message and
// every message's status "0".
bool SmsReplyAccepted(const QByteArray& Reply);

// Time-outs and size bound of the request; tests add their certificate.
HttpGetOptions SmsGatewayOptions();

enum class SmsOutcome {
    Sent,
    NoGateway,      // no host set
    ConnectFailed,  // the gateway could not be reached
    NotFound,       // the gateway answered 404
    Failed,         // any other failure: TLS, verification, status, time-out
    Rejected,       // the gateway refused the message
};

// Sends one message, keeping the reply in <Datastore>/Temp/sms_result.txt
// (an earlier reply is removed first). Shows nothing.
SmsOutcome SendSms(const SSettings& Settings, const QString& Number, const QString& Text,
                   const HttpGetOptions& Options = SmsGatewayOptions());

// What the program says when SMS is wanted and no gateway is set: the
// setting that sets one up, in the settings file it names.
QString NoSmsGatewayText();

// The box of a failed outcome (error icon); the secret is never in it.
// Nothing for Sent.
void ShowSmsOutcome(SmsOutcome Outcome);

}  // namespace orvo
