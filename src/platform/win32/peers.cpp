#include "peers.h"

#include "canvas.h"
#include "unicode.h"

#include "platform/sysutils.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <utility>

namespace {

constexpr wchar_t FormClass[] = L"PelloryForm";
constexpr wchar_t PanelClass[] = L"PelloryPanel";
// Has a peer make the next of the calls waiting in its queue (Peer::post). It
// carries nothing: a message posted from outside can only have waiting calls
// made a moment early, and where none waits it is left alone.
constexpr UINT RunPostedCall = WM_APP;

ATOM formClass = 0;

struct Creation
{
    const wchar_t *windowClass;
    DWORD style;
};

Creation creationOf(Win32Peer::Kind kind)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (kind) {
    case Win32Peer::Kind::Window:
        break;
    case Win32Peer::Kind::Container:
        return {PanelClass, child | WS_CLIPCHILDREN};
    case Win32Peer::Kind::StaticText:
        return {WC_STATICW, child | SS_LEFT | SS_NOPREFIX};
    case Win32Peer::Kind::Graphic:
        return {WC_STATICW, child | SS_BITMAP};
    case Win32Peer::Kind::PushButton:
        return {WC_BUTTONW, child | BS_PUSHBUTTON};
    case Win32Peer::Kind::CheckBox:
        return {WC_BUTTONW, child | BS_AUTOCHECKBOX};
    }
    return {FormClass, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN};
}

bool isForm(HWND window)
{
    return formClass && GetClassLongPtrW(window, GCW_ATOM) == formClass;
}

BOOL CALLBACK findShownForm(HWND window, LPARAM found)
{
    if (!isForm(window) || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<bool *>(found) = true;
    return FALSE;
}

bool anyFormShown()
{
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), findShownForm, LPARAM(&found));
    return found;
}

// The program's icon (MAINICON) at the size the system metrics name.
HICON loadIcon(int widthMetric, int heightMetric)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_SHARED));
}

KeyPress toKeyPress(const MSG &message)
{
    KeyPress key;
    switch (message.wParam) {
    case VK_TAB:
        key.key = KeyPress::Tab;
        break;
    case VK_LEFT:
        key.key = KeyPress::Left;
        break;
    case VK_UP:
        key.key = KeyPress::Up;
        break;
    case VK_RIGHT:
        key.key = KeyPress::Right;
        break;
    case VK_DOWN:
        key.key = KeyPress::Down;
        break;
    case VK_RETURN:
        key.key = KeyPress::Enter;
        break;
    default:
        break;
    }
    // The keys held as this one went down, not as they are now.
    key.shift = GetKeyState(VK_SHIFT) < 0;
    key.control = GetKeyState(VK_CONTROL) < 0;
    key.alt = GetKeyState(VK_MENU) < 0;
    return key;
}

// The show state of the shortcut that started the program: what SW_SHOWDEFAULT
// means, said outright, as Wine 8 takes SW_SHOWDEFAULT for SW_SHOWNORMAL.
int startingShowState()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    return startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWDEFAULT;
}

// A minimised window's placement holds its restored frame in workspace
// coordinates, which start at the corner of the primary screen's work area.
POINT workspaceOrigin()
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {work.left, work.top};
}

} // namespace

void Win32Peer::registerClasses()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = classProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = PanelClass;
    RegisterClassExW(&windowClass);
    // The title bar's and the taskbar's icon, and Alt+Tab's.
    windowClass.hIcon = loadIcon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = loadIcon(SM_CXSMICON, SM_CYSMICON);
    windowClass.lpszClassName = FormClass;
    formClass = RegisterClassExW(&windowClass);
    // Registered already by a backend before this one.
    if (!formClass)
        formClass = ATOM(GetClassInfoExW(instance, FormClass, &windowClass));
}

// Forms are made where the system places new windows; a form's Left and Top
// move it from there.
Win32Peer::Win32Peer(Kind kind, Peer *parent, PeerEvents &events, DrawingResources &drawing)
    : kind_(kind), parent_(parent ? dynamic_cast<Win32Peer *>(parent) : nullptr), events_(events),
      drawing_(drawing), settingFrame_(true)
{
    const Creation creation = creationOf(kind);
    const HWND parentWindow = parent_ ? parent_->window_ : nullptr;
    const int place = parentWindow ? 0 : CW_USEDEFAULT;
    // Windows of this program's classes take their peer as they are made (WM_NCCREATE).
    const HWND window
            = CreateWindowExW(0, creation.windowClass, L"", creation.style, place, place, place,
                              place, parentWindow, nullptr, GetModuleHandleW(nullptr), this);
    settingFrame_ = false;
    if (!window)
        throw EOutOfResources("Error creating window");
    // The system's controls hand their messages to the peer first, and the peer
    // hands on what it leaves to the control's own procedure.
    if (isSystemControl()) {
        window_ = window;
        SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
        systemProc_ = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window_, GWLP_WNDPROC, LONG_PTR(&Win32Peer::controlProc)));
    }
    // Stacked in the order they are made, the newest on top.
    if (parentWindow)
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Peer::sendToBack()
{
    SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Win32Peer::~Win32Peer()
{
    if (window_)
        DestroyWindow(window_);
}

Win32Peer *Win32Peer::fromHandle(HWND window)
{
    return reinterpret_cast<Win32Peer *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Peer::classProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        auto *peer = static_cast<Win32Peer *>(creation->lpCreateParams);
        peer->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(peer));
    }
    if (Win32Peer *peer = fromHandle(window))
        return peer->handleMessage(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Peer::controlProc(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept
{
    return fromHandle(window)->handleMessage(message, wParam, lParam);
}

LRESULT Win32Peer::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case RunPostedCall:
        if (posted_.empty())
            break;
        runPostedCall();
        return 0;
    case WM_NCDESTROY:
        return detach(wParam, lParam);
    case WM_ERASEBKGND:
        if (isPaintedByComponent())
            return 1; // erased and painted in one, in WM_PAINT
        break;
    case WM_PAINT:
        if (isPaintedByComponent()) {
            paint();
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        // What a themed control of its own asks of it: the background of its
        // rounded corners, or behind a check box.
        if (isPaintedByComponent()) {
            paintSurface(reinterpret_cast<HDC>(wParam));
            return 0;
        }
        break;
    case WM_SETTEXT:
        // The system's static control would draw the text itself, at once, over
        // what its component paints.
        if (kind_ == Win32Peer::Kind::StaticText || kind_ == Win32Peer::Kind::Graphic)
            return DefWindowProcW(window_, message, wParam, lParam);
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam) {
            if (Win32Peer *button = fromHandle(reinterpret_cast<HWND>(lParam)))
                button->events_.clicked();
            return 0;
        }
        break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        // A check box without themes fills its background with the brush its
        // parent hands it: it gets the parent's painting instead, and a brush
        // that paints nothing.
        const auto dc = reinterpret_cast<HDC>(wParam);
        DrawThemeParentBackground(reinterpret_cast<HWND>(lParam), dc, nullptr);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    default:
        break;
    }
    if (kind_ == Win32Peer::Kind::Window) {
        if (const std::optional<LRESULT> result = handleFormMessage(message, wParam, lParam))
            return *result;
    }
    return callDefault(window_, message, wParam, lParam);
}

std::optional<LRESULT> Win32Peer::handleFormMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Only dialog boxes have the system keep their focused control while
        // they are inactive: a form keeps it itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus && IsChild(window_, focus))
                lastFocus_ = focus;
            activateWhenRestored_ = false;
            return 0;
        }
        // A window made active while minimised (as a shortcut may start it) is
        // activated for its form when it is restored: only then is it seen.
        if (HIWORD(wParam)) {
            activateWhenRestored_ = true;
            return 0;
        }
        if (const HWND focus = GetFocus(); focus != window_ && !IsChild(window_, focus))
            SetFocus(window_);
        events_.activated();
        return 0;
    case WM_SETFOCUS: {
        // The focus goes on to the control that had it: the one it has just
        // left (restoring a window focuses the window), or the one that had it
        // when the window was last left.
        const auto left = reinterpret_cast<HWND>(wParam);
        const HWND control = left && IsChild(window_, left) ? left : lastFocus_;
        if (control && IsChild(window_, control) && IsWindowVisible(control)
            && IsWindowEnabled(control))
            SetFocus(control);
        return 0;
    }
    case WM_SIZE:
        if (wParam != SIZE_RESTORED && wParam != SIZE_MAXIMIZED)
            return 0;
        if (std::exchange(activateWhenRestored_, false) && GetActiveWindow() == window_)
            events_.activated();
        if (!settingFrame_)
            events_.resized({LOWORD(lParam), HIWORD(lParam)});
        return 0;
    case WM_CLOSE:
        // The title bar's close button, Alt+F4, Close on the system menu and
        // close() all come here.
        ShowWindow(window_, SW_HIDE);
        events_.closed();
        if (!anyFormShown())
            PostQuitMessage(0);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session is ending and there is nothing to save: the program ends
        // at once, before the system ends it.
        if (wParam)
            ExitProcess(0);
        return 0;
    default:
        return std::nullopt;
    }
}

LRESULT Win32Peer::callDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return isSystemControl() ? CallWindowProcW(systemProc_, window, message, wParam, lParam)
                             : DefWindowProcW(window, message, wParam, lParam);
}

// The window is going, with or without its peer: the peer no longer knows it.
LRESULT Win32Peer::detach(WPARAM wParam, LPARAM lParam)
{
    const HWND window = std::exchange(window_, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (isSystemControl())
        SetWindowLongPtrW(window, GWLP_WNDPROC, LONG_PTR(systemProc_));
    return callDefault(window, WM_NCDESTROY, wParam, lParam);
}

bool Win32Peer::isSystemControl() const
{
    return kind_ != Win32Peer::Kind::Window && kind_ != Win32Peer::Kind::Container;
}

bool Win32Peer::isPaintedByComponent() const
{
    return !isButton();
}

void Win32Peer::paint()
{
    PAINTSTRUCT painting;
    const HDC dc = BeginPaint(window_, &painting);
    if (!IsRectEmpty(&painting.rcPaint)) {
        PaintBuffer buffer(dc, painting.rcPaint, drawing_.paintBuffer);
        paintSurface(buffer.dc());
    }
    EndPaint(window_, &painting);
}

// What the window shows, in its own coordinates: what its parent shows there,
// then what its component paints. The parent's own children are left out.
void Win32Peer::paintSurface(HDC dc)
{
    const int saved = SaveDC(dc);
    if (parent_ && kind_ != Win32Peer::Kind::Window) {
        OffsetViewportOrgEx(dc, -bounds_.left, -bounds_.top, nullptr);
        parent_->paintSurface(dc);
        OffsetViewportOrgEx(dc, bounds_.left, bounds_.top, nullptr);
    }
    GdiCanvas canvas(dc, drawing_);
    events_.paint(canvas);
    RestoreDC(dc, saved);
}

bool Win32Peer::formTakesKey(const MSG &message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    Win32Peer *form = root && isForm(root) ? fromHandle(root) : nullptr;
    if (!form || !form->events_.keyPressed(toKeyPress(message)))
        return false;
    // Once the keyboard has moved the focus, the focused control shows it, as
    // in dialog boxes.
    SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
}

void Win32Peer::setBounds(const Rect &bounds)
{
    bounds_ = bounds;
    if (kind_ == Win32Peer::Kind::Window) {
        setClientSize(bounds.size());
        return;
    }
    // A description sets a control's edges one by one, and each move costs the
    // system a round of work: until its form is first shown, a control is only
    // placed once, as the form shows.
    if (form().shownBefore_)
        place();
}

const Win32Peer &Win32Peer::form() const
{
    const Win32Peer *peer = this;
    while (peer->parent_)
        peer = peer->parent_;
    return *peer;
}

BOOL CALLBACK Win32Peer::placeControl(HWND control, LPARAM) noexcept
{
    if (Win32Peer *peer = fromHandle(control))
        peer->place();
    return TRUE;
}

void Win32Peer::place()
{
    SetWindowPos(window_, nullptr, bounds_.left, bounds_.top, bounds_.width, bounds_.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // What shows through from the parent has moved, and the component may lay
    // out its painting by its size.
    if (isPaintedByComponent())
        InvalidateRect(window_, nullptr, FALSE);
}

// The frame around the client area is the system's, for the window's styles.
void Win32Peer::setClientSize(Size client)
{
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const bool settingFrame = std::exchange(settingFrame_, true);
    if (IsIconic(window_)) {
        changeRestoredFrame([&](RECT &restored) {
            restored.right = restored.left + width;
            restored.bottom = restored.top + height;
        });
    } else {
        SetWindowPos(window_, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    settingFrame_ = settingFrame;
}

// A minimised window is not moved or resized on the screen: it keeps the
// change for when it is restored.
template<class Change>
void Win32Peer::changeRestoredFrame(Change change)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window_, &placement);
    const POINT origin = workspaceOrigin();
    OffsetRect(&placement.rcNormalPosition, origin.x, origin.y);
    change(placement.rcNormalPosition);
    OffsetRect(&placement.rcNormalPosition, -origin.x, -origin.y);
    placement.showCmd = SW_SHOWMINNOACTIVE;
    SetWindowPlacement(window_, &placement);
}

void Win32Peer::setVisible(bool visible)
{
    const bool shown = GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE;
    if (shown == visible)
        return;
    // A form is first shown as the shortcut that started the program asks:
    // normal, minimised or maximised.
    const bool first
            = kind_ == Win32Peer::Kind::Window && visible && !std::exchange(shownBefore_, true);
    if (first)
        EnumChildWindows(window_, placeControl, 0);
    ShowWindow(window_, first ? startingShowState() : visible ? SW_SHOW : SW_HIDE);
}

void Win32Peer::setText(const std::string &text)
{
    text_ = text;
    updateWindowText();
}

void Win32Peer::setAccessibleName(const std::string &name)
{
    accessibleName_ = name;
    updateWindowText();
}

// Screen readers call a window by its text. A label is called what it shows,
// unless it was named otherwise; panels and pictures show no text and are
// called by their names. A name for a button or a form would change what it
// shows, and is left aside.
void Win32Peer::updateWindowText()
{
    const std::string &text = kind_ == Win32Peer::Kind::Container
                    || kind_ == Win32Peer::Kind::Graphic
                    || (kind_ == Win32Peer::Kind::StaticText && !accessibleName_.empty())
            ? accessibleName_
            : text_;
    SetWindowTextW(window_, ToUtf16(text).c_str());
}

// Only the system's buttons draw text themselves; they take the system's colour for it.
void Win32Peer::setFont(const FontSpec &font, Rgb)
{
    if (isButton())
        SendMessageW(window_, WM_SETFONT, WPARAM(drawing_.fonts.font(font)), TRUE);
}

// One region for all of them: each call is a round of work for the system.
void Win32Peer::invalidate(const std::vector<Rect> &areas)
{
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const Rect &area : areas) {
        const HRGN part = CreateRectRgn(area.left, area.top, area.right(), area.bottom());
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    InvalidateRgn(window_, region, FALSE);
    DeleteObject(region);
}

bool Win32Peer::hasFocus() const
{
    return window_ && GetFocus() == window_;
}

void Win32Peer::takeFocus()
{
    SetFocus(window_);
}

void Win32Peer::setTabStop(bool tabStop)
{
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    SetWindowLongPtrW(window_, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

// One message at a time asks for the next call; a queue the system refused to
// post to asks again at the next call posted.
void Win32Peer::post(std::function<void()> call)
{
    posted_.push_back(std::move(call));
    if (!runRequested_ && window_)
        runRequested_ = PostMessageW(window_, RunPostedCall, 0, 0);
}

// The call may destroy its peer, so nothing of the peer is touched after it.
void Win32Peer::runPostedCall()
{
    const std::function<void()> call = std::move(posted_.front());
    posted_.pop_front();
    runRequested_ = !posted_.empty() && PostMessageW(window_, RunPostedCall, 0, 0);
    call();
}

// As the mouse does it: the button takes the focus, and its parent hears of the click.
void Win32Peer::press()
{
    if (isButton())
        SendMessageW(window_, BM_CLICK, 0, 0);
}

bool Win32Peer::isChecked() const
{
    return kind_ == Win32Peer::Kind::CheckBox
            && SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Peer::setChecked(bool checked)
{
    if (kind_ == Win32Peer::Kind::CheckBox)
        SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32Peer::setFrame(const FrameStyle &style)
{
    if (kind_ != Win32Peer::Kind::Window)
        return;
    constexpr LONG_PTR frameStyles
            = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    LONG_PTR chosen = WS_CAPTION;
    if (style.systemMenu)
        chosen |= WS_SYSMENU;
    if (style.minimizeButton)
        chosen |= WS_MINIMIZEBOX;
    if (style.maximizeButton)
        chosen |= WS_MAXIMIZEBOX;
    if (style.sizeable)
        chosen |= WS_THICKFRAME;
    const bool settingFrame = std::exchange(settingFrame_, true);
    SetWindowLongPtrW(window_, GWL_STYLE,
                      (GetWindowLongPtrW(window_, GWL_STYLE) & ~frameStyles) | chosen);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    settingFrame_ = settingFrame;
    // The client area keeps its size in the new frame.
    setClientSize(bounds_.size());
}

Point Win32Peer::frameTopLeft() const
{
    if (kind_ != Win32Peer::Kind::Window)
        return {};
    if (IsIconic(window_)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(window_, &placement);
        const POINT origin = workspaceOrigin();
        return {int(placement.rcNormalPosition.left + origin.x),
                int(placement.rcNormalPosition.top + origin.y)};
    }
    RECT frame{};
    GetWindowRect(window_, &frame);
    return {int(frame.left), int(frame.top)};
}

void Win32Peer::moveFrameTo(Point corner)
{
    if (kind_ != Win32Peer::Kind::Window)
        return;
    if (IsIconic(window_)) {
        changeRestoredFrame([&](RECT &frame) {
            OffsetRect(&frame, corner.x - frame.left, corner.y - frame.top);
        });
        return;
    }
    SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Peer::closeWindow()
{
    if (kind_ == Win32Peer::Kind::Window)
        SendMessageW(window_, WM_CLOSE, 0, 0);
}
