#pragma once

#include "app/data_changes.h"

#include <QDate>
#include <QObject>

namespace pinvara {

class Clock;

// Owns the upcoming list (the table curent): it alone rebuilds it, for today, whenever an announced
// change concerns what it lists, and then says so. The month calendar, status bar, soon list, tray,
// notices and wallpaper follow `changed`; none of them writes the list.
class UpcomingList : public QObject {
    Q_OBJECT
public:
    // The kinds of data the list is built from (notes are not in it).
    static constexpr DataKinds kFedBy = DataKind::Contacts | DataKind::Holidays | DataKind::Events |
                                        DataKind::Tasks | DataKind::Settings | DataKind::Today;

    UpcomingList(Clock& clock, DataChanges& changes, QObject* parent = nullptr);

    // Rebuilds the list for `day` and emits changed(); a database that fails is logged and leaves
    // the list as it was, unannounced.
    void rebuild(const QDate& day);
    // For today, by the clock.
    void rebuild();

    // The day the list was last built for (invalid before the first build).
    QDate day() const { return day_; }
    // How many times it was built (tests, diagnostics).
    int rebuilds() const { return rebuilds_; }

signals:
    void changed();

private:
    Clock& clock_;
    QDate day_;
    int rebuilds_ = 0;
};

} // namespace pinvara
