/*
 * Turns the notification dialog's choices into the method codes and addresses the delivered file
 * carries, checks the choices before the dialog may close, and sends the client notification by
 * e-mail or SMS. LabNotification maps one choice to a code and an address. The success and error
 * notifications differ only in that the error one never maps to None.
 */
#include "delivery/ClientNotification.h"

#include "delivery/MailTexts.h"
#include "delivery/SendEmail.h"

namespace orvo {

namespace {

// Codes 0, 1 and 2 follow the NotifyBy order. For SMS the country code is prefixed with no
// separator: code "27" and cell "821234567" give "27821234567". The return after the switch covers
// a value outside the enum.
SLabNotification LabNotification(NotifyBy method, const QString& email, const QString& cell, const QString& countryCode)
{
    switch (method) {
    case NotifyBy::None:
        return {0, QString()};
    case NotifyBy::Email:
        return {1, email};
    case NotifyBy::SMS:
        return {2, countryCode + cell};
    }
    return {0, QString()};
}

// Whitespace-only text counts as blank, so "  " fails the same checks as an empty field.
bool Blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

SNotificationProblem Problem(const char* message, NotificationField field)
{
    return {QString::fromUtf8(message), field};
}

}  // namespace

SLabNotification SuccessNotification(const SNotificationChoices& Choices, const QString& CountryCode)
{
    return LabNotification(Choices.Success, Choices.SuccessEmail, Choices.SuccessCell, CountryCode);
}

SLabNotification ErrorNotification(const SNotificationChoices& Choices, const QString& CountryCode)
{
    // The group has no None: whatever is not SMS is e-mail.
    return LabNotification(Choices.Error == NotifyBy::SMS ? NotifyBy::SMS : NotifyBy::Email, Choices.ErrorEmail,
                           Choices.ErrorCell, CountryCode);
}

// Checks run in field order and return only the first problem, so the dialog can point at one
// field. Client e-mail needs both addresses present and plain; each is trimmed before the
// plainness test, so surrounding spaces pass. Client SMS checks the cell before the gateway.
std::optional<SNotificationProblem> FindNotificationProblem(const SNotificationChoices& Choices, bool SmsGatewaySet)
{
    using F = NotificationField;
    if (Choices.Client == NotifyBy::Email) {
        if (Blank(Choices.ClientEmail))
            return Problem("Enter the client's email address.", F::ClientEmail);
        if (!IsPlainMailAddress(Choices.ClientEmail.trimmed()))
            return Problem("The client's email address is not valid.", F::ClientEmail);
        if (Blank(Choices.FromEmail))
            return Problem("Enter the from email address.", F::FromEmail);
        if (!IsPlainMailAddress(Choices.FromEmail.trimmed()))
            return Problem("The from email address is not valid.", F::FromEmail);
    }
    if (Choices.Client == NotifyBy::SMS) {
        if (Blank(Choices.ClientCell))
            return Problem("Enter the client's cell number.", F::ClientCell);
        if (!SmsGatewaySet)
            return SNotificationProblem{NoSmsGatewayText(), F::ClientCell};
    }
    if (Choices.Success == NotifyBy::Email && Blank(Choices.SuccessEmail))
        return Problem("Enter the email address to notify when the data is loaded.", F::SuccessEmail);
    if (Choices.Success == NotifyBy::SMS && Blank(Choices.SuccessCell))
        return Problem("Enter the cell number to notify when the data is loaded.", F::SuccessCell);
    // This tests != SMS rather than == Email, as ErrorNotification does, so any value that is not
    // SMS needs an e-mail address.
    if (Choices.Error != NotifyBy::SMS && Blank(Choices.ErrorEmail))
        return Problem("Enter the email address to notify of a data load error.", F::ErrorEmail);
    if (Choices.Error == NotifyBy::SMS && Blank(Choices.ErrorCell))
        return Problem("Enter the cell number to notify of a data load error.", F::ErrorCell);
    return std::nullopt;
}

QString ClientNotificationSubject(const TLabData& LabData)
{
    return QStringLiteral("Lab analysis sent for Project ") + LabData.ProjectID;
}

QString ClientNotificationBody(const TLabData& LabData, const SSettings& Settings)
{
    return QStringLiteral("The following lab analysis has been completed and loaded:\n") + AnalysisLines(LabData)
           + LaboratoryBlock(Settings) + ConfidentialityNotice();
}

// None counts as told. The e-mail path returns true once SendEmail returns, so a failed send can
// leave only as an exception. The SMS path shows the outcome and returns true only for Sent. The
// client's own CountryCode, not the laboratory setting, prefixes the cell.
bool SendClientNotification(const SNotificationChoices& Choices, const TLabData& LabData, const SCompanies& Client,
                            const SSettings& Settings, const MailTransport& Transport, const HttpGetOptions& SmsOptions)
{
    switch (Choices.Client) {
    case NotifyBy::None:
        return true;
    case NotifyBy::Email:
        SendEmail(Settings, Transport, LabData.ProjectID, LabData.LabSampleID, Choices.ClientEmail.trimmed(),
                  CompanyEmailSender(Choices.FromEmail.trimmed()), Choices.ReadReceipt,
                  ClientNotificationSubject(LabData), ClientNotificationBody(LabData, Settings), QString(), QString());
        return true;
    case NotifyBy::SMS: {
        const SmsOutcome outcome = SendSms(Settings, SmsNumber(Client.CountryCode, Choices.ClientCell),
                                           SmsMessageText(LabData, Settings), SmsOptions);
        ShowSmsOutcome(outcome);
        return outcome == SmsOutcome::Sent;
    }
    }
    // Reached only for a value outside the enum.
    return false;
}

}  // namespace orvo
