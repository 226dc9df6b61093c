#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;

namespace pinvara {

class CommandRegistry;
class ListHost;

// The search area at the right end of the menu bar: the caption, the search box (command 68),
// the buttons of commands 70 (backwards) and 69 (forwards) and the result of the last search.
class SearchArea : public QWidget {
    Q_OBJECT
public:
    SearchArea(ListHost& list, QAction* previous, QAction* next, QWidget* parent = nullptr);

    // Commands 68 (the search text, as the parameter), 69 and 70; the last two run only while the
    // box holds a text.
    void registerCommands(CommandRegistry& commands);

    // The search text without its surrounding blanks.
    QString text() const;
    // Counts the matches of the search text in the list on show (after a change of tab).
    void countAgain();
    void showResult(const QString& text);

signals:
    // The box went from empty to holding a text or back: the search commands change state.
    void searchableChanged(bool searchable);

private:
    void search(int direction);
    void onTextChanged(const QString& text);

    ListHost& list_;
    QLineEdit* box_ = nullptr;
    QAction* clear_ = nullptr;
    QLabel* result_ = nullptr;
    bool searchable_ = false;
};

} // namespace pinvara
