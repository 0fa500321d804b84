/*
 * Implements the regulation picker dialog. fill lists the *.xml files of RegulationFolder by name,
 * keeping each file name in RegulationFiles at the same index as its display name in the list.
 * OkBtnClick maps the chosen row back to its file name in SelectedFile. fill reads whatever
 * RegulationFolder holds when it runs, so the creator sets it first.
 */
#include "app/ImportRegulationForm.h"

#include "platform/Prompt.h"
#include "platform/ui/ListChoice.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace orvo {

namespace {

QString afterFirstUnderscore(const QString& text)
{
    const qsizetype at = text.indexOf(u'_');
    return at < 0 ? text : text.mid(at + 1);
}

}  // namespace

QString RegulationDisplayName(const QString& fileName)
{
    // Drops the last four characters, then three underscore-led parts. For example,
    // 'AA_BB_CC_Name_Of_Rule.xml' goes to 'AA_BB_CC_Name_Of_Rule', then 'BB_CC_Name_Of_Rule',
    // 'CC_Name_Of_Rule', 'Name_Of_Rule'. qMin keeps chopped in range for names shorter than four
    // characters.
    QString name = afterFirstUnderscore(fileName.chopped(qMin<qsizetype>(4, fileName.size())));
    name = afterFirstUnderscore(name);
    name = afterFirstUnderscore(name);
    return name.replace(u'_', u' ');
}

TORVOImportRegulationForm::TORVOImportRegulationForm(QWidget* parent)
    : DialogFrame(parent)
{
    setWindowTitle(QStringLiteral("Import Environmental Regulation"));
    auto* heading = new QLabel(QStringLiteral("Environmental Regulations"), this);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    RegulationListBox = new QListWidget(this);
    RegulationListBox->setObjectName(QStringLiteral("RegulationListBox"));
    ShowCurrentAsChosen(*RegulationListBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(RegulationListBox);
    layout->addLayout(buttonRow());
}

void TORVOImportRegulationForm::fill()
{
    RegulationFiles.clear();
    RegulationListBox->clear();
    const QStringList files =
        QDir(RegulationFolder).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        RegulationFiles << file;
        RegulationListBox->addItem(RegulationDisplayName(file));
    }
    // The keyboard starts in the list, on the first regulation.
    RegulationListBox->setFocus();
}

void TORVOImportRegulationForm::OkBtnClick()
{
    const int row = RegulationListBox->currentRow();
    // A current row alone is not enough, because the list can have a current item that is not
    // selected; the item must be selected too.
    if (row < 0 || row >= RegulationFiles.size() || !RegulationListBox->item(row)->isSelected()) {
        ShowMessage(QStringLiteral("No regulation has been selected. Select a regulation in the list box and then "
                                   "click Ok."),
                    QStringLiteral("No Regulation Selected"));
        return;
    }
    SelectedFile = RegulationFiles[row];
    accept();
}

}  // namespace orvo
