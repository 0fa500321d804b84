#include "data/SharedTexts.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

TEST(SharedTexts, TheSameBytesGiveOneSharedCopy)
{
    SharedTexts texts;
    const QByteArray cases[] = {"Water", "mL", "Lead;Zinc;Copper", "\xC3\xA9t\xC3\xA9 \xF0\x9F\xA7\xAA",
                                "a somewhat longer value than eight bytes"};
    for (const QByteArray& bytes : cases) {
        const QString first = texts.Get(bytes);
        EXPECT_EQ(first, QString::fromUtf8(bytes)) << bytes.constData();
        // A different buffer holding the same bytes.
        const QByteArray again(bytes.constData(), bytes.size());
        EXPECT_EQ(texts.Get(again).constData(), first.constData()) << bytes.constData();
    }
    EXPECT_NE(texts.Get("Water").constData(), texts.Get("Wate").constData());
    EXPECT_TRUE(texts.Get(QByteArrayView()).isEmpty());
    EXPECT_TRUE(texts.Get("").isEmpty());
}

// Keys never repeat: past the pool's size the values are still right,
// whether the pool has given up on the column or not.
TEST(SharedTexts, EveryValueIsRightPastThePoolsSize)
{
    SharedTexts unique;
    SharedTexts mixed;
    for (int i = 0; i < int(SharedTexts::Limit) * 3; ++i) {
        const QByteArray key = "7_" + QByteArray::number(i);
        ASSERT_EQ(unique.Get(key), QString::fromLatin1(key)) << i;
        const QByteArray value = i % 2 ? QByteArray("Water") : key;
        ASSERT_EQ(mixed.Get(value), QString::fromLatin1(value)) << i;
    }
}

}  // namespace
