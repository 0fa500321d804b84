// Texts decoded once and shared: a column that repeats a few values (matrix,
// units, container, project) keeps one copy of each value for all rows.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo {

class SharedTexts {
public:
    SharedTexts();

    // The text of these UTF-8 bytes; the same shared copy for the same bytes.
    // A column whose values hardly repeat stops being pooled after a while
    // and then costs one plain decoding a value.
    QString Get(QByteArrayView utf8);

    // Distinct values kept at most.
    static constexpr std::size_t Limit = 1024;

private:
    struct Slot {
        std::uint64_t hash = 0;
        QByteArray bytes;
        QString text;
    };

    static std::uint64_t Hash(QByteArrayView bytes);
    void Grow();

    std::vector<Slot> m_slots;  // open addressing; a power of two long
    std::size_t m_used = 0;
    std::size_t m_lookups = 0;
    std::size_t m_hits = 0;
    bool m_pooling = true;
};

}  // namespace orvo
