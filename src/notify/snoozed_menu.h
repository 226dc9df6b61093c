#pragma once

#include <QMenu>

namespace pinvara {

class Clock;
class ReminderBook;

// The tray's "Snoozed" menu: each reminder put off, with when it comes back, and the two things
// that can be done with it: bring it back now, or cancel it (not reminded again today). Filled
// from the book each time it opens.
class SnoozedMenu : public QMenu {
    Q_OBJECT

public:
    SnoozedMenu(ReminderBook& book, Clock& clock, QWidget* parent = nullptr);

    // Fills the menu from the book (it does so itself before it shows).
    void refill();

private:
    ReminderBook& book_;
    Clock& clock_;
};

} // namespace pinvara
