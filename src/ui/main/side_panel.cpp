/*
 * Builds a vertical panel of collapsible groups, each a frame with a checkable header button above
 * a body of items. Items are link-like buttons, wrapped labels or any given widget. Groups and
 * items are looked up by string keys; the setters do nothing and the queries return false or empty
 * for unknown keys. The panel and its groups are recoloured from the application palette whenever
 * that palette changes.
 */
#include "ui/main/side_panel.h"

#include "ui/main/palette_colours.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace pinvara {

SidePanel::SidePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vbx"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(6, 6, 6, 6);
    layout_->setSpacing(8);
    // The stretch stays last so that groups pack at the top; addGroup inserts each new group
    // before it.
    layout_->addStretch(1);
    setAutoFillBackground(true);
    applyColours();
}

void SidePanel::applyColours()
{
    // A quiet band that sets the panel apart from the list, in the palette of the desktop.
    const QPalette colours = QApplication::palette();
    // The stored key lets event tell a palette change from the desktop apart from the one
    // setPalette below causes.
    paletteKey_ = colours.cacheKey();
    QPalette pal = colours;
    // darker(106) divides the colour's value by 1.06, a slight shade.
    pal.setColor(QPalette::Window, colours.color(QPalette::Window).darker(106));
    setPalette(pal);
    for (const Group& g : std::as_const(groups_))
        colourGroup(g, colours);
}

void SidePanel::colourGroup(const Group& g, const QPalette& colours)
{
    QPalette framePalette = colours;
    // The frame fills with Base, the list background, rather than the panel's darker Window.
    framePalette.setColor(QPalette::Window, colours.color(QPalette::Base));
    g.frame->setPalette(framePalette);
    // A tint of the selection colour over the list background: light on a light palette and dark
    // on a dark one, so the title's text colour reads on it in both.
    QPalette headerPalette = colours;
    const QColor headerColour = header_background(colours);
    headerPalette.setColor(QPalette::Button, headerColour);
    headerPalette.setColor(QPalette::Window, headerColour);
    g.header->setPalette(headerPalette);
}

bool SidePanel::event(QEvent* event)
{
    // The base handler runs first and its result is returned unchanged; recolouring is only a side
    // effect.
    const bool handled = QWidget::event(event);
    // A window hears of a new application palette, its children of their changed palette; the
    // panel's own palette changes as it is recoloured, hence the check that the desktop's changed.
    const QEvent::Type type = event->type();
    if ((type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange) &&
        QApplication::palette().cacheKey() != paletteKey_)
        applyColours();
    return handled;
}

SidePanel::Group* SidePanel::group(const QString& key)
{
    auto found = groups_.find(key);
    return found == groups_.end() ? nullptr : &found.value();
}

void SidePanel::addGroup(const QString& key, const QString& title, const QIcon& icon)
{
    Group g;
    g.frame = new QWidget(this);
    g.frame->setObjectName(QStringLiteral("group_") + key);
    g.frame->setAutoFillBackground(true);

    auto* frameLayout = new QVBoxLayout(g.frame);
    frameLayout->setContentsMargins(0, 0, 0, 4);
    frameLayout->setSpacing(0);

    g.header = new QToolButton(g.frame);
    g.header->setObjectName(QStringLiteral("header_") + key);
    g.header->setText(title);
    g.header->setIcon(icon);
    g.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    g.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g.header->setAutoRaise(true);
    g.header->setCheckable(true);
    // Groups start expanded; the toggled connection below ties the body's visibility to this check
    // state.
    g.header->setChecked(true);
    QFont bold = g.header->font();
    bold.setBold(true);
    g.header->setFont(bold);
    g.header->setAutoFillBackground(true);
    colourGroup(g, QApplication::palette());
    // With Window as its background role, the header fills with the tint that colourGroup put into
    // Window.
    g.header->setBackgroundRole(QPalette::Window);
    frameLayout->addWidget(g.header);

    g.body = new QWidget(g.frame);
    g.bodyLayout = new QVBoxLayout(g.body);
    g.bodyLayout->setContentsMargins(8, 4, 6, 2);
    g.bodyLayout->setSpacing(1);
    frameLayout->addWidget(g.body);

    QWidget* body = g.body;
    connect(g.header, &QToolButton::toggled, body, &QWidget::setVisible);

    // count() - 1 is the position of the trailing stretch, so each new group goes below the
    // earlier ones and above the stretch.
    layout_->insertWidget(layout_->count() - 1, g.frame);
    // A repeated key replaces the map entry, but the earlier frame stays in the layout and
    // groupOrder_ lists the key twice.
    groups_.insert(key, g);
    groupOrder_ << key;
}

void SidePanel::addItem(const QString& groupKey, const QString& key, const QString& caption,
                        const QIcon& icon)
{
    Group* g = group(groupKey);
    if (!g)
        return;
    auto* button = new QToolButton(g->body);
    button->setObjectName(QStringLiteral("item_") + key);
    button->setText(caption);
    button->setIcon(icon);
    // A null icon gives a text-only button, so no empty icon space is left.
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Links rather than buttons: underlined under the mouse, and framed when the keyboard is on them
    // (a border-less style sheet would otherwise hide where the focus is).
    button->setStyleSheet(
        QStringLiteral("QToolButton { text-align: left; border: 1px solid transparent; padding: 0px 1px; }"
                       "QToolButton:hover { text-decoration: underline; }"
                       "QToolButton:focus { border: 1px dotted palette(text); }"));
    // The key is emitted rather than the caption, so setItemText can change captions without
    // affecting the handlers.
    connect(button, &QToolButton::clicked, this, [this, key] { emit itemClicked(key); });
    g->bodyLayout->addWidget(button);
    // Every item starts shown; items_ holds all three kinds, so reusing a key in any group
    // replaces the earlier entry.
    items_.insert(key, Item{button, true});
}

void SidePanel::addTextItem(const QString& groupKey, const QString& key, const QString& text)
{
    Group* g = group(groupKey);
    if (!g)
        return;
    auto* label = new QLabel(text, g->body);
    label->setObjectName(QStringLiteral("item_") + key);
    label->setWordWrap(true);
    label->setContentsMargins(4, 2, 2, 2);
    g->bodyLayout->addWidget(label);
    items_.insert(key, Item{label, true});
}

void SidePanel::addWidgetItem(const QString& groupKey, const QString& key, QWidget* widget)
{
    Group* g = group(groupKey);
    if (!g || !widget)
        return;
    // Reparenting into the body makes the group own the widget and delete it along with the panel.
    widget->setParent(g->body);
    // A name set by the caller is kept; only an unnamed widget gets "item_" plus its key.
    widget->setObjectName(widget->objectName().isEmpty() ? QStringLiteral("item_") + key
                                                         : widget->objectName());
    g->bodyLayout->addWidget(widget);
    items_.insert(key, Item{widget, true});
}

void SidePanel::setGroupTitle(const QString& key, const QString& title)
{
    if (Group* g = group(key))
        g->header->setText(title);
}

void SidePanel::setItemText(const QString& key, const QString& text)
{
    // value() yields a default Item with a null widget for an unknown key, so both casts fail and
    // nothing changes.
    QWidget* w = items_.value(key).widget;
    if (auto* button = qobject_cast<QToolButton*>(w))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
}

QString SidePanel::itemText(const QString& key) const
{
    QWidget* w = items_.value(key).widget;
    if (auto* button = qobject_cast<QToolButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    // Empty for unknown keys and for items added as plain widgets.
    return QString();
}

void SidePanel::setGroupShown(const QString& key, bool shown)
{
    if (Group* g = group(key)) {
        // shown records the requested state apart from isVisible, which is also false while the
        // whole panel is hidden.
        g->shown = shown;
        g->frame->setVisible(shown);
    }
}

void SidePanel::setItemShown(const QString& key, bool shown)
{
    auto found = items_.find(key);
    if (found == items_.end())
        return;
    found->shown = shown;
    found->widget->setVisible(shown);
}

bool SidePanel::isGroupShown(const QString& key) const
{
    auto found = groups_.constFind(key);
    return found != groups_.constEnd() && found->shown;
}

bool SidePanel::isItemShown(const QString& key) const
{
    auto found = items_.constFind(key);
    return found != items_.constEnd() && found->shown;
}

void SidePanel::setGroupExpanded(const QString& key, bool expanded)
{
    // Changing the check state shows or hides the body through the toggled connection made in
    // addGroup; setting the current state emits nothing.
    if (Group* g = group(key))
        g->header->setChecked(expanded);
}

bool SidePanel::isGroupExpanded(const QString& key) const
{
    auto found = groups_.constFind(key);
    // Expanded means only that the header is checked, whether or not the group itself is shown.
    return found != groups_.constEnd() && found->header->isChecked();
}

} // namespace pinvara
