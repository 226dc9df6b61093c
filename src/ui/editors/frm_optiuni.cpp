/*
 * Builds the options dialog's five option tabs, adds the sync page, and ties every control to a
 * field of the settings record or of the custom contact field. The constructor creates the widgets
 * first, then bindFields() registers how each control is shown from and written back to its
 * record, and load() fills them; that order is required because the bindings hold the widget
 * pointers. Saving goes through salveaza(), which checks the two password boxes, reads every
 * binding into the live settings, stores the password and the custom field, then announces the
 * change against a copy taken before. Small helpers in the anonymous namespace make the keyed
 * widgets and lay out rows so value fields get a buddy or an accessible name.
 */
#include "ui/editors/frm_optiuni.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings_changes.h"
#include "engine/dates.h"
#include "notify/notice_style.h"
#include "platform/desktop_picture.h"
#include "store/connection.h"
#include "store/save_settings.h"
#include "store/user_password.h"
#include "ui/editors/options_languages.h"
#include "ui/editors/sync_options_page.h"
#include "ui/main/code_page_list.h"
#include "ui/main/file_dialog.h"
#include "ui/main/form0.h"
#include "ui/main/list_fillers.h"
#include "ui/main/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace pinvara {

namespace {

// The key serves twice: it is looked up with lang() for the visible text and kept as the object
// name, so the box can be found by key whatever the language.
QCheckBox* checkBox(const char* key, QWidget* parent)
{
    auto* box = new QCheckBox(lang(QString::fromLatin1(key)), parent);
    box->setObjectName(QString::fromLatin1(key));
    return box;
}

// The range includes both ends: numberList(5, 60, 5) gives the twelve items 5, 10, …, 60, and
// numberList(15, 600, 15) gives forty.
QComboBox* numberList(int from, int to, int step, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    for (int n = from; n <= to; n += step)
        list->addItem(QString::number(n));
    return list;
}

// A value outside the list still shows: it takes its place among the numbers.
void setNumber(QComboBox* list, int value)
{
    // A value already in the list is simply selected; otherwise it is inserted so the list stays
    // in ascending order.
    const QString text = QString::number(value);
    int index = list->findText(text);
    if (index < 0) {
        // The walk stops at the first item not below the value. For the 15..600 list and value 20
        // it stops at index 1, after "15", so "20" goes between 15 and 30. For the 2..10 backup
        // list and value 1 it stops at 0, and for 1..10 and value 15 it runs to the end.
        index = 0;
        while (index < list->count() && list->itemText(index).toInt() < value)
            ++index;
        list->insertItem(index, text);
    }
    list->setCurrentIndex(index);
}

int number(const QComboBox* list)
{
    // Reads the number back from the shown text rather than the index, so inserted values
    // round-trip; text that is not a number gives 0.
    return list->currentText().toInt();
}

QComboBox* keyList(const QStringList& keys, QWidget* parent)
{
    // Items appear in the order of the keys, so an item's index is its key's position in the list.
    auto* list = new QComboBox(parent);
    for (const QString& key : keys)
        list->addItem(lang(key));
    return list;
}

bool is_value_field(QWidget* widget)
{
    // Only combo boxes and line edits count as fields that need a name from their row; check boxes
    // and labels are skipped.
    return qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget);
}

// Lays the widgets out in a row. A value field takes its name from the row: the label before it
// becomes its buddy (screen readers say it, Alt and its letter reach the field), or, after a check
// box, the box's text and the unit that follows ("Blink for [3] seconds").
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    const QList<QWidget*> list(widgets);
    for (qsizetype i = 0; i < list.size(); ++i) {
        QWidget* widget = list.at(i);
        layout->addWidget(widget);
        // The first widget has nothing before it to name it, and non-value widgets need no name.
        if (i == 0 || !is_value_field(widget))
            continue;
        // A label without a buddy directly before the field becomes its buddy; a label that
        // already has one is left alone, and then nothing is set here, since it is not a check box
        // either.
        if (auto* caption = qobject_cast<QLabel*>(list.at(i - 1)); caption && !caption->buddy()) {
            caption->setBuddy(widget);
        } else if (auto* box = qobject_cast<QCheckBox*>(list.at(i - 1))) {
            // The '&' mnemonic marker is stripped so a screen reader does not read it. With
            // clip_now, its list and "secunde", the list is named by the box text, a space and the
            // unit label.
            QString name = box->text().remove(QLatin1Char('&'));
            if (auto* unit = i + 1 < list.size() ? qobject_cast<QLabel*>(list.at(i + 1)) : nullptr)
                name += QLatin1Char(' ') + unit->text();
            widget->setAccessibleName(name);
        }
    }
    // The stretch keeps the row's widgets packed to the left instead of spread over the width.
    layout->addStretch();
    return layout;
}

QLabel* label(const char* key, QWidget* parent)
{
    auto* text = new QLabel(lang(QString::fromLatin1(key)), parent);
    text->setObjectName(QString::fromLatin1(key));
    return text;
}

} // namespace

// The parent is the main window; every tab page is built before bindFields(), because the binding
// tables take the widget pointers the builders assign.
frm_optiuni::frm_optiuni(Form0& window) : EditorDialog(&window)
{
    setObjectName(QStringLiteral("frm_optiuni"));
    setWindowTitle(lang(QStringLiteral("men_optiuni")));
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildGeneral(), lang(QStringLiteral("tab_gen_set")));
    tabs_->addTab(buildAlerts(), lang(QStringLiteral("tab_alerts")));
    tabs_->addTab(buildMisc(), lang(QStringLiteral("tab_misc")));
    tabs_->addTab(buildCustom(), lang(QStringLiteral("op_cust_tab_title")));
    tabs_->addTab(buildBackup(), lang(QStringLiteral("op_backup_titlu")));
    // Created here, before bindFields(), which binds its start box and minutes list with the other
    // settings.
    syncPage_ = new SyncOptionsPage;
    tabs_->addTab(syncPage_, lang(QStringLiteral("sync_tab")));

    save_ = new QPushButton(lang(QStringLiteral("bt_salveaza")), this);
    save_->setObjectName(QStringLiteral("bt_salveaza"));
    auto* cancel = new QPushButton(lang(QStringLiteral("bt_anuleaza")), this);
    cancel->setObjectName(QStringLiteral("bt_anuleaza"));
    // A false result leaves the dialog open, as when the passwords differ; only a finished save
    // closes it.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (salveaza())
            acceptSaved();
    });
    connect(cancel, &QPushButton::clicked, this, &frm_optiuni::reject);
    setSaveButton(save_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Bindings first, then load() to fill the controls through them, and watchForChanges() last,
    // once every control already holds its loaded value.
    bindFields();
    load();
    setInitialFocus(ckVerVers_);
    watchForChanges();
}

QWidget* frm_optiuni::buildGeneral()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ckVerVers_ = checkBox("ck_ver_vers", page);
    ckPornWin_ = checkBox("ck_porn_win", page);
    ckMinim_ = checkBox("ck_minim", page);
    ckSplash_ = checkBox("ck_splash", page);
    for (QWidget* w : {ckVerVers_, ckPornWin_, ckMinim_, ckSplash_})
        layout->addWidget(w);

    cbLimba_ = new QComboBox(page);
    cbLimba_->setObjectName(QStringLiteral("cb_limba"));
    // Each item shows the language's name and carries its file name as data; the language binding
    // matches the setting against that data, not the text.
    for (const LanguageChoice& choice : language_choices(paths::programDir()))
        cbLimba_->addItem(choice.displayName, choice.fileName);
    layout->addLayout(row({label("limba_curenta", page), cbLimba_}));
    cbCodePage_ = new QComboBox(page);
    cbCodePage_->setObjectName(QStringLiteral("cb_code_page"));
    cbCodePage_->setToolTip(lang(QStringLiteral("op_code_page_tip")));
    layout->addLayout(row({label("op_code_page", page), cbCodePage_}));

    auto* link =
        new QLabel(QStringLiteral("<a href=\"translate\">") +
                       lang(QStringLiteral("lb_pv_in_limba_ta")).toHtmlEscaped() + QStringLiteral("</a>"),
                   page);
    link->setObjectName(QStringLiteral("lb_pv_in_limba_ta"));
    // The href in the label is ignored: the lambda always opens the site address from the settings
    // with "translate.php" appended.
    connect(link, &QLabel::linkActivated, this,
            [] { QDesktopServices::openUrl(QUrl(settings().link_site + QStringLiteral("translate.php"))); });
    layout->addWidget(link);

    ckStat_ = checkBox("op_ck_stat", page);
    ckStat_->setToolTip(lang(QStringLiteral("op_ck_stat_tip")));
    layout->addWidget(ckStat_);

    auto* password = new QGroupBox(lang(QStringLiteral("pass")), page);
    auto* form = new QFormLayout(password);
    txPass1_ = new QLineEdit(password);
    txPass1_->setObjectName(QStringLiteral("tx_pass1"));
    txPass2_ = new QLineEdit(password);
    txPass2_->setObjectName(QStringLiteral("tx_pass2"));
    for (QLineEdit* box : {txPass1_, txPass2_}) {
        // The password is never shown, nor put back into a box: they start empty.
        box->setEchoMode(QLineEdit::Password);
        // textEdited fires only for the user's typing, not for setText, so this flag means the
        // user touched one of the boxes.
        connect(box, &QLineEdit::textEdited, this, [this] { passwordEdited_ = true; });
    }
    form->addRow(lang(QStringLiteral("pass1")), txPass1_);
    form->addRow(lang(QStringLiteral("pass2")), txPass2_);
    // Removal is a choice of its own: empty boxes are what the dialog starts with, so they keep
    // the password.
    ckStergeParola_ = checkBox("ck_sterge_parola", password);
    form->addRow(ckStergeParola_);
    connect(ckStergeParola_, &QCheckBox::toggled, this, [this](bool remove) {
        // While removal is checked, neither box can be typed into, and salveaza() skips the match
        // check.
        txPass1_->setEnabled(!remove);
        txPass2_->setEnabled(!remove);
    });
    auto* note = label("warn_pass", password);
    note->setWordWrap(true);
    form->addRow(note);
    layout->addWidget(password);
    layout->addStretch();
    return page;
}

QWidget* frm_optiuni::buildAlerts()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* tray = new QGroupBox(lang(QStringLiteral("frm_ti")), page);
    tray->setObjectName(QStringLiteral("frm_ti"));
    auto* trayLayout = new QVBoxLayout(tray);
    ckClipAzi_ = checkBox("clip_now", tray);
    // Seconds from 1 to 10; row() names the list from the box text and the "secunde" label after
    // it.
    cbClipAzi_ = numberList(1, 10, 1, tray);
    cbClipAzi_->setObjectName(QStringLiteral("cb_clip_azi_timp"));
    trayLayout->addLayout(row({ckClipAzi_, cbClipAzi_, label("secunde", tray)}));
    ckClipSoon_ = checkBox("clip_soon", tray);
    cbClipSoon_ = numberList(1, 10, 1, tray);
    cbClipSoon_->setObjectName(QStringLiteral("cb_clip_soon_timp"));
    trayLayout->addLayout(row({ckClipSoon_, cbClipSoon_, label("secunde", tray)}));
    layout->addWidget(tray);

    auto* popups = new QGroupBox(lang(QStringLiteral("frm_popupuri")), page);
    popups->setObjectName(QStringLiteral("frm_popupuri"));
    auto* popupLayout = new QVBoxLayout(popups);
    ckPopOra_ = checkBox("ck_pop_ora", popups);
    cbPopOra_ = numberList(5, 60, 5, popups);
    cbPopOra_->setObjectName(QStringLiteral("cb_popup_ora_fixa_timp"));
    auto* lbOra = label("lb_af_pop_ora", popups);
    // Here a label sits between the box and the list, so row() makes lbOra the list's buddy
    // instead of giving it the box's name.
    popupLayout->addLayout(row({ckPopOra_, lbOra, cbPopOra_, label("secunde", popups)}));
    ckPopEv_ = checkBox("ck_pop_ev", popups);
    cbPopEv_ = numberList(15, 600, 15, popups);
    cbPopEv_->setObjectName(QStringLiteral("cb_popup_evenimente_timp"));
    auto* lbEv = label("lb_af_pop_ev", popups);
    popupLayout->addLayout(row({ckPopEv_, lbEv, cbPopEv_, label("secunde", popups)}));
    ckRepPop_ = checkBox("ck_rep_pop", popups);
    cbRepPop_ = numberList(1, 10, 1, popups);
    cbRepPop_->setObjectName(QStringLiteral("cb_popup_evenimente_repetare_ore"));
    popupLayout->addLayout(row({ckRepPop_, cbRepPop_, label("ore", popups)}));
    // The desktop's notifications or the program's own window; the number is the setting's.
    cbNoticeStyle_ = new QComboBox(popups);
    cbNoticeStyle_->setObjectName(QStringLiteral("cb_notice_style"));
    // The item data is the NoticeStyle value as an int, which the binding finds on load and stores
    // as is on save.
    cbNoticeStyle_->addItem(lang(QStringLiteral("op_notice_style_auto")), int(NoticeStyle::Automatic));
    cbNoticeStyle_->addItem(lang(QStringLiteral("op_notice_style_desktop")), int(NoticeStyle::Desktop));
    cbNoticeStyle_->addItem(lang(QStringLiteral("op_notice_style_popup")), int(NoticeStyle::Popup));
    cbNoticeStyle_->setAccessibleName(lang(QStringLiteral("op_notice_style")));
    auto* lbNoticeStyle = label("op_notice_style", popups);
    // The buddy is set before row(), which then leaves this label alone because it already has
    // one.
    lbNoticeStyle->setBuddy(cbNoticeStyle_);
    popupLayout->addLayout(row({lbNoticeStyle, cbNoticeStyle_}));
    // The hour "tomorrow" brings a snoozed reminder back, and the hours in which notices wait.
    auto* lbMorning = label("opt_amanare_dimineata", popups);
    // Hours 0 to 23; row() also makes lbMorning the buddy, on top of the accessible name set just
    // below.
    cbSnoozeMorning_ = numberList(0, 23, 1, popups);
    cbSnoozeMorning_->setObjectName(QStringLiteral("cb_snooze_morning_hour"));
    cbSnoozeMorning_->setAccessibleName(lbMorning->text());
    popupLayout->addLayout(row({lbMorning, cbSnoozeMorning_}));
    ckQuiet_ = checkBox("opt_ore_liniste", popups);
    ckQuiet_->setAccessibleName(ckQuiet_->text());
    auto* lbQuietFrom = label("opt_ore_liniste_de_la", popups);
    cbQuietFrom_ = numberList(0, 23, 1, popups);
    cbQuietFrom_->setObjectName(QStringLiteral("cb_quiet_from"));
    // Each hour list is named by the quiet-hours box and its own from or to label, so the two
    // lists are told apart when read aloud.
    cbQuietFrom_->setAccessibleName(ckQuiet_->text() + QLatin1Char(' ') + lbQuietFrom->text());
    auto* lbQuietTo = label("opt_ore_liniste_pana_la", popups);
    cbQuietTo_ = numberList(0, 23, 1, popups);
    cbQuietTo_->setObjectName(QStringLiteral("cb_quiet_to"));
    cbQuietTo_->setAccessibleName(ckQuiet_->text() + QLatin1Char(' ') + lbQuietTo->text());
    popupLayout->addLayout(row({ckQuiet_, lbQuietFrom, cbQuietFrom_, lbQuietTo, cbQuietTo_}));
    layout->addWidget(popups);
    layout->addStretch();

    // The bindings run after the widgets exist; each disables its widgets now, while the boxes are
    // still unchecked, and load() then re-enables them through the toggled signal.
    bind(ckClipAzi_, {cbClipAzi_});
    bind(ckClipSoon_, {cbClipSoon_});
    bind(ckPopOra_, {lbOra, cbPopOra_});
    bind(ckPopEv_, {lbEv, cbPopEv_});
    bind(ckRepPop_, {cbRepPop_});
    bind(ckQuiet_, {lbQuietFrom, cbQuietFrom_, lbQuietTo, cbQuietTo_});
    return page;
}

QWidget* frm_optiuni::buildMisc()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ckWall_ = checkBox("ck_wall", page);
    layout->addWidget(ckWall_);
    // Checked before the box is bound, so the box is shown disabled with the explanation label
    // beneath it.
    if (!desktop_picture_available()) {
        // No desktop whose picture the program can set: say so rather than offer a dead box.
        ckWall_->setEnabled(false);
        auto* unavailable = label("wall_indisponibil", page);
        layout->addWidget(unavailable);
    }
    ckHtmlDet_ = checkBox("ck_html_det", page);
    layout->addWidget(ckHtmlDet_);
    auto* events = new QGroupBox(lang(QStringLiteral("frm_misc")), page);
    auto* eventsLayout = new QVBoxLayout(events);
    ckStergeEv_ = checkBox("ck_sterge_ev_depasite", events);
    eventsLayout->addWidget(ckStergeEv_);
    layout->addWidget(events);
    ckImpOutlook_ = checkBox("ck_imp_outlook", page);
    ckMarcheaza_ = checkBox("ck_marcheaza_data_curenta", page);
    layout->addWidget(ckImpOutlook_);
    layout->addWidget(ckMarcheaza_);

    auto* formats = new QHBoxLayout;
    formats->addWidget(label("lb_format_data", page));
    // Each format button shows today's date written in that format, so the choice can be seen, not
    // only named.
    const QDate sample = appClock().today();
    for (int i = 0; i < 3; ++i) {
        const QString key = QStringLiteral("format_data%1").arg(i + 1);
        // The three buttons are the only radio buttons whose parent is this page, so Qt's
        // auto-exclusion makes them one group.
        opFormat_[i] =
            new QRadioButton(lang(key) + QStringLiteral(" (") +
                                 formateaza_data(sample, QStringLiteral("nxd"), i) + QStringLiteral(")"),
                             page);
        opFormat_[i]->setObjectName(key);
        formats->addWidget(opFormat_[i]);
    }
    formats->addStretch();
    layout->addLayout(formats);

    // Eight entries: index 0 is rep_zi_ev and index d is the key for d days before, so the
    // position bound below counts the days.
    QStringList notice{QStringLiteral("rep_zi_ev")};
    for (int d = 1; d <= 7; ++d)
        notice << QStringLiteral("rep_%1_zi_inainte").arg(d);
    cbAlarmaSarb_ = keyList(notice, page);
    cbAlarmaSarb_->setObjectName(QStringLiteral("cb_alarma_sarb"));
    layout->addLayout(row({label("lb_alarma_sarb", page), cbAlarmaSarb_}));

    auto* calendar = new QGroupBox(lang(QStringLiteral("frm_calendar")), page);
    // The seven keys in this order; the setting holds the chosen entry's position.
    cbSaptIncepe_ = keyList({"duminica", "luni", "marti", "miercuri", "joi", "vineri", "sambata"}, calendar);
    cbSaptIncepe_->setObjectName(QStringLiteral("cb_sapt_incepe"));
    auto* calendarLayout = new QVBoxLayout(calendar);
    calendarLayout->addLayout(row({label("sapt_incepe", calendar), cbSaptIncepe_}));
    layout->addWidget(calendar);

    auto* priority = new QGroupBox(lang(QStringLiteral("op_lb_prioritate")), page);
    auto* priorityLayout = new QFormLayout(priority);
    cbPhone_ = new QComboBox(priority);
    cbPhone_->setObjectName(QStringLiteral("cb_phone_order"));
    const QString sep = QStringLiteral(", ");
    // Each entry names what the contacts list does with its position.
    const auto phoneName = [](const QString& kind) {
        const QString home = lang(QStringLiteral("op_ph_home"));
        const QString mobile = lang(QStringLiteral("op_ph_mobile"));
        const QString work = lang(QStringLiteral("op_ph_work"));
        return kind == QLatin1String("fix") ? home : kind == QLatin1String("mobil") ? mobile : work;
    };
    // One entry for each of kPhoneOrderCount positions, listing the kinds in the order
    // phone_order_kinds gives them.
    for (int position = 0; position < kPhoneOrderCount; ++position) {
        QStringList names;
        for (const QString& kind : phone_order_kinds(position))
            names << phoneName(kind);
        cbPhone_->addItem(names.join(sep));
    }
    cbMail_ = new QComboBox(priority);
    cbMail_->setObjectName(QStringLiteral("cb_mail_order"));
    const QString postal = lang(QStringLiteral("op_mail_home"));
    const QString mail = lang(QStringLiteral("op_mail_email"));
    for (int position = 0; position < kMailOrderCount; ++position)
        cbMail_->addItem(mail_order_mail_first(position) ? mail + sep + postal : postal + sep + mail);
    priorityLayout->addRow(lang(QStringLiteral("op_lb_opt_phone")), cbPhone_);
    priorityLayout->addRow(lang(QStringLiteral("op_lb_opt_mail")), cbMail_);
    layout->addWidget(priority);
    layout->addStretch();
    return page;
}

QWidget* frm_optiuni::buildCustom()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* explanation = label("op_cust_explicatie", page);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    ckCustEnable_ = checkBox("op_cust_ck_enable", page);
    layout->addWidget(ckCustEnable_);
    txCustName_ = new QLineEdit(page);
    // The text box is bound to ContactCustomField::custom1, the field's name, not to the settings.
    txCustName_->setObjectName(QStringLiteral("tx_custom1"));
    auto* lbName = label("op_cust_lb_name", page);
    lbName->setBuddy(txCustName_);
    layout->addLayout(row({lbName, txCustName_}));
    // Four replacement keys; the entry's position is what is stored in custom1_replace.
    cbCustReplace_ = keyList({"id_msn", "id_y", "id_icq", "id_aim"}, page);
    cbCustReplace_->setObjectName(QStringLiteral("cb_custom1_replace"));
    auto* lbReplace = label("op_cust_lb_replace", page);
    layout->addLayout(row({lbReplace, cbCustReplace_}));
    ckCustShow_ = checkBox("op_cust_ck_show", page);
    ckCustNotNull_ = checkBox("op_cust_ck_notnull", page);
    layout->addWidget(ckCustShow_);
    layout->addWidget(ckCustNotNull_);
    layout->addStretch();
    // Every other control on the page follows the enable box, including the labels.
    bind(ckCustEnable_, {lbName, txCustName_, lbReplace, cbCustReplace_, ckCustShow_, ckCustNotNull_});
    return page;
}

QWidget* frm_optiuni::buildBackup()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ckBackup_ = checkBox("op_backup_ck_enable", page);
    // Intervals from 2 to 10 days; a stored interval outside the list is inserted by setNumber()
    // when loaded.
    cbBackup_ = numberList(2, 10, 1, page);
    cbBackup_->setObjectName(QStringLiteral("cb_backup_interval"));
    auto* every = label("op_backup_lb_la_x_zile", page);
    auto* days = label("op_backup_lb_zile", page);
    layout->addLayout(row({ckBackup_, every, cbBackup_, days}));
    txBackupPath_ = new QLineEdit(page);
    txBackupPath_->setObjectName(QStringLiteral("tx_backup_path"));
    btBrowse_ = new QPushButton(lang(QStringLiteral("op_backup_cmd_browse")), page);
    btBrowse_->setObjectName(QStringLiteral("op_backup_cmd_browse"));
    connect(btBrowse_, &QPushButton::clicked, this, &frm_optiuni::browseBackupFolder);
    auto* pathRow = new QHBoxLayout;
    QLabel* pathCaption = label("op_backup_lb_path", page);
    pathCaption->setBuddy(txBackupPath_);
    pathRow->addWidget(pathCaption);
    // The stretch factor gives the path box the row's spare width, leaving the caption and button
    // at their natural size.
    pathRow->addWidget(txBackupPath_, 1);
    pathRow->addWidget(btBrowse_);
    layout->addLayout(pathRow);
    // Starts with the bare caption; showFreeSpace() appends the megabytes once a folder is known.
    lbFreeSpace_ = new QLabel(lang(QStringLiteral("op_backup_lb_spatiu liber")), page);
    lbFreeSpace_->setObjectName(QStringLiteral("lb_spatiu_liber"));
    layout->addWidget(lbFreeSpace_);
    ckBackup1Copy_ = checkBox("op_backup_ck_1_copy", page);
    layout->addWidget(ckBackup1Copy_);
    auto* details = label("op_backup_lb_detalii", page);
    details->setWordWrap(true);
    layout->addWidget(details);
    // The password of the archives: the built-in one opens them on every installation.
    txArchivePassword_ = new QLineEdit(page);
    txArchivePassword_->setObjectName(QStringLiteral("tx_archive_password"));
    txArchivePassword_->setEchoMode(QLineEdit::Password);
    auto* builtIn = new QPushButton(lang(QStringLiteral("op_parola_arhiva_implicita")), page);
    builtIn->setObjectName(QStringLiteral("op_parola_arhiva_implicita"));
    // Puts the built-in password back in the box; it is written only when the dialog is saved.
    connect(builtIn, &QPushButton::clicked, this,
            [this] { txArchivePassword_->setText(kDefaultArchivePassword); });
    auto* passwordRow = new QHBoxLayout;
    QLabel* passwordCaption = label("op_parola_arhiva", page);
    passwordCaption->setBuddy(txArchivePassword_);
    passwordRow->addWidget(passwordCaption);
    passwordRow->addWidget(txArchivePassword_, 1);
    passwordRow->addWidget(builtIn);
    layout->addLayout(passwordRow);
    auto* warning = label("op_parola_arhiva_avert", page);
    warning->setObjectName(QStringLiteral("op_parola_arhiva_avert"));
    warning->setWordWrap(true);
    layout->addWidget(warning);
    layout->addStretch();
    // Only the interval row follows the box; the path, copy option and archive password stay
    // usable when backup is off.
    bind(ckBackup_, {every, cbBackup_, days});
    return page;
}

void frm_optiuni::bind(QCheckBox* box, QList<QWidget*> widgets)
{
    // The widget list is captured by value, so the lambda stays valid after this call returns.
    auto apply = [box, widgets] {
        for (QWidget* widget : widgets)
            widget->setEnabled(box->isChecked());
    };
    connect(box, &QCheckBox::toggled, this, apply);
    // Applied once immediately so the widgets match the box's current state before any click.
    apply();
}

void frm_optiuni::bindFields()
{
    // Plain on/off settings: each row pairs a box with a bool member of Settings, read and written
    // through the member pointer.
    const std::pair<QCheckBox*, bool Settings::*> checks[] = {
        {ckVerVers_, &Settings::verifica_vers_noua},
        {ckPornWin_, &Settings::startup},
        {ckMinim_, &Settings::minimize},
        {ckSplash_, &Settings::splash},
        {ckStat_, &Settings::trimite_statisitici},
        {ckClipAzi_, &Settings::clip_azi},
        {ckClipSoon_, &Settings::clip_soon},
        {ckPopOra_, &Settings::popup_ora_fixa},
        {ckPopEv_, &Settings::popup_evenimente},
        {ckRepPop_, &Settings::popup_evenimente_repetare},
        {ckQuiet_, &Settings::quiet_hours},
        {ckWall_, &Settings::wallpaper},
        {ckHtmlDet_, &Settings::afiseaza_detalii_html},
        {ckStergeEv_, &Settings::ascunde_ev_vechi},
        {ckImpOutlook_, &Settings::det_import_outlook},
        {ckMarcheaza_, &Settings::highlight_date},
        {ckBackup1Copy_, &Settings::backup_pastreaza_1_copie},
        {syncPage_->atStart(), &Settings::sync_at_start},
    };
    for (const auto& [box, field] : checks)
        settingsFields_.check(box, field);
    const std::pair<QComboBox*, int Settings::*> numbers[] = {
        {cbClipAzi_, &Settings::clip_azi_timp},
        {cbClipSoon_, &Settings::clip_soon_timp},
        {cbPopOra_, &Settings::popup_ora_fixa_timp},
        {cbPopEv_, &Settings::popup_evenimente_timp},
        {cbRepPop_, &Settings::popup_evenimente_repetare_ore},
        {cbSnoozeMorning_, &Settings::snooze_morning_hour},
        {cbQuietFrom_, &Settings::quiet_from},
        {cbQuietTo_, &Settings::quiet_to},
        {syncPage_->minutes(), &Settings::sync_minutes},
    };
    // Each list shows its setting through setNumber(), which inserts values the list lacks, and
    // writes back the number from its text, not its index.
    for (const auto& entry : numbers)
        settingsFields_.add(
            [list = entry.first, field = entry.second](const Settings& s) { setNumber(list, s.*field); },
            [list = entry.first, field = entry.second](Settings& s) { s.*field = number(list); });
    // These lists store the index of the chosen entry, so the order of their items built above is
    // part of the setting's meaning.
    const std::pair<QComboBox*, int Settings::*> positions[] = {
        {cbAlarmaSarb_, &Settings::nr_zile_avertizare_sarbatori},
        {cbSaptIncepe_, &Settings::week_start},
        {cbPhone_, &Settings::phone_order},
        {cbMail_, &Settings::mail_order},
    };
    for (const auto& [list, field] : positions)
        settingsFields_.position(list, field);

    // A language not in the list (findData gives -1) falls back to the first entry through qMax.
    settingsFields_.add(
        [this](const Settings& s) { cbLimba_->setCurrentIndex(qMax(0, cbLimba_->findData(s.language))); },
        [this](Settings& s) {
            // An empty list has no current index, and then the stored language is left untouched.
            if (cbLimba_->currentIndex() >= 0)
                s.language = cbLimba_->currentData().toString();
        });
    settingsFields_.add([this](const Settings& s) { fill_code_page_list(cbCodePage_, s.code_page); },
                        [this](Settings& s) { s.code_page = chosen_code_page(cbCodePage_); });
    settingsFields_.add(
        [this](const Settings& s) {
            cbNoticeStyle_->setCurrentIndex(
                cbNoticeStyle_->findData(int(notice_style_from_setting(s.notice_style))));
        },
        [this](Settings& s) { s.notice_style = cbNoticeStyle_->currentData().toInt(); });
    // The stored format is clamped into 0..2 before use as an array index: 5 checks the third
    // button, -1 the first.
    settingsFields_.add(
        [this](const Settings& s) { opFormat_[qBound(0, s.format_data, 2)]->setChecked(true); },
        [this](Settings& s) {
            // The index of the checked button is stored; with none checked the field keeps its
            // value.
            for (int i = 0; i < 3; ++i)
                if (opFormat_[i]->isChecked())
                    s.format_data = i;
        });
    settingsFields_.add(
        [this](const Settings& s) {
            // An interval of 0 means backup is off: the box is unchecked and the list keeps its
            // first item. Any positive value checks it and is selected, inserted if need be.
            ckBackup_->setChecked(s.backup_interval > 0);
            if (s.backup_interval > 0)
                setNumber(cbBackup_, s.backup_interval);
        },
        [this](Settings& s) { s.backup_interval = ckBackup_->isChecked() ? number(cbBackup_) : 0; });
    settingsFields_.add(
        [this](const Settings& s) {
            QString folder = s.backup_path;
            // A blank path, or one that is not an existing folder, is replaced by the user folder
            // with a trailing separator in native form; that replacement is what is saved unless
            // the user changes it.
            if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
                folder = QDir::toNativeSeparators(s.user_dir + QDir::separator());
            txBackupPath_->setText(folder);
            showFreeSpace(folder);
        },
        [this](Settings& s) { s.backup_path = txBackupPath_->text(); });
    // An emptied box means no choice of the user's: the built-in password again.
    settingsFields_.add([this](const Settings& s) { txArchivePassword_->setText(s.archive_password); },
                        [this](Settings& s) {
                            // An empty box stores the built-in password, so the setting is never
                            // saved empty.
                            s.archive_password = txArchivePassword_->text().isEmpty()
                                                     ? kDefaultArchivePassword
                                                     : txArchivePassword_->text();
                        });

    // The custom field has its own binding set, filled from and saved to the database, not the
    // settings record.
    customFields_.check(ckCustEnable_, &ContactCustomField::custom1_enable);
    customFields_.text(txCustName_, &ContactCustomField::custom1);
    customFields_.position(cbCustReplace_, &ContactCustomField::custom1_replace);
    // custom1_afis is an int: any non-zero value checks the box, and saving writes 1 or 0.
    customFields_.add([this](const ContactCustomField& f) { ckCustShow_->setChecked(f.custom1_afis != 0); },
                      [this](ContactCustomField& f) { f.custom1_afis = ckCustShow_->isChecked() ? 1 : 0; });
    customFields_.check(ckCustNotNull_, &ContactCustomField::custom1_show_nn);
}

void frm_optiuni::load()
{
    // The password boxes have no binding and stay empty; only the placeholder tells that a
    // password exists.
    settingsFields_.show(settings());
    if (has_user_password()) {
        txPass1_->setPlaceholderText(lang(QStringLiteral("pass_neschimbata")));
        txPass2_->setPlaceholderText(lang(QStringLiteral("pass_neschimbata")));
    }
    ckStergeParola_->setChecked(false);
    // Removal is offered only when there is a password to remove.
    ckStergeParola_->setEnabled(has_user_password());

    // On a read failure the default-constructed field is shown, and the error only goes to the
    // log.
    ContactCustomField field;
    try {
        field = read_contact_custom_field(open_database());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea campului personalizat: ") +
                     QString::fromUtf8(error.what())));
    }
    customFields_.show(field);
}

void frm_optiuni::showFreeSpace(const QString& folder)
{
    // The free space is taken from the volume that holds the given folder.
    const QStorageInfo storage(folder);
    // A drive that cannot tell its free space leaves the text as it was.
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0)
        return;
    // Bytes to mebibytes: 1,572,864 bytes gives 1.5, shown as "1.50 MB".
    const double megabytes = static_cast<double>(storage.bytesAvailable()) / 1024.0 / 1024.0;
    lbFreeSpace_->setText(lang(QStringLiteral("op_backup_lb_spatiu liber")) + QStringLiteral(" ") +
                          QString::number(megabytes, 'f', 2) + QStringLiteral(" MB"));
}

void frm_optiuni::browseBackupFolder()
{
    QString folder =
        FileDialog::existingFolder(this, lang(QStringLiteral("html_sel_fold")), txBackupPath_->text());
    // An empty result means the choice was cancelled; the path and the edited state stay as they
    // were.
    if (folder.isEmpty())
        return;
    // Trailing separators are cut but never the last character: "/home/u/backup//" becomes
    // "/home/u/backup", and "/" stays "/".
    while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\')))
        folder.chop(1);
    txBackupPath_->setText(QDir::toNativeSeparators(folder));
    // Set here because setText on the path box is not the user's typing.
    setEdited(true);
    showFreeSpace(folder);
}

bool frm_optiuni::salveaza()
{
    // The two boxes must agree; nothing is saved otherwise.
    const bool removePassword = ckStergeParola_->isChecked();
    // Only a typed-in password is compared; removal or untouched boxes skip the check, and the
    // dialog then stays open with nothing written.
    if (!removePassword && passwordEdited_ && txPass1_->text() != txPass2_->text()) {
        MessageBox::critical(this, lang(QStringLiteral("err_pass")));
        return false;
    }
    // The controls into the record; whoever follows a setting hears of the change.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Settings& s = settings();
    // A copy from before the controls are read, which announce() uses to tell what changed.
    const Settings before = s;
    // The controls are written straight into the live settings, not into a copy.
    settingsFields_.read(s);
    // Empty boxes keep the password, the removal box removes it; a new one is stored as a hash.
    const bool newPassword = passwordEdited_ && !txPass1_->text().isEmpty();
    // Removal passes an empty string; a failure to store is logged and the rest of the save still
    // goes ahead.
    if ((removePassword || newPassword) && !set_user_password(removePassword ? QString() : txPass1_->text()))
        log(log_line(QStringLiteral("Parola nu a putut fi schimbata")));

    save_settings();
    // The custom field is written on its own; a database error is logged, and the settings already
    // saved stay saved.
    try {
        ContactCustomField field;
        customFields_.read(field);
        save_contact_custom_field(open_database(), field);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la salvarea campului personalizat: ") +
                     QString::fromUtf8(error.what())));
    }
    // Announced after both writes, so whoever reacts to the change sees the stored state.
    settings_changes().announce(before);
    QApplication::restoreOverrideCursor();
    // A changed language is only noted; the message asks for a restart.
    if (s.language != before.language)
        MessageBox::information(this, lang(QStringLiteral("msg_restart_language")));
    return true;
}

} // namespace pinvara
