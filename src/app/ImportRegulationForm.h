// The regulation picker: lists the regulation files of the data folder's
// Regulations folder by their display names and returns the one chosen.
#pragma once

#include "platform/ui/DialogFrame.h"

#include <QStringList>

class QListWidget;

namespace orvo {

// 'AA_BB_CC_Name_Of_Rule.xml' -> 'Name Of Rule'; 'Rule.xml' -> 'Rule'.
QString RegulationDisplayName(const QString& fileName);

class TORVOImportRegulationForm : public DialogFrame {
    Q_OBJECT

public:
    explicit TORVOImportRegulationForm(QWidget* parent = nullptr);

    QString RegulationFolder;     // set by the creator
    QStringList RegulationFiles;  // entry i of the list is file i
    QString SelectedFile;         // the chosen file's name, after OK

    QListWidget* RegulationListBox = nullptr;

    void OkBtnClick() override;
    int helpContext() const override { return 7434; }

protected:
    // Lists the regulation files of RegulationFolder.
    void fill() override;
};

}  // namespace orvo
