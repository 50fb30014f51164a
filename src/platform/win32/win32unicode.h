#pragma once

#include <string>
#include <string_view>

namespace win32port {

// The components speak UTF-8; Windows' wide functions take UTF-16. Bytes that
// are not UTF-8 become U+FFFD.
std::wstring toUtf16(std::string_view text);
std::string toUtf8(std::wstring_view text);

} // namespace win32port
