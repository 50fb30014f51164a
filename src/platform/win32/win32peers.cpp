#include "win32peers.h"

#include "win32canvas.h"
#include "win32unicode.h"

#include "platform/sysutils.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <utility>

namespace win32port {

namespace {

constexpr wchar_t PanelClassName[] = L"PelloryPanel";
constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// Has a peer make the next of the calls waiting in its queue (Peer::post). It
// carries nothing: a message posted from outside can only have waiting calls
// made a moment early, and where none waits it is left alone.
constexpr UINT RunPostedCall = WM_APP;

} // namespace

WNDCLASSEXW Win32Peer::ownWindowClass(const wchar_t *name)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = classProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return windowClass;
}

Win32Peer::Win32Peer(Peer *parent, PeerEvents &events, Win32Drawing &drawing)
    : parent_(parent ? dynamic_cast<Win32Peer *>(parent) : nullptr), events_(events),
      drawing_(drawing)
{ }

// Forms are made where the system places new windows; a form's Left and Top
// move it from there.
void Win32Peer::create(const wchar_t *windowClass, DWORD style)
{
    const HWND parentWindow = parent_ ? parent_->window_ : nullptr;
    const int position = parentWindow ? 0 : CW_USEDEFAULT;
    // Windows of this program's classes take their peer as they are made (WM_NCCREATE).
    const HWND window
            = CreateWindowExW(0, windowClass, L"", style, position, position, position, position,
                              parentWindow, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        throw EOutOfResources("Error creating window");
    // A window of the system's classes is made without its peer. The system's
    // controls hand their messages to the peer first, and the peer hands on
    // what it leaves to the control's own procedure.
    if (!window_) {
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
    destroyHandle();
}

// The peer of each kind destroys its window as it goes, while it is whole:
// the window's last messages are handled as all its messages were.
void Win32Peer::destroyHandle()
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
        auto *made = static_cast<Win32Peer *>(creation->lpCreateParams);
        made->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(made));
    }
    if (Win32Peer *owner = fromHandle(window))
        return owner->handleMessage(message, wParam, lParam);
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
        runNextPosted();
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
    if (const std::optional<LRESULT> result = handleOwnMessage(message, wParam, lParam))
        return *result;
    return callDefault(window_, message, wParam, lParam);
}

std::optional<LRESULT> Win32Peer::handleOwnMessage(UINT, WPARAM, LPARAM)
{
    return std::nullopt;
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

void Win32Peer::paint()
{
    PAINTSTRUCT painting;
    const HDC dc = BeginPaint(window_, &painting);
    if (!IsRectEmpty(&painting.rcPaint)) {
        Win32PaintBuffer buffer(dc, painting.rcPaint, drawing_.paintBitmap);
        paintSurface(buffer.dc());
    }
    EndPaint(window_, &painting);
}

// What the window shows, in its own coordinates: what its parent shows there,
// then what its component paints. The parent's own children are left out.
void Win32Peer::paintSurface(HDC dc)
{
    const int saved = SaveDC(dc);
    if (parent_) {
        OffsetViewportOrgEx(dc, -bounds_.left, -bounds_.top, nullptr);
        parent_->paintSurface(dc);
        OffsetViewportOrgEx(dc, bounds_.left, bounds_.top, nullptr);
    }
    Win32Canvas onDc(dc, drawing_);
    events_.paint(onDc);
    RestoreDC(dc, saved);
}

// A description sets a control's edges one by one, and each move costs the
// system a round of work: until its form is first shown, a control is only
// placed once, as the form shows.
void Win32Peer::setBounds(const Rect &bounds)
{
    bounds_ = bounds;
    if (form().shownBefore())
        place();
}

const Win32Peer &Win32Peer::form() const
{
    const Win32Peer *root = this;
    while (root->parent_)
        root = root->parent_;
    return *root;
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

void Win32Peer::setVisible(bool visible)
{
    const bool shown = GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE;
    if (shown != visible)
        ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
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

// Screen readers call a window by its text. A name for a button or a form
// would change what it shows, and is left aside.
void Win32Peer::updateWindowText()
{
    SetWindowTextW(window_, toUtf16(textForWindow()).c_str());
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

// One message at a time asks for the next call; a queue the system refused to
// post to asks again at the next call posted.
void Win32Peer::post(std::function<void()> call)
{
    posted_.push_back(std::move(call));
    if (!runRequested_ && window_)
        runRequested_ = PostMessageW(window_, RunPostedCall, 0, 0);
}

// The call may destroy its peer, so nothing of the peer is touched after it.
void Win32Peer::runNextPosted()
{
    const std::function<void()> call = std::move(posted_.front());
    posted_.pop_front();
    runRequested_ = !posted_.empty() && PostMessageW(window_, RunPostedCall, 0, 0);
    call();
}

void Win32ControlPeer::registerWindowClass()
{
    const WNDCLASSEXW windowClass = ownWindowClass(PanelClassName);
    RegisterClassExW(&windowClass);
}

Win32ControlPeer::Win32ControlPeer(ControlKind kind, Peer &parent, PeerEvents &events,
                                   Win32Drawing &drawing)
    : Win32Peer(&parent, events, drawing), kind_(kind)
{
    if (kind == ControlKind::Container)
        create(PanelClassName, ChildStyle | WS_CLIPCHILDREN);
    else if (kind == ControlKind::StaticText)
        create(WC_STATICW, ChildStyle | SS_LEFT | SS_NOPREFIX);
    else
        create(WC_STATICW, ChildStyle | SS_BITMAP);
}

Win32ControlPeer::~Win32ControlPeer()
{
    destroyHandle();
}

// The system's static control would draw the text itself, at once, over what
// its component paints; a panel's is the default anyway.
std::optional<LRESULT> Win32ControlPeer::handleOwnMessage(UINT message, WPARAM wParam,
                                                          LPARAM lParam)
{
    if (message == WM_SETTEXT)
        return DefWindowProcW(window_, message, wParam, lParam);
    return std::nullopt;
}

// A label is called what it shows, unless it was named otherwise; panels and
// pictures show no text and are called by their names.
const std::string &Win32ControlPeer::textForWindow() const
{
    return kind_ == ControlKind::StaticText && accessibleName_.empty() ? text_ : accessibleName_;
}

Win32ButtonPeer::Win32ButtonPeer(ButtonKind kind, Peer &parent, PeerEvents &events,
                                 Win32Drawing &drawing)
    : Win32Peer(&parent, events, drawing), kind_(kind)
{
    create(WC_BUTTONW,
           ChildStyle | (kind == ButtonKind::CheckBox ? BS_AUTOCHECKBOX : BS_PUSHBUTTON));
}

Win32ButtonPeer::~Win32ButtonPeer()
{
    destroyHandle();
}

// The system's buttons take the system's colour for their text.
void Win32ButtonPeer::setFont(const FontSpec &font, Rgb)
{
    SendMessageW(window_, WM_SETFONT, WPARAM(drawing_.fonts.font(font)), TRUE);
}

// As the mouse does it: the button takes the focus, and its parent hears of the click.
void Win32ButtonPeer::press()
{
    SendMessageW(window_, BM_CLICK, 0, 0);
}

bool Win32ButtonPeer::isChecked() const
{
    return kind_ == ButtonKind::CheckBox && SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32ButtonPeer::setChecked(bool checked)
{
    if (kind_ == ButtonKind::CheckBox)
        SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

} // namespace win32port
