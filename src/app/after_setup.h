#pragma once

#include <QString>

#include <functional>

namespace pinvara {

// The work of the first run after an installation that belongs to the exchange layer, which
// registers it: unpacking the program's sample database into the user folder (and bringing its
// sample dates near today), and importing a holiday package of the program's "pvh" folder. Until
// they are registered, the first run keeps the empty database and the package setting as it is.
struct AfterSetupInstallers {
    std::function<bool()> installSampleDatabase;
    std::function<bool(const QString& packagePath)> installHolidayPackage;
};
void set_after_setup_installers(AfterSetupInstallers installers);

// First run after an installation: decides it from run_since_last_install and whether this start
// created the user folder, runs the registered installers, and logs what it found.
void install_after_setup(bool newUserFolder);

} // namespace pinvara
