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

#include <set>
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
    int Messages = 0;      // messages read in this check
    int Receipts = 0;
    int Applied = 0;
    int Kept = 0;
    int Skipped = 0;                       // kept in an earlier check of this run: not fetched again
    std::vector<ReceiptOutcome> Outcomes;  // one per message read, in mailbox order
};

// The messages that the checks of this run of the program have read and left
// in the mailbox. What was not applied once will not be by reading it again
// every minute, so the later checks pass over them; the next run reads them
// once more.
struct ReceiptMemory {
    QString Mailbox;         // the server and account the names belong to
    std::set<QString> Kept;  // the messages' lasting names (UIDL)
};

// Handles every waiting message of the incoming mailbox of the settings in one
// session, but those that `memory` (when given) says were read and kept
// before. Failures of the session (no connection, no TLS, refused login, lost
// connection) throw Pop3Error; a bad receipt only keeps its own message.
ReceiptCheckSummary CheckClientReceipts(const SSettings& settings, LabResultList& catalogue, const TCompanies& clients,
                                        const Pop3Options& options = {}, ReceiptMemory* memory = nullptr);

}  // namespace orvo
