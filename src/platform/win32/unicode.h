#pragma once

#include <string>
#include <string_view>

// The components speak UTF-8; Windows' wide functions take UTF-16. Bytes that
// are not UTF-8 become U+FFFD.
std::wstring ToUtf16(std::string_view text);
std::string ToUtf8(std::wstring_view text);
