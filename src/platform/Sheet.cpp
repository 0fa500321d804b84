/*
 * Stores a sheet's cells compactly, one fixed-size record each, with flag bits that say whether it
 * holds a number, a truth value, its own UTF-8 text in one byte array, or an index into the
 * SheetTexts table m_shared points to. Cells may be added in any order. finish() sorts them by row
 * then column and drops repeats, after which cell() finds a cell by binary search, and unpack()
 * turns a record back into a SheetCell.
 */
#include "platform/Sheet.h"

#include <QStringDecoder>

#include <algorithm>

namespace orvo {

namespace {

// These are bits of Stored::flags; a cell with neither kText nor kShared is read back as its
// number.
enum : std::uint8_t { kDate = 1, kTrue = 2, kShared = 4, kText = 8 };

}  // namespace

std::uint32_t SheetTexts::add(std::string_view utf8)
{
    // All strings live in one byte array and each index maps to an offset and length there, so
    // later additions never change earlier indexes.
    const auto offset = std::uint32_t(m_chars.size());
    m_chars.insert(m_chars.end(), utf8.begin(), utf8.end());
    m_spans.emplace_back(offset, std::uint32_t(utf8.size()));
    return std::uint32_t(m_spans.size() - 1);
}

std::string_view SheetTexts::at(std::uint32_t index) const
{
    // at() throws std::out_of_range for an index that add() never returned.
    const auto& span = m_spans.at(index);
    return std::string_view(m_chars.data() + span.first, span.second);
}

std::size_t SheetTexts::bytes() const
{
    return m_chars.capacity() + m_spans.capacity() * sizeof(m_spans[0]);
}

namespace {

QString fromUtf8(std::string_view text)
{
    // A byte-order mark at the start is part of the text that was read.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

Sheet::Sheet(QString name)
    : m_name(std::move(name))
{
}

Sheet::Stored& Sheet::push(int column, int row, CellType type, std::uint8_t flags)
{
    Stored stored{};
    stored.row = std::uint32_t(row);
    stored.column = std::uint16_t(column);
    stored.type = type;
    stored.flags = flags;
    if (!m_cells.empty()) {
        const Stored& last = m_cells.back();
        // A cell that is not strictly after the last one, including one at the same place, marks
        // the list for sorting; finish() also removes the repeat.
        if (last.row > stored.row || (last.row == stored.row && last.column >= stored.column))
            m_sorted = false;
    }
    m_rows = std::max(m_rows, row + 1);
    m_columns = std::max(m_columns, column + 1);
    m_cells.push_back(stored);
    return m_cells.back();
}

void Sheet::addNumber(int column, int row, CellType type, double number, bool date)
{
    push(column, row, type, date ? kDate : 0).number = number;
}

void Sheet::addBoolean(int column, int row, CellType type, bool value)
{
    push(column, row, type, value ? kTrue : 0);
}

void Sheet::addText(int column, int row, CellType type, QStringView text)
{
    addUtf8Text(column, row, type, text.toUtf8().toStdString());
}

void Sheet::addUtf8Text(int column, int row, CellType type, std::string_view text)
{
    Stored& stored = push(column, row, type, kText);
    stored.text.offset = std::uint32_t(m_texts.size());
    stored.text.length = std::uint32_t(text.size());
    m_texts.insert(m_texts.end(), text.begin(), text.end());
}

void Sheet::reserve(std::size_t cells, std::size_t textBytes)
{
    m_cells.reserve(cells);
    m_texts.reserve(textBytes);
}

void Sheet::addSharedText(int column, int row, CellType type, std::uint32_t index)
{
    push(column, row, type, kShared | kText).shared = index;
}

void Sheet::addEmpty(int column, int row, CellType type)
{
    push(column, row, type, 0);
}

void Sheet::finish()
{
    if (!m_sorted) {
        // Stable, so that of two cells at one place the later one read wins.
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const Stored& a, const Stored& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        auto out = m_cells.begin();
        for (auto in = m_cells.begin(); in != m_cells.end(); ++in) {
            const auto next = in + 1;
            // Of a run of cells at one place, only the last is kept: with row 0, column 1 read
            // twice, the first copy is skipped and the second is written out.
            if (next != m_cells.end() && next->row == in->row && next->column == in->column)
                continue;
            *out++ = *in;
        }
        m_cells.erase(out, m_cells.end());
        m_sorted = true;
    }
    // Room left over is given back when it is worth a copy.
    if (m_cells.capacity() > m_cells.size() + m_cells.size() / 4)
        m_cells.shrink_to_fit();
    // As with the cells, more than a quarter spare is given back: 1000 bytes in a capacity of 1251
    // are shrunk, in 1250 they stay.
    if (m_texts.capacity() > m_texts.size() + m_texts.size() / 4)
        m_texts.shrink_to_fit();
}

SheetCell Sheet::unpack(const Stored& stored) const
{
    SheetCell cell;
    cell.Column = stored.column;
    cell.Row = int(stored.row);
    cell.Type = stored.type;
    cell.Date = stored.flags & kDate;
    cell.Boolean = stored.flags & kTrue;
    if (stored.flags & kShared) {
        // A shared index with no table set, or one past the table's end, gives empty text rather
        // than an error.
        if (m_shared && stored.shared < m_shared->size())
            cell.Text = fromUtf8(m_shared->at(stored.shared));
    } else if (stored.flags & kText) {
        cell.Text = fromUtf8(std::string_view(m_texts.data() + stored.text.offset, stored.text.length));
    } else {
        cell.Number = stored.number;
    }
    return cell;
}

std::optional<SheetCell> Sheet::cell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return std::nullopt;
    // The binary search relies on row-then-column order without repeats, which cells added out of
    // order only have after finish().
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), std::pair(std::uint32_t(row), column),
                                     [](const Stored& stored, const std::pair<std::uint32_t, int>& place) {
                                         return stored.row != place.first ? stored.row < place.first
                                                                          : stored.column < place.second;
                                     });
    if (at == m_cells.end() || at->row != std::uint32_t(row) || at->column != column)
        return std::nullopt;
    return unpack(*at);
}

SheetCell Sheet::cellAt(std::size_t n) const
{
    // n counts cells in stored order; an n past the end throws std::out_of_range.
    return unpack(m_cells.at(n));
}

std::size_t Sheet::bytes() const
{
    // Counts reserved capacity rather than used size, and leaves out the shared string table.
    return m_cells.capacity() * sizeof(Stored) + m_texts.capacity();
}

}  // namespace orvo
