// The pieces of text that the lab-analysis editor's e-mails share: the analysis
// lines, the laboratory block and the confidentiality notice, and the forms in
// which dates and numbers of an analysis appear in them (as the editor's grids
// show them).
#pragma once

#include "data/LabData.h"
#include "data/SSettings.h"

#include <QString>

namespace orvo {

// A date cell's text: the user's short date format with a four-digit year and
// no time; empty for a day number of 0 or less (no date).
QString MailDateText(TDateTime day);

// A number cell's text: shortest form with up to 15 significant digits, the
// user's decimal separator, exponent form (1E-5) for very small values.
QString MailDecimalText(double value);

// The first four analysis lines: Project ID, Sample Number, Lab Reference ID,
// Parameters; each "\n   <label>: <value>".
QString SampleLines(const TLabData& LabData);

// All five analysis lines: the four sample lines and "Date Analysed".
QString AnalysisLines(const TLabData& LabData);

// "Provided by:" and the laboratory's name, contact and address from the
// settings; lines of empty fields are left out, except the name's.
QString LaboratoryBlock(const SSettings& Settings);

// The closing paragraph of the messages that carry results.
QString ConfidentialityNotice();

}  // namespace orvo
