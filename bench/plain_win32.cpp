// The clock as a Win32 programmer would write it by hand, with no class library:
// the same window, controls, fonts, colours and pictures, the system's own
// buttons, WIC for the pictures and SetTimer for the clock. The benchmark sets
// the Windows build beside it under Wine, as it sets the Linux build beside the
// same clock in plain Qt Widgets.

#include <windows.h>

#include <wincodec.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int ClientWidth = 632, ClientHeight = 236;
constexpr COLORREF Green = RGB(128, 255, 128), Blue = RGB(0, 0, 255);
// The time, and the running man in its place, fill the client area right of the
// column of controls.
constexpr RECT ClockArea{129, 0, ClientWidth, ClientHeight};
constexpr POINT ManAt{129, 0};
// The portrait peeps out from behind the Close button in the column's bottom 52
// pixels, its top 4 rows cut off.
constexpr RECT PortraitArea{0, 184, 129, ClientHeight};
constexpr POINT PortraitAt{2, 184 - 4};

constexpr UINT_PTR SecondTimer = 1, FrameTimer = 2;
constexpr UINT FrameMilliseconds = 300;
constexpr int CountdownSeconds = 60;
// Clear of IDOK and IDCANCEL, which IsDialogMessage sends for Enter and Escape.
enum ControlId { ResetId = 101, StartId, ManId, CloseId };

IWICImagingFactory *wic = nullptr;
HBRUSH greenBrush = nullptr;
HFONT timeFont = nullptr;

// A picture in the form AlphaBlend takes it from: premultiplied 32-bit BGRA,
// rows from the top, in a bitmap selected into a memory DC.
struct Picture
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    UINT32 *pixels = nullptr;
    int width = 0, height = 0;
};

Picture makePicture(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Picture picture;
    void *bits = nullptr;
    picture.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    picture.dc = CreateCompatibleDC(nullptr);
    SelectObject(picture.dc, picture.bitmap);
    picture.pixels = static_cast<UINT32 *>(bits);
    picture.width = width, picture.height = height;
    return picture;
}

void blend(HDC dc, int x, int y, const Picture &picture, RECT part)
{
    const BLENDFUNCTION over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x + part.left, y + part.top, part.right - part.left, part.bottom - part.top,
               picture.dc, part.left, part.top, part.right - part.left, part.bottom - part.top,
               over);
}

// A decoder on one of the executable's RCDATA resources, which stay mapped as
// long as the program runs.
IWICBitmapDecoder *decoderFor(const wchar_t *resource)
{
    const HRSRC found = FindResourceW(nullptr, resource, RT_RCDATA);
    if (!found)
        return nullptr;
    auto *bytes = static_cast<BYTE *>(LockResource(LoadResource(nullptr, found)));
    IWICStream *stream = nullptr;
    IWICBitmapDecoder *decoder = nullptr;
    if (SUCCEEDED(wic->CreateStream(&stream))
        && SUCCEEDED(stream->InitializeFromMemory(bytes, SizeofResource(nullptr, found))))
        wic->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    if (stream)
        stream->Release();
    return decoder;
}

// A picture's frame, ready to be copied out as AlphaBlend takes it.
struct Frame
{
    IWICFormatConverter *pixels = nullptr;
    POINT place{}; // on a GIF's screen
    UINT width = 0, height = 0;
};

POINT placeOf(IWICBitmapFrameDecode *frame)
{
    POINT place{0, 0};
    IWICMetadataQueryReader *metadata = nullptr;
    if (FAILED(frame->GetMetadataQueryReader(&metadata)))
        return place;
    PROPVARIANT value;
    PropVariantInit(&value);
    if (SUCCEEDED(metadata->GetMetadataByName(L"/imgdesc/Left", &value)))
        place.x = value.uiVal;
    PropVariantClear(&value);
    if (SUCCEEDED(metadata->GetMetadataByName(L"/imgdesc/Top", &value)))
        place.y = value.uiVal;
    PropVariantClear(&value);
    metadata->Release();
    return place;
}

Frame readFrame(IWICBitmapDecoder *decoder, UINT index)
{
    Frame read;
    IWICBitmapFrameDecode *frame = nullptr;
    if (FAILED(decoder->GetFrame(index, &frame)))
        return read;
    frame->GetSize(&read.width, &read.height);
    read.place = placeOf(frame);
    if (SUCCEEDED(wic->CreateFormatConverter(&read.pixels))
        && FAILED(read.pixels->Initialize(frame, GUID_WICPixelFormat32bppPBGRA,
                                          WICBitmapDitherTypeNone, nullptr, 0,
                                          WICBitmapPaletteTypeCustom))) {
        read.pixels->Release();
        read.pixels = nullptr;
    }
    frame->Release();
    return read;
}

bool copyPixels(const Frame &frame, UINT32 *to)
{
    return frame.pixels
            && SUCCEEDED(frame.pixels->CopyPixels(nullptr, frame.width * 4,
                                                  frame.width * frame.height * 4,
                                                  reinterpret_cast<BYTE *>(to)));
}

Picture portrait;

void loadPortrait()
{
    IWICBitmapDecoder *decoder = decoderFor(L"PORTRAIT");
    if (!decoder)
        return;
    const Frame frame = readFrame(decoder, 0);
    portrait = makePicture(int(frame.width), int(frame.height));
    copyPixels(frame, portrait.pixels);
    if (frame.pixels)
        frame.pixels->Release();
    decoder->Release();
}

// The running man: a GIF whose frames each leave the last in place (disposal
// 1), so each is laid over what the ones before it made. A frame is read when
// it is first shown and kept: WIC looks a converter up in the registry each
// time it makes one.
struct RunningMan
{
    IWICBitmapDecoder *decoder = nullptr;
    std::vector<Frame> frames;
    std::vector<UINT32> framePixels;
    UINT current = 0;
    Picture canvas;
} man;

const Frame &frameOf(UINT index)
{
    Frame &frame = man.frames[index];
    if (!frame.pixels)
        frame = readFrame(man.decoder, index);
    return frame;
}

// Lays a frame's opaque pixels over the canvas; returns the rectangle it covers.
RECT layOver(UINT index)
{
    const Frame &frame = frameOf(index);
    man.framePixels.resize(std::size_t(frame.width) * frame.height);
    man.current = index;
    RECT covered{};
    if (!copyPixels(frame, man.framePixels.data()))
        return covered;
    const RECT area{frame.place.x, frame.place.y, LONG(frame.place.x + frame.width),
                    LONG(frame.place.y + frame.height)};
    const RECT screen{0, 0, man.canvas.width, man.canvas.height};
    IntersectRect(&covered, &area, &screen);
    for (LONG y = covered.top; y < covered.bottom; ++y) {
        const UINT32 *from = man.framePixels.data() + std::size_t(y - area.top) * frame.width
                + (covered.left - area.left);
        UINT32 *to = man.canvas.pixels + std::size_t(y) * man.canvas.width + covered.left;
        for (LONG x = 0; x < covered.right - covered.left; ++x) {
            if (from[x] >> 24) // a GIF's pixel is wholly transparent or opaque
                to[x] = from[x];
        }
    }
    return covered;
}

// Back to the first frame on a clear canvas, as each pass of the animation begins.
void restartMan()
{
    std::fill_n(man.canvas.pixels, std::size_t(man.canvas.width) * man.canvas.height, 0);
    layOver(0);
}

void loadRunningMan()
{
    man.decoder = decoderFor(L"RUNNING_MAN");
    UINT count = 0;
    if (!man.decoder || FAILED(man.decoder->GetFrameCount(&count)) || count == 0)
        return;
    man.frames.resize(count);
    // The animation's screen is the first frame's size.
    const Frame &first = frameOf(0);
    man.canvas = makePicture(int(first.width), int(first.height));
    restartMan();
}

// --- The clock ---

// As in the program, the time shown changes at a tick or Reset, not at Start;
// and the man, once started, runs until the countdown reaches zero, Reset or
// not, stepping only while he is in sight.
int secondsLeft = CountdownSeconds, secondsShown = CountdownSeconds;
bool manRunning = false, manShown = false;

std::wstring clockText(int seconds)
{
    const int s = seconds % 60;
    return std::to_wstring(seconds / 60) + (s < 10 ? L":0" : L":") + std::to_wstring(s);
}

void showTime(HWND window, int seconds)
{
    secondsShown = seconds;
    if (!manShown)
        InvalidateRect(window, &ClockArea, TRUE);
}

void invalidateMan(HWND window, RECT part)
{
    OffsetRect(&part, ManAt.x, ManAt.y);
    InvalidateRect(window, &part, TRUE);
}

// Only the rectangle the frame covered is painted again.
void nextFrame(HWND window)
{
    if (man.current + 1 < man.frames.size()) {
        invalidateMan(window, layOver(man.current + 1));
        return;
    }
    restartMan();
    InvalidateRect(window, &ClockArea, TRUE);
}

void updateFrameTimer(HWND window)
{
    if (manRunning && manShown && man.frames.size() > 1)
        SetTimer(window, FrameTimer, FrameMilliseconds, nullptr);
    else
        KillTimer(window, FrameTimer);
}

void tick(HWND window)
{
    showTime(window, --secondsLeft);
    if (secondsLeft > 0)
        return;
    KillTimer(window, SecondTimer);
    MessageBeep(MB_OK);
    manRunning = false;
    updateFrameTimer(window);
    restartMan();
    if (manShown)
        InvalidateRect(window, &ClockArea, TRUE);
}

void clicked(HWND window, int control)
{
    switch (control) {
    case StartId:
        secondsLeft = CountdownSeconds;
        manRunning = true;
        updateFrameTimer(window);
        SetTimer(window, SecondTimer, 1000, nullptr);
        break;
    case ResetId:
        KillTimer(window, SecondTimer);
        secondsLeft = CountdownSeconds;
        showTime(window, secondsLeft);
        break;
    case ManId:
        manShown = IsDlgButtonChecked(window, ManId) == BST_CHECKED;
        updateFrameTimer(window);
        InvalidateRect(window, &ClockArea, TRUE);
        break;
    case CloseId:
        DestroyWindow(window);
        break;
    }
}

void paint(HWND window)
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    RECT part;
    if (!manShown) {
        const HGDIOBJ previous = SelectObject(dc, timeFont);
        SetTextColor(dc, Blue);
        SetBkMode(dc, TRANSPARENT);
        RECT area = ClockArea;
        DrawTextW(dc, clockText(secondsShown).c_str(), -1, &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, previous);
    } else if (man.canvas.dc) {
        RECT dirty = ps.rcPaint;
        OffsetRect(&dirty, -ManAt.x, -ManAt.y);
        const RECT screen{0, 0, man.canvas.width, man.canvas.height};
        if (IntersectRect(&part, &dirty, &screen))
            blend(dc, ManAt.x, ManAt.y, man.canvas, part);
    }
    if (portrait.dc && IntersectRect(&part, &ps.rcPaint, &PortraitArea)) {
        SaveDC(dc);
        IntersectClipRect(dc, PortraitArea.left, PortraitArea.top, PortraitArea.right,
                          PortraitArea.bottom);
        blend(dc, PortraitAt.x, PortraitAt.y, portrait, {0, 0, portrait.width, portrait.height});
        RestoreDC(dc, -1);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_TIMER:
        if (wParam == SecondTimer)
            tick(window);
        else if (wParam == FrameTimer)
            nextFrame(window);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            clicked(window, LOWORD(wParam));
        return 0;
    // The window's green behind the check box and the buttons' rounded corners.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetBkColor(reinterpret_cast<HDC>(wParam), Green);
        return reinterpret_cast<LRESULT>(greenBrush);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// As the window's controls ask for their fonts: a negative height is that of
// the characters alone.
HFONT tahoma(int height)
{
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

struct Place
{
    int left, top, width, height;
};

void addControl(HWND window, const wchar_t *text, DWORD style, Place place, int id, HFONT font)
{
    const HWND control = CreateWindowExW(
            0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, place.left, place.top,
            place.width, place.height, window, reinterpret_cast<HMENU>(INT_PTR(id)),
            GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, WPARAM(font), FALSE);
}

void addControls(HWND window)
{
    const HFONT buttonFont = tahoma(-24);
    addControl(window, L"Reset", BS_PUSHBUTTON, {0, 0, 129, 48}, ResetId, buttonFont);
    addControl(window, L"Start", BS_PUSHBUTTON, {0, 48, 129, 112}, StartId, buttonFont);
    addControl(window, L"Running Man", BS_AUTOCHECKBOX, {0, 160, 129, 24}, ManId, tahoma(-17));
    addControl(window, L"Close", BS_PUSHBUTTON, {57, 184, 72, 52}, CloseId, buttonFont);
}

HWND createWindow(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = greenBrush;
    windowClass.lpszClassName = L"PlainWin32Clock";
    RegisterClassExW(&windowClass);

    // A fixed single border: no sizing frame, no maximize box.
    constexpr DWORD style
            = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const HWND window
            = CreateWindowExW(0, windowClass.lpszClassName, L"Maldrec教材  Pellory", style, 0, 0,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              instance, nullptr);
    if (window)
        addControls(window);
    return window;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&wic))))
        return 1;
    greenBrush = CreateSolidBrush(Green);
    timeFont = tahoma(-128);
    loadPortrait();
    loadRunningMan();

    const HWND window = createWindow(instance);
    if (!window)
        return 1;
    ShowWindow(window, show);
    SetFocus(GetDlgItem(window, ResetId));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and the arrow keys move the focus among the controls.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
