/*
 * Runs the first-run work once per installation. The registry flag run_since_last_install stops it
 * on later starts, and the installers set through set_after_setup_installers supply the sample
 * database and the holiday package import.
 */
#include "after_setup.h"

#include "core/app_paths.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"

#include <QDir>

namespace pinvara {

namespace {
// Empty until set, so each installer is tested before it is called.
AfterSetupInstallers registered;

// A missing or unparsable value counts as false.
bool readFlag(const QString& name)
{
    bool ok = false;
    const bool value = parse_bool(read_registry(name), &ok);
    return ok && value;
}
} // namespace

void set_after_setup_installers(AfterSetupInstallers installers)
{
    registered = std::move(installers);
}

void install_after_setup(bool newUserFolder)
{
    if (readFlag("run_since_last_install")) {
        log(log_line("Verificat daca este prima rulare dupa install (nu este)"));
        return;
    }
    if (!newUserFolder) {
        // An existing user folder survived a reinstallation: its data stays as it is.
        log(log_line("Verificat daca este prima rulare dupa install (este insa a fost reinstall)"));
        write_registry("run_since_last_install", bool_text(true));
        return;
    }
    log(log_line("Verificat daca este prima rulare dupa install (este)"));
    if (registered.installSampleDatabase && registered.installSampleDatabase())
        log(log_line("Am instalat sample database"));
    // Written whether or not the sample database was installed, so later starts return at the
    // first test.
    write_registry("run_since_last_install", bool_text(true));

    const QString package = read_registry("inst_pvh");
    if (package == kNotFound || package.isEmpty() || package == "none" || !registered.installHolidayPackage)
        return;
    // Only a plain file name of the program's own "pvh" folder.
    if (package.contains('/') || package.contains('\\') || package.contains(".."))
        return;
    if (registered.installHolidayPackage(QDir(paths::programFile("pvh")).filePath(package))) {
        // Cleared only after a successful import; a failed one leaves the setting as it was.
        write_registry("inst_pvh", QString());
        log(log_line("Am instalat pvh: " + package));
    }
}

} // namespace pinvara
