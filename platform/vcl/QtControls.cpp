/*
 * Connects windowed controls to Qt widgets. TQtWidget turns each Qt event into calls on its
 * TWinControl inside Application->Guard, and paints by having the control draw into an off-screen
 * TBitmap. When a form paints its own frame, TQtFrameHost becomes the outer window around the
 * client widget and handles size, position and closing. TQtWidgetBridge owns these widgets and
 * forwards geometry, visibility, window style, masks and focus to the outer one. Widgets that are
 * let go of are detached and queued in g_deferredDeletes, and FlushDeferredDeletes deletes them
 * only when g_eventDepth is zero, so a flush never runs while a widget event handler is on the
 * stack. QtPlatform wraps the event loop, screens and cursor.
 */
#include "platform/vcl/QtControls.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <QWindow>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/QtGraphics.h"
#include "platform/vcl/QtRegion.h"

namespace {

// Counts widget event handlers currently on the stack, nested ones included.
int g_eventDepth = 0;
// QPointer entries turn null if Qt deletes a widget first, through its parent for instance, and
// deleting null does nothing.
std::vector<QPointer<QWidget>> g_deferredDeletes;

// Being a scoped object, the guard lowers the depth again even when the handler leaves by an
// exception.
struct EventDepthGuard {
    EventDepthGuard() { ++g_eventDepth; }
    ~EventDepthGuard() { --g_eventDepth; }
};

// Mouse buttons and modifier keys are gathered as a shift state, then ShiftStateToKeys packs them
// into the message's key flags.
WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    TShiftState s;
    if (buttons & Qt::LeftButton) s << ssLeft;
    if (buttons & Qt::RightButton) s << ssRight;
    if (buttons & Qt::MiddleButton) s << ssMiddle;
    if (mods & Qt::ShiftModifier) s << ssShift;
    if (mods & Qt::ControlModifier) s << ssCtrl;
    if (mods & Qt::AltModifier) s << ssAlt;
    return ShiftStateToKeys(s);
}

TShiftState KeyShift(Qt::KeyboardModifiers mods) {
    TShiftState s;
    if (mods & Qt::ShiftModifier) s << ssShift;
    if (mods & Qt::ControlModifier) s << ssCtrl;
    if (mods & Qt::AltModifier) s << ssAlt;
    return s;
}

// The Win32 virtual key of a toolkit key (0 when there is none).
Word VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<Word>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        default: return 0;
    }
}

// Cursors without a case, crDefault included, map to the arrow.
Qt::CursorShape CursorShape(TCursor c) {
    switch (c) {
        case crNone: return Qt::BlankCursor;
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        case crSizeNESW: return Qt::SizeBDiagCursor;
        case crSizeNS: return Qt::SizeVerCursor;
        case crSizeNWSE: return Qt::SizeFDiagCursor;
        case crSizeWE: return Qt::SizeHorCursor;
        case crUpArrow: return Qt::UpArrowCursor;
        case crHourGlass: return Qt::WaitCursor;
        case crNo:
        case crNoDrop: return Qt::ForbiddenCursor;
        case crAppStart: return Qt::BusyCursor;
        case crHelp: return Qt::WhatsThisCursor;
        case crHandPoint: return Qt::PointingHandCursor;
        case crSizeAll: return Qt::SizeAllCursor;
        case crHSplit: return Qt::SplitHCursor;
        case crVSplit: return Qt::SplitVCursor;
        default: return Qt::ArrowCursor;
    }
}

}  // namespace

// One widget per windowed control. Every event goes through the exception barrier and is
// ignored once the control has let go of the widget.
class TQtWidget : public QWidget {
public:
    // The paint handler fills every dirty pixel, so Qt need not clear the background first. Mouse
    // tracking delivers moves even when no button is held.
    explicit TQtWidget(TWinControl* control) : m_control(control) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Letters made of several keys (a dead accent, then the letter) come composed only to
        // a widget that takes input-method text.
        setAttribute(Qt::WA_InputMethodEnabled);
    }
    // After this call every event bypasses the control; see event().
    void Detach() { m_control = nullptr; }
    TWinControl* Control() const { return m_control; }

protected:
    bool event(QEvent* e) override {
        // A detached widget refuses to close, reports paints as done without drawing, and leaves
        // everything else to Qt.
        if (m_control == nullptr) {
            if (e->type() == QEvent::Close) e->ignore();
            return e->type() == QEvent::Paint || QWidget::event(e);
        }
        EventDepthGuard depth;
        // An event whose handler raised is over: the toolkit's own default (a Tab moving the
        // focus once more) would act on it a second time.
        bool handled = true;
        Application->Guard(m_control, [&] { handled = Handle(e); });
        // When Handle returns false, Qt's own handling runs as well.
        return handled || QWidget::event(e);
    }

private:
    // Returns true when the event is consumed. Focus, resize, move, activation and leave return
    // false, so Qt still updates its own state for them.
    bool Handle(QEvent* e) {
        switch (e->type()) {
            case QEvent::Paint: Paint(static_cast<QPaintEvent*>(e)); return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: Mouse(static_cast<QMouseEvent*>(e)); return true;
            case QEvent::Wheel: Wheel(static_cast<QWheelEvent*>(e)); return true;
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(e);
                Word vk = VirtualKey(k->key());
                TShiftState shift = KeyShift(k->modifiers());
                if (k->key() == Qt::Key_Backtab) shift << ssShift;
                // Keys with neither a virtual key nor text are dropped. Qt reports Shift+Tab as
                // Backtab, hence the Shift added above. The text reaches the control as UTF-8.
                if (vk != 0 || !k->text().isEmpty()) m_control->WidgetKeyDown(vk, shift, k->text().toStdString());
                return true;
            }
            case QEvent::InputMethod: {
                // The composed text, typed as one key with no key code.
                const QString text = static_cast<QInputMethodEvent*>(e)->commitString();
                if (!text.isEmpty()) m_control->WidgetKeyDown(0, {}, text.toStdString());
                return true;
            }
            case QEvent::KeyRelease: {
                auto* k = static_cast<QKeyEvent*>(e);
                // Key releases reach the control only for keys with a virtual key code.
                if (Word vk = VirtualKey(k->key())) m_control->WidgetKeyUp(vk, KeyShift(k->modifiers()));
                return true;
            }
            case QEvent::FocusIn: m_control->WidgetFocusIn(); return false;
            case QEvent::Resize:
                // Only a top-level window reports its size back.
                if (isWindow()) {
                    auto* r = static_cast<QResizeEvent*>(e);
                    m_control->WidgetResized(r->size().width(), r->size().height());
                }
                return false;
            case QEvent::Move:
                if (isWindow()) {
                    // Only forms are told when their window moves.
                    if (auto* f = dynamic_cast<TCustomForm*>(m_control)) f->WidgetMoved(geometry().x(), geometry().y());
                }
                return false;
            case QEvent::Close:
                if (auto* f = dynamic_cast<TCustomForm*>(m_control)) {
                    // The form decides; the toolkit never closes it behind our back.
                    f->WidgetCloseRequested();
                    e->ignore();
                    return true;
                }
                return false;
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate:
                if (auto* f = dynamic_cast<TCustomForm*>(m_control)) f->WidgetActivated(e->type() == QEvent::WindowActivate);
                return false;
            case QEvent::ToolTip: ShowHint(static_cast<QHelpEvent*>(e)); return true;
            case QEvent::Leave:
                // The hover is cleared only when the pointer leaves the window's client area, no
                // control holds the capture, and the hovered control belongs to this form.
                if (IsWindowClient() && GetCaptureControl() == nullptr) {
                    TControl* hover = ::Mouse->GetHoverControl();
                    if (hover != nullptr && GetParentForm(hover) == m_control) UpdateMouseControl(nullptr);
                }
                return false;
            default: return false;
        }
    }

    // The back buffer covers only what is repainted: a widget far taller than what shows of it
    // (a list's moving panel) costs what its visible part costs.
    void Paint(QPaintEvent* e) {
        // The dirty rectangle is clipped to the widget, and nothing is drawn if the two do not
        // meet. Example: dirty (0,500) 200x40 gives a 200x40 bitmap with origin (0,-500), so the
        // control draws in widget coordinates and the result is blitted back at (0,500).
        TRect dirty;
        if (!IntersectRect(dirty, Bounds(e->rect().x(), e->rect().y(), e->rect().width(), e->rect().height()),
                           Rect(0, 0, width(), height())))
            return;
        TBitmap back(dirty.Width(), dirty.Height(), pf32bit);
        back.GetCanvas()->SetOrigin({-dirty.Left, -dirty.Top});
        back.GetCanvas()->SelectClipRect(dirty);
        m_control->WidgetPaint(&back);
        QPainter p(this);
        p.drawImage(QPoint(dirty.Left, dirty.Top), BitmapToQImage(back));
    }

    // The hint of the control under the mouse (a graphic child's included): its short part,
    // before any '|'.
    void ShowHint(QHelpEvent* h) {
        // find returns npos when there is no '|', and substr then keeps the whole hint;
        // "Save|Saves the file" shows "Save". An empty or disabled hint hides any tooltip already
        // showing.
        TControl* c = m_control->ControlAtPos({h->pos().x(), h->pos().y()}, true);
        if (c == nullptr) c = m_control;
        String hint = c->GetHint().substr(0, c->GetHint().find('|'));
        if (c->GetShowHint() && !hint.empty()) QToolTip::showText(h->globalPos(), QString::fromStdString(hint), this);
        else QToolTip::hideText();
    }

    // A double click counts as a press too, so it picks the DBLCLK message. Presses and releases
    // of other buttons (e.g. side buttons) are dropped. The position is local to the widget.
    void Mouse(QMouseEvent* m) {
        UINT msg = WM_MOUSEMOVE;
        bool dbl = m->type() == QEvent::MouseButtonDblClick;
        bool down = m->type() == QEvent::MouseButtonPress || dbl;
        bool up = m->type() == QEvent::MouseButtonRelease;
        if (down || up) {
            switch (m->button()) {
                case Qt::LeftButton: msg = dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
                case Qt::RightButton: msg = dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
                case Qt::MiddleButton: msg = dbl ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
                default: return;
            }
        }
        QPoint p = m->position().toPoint();
        m_control->WidgetMouse(msg, MouseKeys(m->buttons(), m->modifiers()), {p.x(), p.y()});
    }

    // The wheel turns the control under the pointer (a dropped list never has the focus), with
    // the pointer's screen position as the message gives it.
    void Wheel(QWheelEvent* w) {
        // Only vertical wheel motion is passed on. The angle delta is in eighths of a degree, so
        // one notch is 120, the same unit as the Win32 wheel message.
        const int delta = w->angleDelta().y();
        if (delta == 0) return;
        QPoint at = w->globalPosition().toPoint();
        m_control->Perform(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeys(w->buttons(), w->modifiers())), delta),
                           MAKELPARAM(at.x(), at.y()));
    }

    // The window's client: the window itself, or the client inside a painted frame.
    bool IsWindowClient() const;

    // Not owned; it becomes null after Detach.
    TWinControl* m_control;
};

// The whole window of a form whose frame the program paints: it shows the frame the form
// paints on WM_NCPAINT and holds the client's widget inside that frame. It speaks for the
// window (size, place, closing); everything else happens in the client.
class TQtFrameHost : public QWidget {
public:
    // Forms this host was made for in HostFrame; the client widget inside it keeps handling input
    // and painting.
    explicit TQtFrameHost(TCustomForm* form) : m_form(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    void Detach() { m_form = nullptr; }
    void SetFrame(const TRect& Frame) { m_frame = Frame; }

protected:
    bool event(QEvent* e) override {
        if (m_form == nullptr) {
            if (e->type() == QEvent::Close) e->ignore();
            return e->type() == QEvent::Paint || QWidget::event(e);
        }
        EventDepthGuard depth;
        // Unlike TQtWidget, handled starts false here, so Qt's default runs unless Handle returns
        // true.
        bool handled = false;
        Application->Guard(m_form, [&] { handled = Handle(e); });
        return handled || QWidget::event(e);
    }

private:
    bool Handle(QEvent* e) {
        switch (e->type()) {
            case QEvent::Paint: Paint(static_cast<QPaintEvent*>(e)); return true;
            case QEvent::Resize:
                if (isWindow()) {
                    auto* r = static_cast<QResizeEvent*>(e);
                    // The form is told the client size: the outer size minus the frame. Example:
                    // an outer 420x330 with frame (10,30,10,10) gives 400x290.
                    m_form->WidgetResized(r->size().width() - m_frame.Left - m_frame.Right,
                                          r->size().height() - m_frame.Top - m_frame.Bottom);
                }
                return false;
            case QEvent::Move:
                // The reported position is the client's, one frame edge in from the window's
                // corner.
                if (isWindow()) m_form->WidgetMoved(geometry().x() + m_frame.Left, geometry().y() + m_frame.Top);
                return false;
            case QEvent::Close:
                m_form->WidgetCloseRequested();
                e->ignore();
                return true;
            default: return false;
        }
    }

    // The form paints the whole frame into a full-size bitmap each time; only the dirty part is
    // copied onto the window.
    void Paint(QPaintEvent* e) {
        int w = width(), h = height();
        if (w <= 0 || h <= 0) return;
        TBitmap back(w, h, pf32bit);
        m_form->WidgetPaintFrame(&back);
        TRect dirty = Bounds(e->rect().x(), e->rect().y(), e->rect().width(), e->rect().height());
        QPainter p(this);
        p.drawImage(e->rect().topLeft(), BitmapToQImage(back, dirty));
    }

    TCustomForm* m_form;
    // Frame thickness on each side, read as per-side widths in Left/Top/Right/Bottom and not as a
    // rectangle.
    TRect m_frame{};
};

// A client inside a painted frame sits in a TQtFrameHost, so it counts as the window's client too.
bool TQtWidget::IsWindowClient() const {
    return isWindow() || dynamic_cast<TQtFrameHost*>(parentWidget()) != nullptr;
}

// ---- TQtWidgetBridge ---------------------------------------------------------------------------

TQtWidgetBridge::TQtWidgetBridge(TWinControl* Control, bool TopLevel) : m_widget(new TQtWidget(Control)) {
    // A widget without a Qt parent is its own window only with this flag; the bridge is
    // responsible for deleting it.
    if (TopLevel) m_widget->setWindowFlag(Qt::Window, true);
}

// Detaching first stops events raised by hide() from reaching the control. Child widgets are
// unparented, since Qt deletes a widget's children with it and they belong to other bridges.
// Deletion is queued, not done here.
TQtWidgetBridge::~TQtWidgetBridge() {
    if (m_widget.isNull()) return;
    m_widget->Detach();
    m_widget->hide();
    for (QObject* child : m_widget->children())
        if (auto* w = qobject_cast<QWidget*>(child)) w->setParent(nullptr);
    g_deferredDeletes.push_back(m_widget.data());
    if (!m_host.isNull()) {
        m_host->Detach();
        m_host->hide();
        g_deferredDeletes.push_back(m_host.data());
    }
    QtPlatform::QueueCall([] { QtPlatform::FlushDeferredDeletes(); });
}

QWidget* TQtWidgetBridge::Widget() const { return m_widget.data(); }

// The outermost widget: the frame host when there is one, otherwise the client.
QWidget* TQtWidgetBridge::WindowWidget() const {
    if (!m_host.isNull()) return m_host.data();
    return m_widget.data();
}

void TQtWidgetBridge::SetParentWidget(TQtWidgetBridge* Parent) {
    QWidget* outer = WindowWidget();
    if (outer == nullptr) return;
    // Qt hides a widget when its parent changes, so the visibility toward the old parent is
    // recorded and restored afterwards. A widget left without a parent stays hidden.
    bool visible = outer->isVisibleTo(outer->parentWidget());
    outer->setParent(Parent != nullptr ? Parent->Widget() : nullptr);
    if (Parent == nullptr) outer->hide();
    else if (visible) outer->show();
}

void TQtWidgetBridge::SetGeometry(const TRect& R) {
    if (m_widget.isNull()) return;
    // Negative sizes are clamped to 0. With a frame host, the host takes the rect grown by the
    // frame and the client sits at the frame offset. Example: R (100,50) 400x300 with frame
    // (8,30,8,8) gives a host at (92,20) of 416x338 and the client at (8,30). Geometry is set only
    // when it changes, so no needless resize or move events are raised.
    QRect r(R.Left, R.Top, std::max(R.Width(), 0), std::max(R.Height(), 0));
    if (!m_host.isNull()) {
        QRect outer = r.adjusted(-m_frame.Left, -m_frame.Top, m_frame.Right, m_frame.Bottom);
        if (m_host->geometry() != outer) m_host->setGeometry(outer);
        r.moveTo(m_frame.Left, m_frame.Top);
    }
    if (m_widget->geometry() != r) m_widget->setGeometry(r);
}

void TQtWidgetBridge::SetVisible(bool v) {
    QWidget* outer = WindowWidget();
    // Does nothing when the visibility already matches.
    if (outer == nullptr || outer->isVisibleTo(outer->parentWidget()) == v) return;
    outer->setVisible(v);
}

void TQtWidgetBridge::SetPaintedFrame(const TRect& Frame) {
    if (m_widget.isNull()) return;
    // An all-zero frame means the toolkit draws the frame, so any host is removed.
    const bool painted = Frame != TRect{};
    if (!painted) {
        if (!m_host.isNull()) UnhostFrame();
        m_frame = {};
        return;
    }
    if (m_host.isNull()) HostFrame(Frame);
    QRect client = m_widget->geometry();
    QRect outer = m_host->geometry();
    m_frame = Frame;
    m_host->SetFrame(Frame);
    // The window keeps its client where it was; the form sets the bounds it wants next.
    m_host->setGeometry(QRect(outer.x() + m_widget->x() - Frame.Left, outer.y() + m_widget->y() - Frame.Top,
                              client.width() + Frame.Left + Frame.Right, client.height() + Frame.Top + Frame.Bottom));
    m_widget->move(Frame.Left, Frame.Top);
    m_host->update();
}

bool TQtWidgetBridge::PaintsFrame() const { return !m_host.isNull(); }

void TQtWidgetBridge::UpdateFrame() {
    if (!m_host.isNull()) m_host->update();
}

// Only forms get a frame host; for other controls nothing happens. A window hands its flags,
// title, modality and opacity to the host; a child host takes the client's parent. The client is
// shown again because setParent hid it, and the host is shown only if the client was visible.
void TQtWidgetBridge::HostFrame(const TRect& Frame) {
    auto* form = dynamic_cast<TCustomForm*>(m_widget->Control());
    if (form == nullptr) return;
    const bool window = m_widget->isWindow();
    const bool visible = m_widget->isVisibleTo(m_widget->parentWidget());
    const QRect client = m_widget->geometry();
    auto* host = new TQtFrameHost(form);
    host->SetFrame(Frame);
    if (window) {
        host->setWindowFlags(m_widget->windowFlags());
        host->setWindowTitle(m_widget->windowTitle());
        host->setWindowModality(m_widget->windowModality());
        host->setWindowOpacity(m_widget->windowOpacity());
        m_widget->clearMask();
    } else {
        host->setParent(m_widget->parentWidget());
    }
    host->setGeometry(client.adjusted(-Frame.Left, -Frame.Top, Frame.Right, Frame.Bottom));
    m_widget->setParent(host);
    m_widget->move(Frame.Left, Frame.Top);
    m_widget->show();
    m_host = host;
    m_frame = Frame;
    if (visible) host->show();
}

// The client's rect is the host's rect minus the frame. setParent with the host's flags turns the
// client back into a window when the host was one. The host is detached and hidden, then queued
// for deletion like any other released widget.
void TQtWidgetBridge::UnhostFrame() {
    TQtFrameHost* host = m_host.data();
    const bool window = host->isWindow();
    const bool visible = host->isVisibleTo(host->parentWidget());
    const QRect client = host->geometry().adjusted(m_frame.Left, m_frame.Top, -m_frame.Right, -m_frame.Bottom);
    if (window) {
        m_widget->setParent(nullptr, host->windowFlags());
        m_widget->setWindowTitle(host->windowTitle());
        m_widget->setWindowModality(host->windowModality());
        m_widget->setWindowOpacity(host->windowOpacity());
    } else {
        m_widget->setParent(host->parentWidget());
    }
    m_widget->setGeometry(client);
    m_host = nullptr;
    host->Detach();
    host->hide();
    g_deferredDeletes.push_back(host);
    QtPlatform::QueueCall([] { QtPlatform::FlushDeferredDeletes(); });
    if (visible) m_widget->show();
}

void TQtWidgetBridge::SetEnabled(bool v) {
    if (!m_widget.isNull()) m_widget->setEnabled(v);
}

// Both widgets get the title, so it survives hosting and unhosting.
void TQtWidgetBridge::SetTitle(const String& Title) {
    if (!m_widget.isNull()) m_widget->setWindowTitle(QString::fromStdString(Title));
    if (!m_host.isNull()) m_host->setWindowTitle(QString::fromStdString(Title));
}

void TQtWidgetBridge::SetFocus() {
    if (!m_widget.isNull()) m_widget->setFocus(Qt::OtherFocusReason);
}

bool TQtWidgetBridge::HasFocus() const { return !m_widget.isNull() && m_widget->hasFocus(); }

void TQtWidgetBridge::Update() {
    if (!m_widget.isNull()) m_widget->update();
}

void TQtWidgetBridge::UpdateRect(const TRect& R) {
    if (!m_widget.isNull()) m_widget->update(QRect(R.Left, R.Top, R.Width(), R.Height()));
}

namespace {

// Blocks re-entry, since render() runs paint handlers that may call PaintInvalid again.
bool g_paintingUnexposed = false;

// A window the window system has not exposed yet (just shown while its caller keeps the thread
// busy, as a progress window is) is painted straight into its backing store and shown from
// there. The event loop does not run: nothing queued may run inside the caller's operation.
// The window is painted again in full when it is exposed.
void PaintUnexposed(QWidget* Window) {
    // The store is sized to the window, then beginPaint, render, endPaint and flush run in that
    // order, as QBackingStore requires.
    QBackingStore* store = Window->backingStore();
    QWindow* handle = Window->windowHandle();
    if (store == nullptr || handle == nullptr || Window->size().isEmpty() || g_paintingUnexposed) return;
    g_paintingUnexposed = true;
    const QRect area(QPoint(), Window->size());
    if (store->size() != Window->size()) store->resize(Window->size());
    store->beginPaint(area);
    Window->render(store->paintDevice(), QPoint(), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    store->endPaint();
    store->flush(area, handle);
    g_paintingUnexposed = false;
}

}  // namespace

// Exposed windows get their pending update requests delivered now, for that window only, so the
// paint happens without running the rest of the event loop.
void TQtWidgetBridge::PaintInvalid() {
    if (m_widget.isNull() || !m_widget->isVisible()) return;
    QWidget* window = m_widget->window();
    QWindow* handle = window->windowHandle();
    if (handle != nullptr && !handle->isExposed()) {
        PaintUnexposed(window);
        return;
    }
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

// With static contents, Qt repaints only the newly exposed area after a resize.
void TQtWidgetBridge::SetStaticContents(bool Static) {
    if (!m_widget.isNull()) m_widget->setAttribute(Qt::WA_StaticContents, Static);
}

void TQtWidgetBridge::Raise() {
    if (QWidget* outer = WindowWidget()) outer->raise();
}

void TQtWidgetBridge::Lower() {
    if (QWidget* outer = WindowWidget()) outer->lower();
}

bool TQtWidgetBridge::IsShown() const { return m_widget != nullptr && m_widget->isVisible(); }

void TQtWidgetBridge::SetCursorShape(TCursor Cursor) {
    if (m_widget.isNull()) return;
    if (Cursor == crDefault) m_widget->unsetCursor();
    else m_widget->setCursor(CursorShape(Cursor));
}

void TQtWidgetBridge::SetWindowStyle(bool Frameless, bool Dialog, bool Tool, bool StayOnTop) {
    QWidget* outer = WindowWidget();
    if (outer == nullptr || !outer->isWindow()) return;
    // Tool takes precedence over Dialog. Unchanged flags return early, because setting flags
    // recreates and hides the window.
    Qt::WindowFlags f = Tool ? Qt::Tool : Dialog ? Qt::Dialog : Qt::Window;
    if (Frameless) f |= Qt::FramelessWindowHint;
    if (StayOnTop) f |= Qt::WindowStaysOnTopHint;
    if (outer->windowFlags() == f) return;
    bool visible = outer->isVisible();
    // New flags make a new window, which would take its place with the frame included.
    const QRect client = outer->geometry();
    outer->setWindowFlags(f);
    outer->setGeometry(client);
    if (visible) outer->show();
}

// WA_NoMouseReplay is set even when the flags already match, so the click that closes the popup is
// not replayed to the widget under it.
void TQtWidgetBridge::SetPopupStyle() {
    QWidget* outer = WindowWidget();
    if (outer == nullptr || !outer->isWindow()) return;
    const Qt::WindowFlags f = Qt::Popup | Qt::FramelessWindowHint;
    outer->setAttribute(Qt::WA_NoMouseReplay);
    if (outer->windowFlags() == f) return;
    const bool visible = outer->isVisible();
    const QRect client = outer->geometry();
    outer->setWindowFlags(f);
    outer->setGeometry(client);
    if (visible) outer->show();
}

void TQtWidgetBridge::SetOpacity(double Opacity) {
    if (QWidget* outer = WindowWidget()) outer->setWindowOpacity(Opacity);
}

// Qt applies a modality change only when the window is shown, hence the hide and show around it.
void TQtWidgetBridge::SetModal(bool Modal) {
    QWidget* outer = WindowWidget();
    if (outer == nullptr) return;
    bool visible = outer->isVisible();
    if (visible) outer->hide();
    outer->setWindowModality(Modal ? Qt::ApplicationModal : Qt::NonModal);
    if (visible) outer->show();
}

void TQtWidgetBridge::SetMaskRegion(HRGN Region) {
    QWidget* outer = WindowWidget();
    if (outer == nullptr) return;
    // An empty QRegion passed to setMask means no mask at all, so an empty region gets
    // EmptyWindowMask instead; a null or invalid handle clears the mask.
    if (Region == nullptr || !IsRegion(Region)) outer->clearMask();
    else if (RegionOf(Region).isEmpty()) outer->setMask(EmptyWindowMask());
    else outer->setMask(RegionOf(Region));
}

void TQtWidgetBridge::Activate() {
    QWidget* outer = WindowWidget();
    if (outer == nullptr || !outer->isWindow()) return;
    // Raising before activating brings the window to the front together with the focus.
    outer->raise();
    outer->activateWindow();
}

bool TQtWidgetBridge::IsActiveWindow() const { return !m_widget.isNull() && m_widget->isActiveWindow(); }

void TQtWidgetBridge::ShowMinimized() {
    if (QWidget* outer = WindowWidget()) outer->showMinimized();
}

void TQtWidgetBridge::ShowNormal() {
    QWidget* outer = WindowWidget();
    // Restores the window only if it is minimized; otherwise nothing happens.
    if (outer != nullptr && outer->isMinimized()) outer->showNormal();
}

// ---- QtPlatform --------------------------------------------------------------------------------

namespace QtPlatform {

// Without an application object nothing happens. Waiting blocks until events arrive; otherwise
// posted events are also sent before returning.
void ProcessEvents(bool Wait) {
    if (QCoreApplication::instance() == nullptr) return;
    QCoreApplication::processEvents(Wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    if (!Wait) QCoreApplication::sendPostedEvents();
}

// Posts an empty queued call, so a processEvents call that is waiting for events returns.
void Wake() {
    if (QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}

// Fn is moved into the queued lambda and runs later from the application's event loop; without an
// application it is dropped.
void QueueCall(std::function<void()> Fn) {
    if (QCoreApplication::instance() == nullptr) return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [Fn = std::move(Fn)] { Fn(); }, Qt::QueuedConnection);
}

// Inside a widget event nothing is deleted; the entries wait for a later flush, and each release
// queues one. Moving the list out first lets destructors queue new entries without disturbing the
// loop.
void FlushDeferredDeletes() {
    if (g_eventDepth > 0) return;
    auto pending = std::move(g_deferredDeletes);
    g_deferredDeletes.clear();
    for (auto& w : pending) delete w.data();
}

bool InWidgetEvent() { return g_eventDepth > 0; }

TRect PrimaryScreenRect() {
    QScreen* s = QGuiApplication::primaryScreen();
    // 1024x768 is the fallback when there is no primary screen.
    if (s == nullptr) return Rect(0, 0, 1024, 768);
    QRect r = s->geometry();
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

TRect PrimaryWorkArea() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr) return Rect(0, 0, 1024, 768);
    QRect r = s->availableGeometry();
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

// One entry per screen, in Qt's order, each holding its whole area and the area left free of
// panels.
std::vector<TMonitorAreas> Monitors() {
    std::vector<TMonitorAreas> out;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry(), w = s->availableGeometry();
        out.push_back({Bounds(g.x(), g.y(), g.width(), g.height()), Bounds(w.x(), w.y(), w.width(), w.height())});
    }
    return out;
}

TPoint CursorPos() {
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void SetCursorPos(TPoint p) { QCursor::setPos(p.x, p.y); }

void SetOverrideCursor(TCursor Cursor) {
    if (QGuiApplication::instance() == nullptr) return;
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
    if (Cursor != crDefault) QGuiApplication::setOverrideCursor(QCursor(CursorShape(Cursor)));
}

}  // namespace QtPlatform

// ---- TMouse ------------------------------------------------------------------------------------

TPoint TMouse::GetCursorPos() const { return m_hasTracked ? m_tracked : QtPlatform::CursorPos(); }

// The tracked position is set first so GetCursorPos returns it at once. The hover then moves to
// whatever control lies under the new point.
void TMouse::SetCursorPos(TPoint p) {
    SetTrackedPos(p);
    QtPlatform::SetCursorPos(p);
    UpdateMouseControl(FindControlAtScreen(p));
}
