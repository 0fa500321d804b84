/*
 * Tests the credential storage stack from the bottom up. It checks the 128-bit integer helpers
 * against the compiler's native type, and the block cipher against its substitution-table
 * definition, fixed vectors and random round trips. It then checks key parsing and the padded
 * AESFile stream. Last, it checks the whole auto-login file: its fixed size, private mode,
 * no-overwrite rule and exact error messages. The helpers convert between Int128 and native
 * integers, parse hex blocks, multiply bytes in the AES field and read permission bits.
 */
#include "credentials/AESFile.h"
#include "credentials/BlockCipher.h"
#include "credentials/CredentialFile.h"
#include "credentials/Int128.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>
#include <random>

#include <sys/stat.h>

using namespace orvo;

namespace {

using Block = std::array<std::uint8_t, 16>;

// __extension__ keeps pedantic GCC and Clang builds quiet about the non-standard 128-bit type,
// which serves only as the reference arithmetic.
__extension__ typedef unsigned __int128 U128;

U128 ToU128(const Int128& x)
{
    // Rebuilds the native value from both halves, so one comparison checks High and Low together.
    return (U128(x.High()) << 64) | x.Low();
}

// Reads 32 hex digits two at a time into 16 bytes, so the text must hold at least 32 characters.
Block FromHex(const char* hex)
{
    Block b{};
    for (int i = 0; i < 16; ++i)
        b[i] = std::uint8_t(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return b;
}

// x·y in the AES field, to check the substitution table from its definition.
std::uint8_t FieldMultiply(std::uint8_t x, std::uint8_t y)
{
    // Shift-and-add multiplication: a doubles on each step, r collects a for each set bit of y,
    // and a is reduced once it reaches bit 8. For example, x = 0x80 and y = 2 gives a = 0x100 on
    // the second pass, which is reduced to 0x1B, so the product is 0x1B.
    unsigned a = x, r = 0;
    for (; y; y >>= 1, a <<= 1) {
        if (a & 0x100)
            a ^= 0x11B;
        if (y & 1)
            r ^= a;
    }
    return std::uint8_t(r);
}

mode_t FileMode(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // Masks off the file-type bits and keeps the permission and special bits, so the result
    // compares directly with 0600.
    return st.st_mode & 07777;
}

TEST(Int128, ShiftsAndRotationsMatchNative128BitArithmetic)
{
    // A fixed seed gives the same 200 values on every run, so a failure can be reproduced.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t hi = rng(), lo = rng();
        const Int128 x = Int128::FromHalves(hi, lo);
        const U128 n = (U128(hi) << 64) | lo;
        // The counts cover zero, both sides of the 32- and 64-bit boundaries, and 127, the largest
        // count that still moves bits.
        for (unsigned c : {0u, 1u, 31u, 32u, 33u, 63u, 64u, 65u, 96u, 127u}) {
            ASSERT_TRUE(ToU128(x.ShiftLeft(c)) == n << c) << c;
            ASSERT_TRUE(ToU128(x.ShiftRight(c)) == n >> c) << c;
            // A native shift by 128 is undefined, so a count of 0 is handled on its own instead of
            // computing n >> 128.
            const U128 left = c ? (n << c) | (n >> (128 - c)) : n;
            const U128 right = c ? (n >> c) | (n << (128 - c)) : n;
            ASSERT_TRUE(ToU128(RotateLeft(x, c)) == left) << c;
            ASSERT_TRUE(ToU128(RotateRight(x, c)) == right) << c;
        }
        // A count of 128 or more must clear the value rather than wrap modulo 128.
        EXPECT_EQ(x.ShiftLeft(128), Int128());
        EXPECT_EQ(x.ShiftRight(200), Int128());
    }
    // The two-word constructor packs two 32-bit words into the low half with the first word on
    // top, so 0x01234567 and 0x89ABCDEF give Low 0x0123456789ABCDEF.
    const Int128 small(0x01234567u, 0x89ABCDEFu);
    EXPECT_EQ(small.Low(), 0x0123456789ABCDEFull);
    EXPECT_EQ(small.High(), 0u);
    // Rotating by 64 swaps the halves.
    const Int128 swapped = RotateLeft(Int128::FromHalves(1, 2), 64);
    EXPECT_EQ(swapped.High(), 2u);
    EXPECT_EQ(swapped.Low(), 1u);
}

TEST(BlockCipher, SubstitutionTablesAreTheAesOnes)
{
    for (unsigned a = 0; a < 256; ++a) {
        std::uint8_t inverse = 0;
        // The a guard skips the search for zero, so zero keeps inverse 0. Every other byte finds
        // the b whose product with it is 1.
        for (unsigned b = 1; a && b < 256; ++b) {
            if (FieldMultiply(std::uint8_t(a), std::uint8_t(b)) == 1)
                inverse = std::uint8_t(b);
        }
        const auto rot = [](std::uint8_t v, int s) { return std::uint8_t((v << s) | (v >> (8 - s))); };
        // The affine step: the inverse XOR its rotations by 1 to 4 bits, then XOR 0x63.
        const std::uint8_t expected = inverse ^ rot(inverse, 1) ^ rot(inverse, 2) ^ rot(inverse, 3) ^ rot(inverse, 4)
                                      ^ 0x63;
        ASSERT_EQ(SBox()[a], expected) << a;
        // The inverse table must undo the forward table for every one of the 256 bytes.
        ASSERT_EQ(InverseSBox()[SBox()[a]], a);
    }
}

TEST(BlockCipher, KnownVectors)
{
    // Worked out from the cipher's rules by an independent script.
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"0706050403020100", "000102030405060708090a0b0c0d0e0f", "406f805525c2c525b7b7dd3b9042cd06"},
        {"4F2B6D1953A7C83E", "000102030405060708090a0b0c0d0e0f", "18a15412c1a883f32ef91456a6014ed4"},
        {"FFFFFFFFFFFFFFFF", "4f52564f204c616220626c6f636b2121", "030fd04f23a3f5b32eec8cc9d5cafb0b"},
        {"0000000000000000", "00000000000000000000000000000000", "a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6"},
    };
    // Each key goes through ParseCredentialKey, so these vectors also fix the parser's word order.
    // Each case is enciphered and then deciphered back to the plain block.
    for (const auto& c : cases) {
        const CipherKey key = *ParseCredentialKey(QString::fromLatin1(c.key));
        Block b = FromHex(c.plain);
        EncipherBlock(b.data(), key);
        EXPECT_EQ(b, FromHex(c.cipher)) << c.key;
        DecipherBlock(b.data(), key);
        EXPECT_EQ(b, FromHex(c.plain)) << c.key;
    }
}

TEST(BlockCipher, RandomBlocksAndKeysRoundTrip)
{
    // A fixed seed gives 2000 repeatable key and block pairs, and ASSERT stops at the first
    // failure and reports its index.
    std::mt19937 rng(2024);
    for (int i = 0; i < 2000; ++i) {
        const CipherKey key{std::uint32_t(rng()), std::uint32_t(rng())};
        Block plain;
        for (auto& byte : plain)
            byte = std::uint8_t(rng());
        Block b = plain;
        EncipherBlock(b.data(), key);
        DecipherBlock(b.data(), key);
        ASSERT_EQ(b, plain) << i;
    }
}

TEST(BlockCipher, KeyBytesWithoutLowBitsOnlySubstitute)
{
    Block plain;
    for (int i = 0; i < 16; ++i)
        plain[i] = std::uint8_t(37 * i + 5);
    Block substituted = plain;
    // The reference result is eight rounds of bytewise substitution with nothing else.
    for (int round = 0; round < 8; ++round) {
        for (auto& byte : substituted)
            byte = SBox()[byte];
    }
    // Every byte of both keys is 0x00 or 0x80, so the test expects the top bit of each key byte to
    // have no effect.
    for (const CipherKey key : {CipherKey{0, 0}, CipherKey{0x80808080u, 0x80008000u}}) {
        Block b = plain;
        EncipherBlock(b.data(), key);
        EXPECT_EQ(b, substituted);
    }

    // A count of 64 in round 0 alone: substitution is per byte, so the result
    // is the substituted block with its 8-byte halves swapped.
    Block b = plain;
    EncipherBlock(b.data(), CipherKey{0x00000040u, 0});
    Block swapped;
    // Builds the expected block by hand: the upper 8 substituted bytes first, then the lower 8.
    std::memcpy(swapped.data(), substituted.data() + 8, 8);
    std::memcpy(swapped.data() + 8, substituted.data(), 8);
    EXPECT_EQ(b, swapped);
}

TEST(CredentialKey, SixteenHexDigitsFirstWordFirst)
{
    const std::optional<CipherKey> key = ParseCredentialKey(QStringLiteral(" 0706050403020100 "));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->first, 0x07060504u);
    EXPECT_EQ(key->second, 0x03020100u);
    EXPECT_TRUE(ParseCredentialKey(QStringLiteral("abcdefABCDEF0123")));
    // Refused: 4 and 17 digits, a 0x prefix, an inner space, a non-hex letter, a sign and
    // full-width digits. Only exactly 16 ASCII hex digits pass, after outer spaces are trimmed.
    for (const char* bad : {"", "0706", "07060504030201000", "0x06050403020100", "07060504 3020100", "070605040302010g",
                            "-706050403020100", "０７０６０５０４０３０２０１００"}) {
        EXPECT_FALSE(ParseCredentialKey(QString::fromUtf8(bad))) << bad;
    }
    // The setting form reports a bad key by throwing CredentialKeyError, where ParseCredentialKey
    // returns an empty optional.
    EXPECT_THROW(CredentialKeyFromSetting(QStringLiteral("nope")), CredentialKeyError);
}

TEST(AESFile, ClosedStreamDoesNothingAndOpenNeverCreates)
{
    test::TempFolder dir;
    AESFile file;
    char buffer[20] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(file.Write(buffer, sizeof buffer), 0u);
    // Random fills the whole buffer even with no file open, unlike Read and Write, which move
    // nothing.
    EXPECT_EQ(file.Random(buffer, sizeof buffer), sizeof buffer);
    // Open never creates a file, not even in ReadWrite mode, and it fails for a folder.
    EXPECT_FALSE(file.Open(dir.file(QStringLiteral("missing")), FileAccess::ReadWrite));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing"))));
    EXPECT_FALSE(file.Open(dir.path(), FileAccess::Read));  // a folder is not a stream
    EXPECT_FALSE(file.IsOpen());
}

// Storage is the length rounded up to a multiple of 16, plus a whole block when the length already
// is one: 0 and 15 give 16, 16 gives 32, and 256 and 260 give 272. Write and Read both return this
// stored count, not the caller's length.
TEST(AESFile, EachWriteTakesWholeBlocksWithAtLeastOnePaddingByte)
{
    test::TempFolder dir;
    const QString path = dir.file(QStringLiteral("f"));
    const struct {
        std::size_t length, stored;
    } cases[] = {{0, 16}, {15, 16}, {16, 32}, {256, 272}, {260, 272}};
    for (const auto& c : cases) {
        // Open needs an existing file, so each case first writes an empty one.
        test::WriteFileBytes(path, QByteArray());
        std::vector<char> data(c.length);
        for (std::size_t i = 0; i < c.length; ++i)
            data[i] = char('a' + i % 26);
        AESFile out;
        out.SetKey(0x01020304u, 0x05060708u);
        ASSERT_TRUE(out.Open(path, FileAccess::ReadWrite));
        EXPECT_EQ(out.Write(data.data(), c.length), c.stored);
        out.Close();
        EXPECT_EQ(QFileInfo(path).size(), qint64(c.stored)) << c.length;

        AESFile in;
        in.SetKey(0x01020304u, 0x05060708u);
        ASSERT_TRUE(in.Open(path, FileAccess::Read));
        std::vector<char> back(c.length, 0);
        // Read returns the stored count, such as 272 for 260 bytes, yet back must hold only the
        // original data.
        EXPECT_EQ(in.Read(back.data(), c.length), c.stored);
        EXPECT_EQ(back, data) << c.length;
    }
}

// The credential file sits in a Datastore subfolder of a fresh temporary folder for each test.
class CredentialFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.file(QStringLiteral("Datastore/AutoLogin.dat")); }
    test::TempFolder dir;
};

// The cases cover ASCII, empty texts, non-ASCII letters and 259 characters each. The 260-character
// case is refused further down, so 259 is the largest that fits.
TEST_F(CredentialFileTest, RoundTripInAPrivate544ByteFile)
{
    const Credentials cases[] = {
        {QStringLiteral("analyst"), QStringLiteral("s3cret!")},
        {QString(), QString()},
        {QStringLiteral("Jürgen"), QStringLiteral("pässwörd ☃")},
        {QString(259, u'u'), QString(259, u'p')},
    };
    for (const Credentials& c : cases) {
        QFile::remove(path());
        QString problem;
        ASSERT_TRUE(WriteCredentialFile(path(), kDefaultCredentialKey, c, &problem)) << problem.toStdString();
        // kCredentialFileSize is 544 bytes. The damaged-file cases cut at 272 bytes as "one
        // field", so the file holds two fields of 272.
        EXPECT_EQ(QFileInfo(path()).size(), kCredentialFileSize);
        // The file must be readable and writable by its owner only.
        EXPECT_EQ(FileMode(path()), 0600u);
        const std::optional<Credentials> back = ReadCredentialFile(path(), kDefaultCredentialKey);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Username, c.Username);
        EXPECT_EQ(back->Password, c.Password);
    }
    // Hidden entries are listed too, so a leftover temporary or backup file beside the credential
    // file would fail this check.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("AutoLogin.dat")});
}

// Reading a file made outside this program fixes the on-disk layout and cipher for the built-in
// key.
TEST_F(CredentialFileTest, ReadsAFileWrittenWithTheBuiltInKey)
{
    // Made outside this program from the layout and cipher rules, with fixed padding.
    const std::optional<Credentials> c =
        ReadCredentialFile(test::FixturePath(QStringLiteral("app/AutoLogin-default-key.dat")), kDefaultCredentialKey);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Username, QStringLiteral("analyst"));
    EXPECT_EQ(c->Password, QStringLiteral("pässwörd 1"));
}

// The padding differs on each write, so identical credentials give different bytes that still read
// back correctly.
TEST_F(CredentialFileTest, SameCredentialsTwiceGiveDifferentFiles)
{
    const Credentials c{QStringLiteral("analyst"), QStringLiteral("pw")};
    ASSERT_TRUE(WriteCredentialFile(path(), kDefaultCredentialKey, c));
    const QByteArray first = test::ReadFileBytes(path());
    QFile::remove(path());
    ASSERT_TRUE(WriteCredentialFile(path(), kDefaultCredentialKey, c));
    EXPECT_NE(test::ReadFileBytes(path()), first);
    EXPECT_EQ(ReadCredentialFile(path(), kDefaultCredentialKey)->Username, c.Username);
}

// A second write fails, and it leaves both the bytes and the stored user name as they were.
TEST_F(CredentialFileTest, AnExistingFileIsNeverReplaced)
{
    ASSERT_TRUE(WriteCredentialFile(path(), kDefaultCredentialKey, {QStringLiteral("old"), QStringLiteral("1")}));
    const QByteArray before = test::ReadFileBytes(path());
    EXPECT_FALSE(WriteCredentialFile(path(), kDefaultCredentialKey, {QStringLiteral("new"), QStringLiteral("2")}));
    EXPECT_EQ(test::ReadFileBytes(path()), before);
    EXPECT_EQ(ReadCredentialFile(path(), kDefaultCredentialKey)->Username, QStringLiteral("old"));
}

TEST_F(CredentialFileTest, TextsThatDoNotFitAreNotRemembered)
{
    // Limits count UTF-8 bytes, not characters: 130 two-byte letters fail just like 260 ASCII
    // characters. An embedded NUL is refused too, and each refusal sets a message and leaves no
    // file behind.
    for (const Credentials& c :
         {Credentials{QString(260, u'u'), QString()},
          Credentials{QStringLiteral("a"), QString(130, u'é')},  // 260 bytes of UTF-8
          Credentials{QStringLiteral("a"), QStringLiteral("x") + QChar(0) + QStringLiteral("y")}}) {
        QString problem;
        EXPECT_FALSE(WriteCredentialFile(path(), kDefaultCredentialKey, c, &problem));
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_FALSE(QFile::exists(path()));
    }
}

TEST_F(CredentialFileTest, ABadKeySettingReadsAndWritesNothing)
{
    ASSERT_TRUE(WriteCredentialFile(path(), kDefaultCredentialKey, {QStringLiteral("a"), QStringLiteral("b")}));
    const QString message = QString::fromUtf8(CredentialKeyError().what());
    // Each bad setting fails reading and writing alike, reports the message of a default
    // CredentialKeyError, and creates no file.
    for (const QString& bad : {QString(), QStringLiteral("12345"), QStringLiteral("ZZZZZZZZZZZZZZZZ")}) {
        QString problem;
        EXPECT_FALSE(ReadCredentialFile(path(), bad, &problem));
        EXPECT_EQ(problem, message);
        problem.clear();
        EXPECT_FALSE(WriteCredentialFile(dir.file(QStringLiteral("other.dat")), bad, {}, &problem));
        EXPECT_EQ(problem, message);
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("other.dat"))));
    }
    // Another valid key deciphers to texts that are not the stored ones.
    const std::optional<Credentials> other = ReadCredentialFile(path(), QStringLiteral("0706050403020100"));
    // A wrong but valid key may fail or may yield other texts; the test only requires that the
    // stored pair does not come back.
    EXPECT_FALSE(other && other->Username == QStringLiteral("a") && other->Password == QStringLiteral("b"));
}

TEST_F(CredentialFileTest, MissingShortOrDamagedFilesReadAsNothing)
{
    QString problem;
    EXPECT_FALSE(ReadCredentialFile(path(), kDefaultCredentialKey, &problem));
    // A missing file gives no credentials and no message.
    EXPECT_TRUE(problem.isEmpty());  // no file is the normal case

    const QByteArray good = test::ReadFileBytes(test::FixturePath(QStringLiteral("app/AutoLogin-default-key.dat")));
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"one field", good.left(272)},
        {"one byte short", good.left(543)},
        {"text", QByteArray("this is not a credential file\n").repeated(20).left(544)},
        {"all ones", QByteArray(544, '\xFF')},
    };
    // The text and all-0xFF cases are exactly 544 bytes, so the damaged-file check must look past
    // the size alone. Every case reports the same damaged message.
    for (const auto& c : cases) {
        test::WriteFileBytes(path(), c.bytes);
        problem.clear();
        EXPECT_FALSE(ReadCredentialFile(path(), kDefaultCredentialKey, &problem)) << c.what;
        EXPECT_EQ(problem, QStringLiteral("The auto-login file %1 is damaged.").arg(path())) << c.what;
    }

    QFile::remove(path());
    // A folder where the file should be gives the cannot-be-opened message instead of the damaged
    // one.
    QDir().mkpath(path());  // a folder in its place
    EXPECT_FALSE(ReadCredentialFile(path(), kDefaultCredentialKey, &problem));
    EXPECT_EQ(problem, QStringLiteral("The auto-login file %1 cannot be opened.").arg(path()));
}

}  // namespace
