// The picker of a telephone country calling code from the country-code list,
// which no dialog edits. The caller reads `Code` after OK.
#pragma once

#include "lists/ListDialog.h"

#include <optional>

class QTableWidget;

namespace orvo {

class TORVOCountryCodeForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOCountryCodeForm(QWidget* parent = nullptr);
    ~TORVOCountryCodeForm() override;

    // The chosen calling code; 0 until OK sets it.
    int Code = 0;

    QTableWidget* CountryGrid = nullptr;

    // Takes the code of the current row and closes as confirmed; with no row
    // (an empty country list) the dialog stays open.
    void OkBtnClick() override;
    void CountryGridDblClick();
    int helpContext() const override { return 7560; }

protected:
    void fill() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog while it exists.
extern TORVOCountryCodeForm* ORVOCountryCodeForm;

// Runs the picker over the lists (through RunDialog) for the company,
// personnel and preferences dialogs; the chosen code, or nothing on Cancel.
std::optional<int> PickCountryCode(TMainForm* mainForm, ORVOLists* lists, QWidget* parent = nullptr);

}  // namespace orvo
