/*
 * Exports the database to an archive file and restores one, behind a progress window, with the
 * file work run on a worker thread through runWithProgress. Export first snapshots the open
 * database on the UI thread, then writes and checks the archive from that snapshot on the worker.
 * The automatic backup hands its outcome to finish_automatic_backup; the manual export logs it and
 * reports failure. Restore asks first, stages the archive on a worker, places it and ends the
 * program.
 */
#include "archive_commands.h"

#include "background_work.h"
#include "frm_progress.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "exchange/archive_export.h"
#include "exchange/archive_restore.h"
#include "exchange/backup.h"
#include "exchange/input_file.h"
#include "store/connection.h"
#include "ui/main/file_dialog.h"
#include "ui/main/message_box.h"
#include "ui/main/window_feature.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace pinvara {

namespace {

const QString kArchiveFilter = QStringLiteral("Pinvara Database (*.pvd)");

// Runs `work` off the window's thread; its percentages reach the progress window through queued
// calls.
bool runWithProgress(frm_progress& progress, const std::function<bool(const ArchiveProgress&)>& work)
{
    QPointer<frm_progress> window(&progress);
    // report is called on the worker thread; each call queues a setPercent on the window's thread,
    // and the QPointer drops the call if the window is gone.
    const ArchiveProgress report = [window](int percent) {
        QMetaObject::invokeMethod(
            window.data(),
            [window, percent] {
                if (window)
                    window->setPercent(percent);
            },
            Qt::QueuedConnection);
    };
    bool result = false;
    // run_off_ui_thread returns only when work has ended, so result and the captured references
    // are valid here.
    run_off_ui_thread([&] { result = work(report); });
    QCoreApplication::processEvents(); // the last percentages
    return result;
}

bool writeArchive(frm_progress& progress, const QString& target, QString* error)
{
    const QString userDir = settings().user_dir;
    QString snapshot;
    try {
        // The snapshot is taken on the UI thread, before the worker starts; a thrown DatabaseError
        // lands in *error, and an empty snapshot stops the export.
        snapshot = snapshot_database(open_database(), userDir, settings().db_key, error);
    } catch (const DatabaseError& e) {
        *error = QString::fromUtf8(e.what());
    }
    if (snapshot.isEmpty())
        return false;
    // Settings are read here on the UI thread and captured as locals by the worker's lambda.
    const QString password = settings().archive_password;
    const QString key = settings().db_key;
    return runWithProgress(progress, [&](const ArchiveProgress& report) {
        return write_verified_archive(snapshot, userDir, target, password, key, report, error);
    });
}

} // namespace

void exporta_arhiva(FeatureWindow& feature, bool automat)
{
    QWidget& window = feature.widget();
    const QDate today = appClock().today();
    QString target;
    if (automat) {
        target = automatic_backup_target(today);
        // An empty target for the automatic backup ends with nothing done.
        if (target.isEmpty())
            return;
    } else {
        const QString proposed = QDir::home().filePath(backup_file_name(today));
        target = FileDialog::saveFileName(&window, proposed, kArchiveFilter);
        if (target.isEmpty())
            return;
        // A name typed without the extension gets ".pvd", compared without regard to case.
        if (!target.endsWith(QLatin1String(".pvd"), Qt::CaseInsensitive))
            target += QLatin1String(".pvd");
    }
    const bool wasVisible = window.isVisible();
    // Only the manual export hides the window; it is shown again only if it was visible before.
    if (!automat)
        window.hide();
    frm_progress progress(automat ? frm_progress::automaticBackupMode() : frm_progress::ManualExport);
    // The progress mode decides whether a window shows at all.
    if (progress.showsWindow())
        progress.show();
    QElapsedTimer timer;
    timer.start();
    QString error;
    const bool written = writeArchive(progress, target, &error);
    progress.close();
    if (automat) {
        // The automatic backup returns here, before the window is shown or any message appears.
        finish_automatic_backup(target, today, written, error);
        return;
    }
    if (wasVisible)
        feature.showMainWindow();
    if (written) {
        log(log_line("Exportat arhiva in " + QString::number(timer.elapsed()) + " ms"));
    } else {
        log(log_line("Export arhiva esuat: " + error));
        MessageBox::critical(&window, text_cu_numar("err_arhiva_export", QDir::toNativeSeparators(target)));
    }
}

void importa_arhiva(FeatureWindow& feature, const QString& file)
{
    QWidget& window = feature.widget();
    feature.showMainWindow();
    // The warning comes before any file is chosen; saying No changes nothing.
    if (MessageBox::show(&window, lang("msg_atentie_se_sterge_tot_import"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning) != QMessageBox::Yes)
        return;
    QString path = file;
    if (path.isEmpty()) {
        path = FileDialog::openFileName(&window, kArchiveFilter);
        if (path.isEmpty())
            return;
        // Only a file chosen here is checked; a file passed in goes straight on.
        if (!is_regular_file(path)) {
            MessageBox::critical(&window,
                                 text_cu_numar("err_fisier_neregulat", QDir::toNativeSeparators(path)));
            return;
        }
    }
    window.hide();
    frm_progress progress(frm_progress::Restore);
    progress.show();
    const QString userDir = settings().user_dir;
    const QString password = settings().archive_password;
    const QString key = settings().db_key;
    QString error;
    QString staging;
    // The run's result is not used: an empty staging path marks the failure.
    runWithProgress(progress, [&](const ArchiveProgress& report) {
        staging = stage_archive(path, userDir, password, key, report, &error);
        return !staging.isEmpty();
    });
    // Placing is tried only when staging succeeded.
    const bool placed = !staging.isEmpty() && place_staged_archive(staging, userDir, &error);
    progress.close();
    if (!placed) {
        log(log_line("Restaurare arhiva refuzata: " + error));
        feature.showMainWindow();
        MessageBox::critical(&window, text_cu_numar("err_arhiva_import", QDir::toNativeSeparators(path)));
        return;
    }
    log(log_line("Arhiva restaurata; baza de date asteapta in temp/ndb"));
    MessageBox::information(&window, lang("msg_repornire_arhiva_noua"));
    // After a successful restore the program ends.
    feature.exitProgram();
}

} // namespace pinvara
