/*
 * Keeps each status pane's wanted text apart from its label. setText records the text and marks it
 * pending, and the label gets it at once only while the window is visible. An event filter on the
 * window applies pending texts and fixes held sizes on each Show event. apply counts every real
 * label change in labelUpdates_.
 */
#include "ui/main/status_panes.h"

#include <QEvent>
#include <QLabel>

namespace pinvara {

StatusPanes::StatusPanes(QWidget* window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
}

void StatusPanes::add(StatusPane id, QLabel* label)
{
    Pane pane;
    pane.label = label;
    pane.text = label->text();
    // Adding an id a second time replaces the earlier pane.
    panes_.insert(int(id), pane);
}

void StatusPanes::holdSize(StatusPane id)
{
    auto found = panes_.find(int(id));
    if (found != panes_.end())
        found->holdSize = true;
}

void StatusPanes::setText(StatusPane id, const QString& text)
{
    auto found = panes_.find(int(id));
    if (found == panes_.end())
        return;
    Pane& pane = found.value();
    // A repeated text is ignored unless it is still waiting to be put in.
    if (pane.text == text && !pane.pending)
        return;
    pane.text = text;
    pane.pending = true;
    if (window_->isVisible())
        apply(pane);
}

QString StatusPanes::shownText(StatusPane id) const
{
    const QLabel* pane = label(id);
    return pane ? pane->text() : QString();
}

QLabel* StatusPanes::label(StatusPane id) const
{
    const auto found = panes_.constFind(int(id));
    return found == panes_.constEnd() ? nullptr : found->label;
}

bool StatusPanes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Show) {
        for (Pane& pane : panes_) {
            // The window is laid out before it is shown: the pane has its place in the bar.
            if (pane.holdSize && !pane.label->size().isEmpty()) {
                pane.label->setFixedSize(pane.label->size());
                pane.holdSize = false;
            }
            if (pane.pending)
                apply(pane);
        }
    }
    return QObject::eventFilter(watched, event);
}

void StatusPanes::apply(Pane& pane)
{
    pane.pending = false;
    if (pane.label->text() == pane.text)
        return;
    // Measured before the text changes: a label whose minimum and maximum sizes match counts as
    // fixed. Example: a fixed 60-pixel pane given a text that asks for 72 pixels becomes 72 wide
    // and stays that wide.
    const bool fixed = pane.label->minimumSize() == pane.label->maximumSize();
    pane.label->setText(pane.text);
    ++labelUpdates_;
    // A text wider than a fixed pane widens it; narrower texts keep the width.
    if (fixed && pane.label->sizeHint().width() > pane.label->maximumWidth())
        pane.label->setFixedWidth(pane.label->sizeHint().width());
}

} // namespace pinvara
