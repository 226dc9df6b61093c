#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class QPropertyAnimation;
class QTimer;

namespace pinvara {

// One item of a notice: a text or an icon at a rectangle of the window (pixels).
struct NoticeItem {
    QRect rect; // the text's rectangle
    QString text;
    QPixmap icon; // drawn at iconRect
    QRect iconRect;
    bool closeGlyph = false; // the close item's cross, drawn in rect
    bool bold = false;
    bool hyperlink = false;
    int id = 0; // reported by itemClicked; 0 is not clickable
};

// Ids of the items every notice shares.
enum NoticeItemId { kNoticeCloseItem = 9, kNoticeStopResolutionWarning = 10, kNoticeShowProgram = 20 };
// The answers on a reminder notice, and the line that opens the upcoming list.
enum ReminderItemId {
    kNoticeSnoozeTenMinutes = 30,
    kNoticeSnoozeHour = 31,
    kNoticeSnoozeUntilMorning = 32,
    kNoticeReminderDone = 33,
    kNoticeShowUpcoming = 34,
};

// The program's own notice window: frameless, above other windows, never taking the focus. It
// fades in over the animation time to an opacity of 200/255, stays for the display time (longer
// while the mouse rests on it) and goes away by itself. It sits at the bottom right corner of the
// screen's available area, which is right on every desktop, including trays that report no
// geometry of their own.
class NoticeWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr double kOpacity = 200.0 / 255.0;
    // A display time for notices that stay until the user closes them.
    static constexpr int kUntilClosed = -1;

    explicit NoticeWindow(QWidget* parent = nullptr);

    // The operations a notice is built with, in this order.
    void clearItems();
    // displayMs kUntilClosed: the notice stays until its close item is clicked.
    void setTiming(int animationMs, int displayMs);
    void addItem(const NoticeItem& item);
    void setBackground(const QPixmap& background);
    void setNoticeSize(const QSize& size);
    // Shows the notice (replacing one already showing) and starts its timing.
    void showNotice();
    // Closes the notice now.
    void dismiss();

    const QVector<NoticeItem>& items() const { return items_; }
    int animationMs() const { return animationMs_; }
    int displayMs() const { return displayMs_; }
    bool staysUntilClosed() const { return displayMs_ == kUntilClosed; }
    // The picture drawn behind the items (null: the window paints its own).
    const QPixmap& background() const { return background_; }
    // The item under a point of the window, or nullptr.
    const NoticeItem* itemAt(const QPoint& pos) const;

signals:
    // An item with a non-zero id was clicked; the close item (9) also closes the notice.
    void itemClicked(int id);
    // The notice went away (closed, or its time was up).
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeAtCorner();
    void startDisplayTime(int milliseconds);

    QVector<NoticeItem> items_;
    QPixmap background_;
    int animationMs_ = 0;
    int displayMs_ = 0;
    int hoveredId_ = 0;
    QTimer* displayTimer_;
    QPropertyAnimation* fade_;
};

} // namespace pinvara
