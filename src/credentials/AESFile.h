// The credential file's cipher stream: every Read or Write of n bytes covers
// n/16 + 1 blocks of 16 bytes in the file, each enciphered on its own with the
// block cipher of BlockCipher.h; the bytes past n are random padding.
#pragma once

#include "credentials/BlockCipher.h"
#include "credentials/CryptoStream.h"

namespace orvo {

class AESFile : public CryptoFileStream {
public:
    AESFile() = default;
    ~AESFile() override;
    AESFile(const AESFile&) = delete;
    AESFile& operator=(const AESFile&) = delete;

    // Opens an existing regular file (read-only or read-write) with an
    // exclusive lock; false, and closed, when any of that fails.
    bool Open(const QString& path, FileAccess access) override;
    void SetKey(std::uint32_t first, std::uint32_t second) override;
    void Close() override;
    std::size_t Read(void* buffer, std::size_t length) override;
    std::size_t Write(const void* buffer, std::size_t length) override;
    std::size_t Random(void* buffer, std::size_t length) override;

    bool IsOpen() const { return m_file >= 0; }

private:
    bool m_context = false;  // the random generator is ready
    int m_file = -1;
    CipherKey m_key;
};

}  // namespace orvo
