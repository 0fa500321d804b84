/*
 * Implements the credential file's cipher stream on a POSIX file descriptor, with libsodium
 * supplying random padding and wiping work buffers. Open must succeed before Read or Write do
 * anything. SetKey may come before or after Open, since the key is used only as each block is
 * ciphered. Each call moves whole 16-byte blocks, so successive calls stay aligned to block
 * boundaries in the file.
 */
#include "credentials/AESFile.h"

#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

std::size_t BlocksFor(std::size_t length)
{
    // There is always one block more than the whole blocks in length: 260 bytes give 16 + 1 = 17
    // blocks (272 bytes), and 0 bytes give one block.
    return length / kCipherBlockSize + 1;
}

}  // namespace

AESFile::~AESFile()
{
    Close();
}

bool AESFile::Open(const QString& path, FileAccess access)
{
    Close();
    const int flags = (access == FileAccess::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    struct stat info {};
    // A lock that nobody else holds stands in for opening the file unshared.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Initialising libsodium here readies the random generator that Write relies on for its
    // padding.
    if (sodium_init() < 0) {
        ::close(fd);
        return false;
    }
    m_file = fd;
    m_context = true;
    return true;
}

void AESFile::SetKey(std::uint32_t first, std::uint32_t second)
{
    m_key = CipherKey{first, second};
}

void AESFile::Close()
{
    m_context = false;
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
}

std::size_t AESFile::Read(void* buffer, std::size_t length)
{
    if (m_file < 0)
        return 0;
    std::vector<std::uint8_t> work(BlocksFor(length) * kCipherBlockSize, 0);
    if (length != 0)
        std::memcpy(work.data(), buffer, length);
    std::size_t got = 0;
    // Loops over short and interrupted reads until the block-rounded size is filled or the file
    // ends; the count returned is in file bytes, 272 for a 260-byte request.
    while (got < work.size()) {
        const ssize_t n = ::read(m_file, work.data() + got, work.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    for (std::size_t at = 0; at < work.size(); at += kCipherBlockSize)
        DecipherBlock(work.data() + at, m_key);
    if (length != 0)
        std::memcpy(buffer, work.data(), length);
    sodium_memzero(work.data(), work.size());
    return got;
}

std::size_t AESFile::Write(const void* buffer, std::size_t length)
{
    if (m_file < 0)
        return 0;
    std::vector<std::uint8_t> work(BlocksFor(length) * kCipherBlockSize);
    // The random fill supplies the padding past length before the data is copied over the start of
    // the buffer.
    randombytes_buf(work.data(), work.size());
    if (length != 0)
        std::memcpy(work.data(), buffer, length);
    std::size_t written = 0;
    for (std::size_t at = 0; at < work.size(); at += kCipherBlockSize) {
        std::uint8_t block[kCipherBlockSize];
        std::memcpy(block, work.data() + at, kCipherBlockSize);
        EncipherBlock(block, m_key);
        std::size_t done = 0;
        while (done < sizeof block) {
            const ssize_t n = ::write(m_file, block + done, sizeof block - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        written += done;
        // A short write ends the call, so the total returned falls below the block-rounded size
        // that callers check for.
        if (done < sizeof block)
            break;
    }
    sodium_memzero(work.data(), work.size());
    return written;
}

std::size_t AESFile::Random(void* buffer, std::size_t length)
{
    // libsodium's generator needs no open context, so a closed stream gets the
    // same strong bytes rather than a time-seeded fallback.
    if (sodium_init() < 0)
        return 0;
    randombytes_buf(buffer, length);
    return length;
}

}  // namespace orvo
