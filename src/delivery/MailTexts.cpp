/*
 * Builds the text pieces that the editor's e-mails are put together from: the sample lines, which
 * AnalysisLines extends with the analysis date, a laboratory block drawn from the settings, and a
 * fixed closing notice. Dates and numbers go through the same formatting helpers that the grids
 * use, so a message shows each value as it appears on screen.
 */
#include "delivery/MailTexts.h"

#include "platform/DateText.h"
#include "platform/NumberText.h"

#include <QLocale>

namespace orvo {

QString MailDateText(TDateTime day)
{
    // The grids leave a date cell empty until the date is set.
    return day > 0 ? ShortDateText(day) : QString();
}

QString MailDecimalText(double value)
{
    // Delegates wholly to the screen formatter, so a change there changes the numbers in e-mails
    // too.
    return ScreenNumberText(value);
}

QString SampleLines(const TLabData& LabData)
{
    // Each line starts with a newline and three blanks, so the block can follow a sentence
    // directly; the values go in as stored, with no trimming or escaping.
    return QStringLiteral("\n   Project ID: ") + LabData.ProjectID + QStringLiteral("\n   Sample Number: ")
           + LabData.SampleNumber + QStringLiteral("\n   Lab Reference ID: ") + LabData.LabReferenceID
           + QStringLiteral("\n   Parameters: ") + LabData.Parameters;
}

QString AnalysisLines(const TLabData& LabData)
{
    return SampleLines(LabData) + QStringLiteral("\n   Date Analysed: ") + MailDateText(LabData.DateAnalysed);
}

QString LaboratoryBlock(const SSettings& Settings)
{
    // The two leading newlines make the block a paragraph of its own; the Laboratory line is
    // written even when the company name is empty.
    QString block = QStringLiteral("\n\nProvided by:\n");
    block += QStringLiteral("\n  Laboratory: ") + Settings.CompanyName;
    if (!Settings.ContactName.isEmpty())
        block += QStringLiteral("\n  Contact Name: ") + Settings.ContactName;
    if (!Settings.Phone.isEmpty())
        block += QStringLiteral("\n  Phone: ") + Settings.Phone;
    if (!Settings.Street1.isEmpty())
        block += QStringLiteral("\n  Street: ") + Settings.Street1;
    if (!Settings.Street2.isEmpty())
        block += QStringLiteral(", ") + Settings.Street2;
    if (!Settings.City.isEmpty())
        block += QStringLiteral("\n  City: ") + Settings.City;
    if (!Settings.State.isEmpty())
        block += QStringLiteral("\n  State: ") + Settings.State;
    if (!Settings.Country.isEmpty())
        block += QStringLiteral("\n  Country: ") + Settings.Country;
    return block;
}

QString ConfidentialityNotice()
{
    // The three leading newlines set the notice apart from whatever comes before it.
    return QStringLiteral(
        "\n\n\nThis message contains confidential information intended for a specific individual and purpose. "
        "If you are not the intended recipient, you should delete this message and are hereby notified that any "
        "disclosure, "
        "copying, or distribution of this message, or the taking of any action based on it, is strictly prohibited.");
}

}  // namespace orvo
