#pragma once

#include "core/session.h"

#include <QString>

namespace pinvara {

// What start-up needs of the main window; the main window implements it. Keeping it abstract lets
// start-up be tested without the window.
class MainWindowSeam {
public:
    virtual ~MainWindowSeam() = default;
    // The load step: builds the interface, handles the first instance's own command line, counts
    // the start and then shows the window, keeps it hidden, or asks for the user password.
    virtual void load(const SessionStart& start) = 0;
    // A command handed over by a second start, already checked: "note", "show", or the path of an
    // existing ".pvh"/".pvd" file. The main window asks for the user password when one is set.
    virtual void handleHandOver(const QString& command) = 0;
};

} // namespace pinvara
