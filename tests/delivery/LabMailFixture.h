// Shared set-up of the lab e-mail tests: a local SMTP server, settings that
// point at it, one analysis and its client, and a fixed display locale.
#pragma once

#include "data/LabData.h"
#include "data/ListRecords.h"
#include "data/SSettings.h"
#include "platform/MailTransport.h"
#include "support/AnalysisBuilder.h"
#include "support/SmtpPeer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <memory>

namespace orvo::test {

// The body as the reader gets it, line ends back to "\n" ("\r\n" on the wire).
inline QString ReadBody(const ReceivedMail& mail)
{
    // QByteArray::replace works in place and mail is const, so the body is copied first. Turning
    // "\r\n" back into "\n" lets tests compare the result with "\n"-joined texts such as
    // kSampleAnalysisLines.
    QByteArray body = mail.body;
    return QString::fromUtf8(body.replace("\r\n", "\n"));
}

// The one analysis every lab-mail test sends. The builder sets the sample, analysis, container and
// arrival fields, and the tracking fields that it does not cover are filled in by hand below.
inline TLabData SampleAnalysis()
{
    TLabData d = AnalysisBuilder(QStringLiteral("7_31"), QStringLiteral("R-2025-031"))
                     .Sample(QStringLiteral("Nordsee Ü-7"), QStringLiteral("S-14"))
                     .Analysed(QStringLiteral("All Parameters"), 45839.25)  // 1 July 2025, 6:00
                     .Container(500, QStringLiteral("mL"), QStringLiteral("Amber glass"), QStringLiteral("HNO3"))
                     .Arrival(3.5, QStringLiteral("Celsius"));
    d.COC = QStringLiteral("COC-88");
    d.Tracking.DateReceivedByLab = 45835;  // 27 June 2025
    d.Tracking.DateSampleStored = 45840;   // 2 July 2025
    d.Tracking.StorageLocation = QStringLiteral("Cold room B");
    // ID 2 is shared by two rows of LabMailTest::periods, one counted in days and one in months.
    d.Tracking.StoragePeriodID = 2;
    d.Tracking.Disposed = true;
    d.Tracking.DateSampleDisposed = 45900;  // 31 August 2025
    d.Tracking.DisposalMethod = QStringLiteral("Incineration");
    return d;
}

// The analysis lines of SampleAnalysis() and the confidentiality notice, as
// the messages carry them (en_US dates).
inline const QString kSampleAnalysisLines = QStringLiteral(
    "\n   Project ID: Nordsee Ü-7"
    "\n   Sample Number: S-14"
    "\n   Lab Reference ID: R-2025-031"
    "\n   Parameters: All Parameters"
    "\n   Date Analysed: 7/1/2025");
// The same text that MailTextsTest expects from ConfidentialityNotice(). Its three leading
// newlines set it apart from the lines above it in a message.
inline const QString kConfidentialityNoticeText = QStringLiteral(
    "\n\n\nThis message contains confidential information intended for a specific individual and "
    "purpose. If you are not the intended recipient, you should delete this message and are hereby "
    "notified that any disclosure, copying, or distribution of this message, or the taking of any "
    "action based on it, is strictly prohibited.");

// Each test gets a fresh SmtpPeer, settings whose Host and Port point at it, a datastore in its
// own temporary folder, and one client that has both an office address and a lab-results address.
class LabMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale is process-wide, so it is saved here and restored in TearDown.
        // Without that, en_US would carry into later tests. The dates in kSampleAnalysisLines
        // depend on this en_US default.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        peer = std::make_unique<SmtpPeer>();
        settings.Host = QStringLiteral("127.0.0.1");
        // The peer chooses its own port, so Port is read from it after it is created.
        settings.Port = peer->port();
        settings.Datastore = datastore.path();
        settings.CompanyName = QStringLiteral("ZEMO Labor GmbH");
        settings.LabUsername = QStringLiteral("lab@zemo.test");
        client.CompanyName = QStringLiteral("Nordsee Consult");
        client.Email = QStringLiteral("office@client.test");
        client.LabEmail = QStringLiteral("results@client.test");
    }

    // Only the locale needs restoring; the peer and the temporary folder are released with the
    // fixture's members.
    void TearDown() override { QLocale::setDefault(m_locale); }

    // The connect timeout and the low-speed time are taken from the test's peer limits, so a mail
    // transport that is waiting on the peer is bounded by kPeerWaitMs and kPeerStallSeconds.
    static MailTransport Transport()
    {
        MailTransportOptions options;
        options.ConnectTimeoutMs = kPeerWaitMs;
        options.LowSpeedTime = kPeerStallSeconds;
        return MailTransport(options);
    }

    // Declared before settings; SetUp copies its path into settings.Datastore.
    TempFolder datastore;
    std::unique_ptr<SmtpPeer> peer;
    SSettings settings;
    SCompanies client;
    TLabData analysis = SampleAnalysis();
    TStoragePeriods periods = {{1, 14, QStringLiteral("days")},
                               {2, 30, QStringLiteral("days")},
                               {2, 6, QStringLiteral("months")}};

private:
    QLocale m_locale;
};

}  // namespace orvo::test
