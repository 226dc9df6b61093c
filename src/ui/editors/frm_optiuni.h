#pragma once

#include "core/settings.h"
#include "records/contact_custom_field.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/field_bindings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pinvara {

class Form0;
class SyncOptionsPage;

// The options dialog: the settings record, the user password, the custom contact field and the
// sync accounts on six tabs. Nothing is written before the save button, but for the sync accounts,
// which their own window saves; saving writes everything in one go and announces the change, which
// the calendar, the lists, the wallpaper, the start with the desktop and the sync schedule follow.
class frm_optiuni final : public EditorDialog {
    Q_OBJECT

public:
    explicit frm_optiuni(Form0& window);

    // Saves; false when the dialog stays open (the passwords differ).
    bool salveaza();

private:
    QWidget* buildGeneral();
    QWidget* buildAlerts();
    QWidget* buildMisc();
    QWidget* buildCustom();
    QWidget* buildBackup();
    // Every control that shows a field of the settings or of the custom field, with its conversion.
    void bindFields();
    void load();
    void browseBackupFolder();
    void showFreeSpace(const QString& folder);
    // The check box enables the widgets that belong to it, now and at every click.
    void bind(QCheckBox* box, QList<QWidget*> widgets);

    FieldBindings<Settings> settingsFields_;
    FieldBindings<ContactCustomField> customFields_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* save_ = nullptr;
    // general
    QCheckBox* ckVerVers_ = nullptr;
    QCheckBox* ckPornWin_ = nullptr;
    QCheckBox* ckMinim_ = nullptr;
    QCheckBox* ckSplash_ = nullptr;
    QComboBox* cbLimba_ = nullptr;
    QComboBox* cbCodePage_ = nullptr;
    QCheckBox* ckStat_ = nullptr;
    QLineEdit* txPass1_ = nullptr;
    QLineEdit* txPass2_ = nullptr;
    QCheckBox* ckStergeParola_ = nullptr;
    bool passwordEdited_ = false;
    // alerts
    QCheckBox* ckClipAzi_ = nullptr;
    QComboBox* cbClipAzi_ = nullptr;
    QCheckBox* ckClipSoon_ = nullptr;
    QComboBox* cbClipSoon_ = nullptr;
    QCheckBox* ckPopOra_ = nullptr;
    QComboBox* cbPopOra_ = nullptr;
    QCheckBox* ckPopEv_ = nullptr;
    QComboBox* cbPopEv_ = nullptr;
    QCheckBox* ckRepPop_ = nullptr;
    QComboBox* cbRepPop_ = nullptr;
    QComboBox* cbNoticeStyle_ = nullptr;
    QComboBox* cbSnoozeMorning_ = nullptr;
    QCheckBox* ckQuiet_ = nullptr;
    QComboBox* cbQuietFrom_ = nullptr;
    QComboBox* cbQuietTo_ = nullptr;
    // misc
    QCheckBox* ckWall_ = nullptr;
    QCheckBox* ckHtmlDet_ = nullptr;
    QCheckBox* ckStergeEv_ = nullptr;
    QCheckBox* ckImpOutlook_ = nullptr;
    QCheckBox* ckMarcheaza_ = nullptr;
    QRadioButton* opFormat_[3] = {};
    QComboBox* cbAlarmaSarb_ = nullptr;
    QComboBox* cbSaptIncepe_ = nullptr;
    QComboBox* cbPhone_ = nullptr;
    QComboBox* cbMail_ = nullptr;
    // custom field
    QCheckBox* ckCustEnable_ = nullptr;
    QLineEdit* txCustName_ = nullptr;
    QComboBox* cbCustReplace_ = nullptr;
    QCheckBox* ckCustShow_ = nullptr;
    QCheckBox* ckCustNotNull_ = nullptr;
    // backup
    QCheckBox* ckBackup_ = nullptr;
    QComboBox* cbBackup_ = nullptr;
    QLineEdit* txBackupPath_ = nullptr;
    QPushButton* btBrowse_ = nullptr;
    QLabel* lbFreeSpace_ = nullptr;
    QCheckBox* ckBackup1Copy_ = nullptr;
    QLineEdit* txArchivePassword_ = nullptr;
    // sync: the accounts are saved by their own window, the schedule with the rest
    SyncOptionsPage* syncPage_ = nullptr;
};

} // namespace pinvara
