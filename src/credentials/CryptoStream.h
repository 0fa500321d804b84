// The credential file's stream family: CryptoStream is a stream that
// enciphers what it writes and deciphers what it reads; CryptoFileStream is
// one over a file, opened by path and keyed with two 32-bit words.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace orvo {

class CryptoStream {
public:
    virtual ~CryptoStream() = default;
    virtual void Close() = 0;
    // Returns the number of bytes the underlying file supplied.
    virtual std::size_t Read(void* buffer, std::size_t length) = 0;
    // Returns the number of bytes that reached the underlying file.
    virtual std::size_t Write(const void* buffer, std::size_t length) = 0;
    // Fills the buffer with random bytes; returns length.
    virtual std::size_t Random(void* buffer, std::size_t length) = 0;
};

enum class FileAccess { Read, ReadWrite };

class CryptoFileStream : public CryptoStream {
public:
    // Opens an existing file; never creates one.
    virtual bool Open(const QString& path, FileAccess access) = 0;
    virtual void SetKey(std::uint32_t first, std::uint32_t second) = 0;
};

}  // namespace orvo
