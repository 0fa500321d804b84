// The stored cells of one sheet, held sparsely: a sorted array of 16-byte
// cells and one pool for their texts, kept as UTF-8. A sheet costs 16 bytes a
// cell plus the UTF-8 bytes of its own texts (shared strings once for the
// workbook), however far its farthest cell lies: a cell at row 1,000,000
// costs what a cell at row 1 does. A CSV sheet keeps its file's bytes as its
// texts when fields make most of them (16 bytes a cell plus the file's size),
// and copies its texts out otherwise.
#pragma once

#include "sheets/MemoryBudget.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo {

enum class CellType : std::uint8_t {
    None,
    Blank,
    Boolean,
    Error,
    String,
    Float,
    FloatFormula,
    StringFormula,
    BooleanFormula,
    ErrorFormula,
};

// One cell as a reader hands it out. A formula cell carries its cached value
// (Number, Text or Boolean by its type); one without a cached value is Blank.
struct SheetCell {
    int Column = 0;  // from 0
    int Row = 0;     // from 0
    CellType Type = CellType::None;
    bool Date = false;  // a number its file formats as a date or time
    bool Boolean = false;
    double Number = 0;
    QString Text;
};

// The largest sheet a workbook can hold; readers refuse cells beyond it.
constexpr int kMaxSheetColumns = 16384;
constexpr int kMaxSheetRows = 1048576;

// Bytes a sheet or a reader holds, counted against its workbook's budget. A
// string, so that bytes are appended and moved as blocks whatever the
// allocator.
using SheetBytes = std::basic_string<char, std::char_traits<char>, BudgetAllocator<char>>;

// Texts added once and referred to by index: a workbook's shared strings.
class SheetTexts {
public:
    explicit SheetTexts(std::shared_ptr<MemoryBudget> budget = {});
    std::uint32_t add(std::string_view utf8);
    std::uint32_t size() const { return std::uint32_t(m_spans.size()); }
    std::string_view at(std::uint32_t index) const;

private:
    using Span = std::pair<std::uint32_t, std::uint32_t>;  // offset, length
    SheetBytes m_chars;
    std::vector<Span, BudgetAllocator<Span>> m_spans;
};

class Sheet {
public:
    // What a stored cell takes.
    static constexpr std::size_t kCellBytes = 16;

    Sheet() = default;
    // Cells and texts are counted against the budget, when there is one.
    explicit Sheet(QString name, std::shared_ptr<MemoryBudget> budget = {});

    const QString& name() const { return m_name; }
    // One past the farthest row and column that hold a cell; 0 for none.
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    std::size_t cellCount() const { return m_cells.size(); }
    // The cell stored at (column, row), from 0; nothing where the sheet holds
    // none. Logarithmic in the number of cells.
    std::optional<SheetCell> cell(int column, int row) const;
    // The cells stored in one column from firstRow to lastRow (from 0), in row
    // order, each after its row. Walking down a column of a sheet this way
    // costs a short step per row instead of a search.
    std::vector<std::pair<int, SheetCell>> columnCells(int column, int firstRow, int lastRow) const;
    // The n-th stored cell in row, then column order.
    SheetCell cellAt(std::size_t n) const;
    // Bytes held: 16 per cell and the UTF-8 bytes of the sheet's own texts.
    std::size_t bytes() const;

    // Building, for the readers. Cells may come in any order; a later cell at
    // the same place replaces an earlier one once finish() has run. Positions
    // must lie within the limits above.
    void setSharedTexts(std::shared_ptr<const SheetTexts> texts) { m_shared = std::move(texts); }
    // Room for that many cells and text bytes, when a reader knows them.
    void reserve(std::size_t cells, std::size_t textBytes);
    void addNumber(int column, int row, CellType type, double number, bool date);
    void addBoolean(int column, int row, CellType type, bool value);
    void addText(int column, int row, CellType type, QStringView text);
    // UTF-8 text, kept as it is.
    void addUtf8Text(int column, int row, CellType type, std::string_view text);
    // For a reader that holds its whole input: a text found in that input at
    // (offset, length), not copied. The input is handed over by
    // adoptTextPool once every cell has been added.
    void addPooledText(int column, int row, CellType type, std::uint32_t offset, std::uint32_t length)
    {
        Stored& stored = push(column, row, type, kText);
        stored.text.offset = offset;
        stored.text.length = length;
    }
    // Takes the input that addPooledText referred to as the sheet's texts,
    // before finish(), on a sheet with no other texts of its own. When most
    // of the input is not text (separators, empty fields), the texts are
    // copied out of it instead, so that a sheet holds no more than its texts.
    void adoptTextPool(SheetBytes pool);
    // Text number `index` of the shared texts; the caller checks the index.
    void addSharedText(int column, int row, CellType type, std::uint32_t index);
    void addEmpty(int column, int row, CellType type);
    void finish();

private:
    struct Stored {
        std::uint32_t row;
        std::uint16_t column;
        CellType type;
        std::uint8_t flags;
        union {
            double number;
            struct {
                std::uint32_t offset;
                std::uint32_t length;
            } text;
            std::uint32_t shared;
        };
    };
    static_assert(sizeof(Stored) == kCellBytes);

    enum : std::uint8_t { kDate = 1, kTrue = 2, kShared = 4, kText = 8 };

    // Inline: a reader adds millions of cells.
    [[gnu::always_inline]] Stored& push(int column, int row, CellType type, std::uint8_t flags)
    {
        if (!m_cells.empty()) {
            const Stored& last = m_cells.back();
            if (last.row > std::uint32_t(row) || (last.row == std::uint32_t(row) && last.column >= column))
                m_sorted = false;
        }
        m_rows = std::max(m_rows, row + 1);
        m_columns = std::max(m_columns, column + 1);
        // Written where it lies: a cell put together on the stack and copied
        // in whole stalls on reading back the parts just written.
        Stored& stored = m_cells.emplace_back();
        stored.row = std::uint32_t(row);
        stored.column = std::uint16_t(column);
        stored.type = type;
        stored.flags = flags;
        return stored;
    }
    SheetCell unpack(const Stored& stored) const;

    QString m_name;
    std::vector<Stored, BudgetAllocator<Stored>> m_cells;
    SheetBytes m_texts;
    std::shared_ptr<const SheetTexts> m_shared;
    int m_rows = 0;
    int m_columns = 0;
    bool m_sorted = true;
};

}  // namespace orvo
