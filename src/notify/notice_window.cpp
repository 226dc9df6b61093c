/*
 * Draws and runs the program's own notice window. A caller fills it with clearItems, setTiming,
 * addItem, setBackground and setNoticeSize, then calls showNotice. showNotice places the window at
 * the screen corner and starts the one opacity animation. That animation's finished handler tells
 * a fade-in from a fade-out by its end value: a fade-in starts the single-shot display timer, and
 * a fade-out hides the window and emits closed. The timer's timeout starts the fade-out, the mouse
 * entering stops it, and leaving starts a shorter one. Clicks are matched to items by their
 * rectangles and reported by id.
 */
#include "notice_window.h"

#include "core/colour_contrast.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace pinvara {

namespace {

// Distance from the corner of the screen's available area.
constexpr int kCornerMargin = 6;
// After the mouse leaves a notice it stays this long before it goes.
constexpr int kLingerAfterHoverMs = 3000;
// The fade-out always takes this long, whatever animation time setTiming gave; only the fade-in
// uses the animation time.
constexpr int kFadeOutMs = 300;

} // namespace

// The window flags together with WA_ShowWithoutActivating keep the notice from taking the focus
// from the window the user is working in. The timer and the animation are children of the window,
// so they go with it.
NoticeWindow::NoticeWindow(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      displayTimer_(new QTimer(this)), fade_(new QPropertyAnimation(this, "windowOpacity", this))
{
    setObjectName("pop");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without mouse tracking, mouseMoveEvent would arrive only while a button is held, and the
    // hover highlight and pointing cursor would never change.
    setMouseTracking(true);
    QFont small = font();
    // A fixed pixel size keeps the text in step with the item rectangles, which callers lay out in
    // pixels, whatever the system font size is.
    small.setPixelSize(11);
    setFont(small);
    displayTimer_->setSingleShot(true);
    // The display time is up: the fade-out starts from the opacity the window has now, so it does
    // not jump first.
    connect(displayTimer_, &QTimer::timeout, this, [this] {
        fade_->stop();
        fade_->setDuration(kFadeOutMs);
        fade_->setStartValue(windowOpacity());
        fade_->setEndValue(0.0);
        fade_->start();
    });
    connect(fade_, &QPropertyAnimation::finished, this, [this] {
        // One animation serves both directions, so its end value tells which one finished: 0 means
        // the fade-out, anything higher means the fade-in reached kOpacity and the display time
        // now begins.
        if (fade_->endValue().toDouble() <= 0.0) {
            hide();
            emit closed();
        } else {
            startDisplayTime(displayMs_);
        }
    });
}

void NoticeWindow::clearItems()
{
    items_.clear();
    // A stale hovered id would otherwise underline an item of the next notice that happens to
    // share it.
    hoveredId_ = 0;
    update();
}

void NoticeWindow::setTiming(int animationMs, int displayMs)
{
    animationMs_ = qMax(0, animationMs);
    // kUntilClosed (-1) is kept as it is; any other negative becomes 0. For example, setTiming(-5,
    // -20) stores 0 and 0: the window shows at once, and its zero-length timer starts the fade-out
    // on the next pass of the event loop.
    displayMs_ = displayMs == kUntilClosed ? kUntilClosed : qMax(0, displayMs);
}

void NoticeWindow::startDisplayTime(int milliseconds)
{
    // For a notice that stays until closed no timer runs, so only the close item or dismiss hides
    // it.
    if (!staysUntilClosed())
        displayTimer_->start(milliseconds);
}

void NoticeWindow::addItem(const NoticeItem& item)
{
    items_.append(item);
    update();
}

void NoticeWindow::setBackground(const QPixmap& background)
{
    background_ = background;
    update();
}

void NoticeWindow::setNoticeSize(const QSize& size)
{
    setFixedSize(size);
}

void NoticeWindow::placeAtCorner()
{
    // The tray's own geometry is unknown on many desktops; the corner of the available area is
    // right on all of them.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // right() and bottom() are the last pixels inside the area, hence the +1. On a 1920x1040 area
    // at the origin, a 300-wide notice lands at x = 1919 - 300 - 6 + 1 = 1614, which leaves 6
    // pixels to the edge.
    move(area.right() - width() - kCornerMargin + 1, area.bottom() - height() - kCornerMargin + 1);
}

void NoticeWindow::showNotice()
{
    // A notice already showing is replaced. Stopping the timer and the animation first keeps a
    // pending timeout or fade-out from hiding the new notice.
    displayTimer_->stop();
    fade_->stop();
    placeAtCorner();
    // With no animation time the display time starts here, because no finished signal will come to
    // start it.
    if (animationMs_ > 0) {
        // The opacity is set to 0 before show, so the window never appears for a moment at its old
        // opacity.
        setWindowOpacity(0.0);
        show();
        fade_->setDuration(animationMs_);
        fade_->setStartValue(0.0);
        fade_->setEndValue(kOpacity);
        fade_->start();
    } else {
        setWindowOpacity(kOpacity);
        show();
        startDisplayTime(displayMs_);
    }
    raise();
    update();
}

void NoticeWindow::dismiss()
{
    displayTimer_->stop();
    fade_->stop();
    // closed goes out only when the window was showing, so dismissing a hidden window wakes no
    // waiting or released notice. Qt emits finished only when an animation reaches its end, so the
    // stopped fade cannot emit closed a second time.
    const bool wasShown = isVisible();
    hide();
    if (wasShown)
        emit closed();
}

const NoticeItem* NoticeWindow::itemAt(const QPoint& pos) const
{
    for (const NoticeItem& item : items_) {
        // Items with id 0 are never hit. An item is hit on either its text or its icon rectangle,
        // and the first match in the order the items were added wins.
        if (item.id != 0 && (item.rect.contains(pos) || item.iconRect.contains(pos)))
            return &item;
    }
    return nullptr;
}

void NoticeWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    // The notice's drawing is a light one: in a dark palette the notice is drawn in the palette's
    // own colours instead, and every text colour is shaded until it reads on what lies under it.
    const QPalette& colours = palette();
    // The palette counts as dark when its base colour's relative luminance is under 0.18. Only the
    // RGB bytes are passed to the colour helpers.
    const bool dark = relative_luminance(colours.color(QPalette::Base).rgb() & 0xFFFFFF) < 0.18;
    const QColor paper = dark ? colours.color(QPalette::Base) : QColor(236, 240, 246);
    // Each colour is shaded against paper, the flat colour that stands for the notice's surface,
    // and comes back fully opaque.
    const auto readable = [&paper](const QColor& hue) {
        return QColor::fromRgb(readable_on(hue.rgb() & 0xFFFFFF, paper.rgb() & 0xFFFFFF) | 0xFF000000u);
    };
    // A null background takes the painted path as well.
    if (!background_.isNull() && !dark) {
        painter.drawPixmap(rect(), background_);
    } else {
        QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
        gradient.setColorAt(0.0, dark ? colours.color(QPalette::Base) : QColor(250, 251, 253));
        gradient.setColorAt(1.0, dark ? colours.color(QPalette::Window) : QColor(222, 229, 240));
        painter.fillRect(rect(), gradient);
        // A darker band behind the header and close item.
        QLinearGradient band(0, 0, 0, 22);
        band.setColorAt(0.0, dark ? colours.color(QPalette::Highlight) : QColor(92, 116, 156));
        band.setColorAt(1.0, dark ? colours.color(QPalette::Highlight).darker(130) : QColor(64, 86, 124));
        painter.fillRect(QRect(0, 0, width(), 6), band);
    }
    painter.setPen(dark ? colours.color(QPalette::Mid) : QColor(96, 112, 140));
    painter.drawRect(frame);

    const QColor textColor = dark ? colours.color(QPalette::Text) : QColor(24, 32, 48);
    const QColor linkColor = readable(dark ? colours.color(QPalette::Link) : QColor(16, 72, 176));
    for (const NoticeItem& item : items_) {
        if (!item.icon.isNull()) {
            // An icon without a valid iconRect is drawn at the top left of its text rectangle, at
            // its device-independent size, so a high-DPI pixmap keeps its logical size.
            const QRect target = item.iconRect.isValid()
                                     ? item.iconRect
                                     : QRect(item.rect.topLeft(), item.icon.deviceIndependentSize().toSize());
            painter.drawPixmap(target, item.icon);
        }
        const bool hovered = item.id != 0 && item.id == hoveredId_;
        // The close item draws only its cross, inset 3 pixels in rect, which turns red while
        // hovered; the text drawing below is skipped for it.
        if (item.closeGlyph) {
            painter.setPen(QPen(readable(hovered ? QColor(176, 32, 32) : QColor(80, 88, 104)), 1.6));
            const QRectF cross = QRectF(item.rect).adjusted(3, 3, -3, -3);
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.topRight(), cross.bottomLeft());
            continue;
        }
        if (item.text.isEmpty())
            continue;
        QFont f = font();
        f.setBold(item.bold);
        // Hovering a clickable item underlines it and gives it the link colour, as a hyperlink
        // has.
        f.setUnderline(item.hyperlink || hovered);
        painter.setFont(f);
        painter.setPen(item.hyperlink || hovered ? linkColor : textColor);
        const QFontMetrics metrics(f);
        // A rectangle at least two lines tall wraps its text from the top. A shorter one gets a
        // single line, centred vertically and cut with an ellipsis, so the text never spills onto
        // neighbouring items.
        if (item.rect.height() >= 2 * metrics.lineSpacing()) {
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
        } else {
            const QString shown = metrics.elidedText(item.text, Qt::ElideRight, item.rect.width());
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
        }
    }
}

void NoticeWindow::mouseMoveEvent(QMouseEvent* event)
{
    const NoticeItem* item = itemAt(event->position().toPoint());
    const int id = item ? item->id : 0;
    // The repaint and the cursor change happen only when the hovered id changes, not on every
    // move.
    if (id != hoveredId_) {
        hoveredId_ = id;
        setCursor(id != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void NoticeWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const NoticeItem* item = itemAt(event->position().toPoint());
    if (!item)
        return;
    const int id = item->id;
    // dismiss emits closed at once, so any notice the listeners show next comes before
    // itemClicked. The close item's id is still reported like any other.
    if (id == kNoticeCloseItem)
        dismiss();
    emit itemClicked(id);
}

void NoticeWindow::enterEvent(QEnterEvent*)
{
    // A notice being read does not go away under the mouse.
    if (!isVisible())
        return;
    // Only a running fade-out (end value 0) is cut short, and the opacity is put back at once.
    // Stopping the animation emits no finished signal, so no hide follows.
    displayTimer_->stop();
    if (fade_->state() == QAbstractAnimation::Running && fade_->endValue().toDouble() <= 0.0) {
        fade_->stop();
        setWindowOpacity(kOpacity);
    }
}

void NoticeWindow::leaveEvent(QEvent*)
{
    if (hoveredId_ != 0) {
        hoveredId_ = 0;
        unsetCursor();
        update();
    }
    // While an animation runs, its finish starts the timing, so nothing starts here. The linger is
    // the shorter of the display time and 3000 ms: a notice with a 14000 ms display time goes 3000
    // ms after the mouse leaves, and one with 2000 ms goes after 2000 ms. A kUntilClosed notice
    // (-1) starts no timer at all.
    if (isVisible() && fade_->state() != QAbstractAnimation::Running)
        startDisplayTime(qMin(displayMs_, kLingerAfterHoverMs));
}

} // namespace pinvara
