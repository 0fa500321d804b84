// The timed check of the laboratory's incoming mailbox for the receipts that a
// client's side sends back once it has loaded a delivered analysis: each
// receipt sets the date on which the client received that analysis.
#pragma once

#include "data/LabResult.h"
#include "data/ListRecords.h"
#include "data/SSettings.h"
#include "platform/Pop3Session.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace orvo {

// The subject that marks a receipt, letter case included.
extern const QString kReceiptSubject;

// The four values of a receipt body, each cut out at a fixed distance from its
// label as the client's side writes them.
struct ReceiptValues {
    QString LabReferenceID;
    QString ProjectID;
    QString DateReceived;  // the day number as text
    QString SampleNumber;
};

ReceiptValues CutReceiptValues(const QString& body);

// A day number written as text: "." or the locale's decimal comma, no group
// separators, nothing else around it. False when it is not such a number.
bool ReadDayNumber(const QString& text, double* value, const QLocale& locale = QLocale());

// What became of one waiting message. Only Applied receipts are deleted; every
// other message stays in the mailbox.
enum class ReceiptOutcome {
    NotAReceipt,     // another subject
    Applied,         // the date is stored; the message is deleted
    NoSuchAnalysis,  // no analysis of the catalogue has these three values
    WrongSender,     // the sender is not the analysis's client
    NotSent,         // the analysis has no "Date Analysis Sent"
    BadDate,         // the date is not a number
    NotStored,       // reading or storing the analysis failed
};

struct ReceiptCheckSummary {
    bool Checked = false;  // false: no incoming mailbox is set, nothing was done
    int Messages = 0;
    int Receipts = 0;
    int Applied = 0;
    int Kept = 0;
    std::vector<ReceiptOutcome> Outcomes;  // one per waiting message, in mailbox order
};

// Handles every waiting message of the incoming mailbox of the settings in one
// session. Failures of the session (no connection, no TLS, refused login, lost
// connection) throw Pop3Error; a bad receipt only keeps its own message.
ReceiptCheckSummary CheckClientReceipts(const SSettings& settings, LabResultList& catalogue,
                                        const TCompanies& clients, const Pop3Options& options = {});

}  // namespace orvo
