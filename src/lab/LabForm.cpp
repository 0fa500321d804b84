// The editor's window: its toolbar, its four tabs and their controls.
#include "lab/LabForm.h"

#include "data/ClientFtpAccount.h"
#include "delivery/SmsGateway.h"
#include "lab/AccessPersonnelModel.h"
#include "lab/CaptionGridModel.h"
#include "lab/CellEditorDelegate.h"
#include "lab/ConcentrationDelegate.h"
#include "lab/CriteriaLimits.h"
#include "lab/EditorGridView.h"
#include "lab/GridComboBox.h"
#include "lab/InfoRows.h"
#include "lab/ResultsModel.h"
#include "lab/TrackingRows.h"
#include "platform/ui/FormComboBox.h"
#include "platform/ui/GuardedConnect.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace orvo {

// Points at the open form. The constructor sets it, and the destructor clears it only if it still
// points at that form.
TORVOLabForm* ORVOLabForm = nullptr;

namespace {

// Buttons are not auto-default, so a focused button does not become the dialog's default and Enter
// is left to the control that has focus.
QPushButton* MakeButton(const char* name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

// Starts with no item chosen (-1), so an opened record's value must be selected from code. The box
// is sized to its contents.
QComboBox* MakeCombo(const char* name, const QStringList& items, QWidget* parent)
{
    auto* box = new FormComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// A caption grid: captions as row headers, the values in the first column,
// room for controls in the columns after it.
EditorGridView* MakeCaptionGrid(const char* name, CaptionGridModel* model, QWidget* parent)
{
    auto* grid = new EditorGridView(parent);
    grid->setObjectName(QLatin1String(name));
    // For caption grids, Tab and Enter move down the value column (see
    // EditorGridView::moveCursor).
    grid->setCaptionGrid(true);
    grid->setModel(model);
    grid->setItemDelegate(new CellEditorDelegate(grid));
    grid->horizontalHeader()->hide();
    // The value column takes the spare width, and each control column after it is as wide as its
    // contents.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < model->columnCount(); ++column)
        grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Tab leaves the grid for the next control instead of walking its cells.
    grid->setTabKeyNavigation(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for a value of some twenty characters whatever the scale.
    grid->horizontalHeader()->setMinimumSectionSize(grid->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 20);
    // The grid may widen with its layout but keeps its preferred height.
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return grid;
}

// The grid's width with its captions, the value column and the controls beside it.
void FitWidth(EditorGridView* grid)
{
    // Starts from the frame, the captions and the minimum value width. It then adds, for each
    // control column, its widest index widget; a column with no widgets adds nothing.
    int width = grid->frameWidth() * 2 + grid->verticalHeader()->sizeHint().width()
                + grid->horizontalHeader()->minimumSectionSize();
    for (int column = 1; column < grid->model()->columnCount(); ++column) {
        int beside = 0;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (const QWidget* widget = grid->indexWidget(grid->model()->index(row, column)))
                beside = qMax(beside, widget->sizeHint().width());
        }
        width += beside;
    }
    grid->setMinimumWidth(width);
}

// A caption grid asks to be as tall as its visible rows; on a small screen
// it may shrink to a few rows and scroll.
void FitRows(EditorGridView* grid, int rowHeight)
{
    // Every row gets the same height, so rows holding controls are not clipped.
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    int height = grid->frameWidth() * 2;
    int shown = 0;
    // Hidden rows count neither towards the height nor towards the rows shown.
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (!grid->isRowHidden(row)) {
            height += grid->rowHeight(row);
            ++shown;
        }
    }
    grid->setPreferredHeight(height);
    grid->setMaximumHeight(height);
    // The minimum holds at most five rows. For example, 9 shown rows of 30 px and a 1 px frame
    // give a preferred and maximum height of 272 px and a minimum of 152 px.
    grid->setMinimumHeight(grid->frameWidth() * 2 + rowHeight * qMin(shown, 5));
}

}  // namespace

// Builds the window in this order: toolbar, the four tabs, layout, tab order, shortcuts, then
// handlers. Each builder creates the controls that the tab order and connectHandlers then use, so
// it must run before them. The form then starts marked as saved.
TORVOLabForm::TORVOLabForm(const LabContext& context, QWidget* parent)
    : QDialog(parent)
    , Context(context)
    , FtpTransferOptions(ClientFtpOptions())
    , SmsOptions(SmsGatewayOptions())
{
    ORVOLabForm = this;
    setObjectName(QStringLiteral("ORVOLabForm"));
    setWindowTitle(QStringLiteral("Lab Analysis"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    // Opening a document goes through this member; here it is set to the desktop's handler for the
    // URL.
    OpenDocument = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    buildToolBar();
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    InfoSheet = buildInfoSheet();
    ResultsSheet = buildResultsSheet();
    TrackingSheet = buildTrackingSheet();
    AccessSheet = buildAccessSheet();
    PageControl->addTab(InfoSheet, QStringLiteral("Information"));
    PageControl->addTab(ResultsSheet, QStringLiteral("Results"));
    PageControl->addTab(TrackingSheet, QStringLiteral("Tracking"));
    PageControl->addTab(AccessSheet, QStringLiteral("Access Rights"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar);
    layout->addWidget(PageControl, 1);

    // One keyboard order through all four tabs; hidden controls are skipped.
    QWidget* previous = PageControl->tabBar();
    // The keyboard order starts at the tab bar and then runs through each tab's controls in the
    // order the tabs appear. Each control is chained to the one before it.
    for (QWidget* next : std::initializer_list<QWidget*>{LabReferenceEdit,
                                                         InfoGrid,
                                                         SizeUnitsCombo,
                                                         LookuoContainerBtn,
                                                         TempUnitsCombo,
                                                         ClientCombo,
                                                         OpenCOABtn,
                                                         ImportCOABtn,
                                                         ValidationList,
                                                         ParametersCombo,
                                                         ShowAnalysedCheckbox,
                                                         DisplayLimitCheckbox,
                                                         RegComboBox,
                                                         LimitComboBox,
                                                         LimitGrid,
                                                         QAQCGrid,
                                                         TrackingGrid,
                                                         ShipInfoBtn,
                                                         RestrictedCheckBox,
                                                         RestrictTypeCombo,
                                                         RestrictLevelCombo,
                                                         RestrictedPersonnelGrid,
                                                         AddRestrictedPersonnelBtn,
                                                         RemoveRestrictedPersonnelBtn}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // The tabs from anywhere in the window, whatever control has the focus.
    const std::pair<QKeySequence, int> steps[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& [keys, step] : steps) {
        auto* shortcut = new QShortcut(keys, this);
        // step is copied into the lambda. The modulo wraps around: with 4 tabs, Ctrl+PageUp on tab
        // 0 gives (0 - 1 + 4) % 4 = 3, the last tab.
        ConnectGuarded(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int count = PageControl->count();
            PageControl->setCurrentIndex((PageControl->currentIndex() + step + count) % count);
        });
    }

    // Handlers are connected only once every control exists. setSaved(true) then marks the new
    // form as unchanged before the actions' states are set.
    connectHandlers();
    setSaved(true);
    updateActions();
}

TORVOLabForm::~TORVOLabForm()
{
    // Clears the pointer only if it still names this form, so a later form's entry is not wiped.
    if (ORVOLabForm == this)
        ORVOLabForm = nullptr;
}

// Makes a toolbar command owned by the form. Triggering it runs the handler and then
// updateActions, in connection order, so enabled states follow every command.
QAction* TORVOLabForm::makeAction(const char* name, const QString& caption, const QString& hint,
                                  void (TORVOLabForm::*handler)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    // Without a hint, the tooltip is the caption with its & marker removed, so &Save gives Save.
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    action->setStatusTip(hint);
    ConnectGuarded(action, &QAction::triggered, this, handler);
    ConnectGuarded(action, &QAction::triggered, this, &TORVOLabForm::updateActions);
    return action;
}

// Creates every action, gives them names, shortcuts and standard style icons, and places all of
// them but ImportCOA on the toolbar.
void TORVOLabForm::buildToolBar()
{
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    Validate = makeAction("Validate", QStringLiteral("Validate"),
                          QStringLiteral("Validate data before sending to client"), &TORVOLabForm::ValidateExecute);
    Email = makeAction("Email", QStringLiteral("By Email"), QStringLiteral("Email data to client"),
                       &TORVOLabForm::EmailExecute);
    FTP = makeAction("FTP", QStringLiteral("By FTP"), QStringLiteral("Put data on Client's FTP server"),
                     &TORVOLabForm::FTPExecute);
    FileSave1 = makeAction("FileSave1", QStringLiteral("&Save"), QStringLiteral("Save the data"),
                           &TORVOLabForm::FileSave1Execute);
    FileSave1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    FileCopy = makeAction("FileCopy", QStringLiteral("Copy"),
                          QStringLiteral("Copy lab result with a different lab reference ID"),
                          &TORVOLabForm::FileCopyExecute);
    FileClose = makeAction("FileClose", QStringLiteral("Close"), QString(), &TORVOLabForm::FileClose1Execute);
    HelpAbout1 = makeAction("HelpAbout1", QStringLiteral("&Help"), QString(), &TORVOLabForm::HelpAbout1Execute);
    HelpAbout1->setShortcut(QKeySequence::HelpContents);
    ImportCOA = makeAction("ImportCOA", QStringLiteral("Import"), QString(), &TORVOLabForm::ImportCOAExecute);

    // The items that the toolbar names by their own texts.
    Email->setIconText(QStringLiteral("Email"));
    FTP->setIconText(QStringLiteral("FTP"));
    FileSave1->setIconText(QStringLiteral("Save"));
    HelpAbout1->setIconText(QStringLiteral("Help"));

    // Icons come from the current style's standard set.
    const std::pair<QAction*, QStyle::StandardPixmap> icons[] = {
        {Validate, QStyle::SP_DialogApplyButton},
        {Email, QStyle::SP_MessageBoxInformation},
        {FTP, QStyle::SP_DriveNetIcon},
        {FileSave1, QStyle::SP_DialogSaveButton},
        {FileCopy, QStyle::SP_FileDialogDetailedView},
        {FileClose, QStyle::SP_DialogCloseButton},
        {HelpAbout1, QStyle::SP_DialogHelpButton},
    };
    for (const auto& [action, pixmap] : icons)
        action->setIcon(style()->standardIcon(pixmap));

    // ImportCOA is not placed on the toolbar; the Import button on the information tab triggers
    // it.
    ToolBar->addAction(Validate);
    ToolBar->addSeparator();
    ToolBar->addAction(Email);
    ToolBar->addAction(FTP);
    ToolBar->addSeparator();
    ToolBar->addAction(FileSave1);
    ToolBar->addAction(FileCopy);
    ToolBar->addAction(FileClose);
    ToolBar->addSeparator();
    ToolBar->addSeparator();
    ToolBar->addAction(HelpAbout1);
}

// The information tab. The sample grid with its unit controls and the lab reference sit on the
// left, the client choice and its read-only grid plus the certificate buttons on the right, and
// the hidden validation panel below both.
QWidget* TORVOLabForm::buildInfoSheet()
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("InfoSheet"));

    LabReferenceEdit = new QLineEdit(sheet);
    LabReferenceEdit->setObjectName(QStringLiteral("LabReferenceEdit"));
    LabReferenceEdit->setToolTip(QStringLiteral("This is the lab reference ID for the lab analysis"));
    auto* referenceLabel = new QLabel(QStringLiteral("Lab Reference ID:"), sheet);
    referenceLabel->setBuddy(LabReferenceEdit);

    // Built with 1 where the client grid uses 0; the unit controls below are placed at column 1 of
    // this model.
    InfoModel = new CaptionGridModel(1, this);
    InfoModel->setCaptions(InfoCaptions());
    const std::vector<CellEditor> editors = InfoEditors();
    // Editors are set by InfoRow index, so InfoEditors must return at least kInfoRowCount entries.
    for (int row = 0; row < kInfoRowCount; ++row)
        InfoModel->setEditor(row, editors[static_cast<size_t>(row)]);
    InfoGrid = MakeCaptionGrid("InfoGrid", InfoModel, sheet);

    SizeUnitsCombo = MakeCombo("SizeUnitsCombo", SizeUnitsItems(), sheet);
    TempUnitsCombo = MakeCombo("TempUnitsCombo", TempUnitsItems(), sheet);
    LookuoContainerBtn = MakeButton("LookuoContainerBtn", QStringLiteral("Lookup"),
                                    QStringLiteral("Press this to lookup the recommended container for the selected "
                                                   "parameters."),
                                    sheet);
    // The size combo and the Lookup button share one cell through a container widget, since a cell
    // holds one index widget.
    auto* sizeBeside = new QWidget(sheet);
    auto* sizeLayout = new QHBoxLayout(sizeBeside);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(SizeUnitsCombo);
    sizeLayout->addWidget(LookuoContainerBtn);
    InfoGrid->setIndexWidget(InfoModel->index(kContainerSizeRow, 1), sizeBeside);
    InfoGrid->setIndexWidget(InfoModel->index(kArrivalTemperatureRow, 1), TempUnitsCombo);
    // The row height fits the tallest control placed in the grid. The client grid uses the same
    // height, so the two grids' rows line up.
    const int rowHeight = qMax(InfoGrid->verticalHeader()->defaultSectionSize(),
                               qMax(SizeUnitsCombo->sizeHint().height(), LookuoContainerBtn->sizeHint().height()));
    FitRows(InfoGrid, rowHeight);
    // The width is fitted after the index widgets are placed, because FitWidth measures them.
    FitWidth(InfoGrid);

    ClientCombo = new GridComboBox({QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("ID")}, sheet);
    ClientCombo->setObjectName(QStringLiteral("ClientCombo"));
    ClientCombo->setToolTip(QStringLiteral("This is used to select the client for the lab analysis."));
    auto* clientLabel = new QLabel(QStringLiteral("Client:"), sheet);
    clientLabel->setBuddy(ClientCombo);
    ClientInfoModel = new CaptionGridModel(0, this);
    ClientInfoModel->setCaptions(ClientInfoCaptions());
    // Client details are only shown; the grid never takes focus, so Tab passes over it.
    ClientInfoModel->setReadOnly(true);
    ClientInfoGrid = MakeCaptionGrid("ClientInfoGrid", ClientInfoModel, sheet);
    ClientInfoGrid->setFocusPolicy(Qt::NoFocus);
    FitRows(ClientInfoGrid, rowHeight);
    FitWidth(ClientInfoGrid);

    OpenCOABtn = MakeButton("OpenCOABtn", QStringLiteral("Open"),
                            QStringLiteral("If a COA has been imported, this will open the COA."), sheet);
    ImportCOABtn = MakeButton("ImportCOABtn", QStringLiteral("Import"), QString(), sheet);
    auto* certificate = new QHBoxLayout;
    certificate->addWidget(new QLabel(QStringLiteral("Certificate of Analysis:"), sheet));
    certificate->addWidget(OpenCOABtn);
    certificate->addWidget(ImportCOABtn);
    certificate->addStretch(1);

    ValidateGroupBox = new QGroupBox(QStringLiteral("Validation Results"), sheet);
    ValidateGroupBox->setObjectName(QStringLiteral("ValidateGroupBox"));
    ValidationList = new QListWidget(ValidateGroupBox);
    ValidationList->setObjectName(QStringLiteral("ValidationList"));
    // As tall as the rules it lists.
    ValidationList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    auto* validateLayout = new QVBoxLayout(ValidateGroupBox);
    validateLayout->addWidget(ValidationList);
    // Stays hidden until showValidationResults shows it.
    ValidateGroupBox->hide();

    auto* reference = new QHBoxLayout;
    reference->addWidget(referenceLabel);
    reference->addWidget(LabReferenceEdit, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(reference);
    left->addWidget(InfoGrid);
    left->addStretch(1);

    auto* client = new QHBoxLayout;
    client->addWidget(clientLabel);
    client->addWidget(ClientCombo, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(client);
    right->addWidget(ClientInfoGrid);
    right->addLayout(certificate);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    // The sample side gets three parts of the spare width for every two on the client side.
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(sheet);
    layout->addLayout(columns);
    // Once shown, the validation panel takes the spare height below both columns.
    layout->addWidget(ValidateGroupBox, 1);

    return sheet;
}

// The results tab. The parameter-group, regulation and limit choices sit above the results grid,
// with the QA/QC grid beside it for the chosen result.
QWidget* TORVOLabForm::buildResultsSheet()
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("ResultsSheet"));

    ParametersCombo = new FormComboBox(sheet);
    ParametersCombo->setObjectName(QStringLiteral("ParametersCombo"));
    ParametersCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ParametersCombo->setMinimumContentsLength(20);
    auto* parametersLabel = new QLabel(QStringLiteral("Parameter Group:"), sheet);
    parametersLabel->setBuddy(ParametersCombo);
    ShowAnalysedCheckbox = new QCheckBox(QStringLiteral("Show only analysed parameters"), sheet);
    ShowAnalysedCheckbox->setObjectName(QStringLiteral("ShowAnalysedCheckbox"));
    // Both filters start switched on.
    ShowAnalysedCheckbox->setChecked(true);
    DisplayLimitCheckbox = new QCheckBox(QStringLiteral("Display Limit"), sheet);
    DisplayLimitCheckbox->setObjectName(QStringLiteral("DisplayLimitCheckbox"));
    DisplayLimitCheckbox->setChecked(true);

    RegComboBox = new GridComboBox({QStringLiteral("Organization"), QStringLiteral("Description"),
                                    QStringLiteral("Date Issued"), QStringLiteral("RegID")},
                                   sheet);
    RegComboBox->setObjectName(QStringLiteral("RegComboBox"));
    RegLabel = new QLabel(QStringLiteral("Regulation:"), sheet);
    RegLabel->setObjectName(QStringLiteral("RegLabel"));
    RegLabel->setBuddy(RegComboBox);
    LimitComboBox = new GridComboBox({QStringLiteral("Description"), QStringLiteral("Matrix"),
                                      QStringLiteral("Texture"), QStringLiteral("Zoning"), QStringLiteral("Depths"),
                                      QStringLiteral("LimitID")},
                                     sheet);
    LimitComboBox->setObjectName(QStringLiteral("LimitComboBox"));
    LimitLabel = new QLabel(QStringLiteral("Limit:"), sheet);
    LimitLabel->setObjectName(QStringLiteral("LimitLabel"));
    LimitLabel->setBuddy(LimitComboBox);

    LimitModel = new ResultsModel(this);
    LimitGrid = new EditorGridView(sheet);
    LimitGrid->setObjectName(QStringLiteral("LimitGrid"));
    LimitGrid->setModel(LimitModel);
    m_concentrationDelegate = new ConcentrationDelegate(LimitGrid);
    // Only the concentration column uses its own delegate; the other columns use the view's
    // default.
    LimitGrid->setItemDelegateForColumn(kConcentrationColumn, m_concentrationDelegate);
    LimitGrid->verticalHeader()->hide();
    LimitGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The widths the columns are known by, widened where a heading needs more,
    // and the Limit column where the mark of a row not compared does.
    const int widths[kResultColumnCount] = {240, 90, 75, 80, 0};
    QHeaderView* header = LimitGrid->horizontalHeader();
    for (int column = 0; column < kResultColumnCount; ++column) {
        const QString heading = LimitModel->headerData(column, Qt::Horizontal).toString();
        // The heading width plus both header margins and 8 px of slack. A 100 px heading with 4 px
        // margins needs 116 px.
        int needed = header->fontMetrics().horizontalAdvance(heading)
                     + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
        if (column == kLimitColumn)
            needed = qMax(needed, LimitGrid->fontMetrics().horizontalAdvance(QString::fromLatin1(kNotComparedText))
                                      + 2 * LimitGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8);
        LimitGrid->setColumnWidth(column, qMax(widths[column], needed));
    }
    // The ID column keeps its width in the model but is never shown.
    LimitGrid->setColumnHidden(kParameterIDColumn, true);
    header->setStretchLastSection(true);
    // The minimum is the frame, a scroll bar and every column before the hidden ID column, so
    // those columns fit without scrolling sideways.
    int gridWidth = LimitGrid->frameWidth() * 2 + LimitGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < kParameterIDColumn; ++column)
        gridWidth += LimitGrid->columnWidth(column);
    LimitGrid->setMinimumWidth(gridWidth);
    LimitGrid->setEnabled(false);

    QAQCModel = new CaptionGridModel(0, this);
    QAQCGrid = MakeCaptionGrid("QAQCGrid", QAQCModel, sheet);
    QAQCGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Rows grow with the wrapped method text enabled below.
    QAQCGrid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A method text wider than the column goes on over more lines.
    QAQCGrid->setWordWrap(true);
    // The minimum is this caption's text width, plus the value column's minimum section size and
    // 24 px.
    QAQCGrid->setMinimumWidth(QAQCGrid->fontMetrics().horizontalAdvance(QStringLiteral("MDL (Method Detection Limit):"))
                              + QAQCGrid->horizontalHeader()->minimumSectionSize() + 24);

    auto* top = new QGridLayout;
    top->addWidget(parametersLabel, 0, 0);
    top->addWidget(ParametersCombo, 0, 1);
    top->addWidget(ShowAnalysedCheckbox, 0, 2);
    top->addWidget(DisplayLimitCheckbox, 0, 3);
    top->addWidget(RegLabel, 1, 0);
    top->addWidget(RegComboBox, 1, 1);
    // The limit label sits right-aligned next to its box. Columns 1 and 3 share the spare width
    // equally.
    top->addWidget(LimitLabel, 1, 2, Qt::AlignRight);
    top->addWidget(LimitComboBox, 1, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);

    auto* grids = new QHBoxLayout;
    // Each grid first gets the width it asks for (the QA/QC values theirs),
    // and then an equal share of what is left.
    grids->addWidget(LimitGrid);
    grids->addWidget(QAQCGrid);
    auto* layout = new QVBoxLayout(sheet);
    layout->addLayout(top);
    layout->addLayout(grids, 1);

    return sheet;
}

// The tracking tab: one caption grid with the shipping company's Info button beside its row.
QWidget* TORVOLabForm::buildTrackingSheet()
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TrackingSheet"));
    TrackingModel = new CaptionGridModel(1, this);
    TrackingModel->setCaptions(TrackingCaptions());
    TrackingGrid = MakeCaptionGrid("TrackingGrid", TrackingModel, sheet);
    ShipInfoBtn = MakeButton("ShipInfoBtn", QStringLiteral("Info"),
                             QStringLiteral("Click this to display information on the shipping company"), sheet);
    // The Info button sits in the shipping company row, beside its value.
    TrackingGrid->setIndexWidget(TrackingModel->index(kShippingCompanyRow, 1), ShipInfoBtn);
    FitRows(TrackingGrid, qMax(TrackingGrid->verticalHeader()->defaultSectionSize(), ShipInfoBtn->sizeHint().height()));
    FitWidth(TrackingGrid);

    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(TrackingGrid);
    layout->addStretch(1);
    return sheet;
}

// The access tab. The restriction switch and its type and level choices sit above a panel listing
// the personnel, with Add and Remove buttons.
QWidget* TORVOLabForm::buildAccessSheet()
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("AccessSheet"));
    RestrictedCheckBox = new QCheckBox(QStringLiteral("Restricted"), sheet);
    RestrictedCheckBox->setObjectName(QStringLiteral("RestrictedCheckBox"));
    RestrictTypeCombo = MakeCombo("RestrictTypeCombo", RestrictTypeItems(), sheet);
    RestrictTypeLabel = new QLabel(QStringLiteral("Type:"), sheet);
    RestrictTypeLabel->setBuddy(RestrictTypeCombo);
    RestrictLevelCombo = MakeCombo("RestrictLevelCombo", RestrictLevelItems(), sheet);
    RestrictLevelLabel = new QLabel(QStringLiteral("Level:"), sheet);
    RestrictLevelLabel->setBuddy(RestrictLevelCombo);

    RestrictPanel = new QGroupBox(QStringLiteral("Restricted to  Personnel"), sheet);
    RestrictPanel->setObjectName(QStringLiteral("RestrictPanel"));
    PersonnelModel = new AccessPersonnelModel(this);
    RestrictedPersonnelGrid = new EditorGridView(RestrictPanel);
    RestrictedPersonnelGrid->setObjectName(QStringLiteral("RestrictedPersonnelGrid"));
    RestrictedPersonnelGrid->setModel(PersonnelModel);
    // Cells cannot be edited in place; rows are selected whole.
    RestrictedPersonnelGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RestrictedPersonnelGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RestrictedPersonnelGrid->verticalHeader()->hide();
    // The personnel ID stays in the model but out of sight.
    RestrictedPersonnelGrid->setColumnHidden(AccessPersonnelModel::kPersonnelIDColumn, true);
    RestrictedPersonnelGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    AddRestrictedPersonnelBtn = MakeButton("AddRestrictedPersonnelBtn", QStringLiteral("Add"), QString(),
                                           RestrictPanel);
    RemoveRestrictedPersonnelBtn = MakeButton("RemoveRestrictedPersonnelBtn", QStringLiteral("Remove"), QString(),
                                              RestrictPanel);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddRestrictedPersonnelBtn);
    buttons->addWidget(RemoveRestrictedPersonnelBtn);
    buttons->addStretch(1);
    auto* panel = new QHBoxLayout(RestrictPanel);
    panel->addWidget(RestrictedPersonnelGrid, 1);
    panel->addLayout(buttons);

    auto* form = new QFormLayout;
    // Fields keep their size hints instead of stretching to the form's width.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(RestrictedCheckBox);
    form->addRow(RestrictTypeLabel, RestrictTypeCombo);
    form->addRow(RestrictLevelLabel, RestrictLevelCombo);
    auto* layout = new QVBoxLayout(sheet);
    layout->addLayout(form);
    layout->addWidget(RestrictPanel, 1);
    layout->addStretch(0);
    return sheet;
}

// Wires each control to its handler. Most connections go through ConnectGuarded; the Import button
// alone uses a plain connect to trigger its action.
void TORVOLabForm::connectHandlers()
{
    // textEdited fires only on user typing, not on setText, so loading a record does not mark it
    // changed. editingFinished runs the check when the field is left.
    ConnectGuarded(LabReferenceEdit, &QLineEdit::textEdited, this, &TORVOLabForm::LabReferenceEditChange);
    ConnectGuarded(LabReferenceEdit, &QLineEdit::editingFinished, this, &TORVOLabForm::LabReferenceEditValueValidate);
    ConnectGuarded(InfoModel, &CaptionGridModel::valueEdited, this, &TORVOLabForm::InfoGridValueEdited);
    // activated fires only on a user's choice, so setting the units from code leaves the form
    // saved.
    ConnectGuarded(SizeUnitsCombo, &QComboBox::activated, this, [this] { setSaved(false); });
    ConnectGuarded(TempUnitsCombo, &QComboBox::activated, this, [this] { setSaved(false); });
    ConnectGuarded(LookuoContainerBtn, &QPushButton::clicked, this, &TORVOLabForm::LookuoContainerBtnClick);
    ConnectGuarded(ClientCombo, &QComboBox::activated, this, &TORVOLabForm::ClientComboSelect);
    ConnectGuarded(OpenCOABtn, &QPushButton::clicked, this, &TORVOLabForm::OpenCOABtnClick);
    // The button triggers the action, which then runs its handler and updateActions like any
    // toolbar command.
    connect(ImportCOABtn, &QPushButton::clicked, ImportCOA, &QAction::trigger);

    ConnectGuarded(ParametersCombo, &QComboBox::activated, this, &TORVOLabForm::ParametersComboChange);
    ConnectGuarded(ShowAnalysedCheckbox, &QCheckBox::clicked, this, &TORVOLabForm::ShowAnalysedCheckboxClick);
    ConnectGuarded(DisplayLimitCheckbox, &QCheckBox::clicked, this, &TORVOLabForm::DisplayLimitCheckboxClick);
    ConnectGuarded(RegComboBox, &QComboBox::activated, this, &TORVOLabForm::RegComboBoxChange);
    ConnectGuarded(LimitComboBox, &QComboBox::activated, this, &TORVOLabForm::LimitComboBoxChange);
    // Moving the current cell to another row passes the new row number to LimitGridSelectCell.
    ConnectGuarded(LimitGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current) { LimitGridSelectCell(current.row()); });
    ConnectGuarded(LimitModel, &ResultsModel::concentrationEdited, this, [this](int row) {
        setSaved(false);
        // An edit in the row the QA/QC grid shows (QAQCResult) enables or disables that grid by
        // whether the row takes QA/QC.
        if (row == QAQCResult)
            QAQCGrid->setEnabled(LimitModel->rowTakesQAQC(row));
    });
    ConnectGuarded(QAQCModel, &CaptionGridModel::valueEdited, this, &TORVOLabForm::QAQCGridValueEdited);

    // A cell being typed is a change: Save is there to commit and store it.
    for (EditorGridView* grid : {InfoGrid, LimitGrid, QAQCGrid, TrackingGrid})
        ConnectGuarded(grid, &EditorGridView::editorOpened, this, [this] { setSaved(false); });
    // Tracking edits go to their own handler after the editorOpened connections above.
    ConnectGuarded(TrackingModel, &CaptionGridModel::valueEdited, this, &TORVOLabForm::TrackingGridValueEdited);
    ConnectGuarded(ShipInfoBtn, &QPushButton::clicked, this, &TORVOLabForm::ShipInfoBtnClick);

    ConnectGuarded(RestrictedCheckBox, &QCheckBox::clicked, this, &TORVOLabForm::RestrictedCheckBoxClick);
    ConnectGuarded(RestrictTypeCombo, &QComboBox::activated, this, &TORVOLabForm::RestrictTypeComboChange);
    ConnectGuarded(RestrictLevelCombo, &QComboBox::activated, this, &TORVOLabForm::RestrictLevelComboChange);
    ConnectGuarded(AddRestrictedPersonnelBtn, &QPushButton::clicked, this,
                   &TORVOLabForm::AddRestrictedPersonnelBtnClick);
    ConnectGuarded(RemoveRestrictedPersonnelBtn, &QPushButton::clicked, this,
                   &TORVOLabForm::RemoveRestrictedPersonnelBtnClick);
}

// Stores the flag and refreshes Save's state at once, so the toolbar never shows a stale state.
void TORVOLabForm::setSaved(bool saved)
{
    Saved = saved;
    FileSave1Update();
}

// Sizes the window on its first show only. Later shows keep any size the user gave it.
void TORVOLabForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_sized)
        return;
    m_sized = true;
    const QScreen* shown = screen();
    if (!shown)
        return;
    const QRect available = shown->availableGeometry();
    // Takes the larger of the size and minimum hints, capped at 95% of the screen's available
    // area. A 2000x900 hint on a 1920x1040 area gives 1824x900.
    const QSize wanted = sizeHint().expandedTo(minimumSizeHint()).boundedTo(available.size() * 19 / 20);
    resize(wanted);
    // Centred on the screen's available area.
    move(available.center() - QPoint(width() / 2, height() / 2));
}

// Shows the validation panel and, where it can, makes the window taller instead of squeezing the
// tab's grids.
void TORVOLabForm::showValidationResults()
{
    ValidateGroupBox->show();
    // The panel must not take the height of the grids above it: the window
    // grows by what the tab now lacks, as far as its screen allows.
    const QScreen* shown = screen();
    // Only a visible window in its normal state is grown. When maximized, full screen or without a
    // screen, the panel just shares the existing space.
    if (!isVisible() || isMaximized() || isFullScreen() || !shown)
        return;
    // lacking is how much taller the tab's layout wants to be than it is; zero or less means it
    // already fits.
    const int lacking = InfoSheet->layout()->totalSizeHint().height() - InfoSheet->height();
    if (lacking <= 0)
        return;
    const QRect available = shown->availableGeometry();
    // frame is the height of the title bar and borders, so that the outer height stays within the
    // screen.
    const int frame = frameGeometry().height() - height();
    // With height 700, lacking 150, available 1000 and frame 30, wanted is min(850, 970) = 850.
    const int wanted = qMin(height() + lacking, available.height() - frame);
    if (wanted <= height())
        return;
    resize(width(), wanted);
    // If the grown window now ends below the screen, it is moved up by that much, but never above
    // the available top.
    const int below = frameGeometry().bottom() - available.bottom();
    if (below > 0)
        move(x(), qMax(available.top(), y() - below));
}

// Refreshes the enabled states of Save, Copy and Import together.
void TORVOLabForm::updateActions()
{
    FileSave1Update();
    FileCopyUpdate();
    ImportCOAUpdate();
}

void TORVOLabForm::showDisposalRows(bool shown)
{
    // Both disposal rows are shown or hidden together.
    TrackingGrid->setRowHidden(kDateDisposedRow, !shown);
    TrackingGrid->setRowHidden(kDisposalMethodRow, !shown);
    // Refits the height after the change, because FitRows counts only shown rows. Passing the
    // current default section size keeps the row height set when the tab was built.
    FitRows(TrackingGrid, TrackingGrid->verticalHeader()->defaultSectionSize());
}

}  // namespace orvo
