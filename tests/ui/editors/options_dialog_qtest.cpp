// The options dialog as a user meets it: opened with Ctrl+O, every tab showing the stored values,
// a saved change coming back at the next start, cancel changing nothing, and the save steps.
#include "options_window_fixture.h"

#include "app/data_changes.h"
#include "app/upcoming_list.h"
#include "core/clock.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "notify/notice_style.h"
#include "platform/autostart.h"
#include "records/contact_custom_field.h"
#include "records/holiday.h"
#include "store/connection.h"
#include "store/user_password.h"
#include "ui/editors/frm_optiuni.h"
#include "ui/editors/options_feature.h"
#include "ui/editors/wallpaper_redraw.h"
#include "ui/main/command_table.h"
#include "ui/main/file_dialog.h"
#include "ui/main/list_content.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"
#include "ui/main/month_calendar.h"
#include "wallpaper/wallpaper_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Looks up a control of the given type by its object name anywhere under the dialog. A missing
// control aborts the whole run through qFatal with the name in the message, instead of returning
// null, so callers dereference the result without checking.
template <typename T> T* child(QWidget* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Reads a whole file for byte-for-byte comparison. A file that cannot be opened gives an empty
// array, so two reads of a file that does not exist compare equal.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces a line edit's text the way a user would: focus, select all, then type over the
// selection. An empty text cannot be typed, so one Backspace deletes the selection instead.
// Example: a box holding "abc" and type(box, "") leaves "".
void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

} // namespace

// Each test starts from a fresh fixture and the default settings record written by init. The
// settings keyfile lives in config_ for the whole run.
class OptionsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ctrl_o_opens_the_dialog_with_six_tabs();
    void every_tab_shows_the_stored_values();
    void saved_changes_come_back_at_the_next_start();
    void cancel_changes_nothing();
    void passwords_data();
    void passwords();
    void different_passwords_save_nothing();
    void order_lists_name_what_the_contacts_list_does_data();
    void order_lists_name_what_the_contacts_list_does();
    void another_language_asks_for_a_restart();
    void the_code_page_of_packages_is_offered_and_saved();
    void where_notices_show_is_offered_and_saved();
    void browsing_shows_the_free_space();
    void switching_the_wallpaper_off_brings_back_the_users_picture();
    void archive_password_is_chosen_and_comes_back();
    void a_save_announces_the_settings_and_the_readers_follow();
    void the_followers_of_a_setting_need_no_dialog();

private:
    frm_optiuni* openDialog();
    void save(frm_optiuni* dialog);

    // Rebuilt in init and dropped in cleanup, so no window or dialog carries over from one test
    // into the next.
    std::unique_ptr<OptionsWindowFixture> fixture_;
    // Created with the test object and kept until it is destroyed, so every test writes its
    // settings under the same temporary directory.
    QTemporaryDir config_;
};

void OptionsDialogTest::initTestCase()
{
    // Runs once before any test. The options feature is installed before any window executes
    // cmd::Options, and the keyfile settings are pointed at config_.
    install_options_feature();
    use_gnome_keyfile_settings(config_.path());
}

void OptionsDialogTest::init()
{
    // Each test starts from the same stored record. Defaults are written, then read back into
    // settings(). The user folder is then moved to the fixture's folder and the wallpaper is
    // switched off. Only after these changes is the record saved, so a dialog or window built
    // later reads them.
    fixture_ = std::make_unique<OptionsWindowFixture>();
    write_default_settings();
    read_settings();
    settings().user_dir = fixture_->env.userDir();
    settings().wallpaper = false;
    save_settings_record();
}

void OptionsDialogTest::cleanup()
{
    // Releasing the fixture here lets init build a new one for the next test.
    fixture_.reset();
}

frm_optiuni* OptionsDialogTest::openDialog()
{
    // Reuses the window a test has already created, so signal spies attached to that window's
    // children stay valid. Otherwise it creates and loads a window.
    Form0& window = fixture_->window ? *fixture_->window : fixture_->createAndLoad();
    window.execute(cmd::Options);
    // The dialog is looked for as a child of the window once the command has run. If it is not
    // there, the run stops with a fatal message.
    auto* dialog = window.findChild<frm_optiuni*>();
    if (!dialog)
        qFatal("the options dialog did not open");
    return dialog;
}

void OptionsDialogTest::save(frm_optiuni* dialog)
{
    // A save closes and destroys the dialog. The spy is attached before the click so the
    // destruction is recorded. It waits up to 2000 ms, so a save that leaves the dialog open fails
    // here.
    QSignalSpy closed(dialog, &QObject::destroyed);
    child<QPushButton>(dialog, "bt_salveaza")->click();
    QVERIFY(closed.wait(2000));
}

void OptionsDialogTest::ctrl_o_opens_the_dialog_with_six_tabs()
{
    // Ctrl+O is sent as a real key event, so the window must be shown and active first, or the
    // shortcut never reaches it.
    Form0& window = fixture_->createAndLoad();
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Checking the command first means a disabled command fails here, not later as a missing
    // dialog.
    QVERIFY(window.isCommandEnabled(cmd::Options));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    auto* dialog = window.findChild<frm_optiuni*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), lang("men_optiuni"));
    auto* tabs = dialog->findChild<QTabWidget*>();
    // The expected tab order: tab i must show the text of keys[i].
    const QStringList keys{"tab_gen_set",       "tab_alerts",      "tab_misc",
                           "op_cust_tab_title", "op_backup_titlu", "sync_tab"};
    QCOMPARE(tabs->count(), keys.size());
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(tabs->tabText(i), lang(keys[i]));
    // A second Ctrl+O brings the same dialog forward.
    window.execute(cmd::Options);
    // Running the command a second time must not create a second frm_optiuni under the window.
    QCOMPARE(window.findChildren<frm_optiuni*>().size(), 1);
}

void OptionsDialogTest::every_tab_shows_the_stored_values()
{
    // These values are changed in memory only, with no save. The dialog is still expected to show
    // each of them, so it takes its values from settings().
    Settings& s = settings();
    s.clip_azi_timp = 7;
    s.popup_ora_fixa = false;
    s.popup_ora_fixa_timp = 23; // not in the list of 5..60 step 5: still shown
    s.popup_evenimente_timp = 45;
    // A backup interval of 0 is expected to show as the backup box unticked, with the interval
    // list disabled.
    s.backup_interval = 0;
    // Position 3 of the week-start list is the item with the text lang("miercuri").
    s.week_start = 3;
    // Positions count from 0 and the radio buttons are numbered from 1. So 2 checks format_data3,
    // just as format_data1 below stores 0.
    s.format_data = 2;
    // Order 4 lists work, mobile, home, matching "Work, Mobile, Home" at position 4 in the
    // order-list data rows.
    s.phone_order = 4;
    s.nr_zile_avertizare_sarbatori = 6;
    s.language = "romana";
    s.backup_path = fixture_->env.path("no such folder");
    save_contact_custom_field(fixture_->env.db(), {true, "Skype", 2, 1, true});
    frm_optiuni* dialog = openDialog();

    QCOMPARE(child<QComboBox>(dialog, "cb_clip_azi_timp")->currentText(), QString("7"));
    QCOMPARE(child<QComboBox>(dialog, "cb_clip_azi_timp")->count(), 10);
    // 23 is shown even though it lies outside the 5..60 steps. The list is disabled because
    // popup_ora_fixa is false.
    QCOMPARE(child<QComboBox>(dialog, "cb_popup_ora_fixa_timp")->currentText(), QString("23"));
    QVERIFY(!child<QComboBox>(dialog, "cb_popup_ora_fixa_timp")->isEnabled());
    QCOMPARE(child<QComboBox>(dialog, "cb_popup_evenimente_timp")->count(), 40);
    QCOMPARE(child<QComboBox>(dialog, "cb_popup_evenimente_timp")->currentText(), QString("45"));
    QVERIFY(!child<QCheckBox>(dialog, "op_backup_ck_enable")->isChecked());
    QVERIFY(!child<QComboBox>(dialog, "cb_backup_interval")->isEnabled());
    QCOMPARE(child<QComboBox>(dialog, "cb_sapt_incepe")->currentText(), lang("miercuri"));
    QVERIFY(child<QRadioButton>(dialog, "format_data3")->isChecked());
    QCOMPARE(child<QComboBox>(dialog, "cb_phone_order")->currentText(),
             lang("op_ph_work") + ", " + lang("op_ph_mobile") + ", " + lang("op_ph_home"));
    QCOMPARE(child<QComboBox>(dialog, "cb_alarma_sarb")->currentText(), lang("rep_6_zi_inainte"));
    QCOMPARE(child<QComboBox>(dialog, "cb_limba")->currentData().toString(), QString("romana"));
    QCOMPARE(child<QComboBox>(dialog, "cb_limba")->currentText(), QString::fromUtf8("Română"));
    QCOMPARE(child<QComboBox>(dialog, "cb_limba")->count(), 2);
    QVERIFY(child<QCheckBox>(dialog, "op_cust_ck_enable")->isChecked());
    QCOMPARE(child<QLineEdit>(dialog, "tx_custom1")->text(), QString("Skype"));
    QCOMPARE(child<QComboBox>(dialog, "cb_custom1_replace")->currentText(), lang("id_icq"));
    QVERIFY(child<QCheckBox>(dialog, "op_cust_ck_notnull")->isChecked());
    // A backup folder that does not exist is replaced by the user folder, with its free space.
    QCOMPARE(child<QLineEdit>(dialog, "tx_backup_path")->text(),
             QDir::toNativeSeparators(fixture_->env.userDir() + "/"));
    QVERIFY(child<QLabel>(dialog, "lb_spatiu_liber")->text().endsWith(" MB"));
    // The wallpaper box is live on a desktop whose picture can be set.
    QVERIFY(child<QCheckBox>(dialog, "ck_wall")->isEnabled());
}

void OptionsDialogTest::saved_changes_come_back_at_the_next_start()
{
    frm_optiuni* dialog = openDialog();
    // Controls are set through their setters, not clicks. What is tested is that each value the
    // dialog shows reaches the stored record.
    child<QCheckBox>(dialog, "ck_minim")->setChecked(false);
    child<QCheckBox>(dialog, "ck_porn_win")->setChecked(true);
    child<QComboBox>(dialog, "cb_clip_soon_timp")->setCurrentText("9");
    child<QCheckBox>(dialog, "ck_pop_ev")->setChecked(true);
    child<QComboBox>(dialog, "cb_popup_evenimente_timp")->setCurrentText("600");
    child<QComboBox>(dialog, "cb_sapt_incepe")->setCurrentIndex(1);
    child<QRadioButton>(dialog, "format_data1")->setChecked(true);
    child<QComboBox>(dialog, "cb_mail_order")->setCurrentIndex(1);
    child<QCheckBox>(dialog, "op_backup_ck_enable")->setChecked(true);
    child<QComboBox>(dialog, "cb_backup_interval")->setCurrentText("6");
    child<QCheckBox>(dialog, "op_backup_ck_1_copy")->setChecked(false);
    child<QCheckBox>(dialog, "op_cust_ck_enable")->setChecked(true);
    type(child<QLineEdit>(dialog, "tx_custom1"), "Signal");
    child<QComboBox>(dialog, "cb_custom1_replace")->setCurrentIndex(3);
    child<QComboBox>(dialog, "cb_snooze_morning_hour")->setCurrentText("6");
    child<QCheckBox>(dialog, "opt_ore_liniste")->setChecked(true);
    child<QComboBox>(dialog, "cb_quiet_from")->setCurrentText("23");
    child<QComboBox>(dialog, "cb_quiet_to")->setCurrentText("8");
    save(dialog);

    // The next start reads the record from the store.
    settings() = Settings{};
    read_settings();
    const Settings& s = settings();
    QCOMPARE(s.minimize, false);
    QCOMPARE(s.startup, true);
    QCOMPARE(s.clip_soon_timp, 9);
    QCOMPARE(s.popup_evenimente, true);
    QCOMPARE(s.popup_evenimente_timp, 600);
    QCOMPARE(s.week_start, 1);
    // The first radio button, format_data1, stores 0.
    QCOMPARE(s.format_data, 0);
    QCOMPARE(s.mail_order, 1);
    QCOMPARE(s.backup_interval, 6);
    QCOMPARE(s.backup_pastreaza_1_copie, false);
    QCOMPARE(s.snooze_morning_hour, 6);
    QCOMPARE(s.quiet_hours, true);
    QCOMPARE(s.quiet_from, 23);
    QCOMPARE(s.quiet_to, 8);
    // Ticking ck_porn_win must also turn on the desktop autostart, not just set the startup field.
    QVERIFY(autostart_enabled());
    // The custom field lives in the database, not in the settings record, so it is read from
    // there.
    const ContactCustomField field = read_contact_custom_field(fixture_->env.db());
    QCOMPARE(field.custom1_enable, true);
    QCOMPARE(field.custom1, QString("Signal"));
    QCOMPARE(field.custom1_replace, 3);

    // Unticking the backup box stores 0 whatever the list shows.
    dialog = openDialog();
    // The stored 6 is shown again. Unticking the box must still store 0, even while the list keeps
    // showing 6.
    QCOMPARE(child<QComboBox>(dialog, "cb_backup_interval")->currentText(), QString("6"));
    child<QCheckBox>(dialog, "op_backup_ck_enable")->setChecked(false);
    child<QCheckBox>(dialog, "ck_porn_win")->setChecked(false);
    save(dialog);
    QCOMPARE(read_registry("backup_interval"), QString("0"));
    QVERIFY(!autostart_enabled());
}

void OptionsDialogTest::cancel_changes_nothing()
{
    frm_optiuni* dialog = openDialog();
    // Snapshots of the settings file and of the in-memory record, taken before any control is
    // touched.
    const QByteArray before = fileBytes(fixture_->env.settingsFile());
    const Settings record = settings();
    child<QCheckBox>(dialog, "ck_splash")->click();
    type(child<QLineEdit>(dialog, "tx_custom1"), "Changed");
    // Cancelling with changes pending asks a question. The answer is queued before the click so
    // the dialog closes without a real message box.
    MessageBox::setNextAnswer(QMessageBox::Yes); // discard the changes
    QSignalSpy closed(dialog, &QObject::destroyed);
    child<QPushButton>(dialog, "bt_anuleaza")->click();
    QVERIFY(closed.wait(2000));
    // Cancel must leave the settings file byte-identical, the in-memory splash value unchanged,
    // and the custom field in the database empty.
    QCOMPARE(fileBytes(fixture_->env.settingsFile()), before);
    QCOMPARE(settings().splash, record.splash);
    QCOMPARE(read_contact_custom_field(fixture_->env.db()).custom1, QString());
}

void OptionsDialogTest::passwords_data()
{
    QTest::addColumn<QString>("stored"); // the password before, in clear ("" none)
    // Whether the two password boxes are edited at all. When it is true and typed is empty, the
    // boxes are emptied again.
    QTest::addColumn<bool>("touch");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("remove");      // the removal box ticked
    QTest::addColumn<QString>("expected"); // the password after ("" none)
    QTest::newRow("untouched keeps it") << "old secret" << false << "" << false << "old secret";
    // The boxes start empty: emptying them again is no request to remove anything.
    QTest::newRow("emptied boxes keep it") << "old secret" << true << "" << false << "old secret";
    QTest::newRow("the removal box removes it") << "old secret" << false << "" << true << "";
    QTest::newRow("removal wins over typed boxes") << "old secret" << true << "n3w pass" << true << "";
    QTest::newRow("a new one replaces it") << "old secret" << true << "n3w pass" << false << "n3w pass";
    QTest::newRow("a first one is set") << "" << true << "first" << false << "first";
}

void OptionsDialogTest::passwords()
{
    QFETCH(QString, stored);
    QFETCH(bool, touch);
    QFETCH(QString, typed);
    QFETCH(bool, remove);
    QFETCH(QString, expected);
    // The starting password is set and written to the database before the dialog opens, so the
    // dialog starts from it. An empty stored text means no password.
    QVERIFY(set_user_password(stored));
    save_user_password(fixture_->env.db());
    frm_optiuni* dialog = openDialog();
    auto* first = child<QLineEdit>(dialog, "tx_pass1");
    auto* second = child<QLineEdit>(dialog, "tx_pass2");
    // Masked, empty, never holding the password.
    QCOMPARE(first->echoMode(), QLineEdit::Password);
    QCOMPARE(second->echoMode(), QLineEdit::Password);
    QVERIFY(first->text().isEmpty() && second->text().isEmpty());
    // A placeholder is shown only when a password is stored.
    QCOMPARE(first->placeholderText().isEmpty(), stored.isEmpty());
    // Removal has a control of its own, offered only while there is a password to remove.
    auto* removal = child<QCheckBox>(dialog, "ck_sterge_parola");
    QVERIFY(!removal->isHidden());
    QVERIFY(!removal->isChecked());
    // The removal box is always visible but enabled only when there is a stored password.
    QCOMPARE(removal->isEnabled(), !stored.isEmpty());
    QVERIFY(!lang("ck_sterge_parola").isEmpty());
    if (touch) {
        // Typing "x" into both boxes first makes sure both are really edited even when typed is
        // empty. Then the empty row clears them through Backspace.
        type(first, "x");
        type(second, "x");
        type(first, typed);
        type(second, typed);
    }
    if (remove) {
        removal->click();
        // Ticking removal disables both boxes, so whatever they hold no longer counts.
        QVERIFY(!first->isEnabled() && !second->isEnabled());
    }
    save(dialog);
    // The password is reloaded from the database, so the checks reflect what was stored, not what
    // the dialog left in memory.
    load_user_password(fixture_->env.db());
    QCOMPARE(has_user_password(), !expected.isEmpty());
    if (!expected.isEmpty()) {
        // Only a hash is stored, so the expected text is checked by matching against it, not by
        // equality.
        QVERIFY(is_password_hash(settings().user_password));
        QVERIFY(user_password_matches(settings().user_password, expected));
    }
    // Neither the old nor the new clear text may appear in the settings file or in the log. Empty
    // texts are skipped because every file contains an empty string.
    for (const QString& clear : {stored, typed}) {
        if (clear.isEmpty())
            continue;
        QVERIFY(!fileBytes(fixture_->env.settingsFile()).contains(clear.toUtf8()));
        QVERIFY(!fixture_->env.logText().contains(clear));
    }
}

void OptionsDialogTest::different_passwords_save_nothing()
{
    frm_optiuni* dialog = openDialog();
    // The splash change is made too, so the check below shows that a password mismatch blocks the
    // whole save, not only the password.
    const QByteArray before = fileBytes(fixture_->env.settingsFile());
    child<QCheckBox>(dialog, "ck_splash")->click();
    type(child<QLineEdit>(dialog, "tx_pass1"), "one");
    type(child<QLineEdit>(dialog, "tx_pass2"), "two");
    // Answers the error box shown for the mismatch.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    child<QPushButton>(dialog, "bt_salveaza")->click();
    QCOMPARE(MessageBox::lastText(), lang("err_pass"));
    // The dialog stays open after the error, the settings file is unchanged, and no password is
    // set.
    QVERIFY(dialog->isVisible());
    QCOMPARE(fileBytes(fixture_->env.settingsFile()), before);
    QVERIFY(!has_user_password());
}

void OptionsDialogTest::order_lists_name_what_the_contacts_list_does_data()
{
    QTest::addColumn<QString>("list"); // the order list's object name
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown"); // what a contact with every field filled shows
    // The label at each position of the phone list. The matching entry of firstPhone is the number
    // a contact with all three numbers shows. Example: position 2 is "Home, Mobile, Work", so
    // "home no" is shown.
    const QStringList phones = {"Mobile, Home, Work", "Mobile, Work, Home", "Home, Mobile, Work",
                                "Home, Work, Mobile", "Work, Mobile, Home", "Work, Home, Mobile"};
    const QStringList firstPhone = {"mobile no", "mobile no", "home no", "home no", "work no", "work no"};
    // One row per position, six in all. Three phone kinds give six possible orders.
    for (int i = 0; i < 6; ++i)
        QTest::addRow("phone %d", i) << "cb_phone_order" << i << phones[i] << firstPhone[i];
    QTest::newRow("mail 0") << "cb_mail_order" << 0 << "E-mail, Postal address"
                            << "a@example.org";
    QTest::newRow("mail 1") << "cb_mail_order" << 1 << "Postal address, E-mail"
                            << "Main street 1";
}

void OptionsDialogTest::order_lists_name_what_the_contacts_list_does()
{
    QFETCH(QString, list);
    QFETCH(int, position);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    frm_optiuni* dialog = openDialog();
    auto* box = dialog->findChild<QComboBox*>(list);
    QVERIFY(box);
    // Six phone orders and two mail orders are offered.
    QCOMPARE(box->count(), list == "cb_phone_order" ? 6 : 2);
    QCOMPARE(box->itemText(position), label);
    // The stored position does to the contacts list what its label says.
    const QString result = list == "cb_phone_order"
                               ? choose_phone("home no", "mobile no", "work no", position).number
                               : choose_address("a@example.org", "Main street 1", position).text;
    QCOMPARE(result, shown);
}

void OptionsDialogTest::another_language_asks_for_a_restart()
{
    frm_optiuni* dialog = openDialog();
    auto* languages = child<QComboBox>(dialog, "cb_limba");
    // English is the language of the default record written in init.
    QCOMPARE(languages->currentData().toString(), QString("english"));
    // Captured before the save, so the text can be compared once the language has changed.
    const QString shownBefore = child<QCheckBox>(dialog, "ck_wall")->text();
    languages->setCurrentIndex(languages->findData("romana"));
    // Answers the restart message shown after saving another language.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    save(dialog);
    QCOMPARE(MessageBox::lastText(), lang("msg_restart_language"));
    QCOMPARE(read_registry("language"), QString("romana"));
    // The texts of this run stay English until the next start.
    QCOMPARE(lang("ck_wall"), shownBefore);
}

void OptionsDialogTest::the_code_page_of_packages_is_offered_and_saved()
{
    // The code page is stored before the dialog opens, so the dialog shows it as the current
    // choice.
    settings().code_page = 1252;
    save_settings_record();
    frm_optiuni* dialog = openDialog();
    auto* codePages = child<QComboBox>(dialog, "cb_code_page");
    QCOMPARE(codePages->currentData().toInt(), 1252);
    QCOMPARE(codePages->currentText(), lang("cp_1252"));
    // Each of the three code pages is offered. The failure message names the missing one.
    for (int codePage : {1250, 1251, 1252})
        QVERIFY2(codePages->findData(codePage) >= 0, qPrintable(QString::number(codePage)));
    codePages->setCurrentIndex(codePages->findData(1250));
    save(dialog);
    QCOMPARE(settings().code_page, 1250);
    QCOMPARE(read_registry("code_page"), QString("1250"));

    // A code page set by hand outside the list stays chosen.
    settings().code_page = 437;
    dialog = openDialog();
    QCOMPARE(child<QComboBox>(dialog, "cb_code_page")->currentData().toInt(), 437);
    save(dialog);
    QCOMPARE(read_registry("code_page"), QString("437"));
}

void OptionsDialogTest::where_notices_show_is_offered_and_saved()
{
    // A first start leaves the choice to the program.
    QCOMPARE(settings().notice_style, int(NoticeStyle::Automatic));
    frm_optiuni* dialog = openDialog();
    auto* styles = child<QComboBox>(dialog, "cb_notice_style");
    QCOMPARE(styles->accessibleName(), lang("op_notice_style"));
    // Three styles are offered, and automatic is the default one.
    QCOMPARE(styles->count(), 3);
    QCOMPARE(styles->currentText(), lang("op_notice_style_auto"));
    styles->setCurrentIndex(styles->findData(int(NoticeStyle::Popup)));
    QCOMPARE(styles->currentText(), lang("op_notice_style_popup"));
    save(dialog);
    QCOMPARE(settings().notice_style, int(NoticeStyle::Popup));
    // The popup style is stored as the number 2.
    QCOMPARE(read_registry("notice_style"), QString("2"));

    dialog = openDialog();
    styles = child<QComboBox>(dialog, "cb_notice_style");
    QCOMPARE(styles->currentData().toInt(), int(NoticeStyle::Popup));
    styles->setCurrentIndex(styles->findData(int(NoticeStyle::Desktop)));
    save(dialog);
    // A restart after the second save shows the desktop style came from the store.
    settings() = Settings{};
    read_settings();
    QCOMPARE(settings().notice_style, int(NoticeStyle::Desktop));
}

void OptionsDialogTest::browsing_shows_the_free_space()
{
    frm_optiuni* dialog = openDialog();
    const QString folder = fixture_->env.path("documents");
    // The folder is answered with a trailing slash. The box shows it without the slash, in native
    // separators.
    FileDialog::setNextAnswer(folder + "/");
    child<QPushButton>(dialog, "op_backup_cmd_browse")->click();
    QCOMPARE(child<QLineEdit>(dialog, "tx_backup_path")->text(), QDir::toNativeSeparators(folder));
    const QString freeText = child<QLabel>(dialog, "lb_spatiu_liber")->text();
    QVERIFY(freeText.startsWith(lang("op_backup_lb_spatiu liber") + " "));
    // The free space is shown with two decimals, followed by MB.
    QVERIFY(QRegularExpression(" \\d+\\.\\d\\d MB$").match(freeText).hasMatch());
    save(dialog);
    QCOMPARE(read_registry("backup_path"), QDir::toNativeSeparators(folder));
}

void OptionsDialogTest::switching_the_wallpaper_off_brings_back_the_users_picture()
{
    // A real picture is made the desktop picture first, so the later restore can be checked
    // against it.
    const QString userPicture = fixture_->env.path("meadow.png");
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(qRgb(10, 120, 40));
    QVERIFY(photo.save(userPicture));
    QVERIFY(set_gsettings_picture(userPicture));
    Form0& window = fixture_->createAndLoad();
    auto* redraw = window.findChild<WallpaperRedraw*>();
    // The spy is attached before the wallpaper is switched on, so the first drawing run is
    // recorded.
    QSignalSpy runs(redraw, &WallpaperRedraw::finished);

    // The draw command is disabled while the wallpaper is off, as init stored it.
    QVERIFY(!window.isCommandEnabled(cmd::DrawWallpaper));
    frm_optiuni* dialog = openDialog();
    child<QCheckBox>(dialog, "ck_wall")->setChecked(true);
    save(dialog);
    QVERIFY(window.isCommandEnabled(cmd::DrawWallpaper));
    // Waits up to 10000 ms for the drawing run. The desktop then shows the composed file from the
    // user folder.
    QVERIFY(runs.wait(10000));
    QCOMPARE(runs.takeFirst().at(0).value<WallpaperOutcome::Result>(), WallpaperOutcome::Result::Drawn);
    QCOMPARE(gsettings_picture(), wallpaper_files(settings().user_dir).composed);

    dialog = openDialog();
    QVERIFY(child<QCheckBox>(dialog, "ck_wall")->isChecked());
    child<QCheckBox>(dialog, "ck_wall")->setChecked(false);
    // Cleared before the save, so only runs after the switch-off are counted.
    runs.clear();
    save(dialog);
    // A check of the scheduler may run in between; the removal is the run that ends last.
    for (int i = 0; i < 50 && (runs.isEmpty() || redraw->busy()); ++i)
        runs.wait(200);
    QVERIFY(!runs.isEmpty());
    // The last run restores the user's own picture, and the command is disabled again.
    QCOMPARE(runs.last().at(0).value<WallpaperOutcome::Result>(), WallpaperOutcome::Result::Restored);
    QCOMPARE(gsettings_picture(), userPicture);
    QCOMPARE(read_registry("wallpaper"), QString("False"));
    QVERIFY(!window.isCommandEnabled(cmd::DrawWallpaper));
}

// The archive password starts as the built-in one, can be replaced, comes back at the next start,
// and the built-in one can be chosen again; the warning says what the built-in one is worth.
void OptionsDialogTest::archive_password_is_chosen_and_comes_back()
{
    frm_optiuni* dialog = openDialog();
    auto* box = child<QLineEdit>(dialog, "tx_archive_password");
    // The built-in password is shown, but masked.
    QCOMPARE(box->text(), kDefaultArchivePassword);
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QLabel>(dialog, "op_parola_arhiva_avert")->text(), lang("op_parola_arhiva_avert"));
    type(box, "my own archive secret");
    save(dialog);
    settings() = Settings{};
    read_settings();
    QCOMPARE(settings().archive_password, QString("my own archive secret"));

    dialog = openDialog();
    box = child<QLineEdit>(dialog, "tx_archive_password");
    QCOMPARE(box->text(), QString("my own archive secret"));
    // The button puts the built-in password back into the box; the save then stores it.
    child<QPushButton>(dialog, "op_parola_arhiva_implicita")->click();
    QCOMPARE(box->text(), kDefaultArchivePassword);
    save(dialog);
    settings() = Settings{};
    read_settings();
    QCOMPARE(settings().archive_password, kDefaultArchivePassword);

    // An emptied box is no password at all: the built-in one is kept.
    dialog = openDialog();
    // Emptying the box and saving must leave the built-in password in the store.
    type(child<QLineEdit>(dialog, "tx_archive_password"), "");
    save(dialog);
    QCOMPARE(read_registry("archive_password"), kDefaultArchivePassword);
}

void OptionsDialogTest::a_save_announces_the_settings_and_the_readers_follow()
{
    // The fake clock is installed before the window loads, so the upcoming list is computed from
    // it.
    FakeClock clock(QDateTime(QDate(2007, 3, 6), QTime(10, 0)));
    setAppClock(&clock);
    Database& db = fixture_->env.db();
    delete_all_holidays(db);
    Holiday fair;
    fair.denumire = "Spring fair";
    // The holiday lies two days after the fake clock's day.
    fair.data = QDate(2000, 3, 8); // in two days
    fair.random = "-";
    insert_holiday(db, fair);
    // With a warning window of one day, the holiday two days away is not yet coming up, as the
    // status checks below show.
    settings().nr_zile_avertizare_sarbatori = 1;
    settings().popup_evenimente = false;
    save_settings_record();
    Form0& window = fixture_->createAndLoad();
    window.selectTab(kTabSoon);
    QCOMPARE(window.statusText(), QString("Nothing coming up"));
    QCOMPARE(window.paneText(StatusPane::Popups), QString());
    // The build count is taken once the window has settled, so only builds caused by the save are
    // counted.
    const int builds = window.upcomingList()->rebuilds();

    // Attached before the dialog opens, so the announcement of the save is counted.
    QSignalSpy announced(&data_changes(), &DataChanges::changed);
    frm_optiuni* dialog = openDialog();
    // This position is expected to widen the warning window enough to take in the holiday.
    child<QComboBox>(dialog, "cb_alarma_sarb")->setCurrentIndex(4);
    child<QCheckBox>(dialog, "ck_pop_ev")->setChecked(true);
    save(dialog);
    // Lets the listeners run before the checks, so no reader is checked before it has reacted to
    // the announcement.
    QCoreApplication::processEvents();

    // The save makes exactly one announcement, and it carries only the Settings kind.
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().value<DataKinds>(), DataKinds(DataKind::Settings));
    // One build for the one announcement, and every reader follows it.
    QCOMPARE(window.upcomingList()->rebuilds(), builds + 1);
    QCOMPARE(window.statusText(), QString("1 item coming up"));
    QCOMPARE(window.paneText(StatusPane::Popups), QString("POP"));
    // The list shows the single holiday, and day 8 is marked in the calendar.
    QCOMPARE(window.listHost()->content().rows.size(), 1);
    QCOMPARE(window.listHost()->content().rows.first().name, QString("Spring fair"));
    QVERIFY(window.calendar()->isMarked(8));
}

// The start with the desktop, the wallpaper command and the readers of the data listen to the
// settings' announcement itself: whoever writes the settings only announces.
void OptionsDialogTest::the_followers_of_a_setting_need_no_dialog()
{
    Form0& window = fixture_->createAndLoad();
    settings().startup = false;
    // Brings the desktop autostart to off first, so turning it on below is seen as a change.
    QVERIFY(apply_autostart_setting());
    QVERIFY(!autostart_enabled());
    QVERIFY(!window.isCommandEnabled(cmd::DrawWallpaper));
    QSignalSpy announced(&data_changes(), &DataChanges::changed);

    const Settings before = settings();
    settings().startup = true;
    settings().wallpaper = true;
    // The previous record is passed with the announcement. Listeners compare it with the current
    // one and act on what differs.
    settings_changes().announce(before);
    QCoreApplication::processEvents();

    // Autostart and the draw command follow the announcement alone. No dialog was ever opened.
    QVERIFY(autostart_enabled());
    QVERIFY(window.isCommandEnabled(cmd::DrawWallpaper));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().value<DataKinds>(), DataKinds(DataKind::Settings));
    QVERIFY(!window.findChild<frm_optiuni*>());
}

QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_qtest.moc"
