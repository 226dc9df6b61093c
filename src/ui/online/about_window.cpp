/*
 * Builds the about dialog: the program picture beside a column of title, version, usage-time and
 * data-size labels, and a close button under them. The usage time is read from the database while
 * the constructor runs. The user folder is measured on a low-priority QThread. The thread's result
 * sits in a shared value that the finished handler reads to fill the data-size label before it
 * emits dataSizeShown. The three getters read the labels back as they stand at the moment of the
 * call.
 */
#include "ui/online/about_window.h"

#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/version.h"
#include "online/about_figures.h"
#include "store/connection.h"
#include "ui/main/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace pinvara {

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_about"));
    // The dialog frees itself when closed, so any pointer kept to it must be able to notice that,
    // as a QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(lang(QStringLiteral("mn_about")));
    setWindowIcon(program_icon(QStringLiteral("ico_negru_final_32.ico")));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(program_pixmap(QStringLiteral("ico_negru_final_32.ico"), 64));
    picture->setAlignment(Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* title =
        new QLabel(QStringLiteral("<h2>") + app_title().toHtmlEscaped() + QStringLiteral("</h2>"), this);
    version_ = new QLabel(about_version_text(app_version()), this);
    version_->setObjectName(QStringLiteral("lb_versiune"));
    usage_ = new QLabel(this);
    usage_->setObjectName(QStringLiteral("lb_timp"));
    // Starts with the placeholder caption, which the finished handler replaces with the measured
    // size.
    dataSize_ = new QLabel(lang(QStringLiteral("about_calcul")), this);
    dataSize_->setObjectName(QStringLiteral("lb_date"));
    for (QLabel* label : {title, version_, usage_, dataSize_})
        texts->addWidget(label);
    top->addWidget(picture);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    // A std::exception from opening the database or summing the time is logged, and the usage
    // label then stays empty; the dialog is still built.
    try {
        usage_->setText(usage_time_text(total_usage_seconds(open_database())));
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea timpului de utilizare: ") +
                     QString::fromUtf8(error.what())));
    }

    auto* close = new QPushButton(lang(QStringLiteral("bt_inchide")), this);
    close->setObjectName(QStringLiteral("bt_inchide"));
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // A user folder full of pictures and attachments takes a while to measure.
    const QString userDir = settings().user_dir;
    // Shared by the worker lambda and the finished handler, so the number lives as long as
    // whichever of them holds it last.
    auto result = std::make_shared<qint64>(0);
    QThread* worker = QThread::create([userDir, result] { *result = user_data_size(userDir); });
    // The thread object deletes itself once it has finished; nothing else owns it.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With this as the context object, the handler runs on the dialog's thread rather than the
    // worker's, and the connection goes away if the dialog is destroyed first.
    connect(worker, &QThread::finished, this, [this, result] {
        dataSize_->setText(data_size_text(*result));
        emit dataSizeShown();
    });
    // LowPriority keeps the folder walk from competing with the user interface for the processor.
    worker->start(QThread::LowPriority);
}

QString AboutWindow::versionText() const
{
    return version_->text();
}

QString AboutWindow::dataSizeText() const
{
    return dataSize_->text();
}

QString AboutWindow::usageTimeText() const
{
    return usage_->text();
}

} // namespace pinvara
