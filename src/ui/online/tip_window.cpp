/*
 * Builds and runs the dialog that shows one tip at a time. The constructor lays out an icon, a
 * bold title, the tip label, a check box and a row of five buttons, then shows a random tip. Tip
 * numbers run from 1 to the count in the language table's "tip_total". showTip clamps any number
 * into that range, and nextTip wraps from the last tip back to 1. The check box starts from the
 * afiseaza_tooltip setting and is written back once, from the overridden done, which QDialog also
 * reaches when the window is closed.
 */
#include "ui/online/tip_window.h"

#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "ui/main/icons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace pinvara {

TipWindow::TipWindow(Actions actions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("frm_tooltip"));
    // The dialog deletes itself once closed, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(lang(QStringLiteral("tip_titlu")));
    setWindowIcon(program_icon(QStringLiteral("tip.ico")));
    log(log_line(QStringLiteral("Setat toate controalele din frm_tooltip la charset ") +
                 lang(QStringLiteral("_charset"))));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(program_pixmap(QStringLiteral("tip.ico"), 48));
    picture->setAlignment(Qt::AlignTop);
    // The caption is escaped because it is placed inside rich-text bold tags.
    auto* title = new QLabel(QStringLiteral("<b>") + lang(QStringLiteral("tip_titlu")).toHtmlEscaped() +
                                 QStringLiteral("</b>"),
                             this);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lb_tip"));
    text_->setWordWrap(true);
    // Tip texts from the language table are shown literally and are never read as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setMinimumSize(380, 110);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(text_, 1);
    top->addWidget(picture);
    top->addLayout(texts, 1);
    layout->addLayout(top, 1);

    dontShow_ = new QCheckBox(lang(QStringLiteral("tip_ck_dontdisplay")), this);
    dontShow_->setObjectName(QStringLiteral("ck_dontdisplay"));
    // The box is ticked when the setting says tips are not shown.
    dontShow_->setChecked(!settings().afiseaza_tooltip);
    layout->addWidget(dontShow_);

    auto* buttons = new QHBoxLayout;
    // Each entry pairs a caption key with its action, and the buttons appear left to right in this
    // order. Any handler left null in actions_ is simply skipped.
    const struct {
        const char* key;
        std::function<void()> run;
    } entries[] = {
        {"tip_help",
         [this] {
             if (actions_.help)
                 actions_.help();
         }},
        {"tip_site",
         [this] {
             if (actions_.site)
                 actions_.site();
         }},
        {"mn_help_video_tut",
         [this] {
             // Only the tutorial button also closes the dialog. Help and site leave it open.
             if (actions_.tutorial)
                 actions_.tutorial();
             close();
         }},
        {"tip_next_tip", [this] { nextTip(); }},
        {"tip_close", [this] { close(); }},
    };
    for (const auto& entry : entries) {
        auto* button = new QPushButton(lang(QString::fromLatin1(entry.key)), this);
        // Each button is named after its caption key.
        button->setObjectName(QString::fromLatin1(entry.key));
        // Without this, a focused button would become the dialog's default, and Enter would fire
        // Help or Site.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, entry.run);
        // The stretch before Close pushes it to the right end of the row.
        if (QLatin1String(entry.key) == QLatin1String("tip_close"))
            buttons->addStretch();
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    const int count = tipCount();
    // generateDouble is in [0, 1), so truncation gives 1..count. With 12 tips, 0.0 gives 1 and
    // 0.999 gives 12.988, which becomes 12.
    showTip(int(count * QRandomGenerator::global()->generateDouble() + 1));
}

int TipWindow::tipCount()
{
    // toInt yields 0 when the entry is missing or not a number, so there is always at least one
    // tip.
    return std::max(1, lang(QStringLiteral("tip_total")).toInt());
}

QString TipWindow::tipKey(int number)
{
    // Single digits are zero-padded: 7 gives "tip_07" and 12 gives "tip_12".
    return QStringLiteral("tip_") + (number < 10 ? QStringLiteral("0") : QString()) + QString::number(number);
}

QString TipWindow::tipText(int number, bool trayAvailable)
{
    const QString key = tipKey(number);
    const QString noTrayKey = key + QStringLiteral("_fara_tray");
    // The no-tray variant is used only where the table has one, otherwise the normal tip is shown.
    if (!trayAvailable && languageTable().contains(noTrayKey))
        return lang(noTrayKey);
    return lang(key);
}

void TipWindow::showTip(int number)
{
    tip_ = qint16(std::clamp(number, 1, tipCount()));
    // A null trayAvailable handler counts as a notification area being present.
    text_->setText(tipText(tip_, !actions_.trayAvailable || actions_.trayAvailable()));
}

void TipWindow::nextTip()
{
    showTip(tip_ + 1 > tipCount() ? 1 : tip_ + 1);
}

void TipWindow::done(int result)
{
    saveChoice();
    QDialog::done(result);
}

void TipWindow::saveChoice()
{
    // The flag keeps a second call to done from writing the setting again.
    if (saved_)
        return;
    saved_ = true;
    // Ticked means the tips are not shown at start.
    const bool show = !dontShow_->isChecked();
    // The settings record is written only when the choice actually changed.
    if (show != settings().afiseaza_tooltip) {
        settings().afiseaza_tooltip = show;
        save_settings_record();
    }
}

} // namespace pinvara
