// The regulation picker: lists the regulation files of the data folder's
// Regulations folder by their display names and returns the one chosen.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace orvo {

// 'AA_BB_CC_Name_Of_Rule.xml' -> 'Name Of Rule'; 'Rule.xml' -> 'Rule'.
QString RegulationDisplayName(const QString& fileName);

class TORVOImportRegulationForm : public QDialog {
    Q_OBJECT

public:
    explicit TORVOImportRegulationForm(QWidget* parent = nullptr);

    QString RegulationFolder;     // set by the creator
    QStringList RegulationFiles;  // entry i of the list is file i
    QString SelectedFile;         // the chosen file's name, after OK

    QListWidget* RegulationListBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    void FormActivate();
    void OkBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace orvo
