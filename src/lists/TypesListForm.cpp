#include "lists/TypesListForm.h"

#include "data/LabResult.h"
#include "platform/Prompt.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GuardedConnect.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace orvo {

namespace {

// Where a line keeps the name it was filled with, so that an edit of it in
// place is known as a rename of that name.
constexpr int kOriginRole = Qt::UserRole;

}  // namespace

TORVOTypesListForm* ORVOTypesListForm = nullptr;

TORVOTypesListForm::TORVOTypesListForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVOTypesListForm = this;
    setWindowFlags(ResizableDialogFlags());
    setWindowTitle(QStringLiteral("Types"));

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add new"), &TORVOTypesListForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Delete selected"),
                           &TORVOTypesListForm::RemoveBtnClick);

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // Typing on a line edits it and Enter moves on to the next, as in the
    // grids; a list that may not be changed only searches as it is typed on.
    SetUpGridKeys(*ListBox);
    // Queued: the line moves once its editor has closed.
    ConnectGuarded(ListBox, &QListWidget::itemChanged, this, &TORVOTypesListForm::resort, Qt::QueuedConnection);
    ConnectGuarded(ListBox, &QListWidget::itemDoubleClicked, this, &TORVOTypesListForm::ListBoxDblClick);

    layOut({AddBtn, RemoveBtn}, ListBox);
    resize(300, 350);
}

TORVOTypesListForm::~TORVOTypesListForm()
{
    if (ORVOTypesListForm == this)
        ORVOTypesListForm = nullptr;
}

int TORVOTypesListForm::helpContext() const
{
    const TypesListKind* kind = TypesListKindFor(ListType);
    return kind ? kind->helpContext : 0;
}

QStringList TORVOTypesListForm::lines() const
{
    QStringList texts;
    for (int row = 0; row < ListBox->count(); ++row)
        texts << ListBox->item(row)->text();
    return texts;
}

std::vector<TypeLine> TORVOTypesListForm::typeLines() const
{
    std::vector<TypeLine> all;
    for (int row = 0; row < ListBox->count(); ++row) {
        const QListWidgetItem* item = ListBox->item(row);
        const QVariant origin = item->data(kOriginRole);
        all.push_back({item->text(), origin.isValid() ? std::optional<QString>(origin.toString()) : std::nullopt});
    }
    return all;
}

QListWidgetItem* TORVOTypesListForm::newLine(const QString& text)
{
    auto* item = new QListWidgetItem(text);
    if (EditMode)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void TORVOTypesListForm::fill()
{
    const QSignalBlocker blocker(ListBox);
    ListBox->clear();
    const TypesListKind* kind = TypesListKindFor(ListType);
    if (kind)
        setWindowTitle(QLatin1String(kind->caption));
    m_filled.clear();
    if (kind && lists()) {
        m_filled = lists()->*(kind->list);
        for (const QString& name : SortedTypeNames(m_filled)) {
            QListWidgetItem* line = newLine(name);
            line->setData(kOriginRole, name);
            ListBox->addItem(line);
        }
    }
    AddBtn->setVisible(EditMode);
    RemoveBtn->setVisible(EditMode);
}

void TORVOTypesListForm::AddBtnClick()
{
    QListWidgetItem* item = newLine(QString());
    {
        const QSignalBlocker blocker(ListBox);
        ListBox->insertItem(TypeNameInsertPosition(lines(), QString()), item);
        ListBox->setCurrentItem(item);
    }
    if (ListBox->isVisible())
        ListBox->editItem(item);
}

void TORVOTypesListForm::RemoveBtnClick()
{
    const QList<QListWidgetItem*> selected = ListBox->selectedItems();
    if (selected.isEmpty())
        return;
    // A group that parameters use stays, with its line.
    std::vector<TypeLine> rest = typeLines();
    rest.erase(rest.begin() + ListBox->row(selected.first()));
    if (!groupsMayChange(rest))
        return;
    const QSignalBlocker blocker(ListBox);
    delete ListBox->takeItem(ListBox->row(selected.first()));
}

void TORVOTypesListForm::OkBtnClick()
{
    const TypesListKind* kind = TypesListKindFor(ListType);
    ORVOLists* target = lists();
    if (EditMode && kind && target) {
        const std::vector<TypeLine> edited = typeLines();
        if (!groupsMayChange(edited))
            return;
        // A renamed parameter group takes its parameters and the analyses
        // of it along, so that none of them is left under a name no group has.
        const GroupRenames renames = ListType == kParameterGroupsList ? ChangedTypeNames(m_filled, edited).Renamed
                                                                      : GroupRenames();
        // Sorting again covers a line renamed just before OK, whose move to
        // its place may still be pending.
        const QStringList shown = lines();
        const QStringList sorted = SortedTypeNames(std::vector<QString>(shown.begin(), shown.end()));
        // Only OK writes the list, so a failed save puts it back: Cancel then
        // leaves list and table alike.
        std::vector<QString> before = target->*(kind->list);
        target->*(kind->list) = std::vector<QString>(sorted.begin(), sorted.end());
        const bool saved = renames.empty() ? (target->*(kind->save))()
                                           : target->SaveParameterGroupsWithRenames(renames);
        if (!saved) {
            target->*(kind->list) = std::move(before);
            return;
        }
        if (LabResults)
            LabResults->RenameSelections(renames);
    }
    accept();
}

bool TORVOTypesListForm::groupsMayChange(const std::vector<TypeLine>& lines)
{
    if (ListType != kParameterGroupsList || !lists())
        return true;
    const QString refusal = GroupRemovalRefusal(ChangedTypeNames(m_filled, lines).Removed, lists()->Parameters);
    if (refusal.isEmpty())
        return true;
    ShowMessage(refusal, windowTitle(), PromptIcon::Warning);
    return false;
}

void TORVOTypesListForm::resort()
{
    const QSignalBlocker blocker(ListBox);
    QListWidgetItem* current = ListBox->currentItem();
    std::vector<QListWidgetItem*> items;
    while (ListBox->count() > 0)
        items.push_back(ListBox->takeItem(0));
    std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
        return TypeNameLess(a->text(), b->text());
    });
    for (QListWidgetItem* item : items)
        ListBox->addItem(item);
    if (current)
        ListBox->setCurrentItem(current);
}

}  // namespace orvo
