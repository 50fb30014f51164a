// Looks at another program's window from inside the same Wine (or Windows): its frame, its
// controls, what a screen reader is given, and the resources of an executable. Tests assert on
// these lines instead of on pixels.
//
//   wininspect window CAPTION          one line: frame, client area, styles and states
//   wininspect children CAPTION        one line per child window, all levels
//   wininspect accessible CAPTION      the window's accessibility (MSAA) tree, one node a line
//   wininspect click CAPTION TEXT      clicks the button with that text (BM_CLICK)
//   wininspect close|minimize|restore CAPTION   what the title bar's buttons do
//   wininspect wait CAPTION [SECONDS]  waits until the window is visible (10 s at most)
//   wininspect resources EXE           icon group MAINICON, version resource and manifest
//   wininspect stray CAPTION           posts messages the program never sends to every window
//                                      of its process, as any other program may
//
// CAPTION is the window's whole caption; Wine hands the argument over from UTF-8 only under a
// UTF-8 locale (scripts/with-wine sees to it). Positions are x,y,WIDTHxHEIGHT; those of
// children and accessible nodes are relative to the window's client area. It exits with 1
// when the window, the button or the resource is not there.
//
// Built with MinGW and run under Wine, in the prefix of the program it looks at:
//   x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -municode -o wininspect.exe
//       tests/wine/tools/wininspect.cpp -loleacc -lole32 -loleaut32 -luuid
//   scripts/with-wine wine wininspect.exe window "Maldrec教材  Pellory"
#include "windowreading.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <span>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

// Written as UTF-8 bytes, with no carriage returns added.
void print(const std::wstring &line, FILE *stream = stdout)
{
    const std::string bytes = utf8(line + L"\n");
    fwrite(bytes.data(), 1, bytes.size(), stream);
}

int fail(const std::wstring &message)
{
    print(L"wininspect: " + message, stderr);
    return 1;
}

std::wstring quoted(const std::wstring &text)
{
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        switch (c) {
        case L'"':
            out += L"\\\"";
            break;
        case L'\\':
            out += L"\\\\";
            break;
        case L'\n':
            out += L"\\n";
            break;
        case L'\r':
            out += L"\\r";
            break;
        case L'\t':
            out += L"\\t";
            break;
        default:
            out += c;
        }
    }
    return out + L"\"";
}

std::wstring hex(unsigned long value)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%lx", value);
    return text;
}

std::wstring bounds(int x, int y, int width, int height)
{
    return std::to_wstring(x) + L"," + std::to_wstring(y) + L"," + std::to_wstring(width) + L"x"
            + std::to_wstring(height);
}

std::wstring bounds(const RECT &r)
{
    return bounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A screen rectangle as seen from the top window's client area.
RECT clientRelative(HWND top, RECT r)
{
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

std::wstring flag(const wchar_t *name, bool on)
{
    return std::wstring(L" ") + name + (on ? L"=1" : L"=0");
}

HWND focusOf(HWND top)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info);
    return info.hwndFocus;
}

bool isButton(HWND window)
{
    return _wcsicmp(className(window).c_str(), L"Button") == 0;
}

// The check state of a check box or radio button, "-" for other windows.
std::wstring checkState(HWND window)
{
    if (!isButton(window))
        return L"-";
    switch (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return std::to_wstring(SendMessageW(window, BM_GETCHECK, 0, 0));
    default:
        return L"-";
    }
}

int window(HWND top, const wchar_t *const *)
{
    RECT outer, client;
    GetWindowRect(top, &outer);
    GetClientRect(top, &client);
    MapWindowPoints(top, HWND_DESKTOP, reinterpret_cast<POINT *>(&client), 2);
    LONG style = GetWindowLongW(top, GWL_STYLE), exStyle = GetWindowLongW(top, GWL_EXSTYLE);
    HWND owner = GetWindow(top, GW_OWNER);
    print(L"outer=" + bounds(outer) + L" client=" + bounds(client)
          + flag(L"caption", (style & WS_CAPTION) == WS_CAPTION)
          + flag(L"sysmenu", style & WS_SYSMENU) + flag(L"minimizebox", style & WS_MINIMIZEBOX)
          + flag(L"maximizebox", style & WS_MAXIMIZEBOX)
          + flag(L"thickframe", style & WS_THICKFRAME) + flag(L"iconic", IsIconic(top))
          + flag(L"visible", IsWindowVisible(top))
          + flag(L"foreground", GetForegroundWindow() == top) + L" owner="
          + (owner ? hex(reinterpret_cast<ULONG_PTR>(owner)) : L"0")
          + flag(L"appwindow", exStyle & WS_EX_APPWINDOW)
          + flag(L"toolwindow", exStyle & WS_EX_TOOLWINDOW));
    return 0;
}

int children(HWND top, const wchar_t *const *)
{
    HWND focus = focusOf(top);
    for (HWND child : descendants(top)) {
        RECT r;
        GetWindowRect(child, &r);
        int depth = 0;
        for (HWND up = child; up && up != top; up = GetParent(up))
            ++depth;
        print(L"depth=" + std::to_wstring(depth) + L" class=" + quoted(className(child)) + L" text="
              + quoted(windowText(child)) + L" rect=" + bounds(clientRelative(top, r))
              + flag(L"visible", IsWindowVisible(child)) + flag(L"enabled", IsWindowEnabled(child))
              + L" checked=" + checkState(child) + flag(L"focused", child == focus) + L" style="
              + hex(GetWindowLongW(child, GWL_STYLE)));
    }
    return 0;
}

// As a user would: a button that is hidden or disabled cannot be clicked.
int click(HWND top, const wchar_t *const *arguments)
{
    for (HWND child : descendants(top)) {
        if (!isButton(child) || windowText(child) != arguments[0])
            continue;
        if (!IsWindowVisible(child) || !IsWindowEnabled(child))
            return fail(L"the button " + quoted(arguments[0]) + L" is hidden or disabled");
        // Sent without waiting, then followed by a message that is answered once the click
        // is handled, or once its handler waits in a modal loop (an error box) that
        // answers it: a click whose handler shows a box does not hang here.
        SendNotifyMessageW(child, BM_CLICK, 0, 0);
        SendMessageTimeoutW(child, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
        return 0;
    }
    return fail(L"no button " + quoted(arguments[0]));
}

// Posted as the title bar's buttons and the system menu would: the program handles them on
// its own turn.
int sysCommand(HWND top, WPARAM command)
{
    PostMessageW(top, WM_SYSCOMMAND, command, 0);
    return 0;
}
int close(HWND top, const wchar_t *const *)
{
    return sysCommand(top, SC_CLOSE);
}
int minimize(HWND top, const wchar_t *const *)
{
    return sysCommand(top, SC_MINIMIZE);
}
int restore(HWND top, const wchar_t *const *)
{
    return sysCommand(top, SC_RESTORE);
}

std::wstring taken(BSTR text)
{
    std::wstring out = text ? text : L"";
    SysFreeString(text);
    return out;
}

std::wstring roleOf(IAccessible *node, VARIANT self)
{
    VARIANT role;
    VariantInit(&role);
    if (node->get_accRole(self, &role) != S_OK || role.vt != VT_I4)
        return L"?";
    wchar_t text[128];
    GetRoleTextW(role.lVal, text, 128);
    return text;
}

std::wstring statesOf(IAccessible *node, VARIANT self)
{
    VARIANT state;
    VariantInit(&state);
    if (node->get_accState(self, &state) != S_OK || state.vt != VT_I4)
        return L"?";
    std::wstring states;
    for (DWORD bit = 1; bit; bit <<= 1) {
        if (!(state.lVal & bit))
            continue;
        wchar_t text[128];
        GetStateTextW(bit, text, 128);
        states += (states.empty() ? L"" : L",") + std::wstring(text);
    }
    return states.empty() ? L"normal" : states;
}

void describe(HWND top, IAccessible *node, LONG id, int depth, const wchar_t *note = L"")
{
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = id;
    BSTR name = nullptr, value = nullptr;
    node->get_accName(self, &name);
    node->get_accValue(self, &value);
    long x = 0, y = 0, width = 0, height = 0;
    std::wstring location = L"-";
    if (node->accLocation(&x, &y, &width, &height, self) == S_OK)
        location = bounds(clientRelative(top, RECT{x, y, x + width, y + height}));
    print(std::wstring(2 * depth, L' ') + L"role=" + quoted(roleOf(node, self)) + L" name="
          + quoted(taken(name)) + L" value=" + quoted(taken(value)) + L" state="
          + statesOf(node, self) + L" location=" + location + note);
}

// Windows' object for a child window has that window's client object as its child. Wine 8's
// answers nothing (E_NOTIMPL), so there the client object is asked in its place, and the line
// says so.
ComPtr<IAccessible> answering(IAccessible *node, const wchar_t **note)
{
    VARIANT self, role;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VariantInit(&role);
    HWND window = nullptr;
    ComPtr<IAccessible> client;
    if (node->get_accRole(self, &role) == E_NOTIMPL
        && SUCCEEDED(WindowFromAccessibleObject(node, &window)) && window
        && SUCCEEDED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_PPV_ARGS(&client)))) {
        *note = L" from=client";
        return client;
    }
    return node;
}

// A node's children are objects of their own (child windows, parts of the frame) or simple
// elements known by a number to their parent.
void walk(HWND top, IAccessible *object, int depth)
{
    const wchar_t *note = L"";
    ComPtr<IAccessible> node = answering(object, &note);
    describe(top, node.Get(), CHILDID_SELF, depth, note);
    long count = 0;
    if (depth > 12 || node->get_accChildCount(&count) != S_OK || count <= 0)
        return;
    std::vector<VARIANT> children(count);
    long obtained = 0;
    if (FAILED(AccessibleChildren(node.Get(), 0, count, children.data(), &obtained)))
        return;
    for (VARIANT &child : std::span(children.data(), obtained)) {
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            ComPtr<IAccessible> object;
            if (SUCCEEDED(child.pdispVal->QueryInterface(IID_PPV_ARGS(&object))))
                walk(top, object.Get(), depth + 1);
        } else if (child.vt == VT_I4) {
            describe(top, node.Get(), child.lVal, depth + 1);
        }
        VariantClear(&child);
    }
}

// From the window's client area, where its controls are: Wine 8's object for the whole
// window, frame and title bar included, answers nothing.
int accessible(HWND top, const wchar_t *const *)
{
    CoInitialize(nullptr);
    ComPtr<IAccessible> root;
    if (FAILED(AccessibleObjectFromWindow(top, OBJID_CLIENT, IID_PPV_ARGS(&root))))
        return fail(L"no accessible object for the window");
    walk(top, root.Get(), 0);
    root.Reset();
    CoUninitialize();
    return 0;
}

int wait(const std::wstring &caption, const wchar_t *const *arguments)
{
    ULONGLONG start = GetTickCount64(), limit = 1000 * (arguments[0] ? _wtoi(arguments[0]) : 10);
    for (;;) {
        HWND top = FindWindowW(nullptr, caption.c_str());
        if (top && IsWindowVisible(top)) {
            print(L"waited=" + std::to_wstring(GetTickCount64() - start) + L"ms");
            return 0;
        }
        if (GetTickCount64() - start > limit)
            return fail(L"no visible window " + quoted(caption));
        Sleep(10);
    }
}

// The icon group as the executable holds it: a header (GRPICONDIR) and an entry per image,
// which names the RT_ICON resource holding that image.
#pragma pack(push, 2)
struct IconGroupHeader
{
    WORD reserved, type, count;
};
struct IconGroupEntry
{
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

std::span<const BYTE> resource(HMODULE module, const wchar_t *name, const wchar_t *type)
{
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    auto data = static_cast<const BYTE *>(LockResource(LoadResource(module, found)));
    return {data, SizeofResource(module, found)};
}

bool printIcons(HMODULE module)
{
    auto group = resource(module, L"MAINICON", RT_GROUP_ICON);
    if (group.size() < sizeof(IconGroupHeader)) {
        print(L"icon: none");
        return false;
    }
    auto header = reinterpret_cast<const IconGroupHeader *>(group.data());
    auto entries = reinterpret_cast<const IconGroupEntry *>(header + 1);
    for (const IconGroupEntry &entry : std::span(entries, header->count)) {
        auto image = resource(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        bool png = image.size() >= 4 && std::memcmp(image.data(), "\x89PNG", 4) == 0;
        // 0 stands for 256, which does not fit in a byte.
        int width = entry.width ? entry.width : 256, height = entry.height ? entry.height : 256;
        print(L"icon " + std::to_wstring(width) + L"x" + std::to_wstring(height) + L" bits="
              + std::to_wstring(entry.bitCount) + L" bytes=" + std::to_wstring(image.size())
              + (png ? L" png" : L" bmp"));
    }
    return true;
}

// A block of the version resource: its length, the length of its value, whether that value is
// text, its key, and then, each on a 32-bit boundary, the value and the child blocks.
struct VersionBlock
{
    const BYTE *start;
    const BYTE *end() const { return start + reinterpret_cast<const WORD *>(start)[0]; }
    WORD valueLength() const { return reinterpret_cast<const WORD *>(start)[1]; }
    bool isText() const { return reinterpret_cast<const WORD *>(start)[2] == 1; }
    const wchar_t *key() const { return reinterpret_cast<const wchar_t *>(start + 6); }
    const BYTE *value() const { return aligned(start + 6 + 2 * (wcslen(key()) + 1)); }
    const BYTE *firstChild() const { return aligned(value() + valueLength() * (isText() ? 2 : 1)); }
    static const BYTE *aligned(const BYTE *p)
    {
        return reinterpret_cast<const BYTE *>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~3);
    }
};

template<class Visit>
void eachChild(VersionBlock block, Visit visit)
{
    for (const BYTE *p = block.firstChild(); p < block.end();
         p = VersionBlock::aligned(VersionBlock{p}.end()))
        visit(VersionBlock{p});
}

std::wstring version(DWORD high, DWORD low)
{
    return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"."
            + std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

bool printVersion(HMODULE module)
{
    auto data = resource(module, MAKEINTRESOURCEW(1), RT_VERSION);
    if (data.empty()) {
        print(L"version: none");
        return false;
    }
    VersionBlock root{data.data()};
    auto fixed = reinterpret_cast<const VS_FIXEDFILEINFO *>(root.value());
    print(L"version file=" + version(fixed->dwFileVersionMS, fixed->dwFileVersionLS) + L" product="
          + version(fixed->dwProductVersionMS, fixed->dwProductVersionLS) + L" flagsmask="
          + hex(fixed->dwFileFlagsMask) + L" flags=" + hex(fixed->dwFileFlags) + L" os="
          + hex(fixed->dwFileOS) + L" type=" + hex(fixed->dwFileType) + L" subtype="
          + hex(fixed->dwFileSubtype));
    eachChild(root, [](VersionBlock info) {
        if (wcscmp(info.key(), L"StringFileInfo") == 0) {
            eachChild(info, [](VersionBlock table) {
                eachChild(table, [&](VersionBlock entry) {
                    auto text = reinterpret_cast<const wchar_t *>(entry.value());
                    print(L"string " + std::wstring(table.key()) + L" " + entry.key() + L"="
                          + quoted(std::wstring(text, wcsnlen(text, entry.valueLength()))));
                });
            });
        } else if (wcscmp(info.key(), L"VarFileInfo") == 0) {
            eachChild(info, [](VersionBlock var) {
                auto words = reinterpret_cast<const WORD *>(var.value());
                for (WORD i = 0; i + 1 < var.valueLength() / 2; i += 2)
                    print(L"translation " + hex(words[i]) + L" " + hex(words[i + 1]));
            });
        }
    });
    return true;
}

bool printManifest(HMODULE module)
{
    auto text = resource(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    if (text.empty()) {
        print(L"manifest: none");
        return false;
    }
    print(L"manifest:");
    fwrite(text.data(), 1, text.size(), stdout);
    if (text.back() != '\n')
        print(L"");
    return true;
}

// A Unix path (as tests give it) is the same path on drive Z:, Wine's view of the root.
int resources(const wchar_t *path)
{
    std::wstring name = path;
    if (name.starts_with(L"/")) {
        name = L"Z:" + name;
        for (wchar_t &c : name)
            c = c == L'/' ? L'\\' : c;
    }
    HMODULE module = LoadLibraryExW(name.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return fail(L"cannot read " + quoted(name));
    bool complete = printIcons(module);
    complete = printVersion(module) && complete;
    complete = printManifest(module) && complete;
    FreeLibrary(module);
    return complete ? 0 : 1;
}

// Every window of the process that owns top: its top-level and message-only windows, and
// all their children.
std::vector<HWND> windowsOfProcess(HWND top)
{
    DWORD process = 0;
    GetWindowThreadProcessId(top, &process);
    std::vector<HWND> owned;
    const auto add = [&](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != process)
            return;
        owned.push_back(window);
        EnumChildWindows(window, collectWindow, reinterpret_cast<LPARAM>(&owned));
    };
    std::vector<HWND> topLevel;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&topLevel));
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        topLevel.push_back(window);
    for (HWND window : topLevel)
        add(window);
    return owned;
}

// What another program may post to any window: the application's and the controls' private
// ranges with numbers that could be pointers, and a timer the window never set.
int stray(HWND top, const wchar_t *const *)
{
    constexpr auto junk = static_cast<WPARAM>(0x4141414141414141ull);
    const struct
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } messages[] = {{WM_APP, junk, LPARAM(junk)},
                    {WM_APP + 1, 1, LPARAM(junk)},
                    {WM_APP + 2, junk, 8},
                    {WM_APP + 3, 0, LPARAM(junk + 16)},
                    {WM_USER + 1, junk, LPARAM(junk)},
                    {WM_TIMER, 0x7E57, 0}};
    int posted = 0;
    for (HWND window : windowsOfProcess(top)) {
        for (const auto &message : messages)
            posted += PostMessageW(window, message.message, message.wParam, message.lParam) ? 1 : 0;
        print(L"window class=" + quoted(className(window)) + L" text="
              + quoted(windowText(window)));
    }
    print(L"posted=" + std::to_wstring(posted));
    return posted > 0 ? 0 : fail(L"nothing could be posted");
}

struct Command
{
    const wchar_t *name;
    int arguments; // after the caption
    int (*run)(HWND, const wchar_t *const *);
};
constexpr Command windowCommands[] = {
        {L"window", 0, window},   {L"children", 0, children}, {L"accessible", 0, accessible},
        {L"click", 1, click},     {L"close", 0, close},       {L"minimize", 0, minimize},
        {L"restore", 0, restore}, {L"stray", 0, stray},
};

int usage()
{
    print(L"usage: wininspect window|children|accessible|close|minimize|restore|stray CAPTION\n"
          L"       wininspect click CAPTION TEXT\n"
          L"       wininspect wait CAPTION [SECONDS]\n"
          L"       wininspect resources EXE",
          stderr);
    return 2;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (argc < 3)
        return usage();
    std::wstring command = argv[1];
    if (command == L"resources" && argc == 3)
        return resources(argv[2]);
    if (command == L"wait" && argc <= 4)
        return wait(argv[2], argv + 3);
    for (const Command &known : windowCommands) {
        if (command != known.name || argc != 3 + known.arguments)
            continue;
        HWND top = FindWindowW(nullptr, argv[2]);
        if (!top)
            return fail(L"no window " + quoted(argv[2]));
        return known.run(top, argv + 3);
    }
    return usage();
}
