/*
 * Drives program start in a fixed order. It claims the single instance, and a second start only
 * hands its command line over and exits. The first instance then writes the log header, creates
 * the user folder on a first run, reads the settings and the language, makes the first-start
 * choices, runs the after-setup installers, prepares the database and finally builds the main
 * window. Messages from later starts arrive through receive; until the main window exists they
 * wait in waiting_ and are delivered once it is loaded. start_ collects what the main window's
 * load step needs.
 */
#include "startup.h"

#include "after_setup.h"
#include "first_start_choices.h"
#include "hand_over.h"
#include "main_window_seam.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/session_end.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/autostart.h"
#include "platform/single_instance.h"
#include "platform/system_memory.h"
#include "store/connection.h"
#include "store/page_conversion.h"
#include "store/schema_check.h"
#include "store/user_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace pinvara {

namespace {
const QString kSeparator(55, '=');
} // namespace

Startup::Startup(StartupUi& ui, SingleInstance& instance, MainWindowFactory createMainWindow, QObject* parent)
    : QObject(parent), ui_(ui), instance_(instance), createMainWindow_(std::move(createMainWindow))
{
}

Startup::~Startup() = default;

StartupResult Startup::Main(const QStringList& arguments)
{
    start_ = SessionStart{};
    start_.arguments = arguments;
    start_.startupWord = has_argument(arguments, "startup");

    // The "log" folder beside the program switches the debug window on.
    start_.debugWindow = QFileInfo(QDir(paths::logDir()).filePath("log")).isDir();
    if (start_.debugWindow)
        ui_.showLogWindow();

    // Taken before the claim, because writeSessionHeader prints this time.
    session().start = appClock().now();

    const SingleInstance::Role role = instance_.claim();
    if (role == SingleInstance::Role::Second) {
        int exitCode = 0;
        handOverToRunningInstance(arguments, &exitCode);
        // A second start never runs the rest; the exit code says whether the running instance
        // acknowledged.
        return {false, exitCode};
    }
    connect(&instance_, &SingleInstance::connectionOpened, this, [] { log("link dde deschis"); });
    connect(&instance_, &SingleInstance::messageReceived, this, &Startup::receive);
    connect(&instance_, &SingleInstance::connectionRefused, this,
            [](const QString& reason) { log(log_line("Conexiune refuzata: " + reason)); });
    // The claim is released through this callback, which is set only for the instance that owns
    // it.
    set_session_release([this] { instance_.release(); });

    writeSessionHeader();
    // Without a lock the start goes on as a first instance and only logs the lock path.
    if (role == SingleInstance::Role::Unavailable)
        log(log_line("Nu pot verifica daca programul ruleaza deja: " + instance_.lockPath()));

    if (start_.startupWord) {
        log(log_line("Pornire silentioasa"));
    } else {
        ui_.showSplash();
    }

    if (!firstRunCheck())
        return {false, 1};

    ui_.setSplashText("Reading program settings");
    read_settings();
    // The folder chosen by firstRunCheck replaces whatever read_settings loaded.
    settings().user_dir = userDir_;

    ui_.setSplashText("Reading language file");
    const QString languageFile = settings().language + ".xml";
    QString error;
    if (!load_language(languageFile, &error)) {
        ui_.showFatal(error, false);
        return {false, 1};
    }
    choose_code_page_from_language();
    // Must come before install_after_setup, which reads the inst_pvh answer written here and
    // imports that package.
    if (start_.newUserFolder)
        offer_country_holiday_package(desktop_locale(),
                                      [this](const QString& text) { return ui_.askHolidayQuestion(text); });

    install_after_setup(start_.newUserFolder);

    if (!prepareDatabase())
        return {false, 1};

    mainWindow_ = createMainWindow_();
    mainWindow_->load(start_);
    ui_.closeSplash();
    // These are the commands received before the window existed. The list is emptied before they
    // are delivered.
    const QStringList waiting = std::exchange(waiting_, {});
    for (const QString& command : waiting)
        deliver(command);
    return {true, 0};
}

bool Startup::handOverToRunningInstance(const QStringList& arguments, int* exitCode)
{
    const QString command = pending_command(arguments);
    log("initializat trimitere dde");
    const bool acknowledged = instance_.send(command);
    log("am iesit");
    if (acknowledged) {
        *exitCode = 0;
        return true;
    }
    // The running instance did not answer: say so rather than start a second one. The language
    // table is loaded quietly for the one message.
    const QString language = read_registry("language");
    // Without a recorded language, the English file is loaded for the one message.
    languageTable().load(
        paths::programFile((language == kNotFound ? QString("english") : language) + ".xml"));
    ui_.showFatal(lang("msg_instance_no_answer"), true);
    *exitCode = 1;
    return false;
}

void Startup::writeSessionHeader()
{
    const QDateTime now = session().start;
    log("");
    log(kSeparator);
    log("Sesiune pornita " + QLocale().toString(now, "dddd, dd MMMM yyyy, HH:mm:ss"));
    log(kSeparator);
    log(app_title());
    log(app_version_line());
    log(kSeparator);
    const QSize screen = ui_.screenSize();
    session().resolution = QString::number(screen.width()) + "x" + QString::number(screen.height());
    log(log_line("Rezolutia curenta este " + session().resolution));

    MemoryStatus memory;
    if (read_memory_status(&memory)) {
        // Rounded down and then one is added: 4,000,000,000 bytes gives 3814 + 1 = 3815.
        const quint64 megabytes = memory.totalBytes / 1024 / 1024 + 1;
        log(log_line("Detectat " + QString::number(megabytes) + " Mb RAM (" +
                     QString::number(memory.loadPercent) + "% folositi)"));
    }
}

bool Startup::createUserFolderOrStop(const QString& userDir, const QString& key)
{
    QString reason;
    if (create_user_folder(userDir, key, &reason))
        return true;
    log(log_line("Nu am putut crea directorul userului: " + reason));
    ui_.showFatal("Error 101", true);
    return false;
}

bool Startup::firstRunCheck()
{
    // Until the startup value exists in the registry, each start takes the first-run branch.
    if (read_registry("startup") == kNotFound) {
        ui_.setSplashText("Preparing to run Pinvara for the first time");
        choose_first_start_language(desktop_locale(), paths::programDir());
        write_default_settings();
        // No installer on this system: the default start with the desktop is applied here.
        bool ok = false;
        // Reads back the startup value that write_default_settings left; only a parsable true
        // turns autostart on.
        if (parse_bool(read_registry("startup"), &ok) && ok) {
            settings().startup = true;
            apply_autostart_setting();
        }
    }
    const QString configured = read_registry("user_dir");
    userDir_ = user_folder_to_use(configured);
    // user_folder_to_use may return a folder other than the configured one, and that replacement
    // is logged.
    if (configured != kNotFound && configured != userDir_)
        log(log_line("Directorul userului '" + configured + "' nu exista; se foloseste '" + userDir_ + "'"));
    if (!QFileInfo(userDir_).isDir()) {
        log(log_line("Se creeaza o baza de date goala"));
        const QString key = read_registry("db_key");
        // A new folder is created with the registry's db_key, or with kTemplateKey when none is
        // recorded.
        if (!createUserFolderOrStop(userDir_, key == kNotFound ? kTemplateKey : key))
            return false;
        // Read later by the country package offer and by install_after_setup.
        start_.newUserFolder = true;
        log(log_line("Copiat fisierele userului in directorul nou creat '" + userDir_ + "'"));
    }
    return true;
}

bool Startup::prepareDatabase()
{
    const QString userDir = settings().user_dir;
    // The database is closed before its files are removed, swapped or converted.
    close_database();
    // Under the single-instance lock: no other instance can be unpacking into them.
    remove_stale_staging(userDir);
    // True when a replacement database was swapped in; it must pass check_database to be kept.
    bool replaced = swap_replacement_database(userDir);
    // If no database file exists afterwards, the user folder is created again with the settings'
    // key.
    if (!QFileInfo::exists(database_path()) && !createUserFolderOrStop(userDir, settings().db_key))
        return false;
    DatabaseCheck check = check_database();
    if (replaced && check == DatabaseCheck::Usable) {
        keep_replacement_database(userDir);
    } else if (replaced) {
        // A restored database that is damaged, not ours or of another key never costs the user the
        // data they had: it is set aside and the old database comes back.
        replaced = false;
        // When the replacement cannot be set aside, the start stops with the unknown-database
        // error.
        if (!reject_replacement_database(userDir)) {
            ui_.showFatal(lang("err_unknown_database"), true);
            return false;
        }
        ui_.showMessage(lang("msg_restore_rejected"));
        // The old database may be missing as well, so it is recreated just as above.
        if (!QFileInfo::exists(database_path()) && !createUserFolderOrStop(userDir, settings().db_key))
            return false;
        check = check_database();
    }
    start_.replacedDatabase = replaced;
    // Once per database: a converted one is not converted again. A failed conversion leaves the old
    // database in use and the start goes on.
    if (check == DatabaseCheck::Usable && convert_to_large_pages(userDir) == PageConversion::Failed)
        check = check_database();
    // Decides from the last check, which is taken again after a failed large-page conversion so
    // that it describes the database in use.
    switch (check) {
    case DatabaseCheck::Usable:
        return true;
    case DatabaseCheck::Unknown:
        ui_.showFatal(lang("err_unknown_database"), true);
        return false;
    case DatabaseCheck::OldVersion:
        ui_.showFatal(lang("err_old_database"), true);
        return false;
    }
    // Reached only for a value outside the three cases.
    return false;
}

void Startup::receive(const QString& message)
{
    log("link dde >> am primit: " + loggable_text(message));
    // Messages that fail the check are logged in loggable form and dropped.
    if (!is_acceptable_hand_over(message)) {
        log(log_line("Comanda ignorata: '" + loggable_text(message) + "'"));
        return;
    }
    // Until Main has built the main window, accepted messages wait in waiting_.
    if (!mainWindow_) {
        waiting_ << message;
        return;
    }
    deliver(message);
}

void Startup::deliver(const QString& command)
{
    // The main window keeps every command from outside behind the user password: asking here too
    // would ask twice.
    mainWindow_->handleHandOver(command);
}

} // namespace pinvara
