#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <concepts>
#include <functional>

namespace pinvara {

// The menus of the menu bar, in their order.
enum class Menu { None, File, Operations, Records, Settings, Help };

// Where a command sits in the menu bar. The entries of a menu follow their order; a separator
// parts the entries whose orders differ in the hundreds, so a feature left out of a build leaves
// no empty group behind.
struct MenuPlace {
    Menu menu = Menu::None;
    int order = 0;
};

// What a command does; it takes the command's parameter (a month, a record id, a file) or not.
class CommandHandler {
public:
    CommandHandler() = default;
    template <typename Run>
    requires(!std::same_as<Run, CommandHandler> && std::invocable<Run&, const QString&>)
        CommandHandler(Run run)
        : run_(std::move(run))
    {
    }
    template <typename Run>
    requires(std::invocable<Run&> && !std::invocable<Run&, const QString&>) CommandHandler(Run run)
        : run_([run = std::move(run)](const QString&) mutable { run(); })
    {
    }

    explicit operator bool() const { return bool(run_); }
    void operator()(const QString& parameter) const { run_(parameter); }

private:
    std::function<void(const QString&)> run_;
};

// One command as the feature that carries it out declares it, once: the main window builds its
// action, its menu entry and its shortcut from this, the context menus take its icon, and the
// dispatcher runs its handler.
struct Command {
    int id = 0;
    const char* caption = ""; // language key of its caption; empty when the places it shows in say it
    const char* text = "";    // a caption that is not translated ("Bug report")
    const char* icon = "";    // its 16 x 16 icon file; empty for none
    // Members of class type carry an initializer so that a declaration may name only what it has.
    MenuPlace menu{};
    QKeySequence keys{};
    bool checkable = false;
    // Empty for an entry that only lends its icon to a submenu.
    CommandHandler run{};
    // Whether it may run now; empty: always (the search commands run only with a search text).
    std::function<bool()> enabled{};
};

// The declared commands by their numeric id. Each feature adds its own (the window, the lists, the
// calendar, the search area, the features above the window); the dispatcher only looks the id up.
class CommandRegistry {
public:
    using Handler = CommandHandler;
    using Condition = std::function<bool()>;

    // A second declaration of the same id replaces the first (a test may put a fake in place).
    void add(Command command);
    void add(const QList<Command>& commands);
    // A command that only runs: no caption, icon or place of its own.
    void add(int id, Handler handler, Condition enabled = {});

    // The declaration of an id; nullptr when none was made.
    const Command* find(int id) const;
    // Declared with a handler: some feature carries it out.
    bool contains(int id) const;
    // Carried out and its condition holds (a command without a condition always may run).
    bool isEnabled(int id) const;
    // Runs the command; false when no feature carries it out or its condition does not hold.
    bool execute(int id, const QString& parameter = QString()) const;
    // The declared ids, ascending.
    QList<int> ids() const;

private:
    QHash<int, Command> commands_;
};

} // namespace pinvara
