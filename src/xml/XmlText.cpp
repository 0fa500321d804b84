#include "XmlText.h"

#include <algorithm>
#include <stdexcept>

namespace orvo {

namespace {

void CheckLength(std::size_t length)
{
    if (length > XmlMaxTextLength)
        throw std::length_error("XML text longer than a document can hold");
}

}  // namespace

XmlText XmlText::Copy(XmlArena& arena, const char* bytes, std::size_t length)
{
    CheckLength(length);
    XmlText text;
    if (length == 0)
        return text;
    char* room = arena.AllocateBytes(length);
    std::memcpy(room, bytes, length);
    text.data = room;
    text.size = std::uint32_t(length);
    text.capacity = std::uint32_t(length);
    return text;
}

void XmlText::Assign(XmlArena& arena, const char* bytes, qsizetype length)
{
    CheckLength(std::size_t(length));
    const auto needed = std::uint32_t(length);
    if (needed == 0) {
        size = 0;
        return;
    }
    if (needed <= capacity) {
        std::memmove(const_cast<char*>(data), bytes, needed);
        size = needed;
        return;
    }
    // The old bytes stay in the arena until the tree goes; a text that keeps
    // growing doubles its room so the waste stays below its own size.
    std::size_t room = needed;
    if (capacity != 0 && std::size_t(capacity) * 2 > room)
        room = std::min<std::size_t>(std::size_t(capacity) * 2, XmlMaxTextLength);
    char* fresh = arena.AllocateBytes(room);
    std::memcpy(fresh, bytes, needed);
    data = fresh;
    size = needed;
    capacity = std::uint32_t(room);
}

}  // namespace orvo
