#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;

namespace pinvara {

// The details of the selected event beside the events list: its date, next occurrence, description,
// rhythm, notice, a closing sentence and the coming occurrences.
class EventDetailsPanel : public QWidget {
    Q_OBJECT
public:
    explicit EventDetailsPanel(QWidget* parent = nullptr);

    // Fills the panel from the event's row; 0 or an unknown id clears it.
    void af_det_ev(qint64 id, const QDate& today);
    qint64 eventId() const { return id_; }

    // The text of a label by its name ("lb_urmatoarea", "lb_ritm", "lb_incheiere", ...).
    QString labelText(const QString& name) const;
    QStringList comingOccurrences() const;

private:
    QLabel* addLabel(const QString& name, bool wrap);

    qint64 id_ = 0;
    QHash<QString, QLabel*> labels_;
    QListWidget* occurrences_ = nullptr;
};

} // namespace pinvara
