#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace pinvara {

// The collapsible groups on the left of the main window. Groups and items are known by string
// keys ("SUM", "TCONT", ...); clicking an item reports its key.
class SidePanel : public QWidget {
    Q_OBJECT
public:
    explicit SidePanel(QWidget* parent = nullptr);

    void addGroup(const QString& key, const QString& title, const QIcon& icon = QIcon());
    // A clickable item with a caption.
    void addItem(const QString& groupKey, const QString& key, const QString& caption,
                 const QIcon& icon = QIcon());
    // A text item that wraps and is not clickable (the update status).
    void addTextItem(const QString& groupKey, const QString& key, const QString& text);
    // An item that hosts a widget of its own (the month calendar); the panel takes ownership.
    void addWidgetItem(const QString& groupKey, const QString& key, QWidget* widget);

    void setGroupTitle(const QString& key, const QString& title);
    void setItemText(const QString& key, const QString& text);
    QString itemText(const QString& key) const;
    void setGroupShown(const QString& key, bool shown);
    void setItemShown(const QString& key, bool shown);
    bool isGroupShown(const QString& key) const;
    bool isItemShown(const QString& key) const;
    void setGroupExpanded(const QString& key, bool expanded);
    bool isGroupExpanded(const QString& key) const;
    // The keys of the groups, in order.
    QStringList groupKeys() const { return groupOrder_; }
    // The clickable widget of an item (tests click it).
    QWidget* itemWidget(const QString& key) const { return items_.value(key).widget; }

signals:
    void itemClicked(const QString& key);

protected:
    // The desktop may switch between a light and a dark palette while the program runs.
    bool event(QEvent* event) override;

private:
    struct Group {
        QWidget* frame = nullptr;
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* bodyLayout = nullptr;
        bool shown = true;
    };
    struct Item {
        QWidget* widget = nullptr;
        bool shown = true;
    };
    Group* group(const QString& key);
    // The panel's band, the groups' background and their title bands, from the application palette.
    void applyColours();
    static void colourGroup(const Group& g, const QPalette& colours);

    QVBoxLayout* layout_ = nullptr;
    QHash<QString, Group> groups_;
    QHash<QString, Item> items_;
    QStringList groupOrder_;
    qint64 paletteKey_ = 0; // the application palette the colours were taken from
};

} // namespace pinvara
