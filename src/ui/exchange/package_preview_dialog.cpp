/*
 * Previews a holiday package before import and lets the user change the code page it is read in.
 * Each change of the code page list calls refresh, which runs the loader again, replaces the
 * package on show and lists its holiday names. When the loader returns none, refresh disables Yes
 * and says the package cannot be read. ask() builds the dialog, and lets a test action answer once
 * in its place if one was set. It returns the package on show at the moment of Yes.
 */
#include "package_preview_dialog.h"

#include "core/language.h"
#include "engine/dates.h"
#include "ui/main/code_page_list.h"
#include "ui/main/icons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinvara {

namespace {
// A one-shot test action; ask() clears it when it uses it.
std::function<bool(PackagePreviewDialog&)> nextAction;
constexpr int kPictureSize = 48;
} // namespace

PackagePreviewDialog::PackagePreviewDialog(Loader loader, int codePage, QWidget* parent)
    : QDialog(parent), loader_(std::move(loader))
{
    setObjectName(QStringLiteral("packagePreview"));
    setWindowTitle(lang(QStringLiteral("pvh_preview_titlu")));

    auto* picture = new QLabel(this);
    picture->setPixmap(program_pixmap(QStringLiteral("48_hol.ico"), kPictureSize));
    question_ = new QLabel(this);
    question_->setObjectName(QStringLiteral("question"));
    question_->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(question_, 1);

    codePages_ = new QComboBox(this);
    codePages_->setObjectName(QStringLiteral("codePageList"));
    // The list is filled and its starting entry selected before the signal is connected below, so
    // filling triggers no refresh of its own.
    fill_code_page_list(codePages_, codePage);
    auto* codePageRow = new QHBoxLayout;
    auto* codePageCaption = new QLabel(lang(QStringLiteral("pvh_preview_cp")), this);
    codePageCaption->setBuddy(codePages_);
    codePageRow->addWidget(codePageCaption);
    codePageRow->addWidget(codePages_, 1);

    auto* explanation = new QLabel(lang(QStringLiteral("pvh_preview_explicatie")), this);
    explanation->setWordWrap(true);
    names_ = new QListWidget(this);
    names_->setObjectName(QStringLiteral("holidayNames"));
    names_->setAccessibleName(lang(QStringLiteral("acc_sarbatori_pachet")));

    yes_ = new QPushButton(lang(QStringLiteral("bt_da")), this);
    yes_->setObjectName(QStringLiteral("yesButton"));
    auto* no = new QPushButton(lang(QStringLiteral("bt_nu")), this);
    no->setObjectName(QStringLiteral("noButton"));
    yes_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes_);
    buttons->addWidget(no);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(codePageRow);
    layout->addWidget(explanation);
    layout->addWidget(names_);
    layout->addLayout(buttons);

    connect(codePages_, &QComboBox::currentIndexChanged, this, &PackagePreviewDialog::refresh);
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // The one explicit load, in the code page chosen at construction.
    refresh();
}

int PackagePreviewDialog::codePage() const
{
    // The code page is the selected entry's data, the number itself, not its index in the list.
    return chosen_code_page(codePages_);
}

void PackagePreviewDialog::setCodePage(int codePage)
{
    // A code page that is not listed is ignored, leaving the selection and the package unchanged.
    // A listed one changes the index, and the signal then reloads the package.
    const int index = codePages_->findData(codePage);
    if (index >= 0)
        codePages_->setCurrentIndex(index);
}

void PackagePreviewDialog::refresh()
{
    // Without a loader the package is none, so the dialog shows the cannot-be-read text.
    package_ = loader_ ? loader_(codePage()) : std::nullopt;
    // The names are cleared first, so a failed read leaves an empty list rather than the previous
    // code page's names.
    names_->clear();
    if (!package_) {
        question_->setText(lang(QStringLiteral("pvh_preview_nedecodabil")));
        yes_->setEnabled(false);
        return;
    }
    question_->setText(text_cu_numar(QStringLiteral("msg_vrei_sa_importi_pvh"), package_->title));
    for (const Holiday& holiday : package_->holidays)
        names_->addItem(holiday.denumire);
    yes_->setEnabled(true);
}

std::optional<HolidayPackage> PackagePreviewDialog::ask(QWidget* parent, Loader loader, int codePage)
{
    PackagePreviewDialog dialog(std::move(loader), codePage, parent);
    bool yes = false;
    if (nextAction)
        yes = std::exchange(nextAction, {})(dialog);
    else
        yes = dialog.exec() == QDialog::Accepted;
    // Both a Yes and a readable package are needed. A test action that returns true while the
    // package did not read still yields none.
    if (!yes || !dialog.package())
        return std::nullopt;
    return dialog.package();
}

void PackagePreviewDialog::setNextAction(std::function<bool(PackagePreviewDialog&)> action)
{
    nextAction = std::move(action);
}

} // namespace pinvara
