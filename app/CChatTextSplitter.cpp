#include "app/CChatTextSplitter.h"

#include "common/Cp949.h"

#include <algorithm>

std::vector<std::string> CChatTextSplitter::Split(std::string_view cp949, std::size_t maxBytes)
{
    std::vector<std::string> parts;
    if (cp949.empty()) {
        parts.emplace_back();
        return parts;
    }
    while (!cp949.empty()) {
        std::size_t length = cp949::CutLength(cp949, maxBytes);
        // A limit below one double-byte character still moves on.
        if (length == 0)
            length = std::min<std::size_t>(cp949.size(), std::max<std::size_t>(maxBytes, 1));
        parts.emplace_back(cp949.substr(0, length));
        cp949.remove_prefix(length);
    }
    return parts;
}
