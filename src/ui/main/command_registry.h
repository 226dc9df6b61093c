#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace pinvara {

// The handlers of the program's commands by their numeric id. Each feature fills in its own
// commands (the window, the lists, the calendar, the search area, ...); the dispatcher only looks
// the id up. A command may carry a condition that keeps it from running (the search commands
// while the search box is empty).
class CommandRegistry {
public:
    using Handler = std::function<void(const QString& parameter)>;
    using Condition = std::function<bool()>;

    // Registers the handler of a command id; a second registration of the same id replaces the
    // first (a test may put a fake in place).
    void add(int id, Handler handler, Condition enabled = {});
    // A handler that takes no parameter.
    void add(int id, std::function<void()> handler, Condition enabled = {});

    bool contains(int id) const { return commands_.contains(id); }
    // Registered and its condition holds (a command without a condition always may run).
    bool isEnabled(int id) const;
    // Runs the command; false when no feature registered it or its condition does not hold.
    bool execute(int id, const QString& parameter = QString()) const;
    // The registered ids, ascending.
    QList<int> ids() const;

private:
    struct Command {
        Handler run;
        Condition enabled;
    };
    QHash<int, Command> commands_;
};

} // namespace pinvara
