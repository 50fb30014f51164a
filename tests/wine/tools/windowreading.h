#pragma once

// What the Wine tests' programs read of another program's windows: the windows
// inside one, their texts and class names, and those texts as UTF-8 to print.

#include <windows.h>

#include <string>
#include <vector>

// EnumChildWindows' and EnumWindows' callback: adds each window to the list that lParam
// points to.
inline BOOL CALLBACK collectWindow(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
    return TRUE;
}

// The windows inside top, at every level.
inline std::vector<HWND> descendants(HWND top)
{
    std::vector<HWND> found;
    EnumChildWindows(top, collectWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

inline std::wstring windowText(HWND window)
{
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), int(text.size())));
    return text;
}

inline std::wstring className(HWND window)
{
    wchar_t name[256];
    return std::wstring(name, GetClassNameW(window, name, 256));
}

inline std::string utf8(const std::wstring &text)
{
    std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                          nullptr, nullptr),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), int(bytes.size()),
                        nullptr, nullptr);
    return bytes;
}
