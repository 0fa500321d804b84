/*
 * Stores a sheet as 16-byte records that push appends in the order readers add them, with each
 * text held one of two ways: as an offset and length into the sheet's own UTF-8 pool, or as an
 * index into a workbook's shared SheetTexts. finish() sorts the records by row and then column,
 * and drops repeats, so that cell() and columnCells() can binary-search them. unpack() turns a
 * record back into a SheetCell, decoding its UTF-8 into a QString. The cell array and the text
 * pool both allocate through BudgetAllocator, so their memory counts against the workbook's
 * budget.
 */
#include "sheets/Sheet.h"

#include <QStringDecoder>

#include <algorithm>
#include <stdexcept>

namespace orvo {

SheetTexts::SheetTexts(std::shared_ptr<MemoryBudget> budget)
    : m_chars(BudgetAllocator<char>(budget))
    , m_spans(BudgetAllocator<Span>(budget))
{
}

// The offset is the pool's size before the append, and the returned index is the span count minus
// one. Adding "ab" and then "cde" gives the spans (0,2) and (2,3) and returns 0 and then 1.
std::uint32_t SheetTexts::add(std::string_view utf8)
{
    const auto offset = std::uint32_t(m_chars.size());
    m_chars.append(utf8.data(), utf8.size());
    m_spans.push_back({offset, std::uint32_t(utf8.size())});
    return std::uint32_t(m_spans.size() - 1);
}

std::string_view SheetTexts::at(std::uint32_t index) const
{
    // vector::at throws std::out_of_range for an index at or past size().
    const auto& span = m_spans.at(index);
    return std::string_view(m_chars.data() + span.first, span.second);
}

namespace {

QString fromUtf8(std::string_view text)
{
    // A byte-order mark at the start is part of the text that was read.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        // ConvertInitialBom keeps a leading mark as U+FEFF in the result instead of dropping it.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Whether a stored cell lies before a (row, column) place, in row, then
// column order.
constexpr auto before = [](const auto& stored, const std::pair<std::uint32_t, int>& place) {
    // A comparator for lower_bound: it compares the row first, and the column only when the rows
    // are equal.
    return stored.row != place.first ? stored.row < place.first : stored.column < place.second;
};

}  // namespace

Sheet::Sheet(QString name, std::shared_ptr<MemoryBudget> budget)
    : m_name(std::move(name))
    , m_cells(BudgetAllocator<Stored>(budget))
    , m_texts(BudgetAllocator<char>(budget))
{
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
    // The text is converted to UTF-8 and then copied into the pool by addUtf8Text.
    addUtf8Text(column, row, type, text.toUtf8().toStdString());
}

void Sheet::addUtf8Text(int column, int row, CellType type, std::string_view text)
{
    Stored& stored = push(column, row, type, kText);
    // The offset is taken before the append, so it is where this text starts in m_texts.
    stored.text.offset = std::uint32_t(m_texts.size());
    stored.text.length = std::uint32_t(text.size());
    m_texts.append(text.data(), text.size());
}

void Sheet::adoptTextPool(SheetBytes pool)
{
    if (!m_texts.empty())
        throw std::logic_error("a sheet's text pool is adopted after texts of its own");
    // Adds up the bytes of the pooled texts only; a shared text's length is not counted.
    std::size_t used = 0;
    for (const Stored& stored : m_cells)
        if ((stored.flags & (kText | kShared)) == kText)
            used += stored.text.length;
    // Keeps the whole pool when its texts make up at least three quarters of it. For a pool of
    // 1000 bytes that threshold is 750; with 400 text bytes, only those 400 are copied, and each
    // offset is rewritten to its new place.
    if (used >= pool.size() / 4 * 3) {
        m_texts = std::move(pool);
        return;
    }
    m_texts.reserve(used);
    for (Stored& stored : m_cells) {
        if ((stored.flags & (kText | kShared)) != kText)
            continue;
        // The old offset is read before it is overwritten with the text's place in the new pool.
        const char* text = pool.data() + stored.text.offset;
        stored.text.offset = std::uint32_t(m_texts.size());
        m_texts.append(text, stored.text.length);
    }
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
    // push clears m_sorted whenever a cell is not strictly after the last one, so sorting and
    // deduplicating are skipped only when the cells already arrived in order with no repeats.
    if (!m_sorted) {
        // Stable, so that of two cells at one place the later one read wins.
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const Stored& a, const Stored& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        auto out = m_cells.begin();
        // A cell is dropped when the next cell has the same place, so only the last of each run
        // survives: adding (row 0, column 1) "a" and then "b" keeps "b".
        for (auto in = m_cells.begin(); in != m_cells.end(); ++in) {
            const auto next = in + 1;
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
        // With no shared table, or an index past its end, the cell comes back with empty Text.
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
    // m_rows and m_columns grow in push, so a place outside them holds no cell and needs no
    // search.
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return std::nullopt;
    // The binary search relies on the cells being sorted, which is true once finish() has run.
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), std::pair(std::uint32_t(row), column), before);
    if (at == m_cells.end() || at->row != std::uint32_t(row) || at->column != column)
        return std::nullopt;
    return unpack(*at);
}

std::vector<std::pair<int, SheetCell>> Sheet::columnCells(int column, int firstRow, int lastRow) const
{
    std::vector<std::pair<int, SheetCell>> found;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, m_rows - 1);
    if (column < 0 || column >= m_columns || firstRow > lastRow)
        return found;
    // Starts at the first cell at or after (firstRow, column); that cell may lie in a later row.
    auto at = std::lower_bound(m_cells.begin(), m_cells.end(), std::pair(std::uint32_t(firstRow), column), before);
    while (at != m_cells.end() && at->row <= std::uint32_t(lastRow)) {
        std::uint32_t nextRow = at->row;
        if (at->column == column) {
            found.emplace_back(int(at->row), unpack(*at));
            ++nextRow;
        } else if (at->column > column) {
            ++nextRow;
        }
        // The next place lies a row's cells ahead at most: gallop to it, then
        // search the last step.
        const std::pair place(nextRow, column);
        std::ptrdiff_t step = 1;
        auto from = at;
        // The step doubles 1, 2, 4, … while the cell at from[step] is still before the place, so
        // the target lies within (from, from+step]. The final lower_bound searches just that
        // stretch, or up to the end.
        while (m_cells.end() - from > step && before(from[step], place)) {
            from += step;
            step *= 2;
        }
        at = std::lower_bound(from, m_cells.end() - from > step ? from + step + 1 : m_cells.end(), place, before);
    }
    return found;
}

SheetCell Sheet::cellAt(std::size_t n) const
{
    // vector::at throws std::out_of_range when n is at least cellCount().
    return unpack(m_cells.at(n));
}

std::size_t Sheet::bytes() const
{
    // Counts capacity, not size, so room that is reserved but unused is included.
    return m_cells.capacity() * sizeof(Stored) + m_texts.capacity();
}

}  // namespace orvo
