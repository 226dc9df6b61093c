/*
 * Builds the help centre dialog: a wrapped intro, then one group box of radio buttons for each
 * table entry. Every radio button goes into one exclusive QButtonGroup with its Option value as
 * the id. Manual is checked at the start. The go button hands the checked option to the run
 * callback, and the close button rejects. choose and go can also be called directly, without the
 * buttons.
 */
#include "ui/online/help_centre_window.h"

#include "core/language.h"
#include "ui/main/icons.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pinvara {

HelpCentreWindow::HelpCentreWindow(std::function<void(Option)> run, QWidget* parent)
    : QDialog(parent), run_(std::move(run)), options_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("frm_helpcenter"));
    // The dialog frees itself when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(lang(QStringLiteral("helpcenter_titlu")));
    setWindowIcon(program_icon(QStringLiteral("helpcenter.ico")));

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(lang(QStringLiteral("helpcenter_textsus")), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // The table holds two groups, one with three options and one with four; each group has its
    // caption key, and each option has its Option value and caption key.
    const struct {
        const char* title;
        std::initializer_list<std::pair<Option, const char*>> entries;
    } groups[] = {
        {"helpcenter_titlu_offline",
         {{Manual, "helpcenter_op_manual"},
          {Tip, "helpcenter_op_tip"},
          {Tutorial, "helpcenter_op_tutorial"}}},
        {"helpcenter_titlu_online",
         {{Question, "helpcenter_op_question"},
          {Suggest, "helpcenter_op_sugest"},
          {Bug, "helpcenter_op_bug"},
          {Tell, "helpcenter_op_tell"}}},
    };
    for (const auto& group : groups) {
        auto* box = new QGroupBox(lang(QString::fromLatin1(group.title)), this);
        auto* boxLayout = new QVBoxLayout(box);
        for (const auto& [option, key] : group.entries) {
            auto* button = new QRadioButton(lang(QString::fromLatin1(key)), box);
            // Each option is named after its caption key.
            button->setObjectName(QString::fromLatin1(key));
            // The Option value becomes the button id, so go can cast checkedId straight back to an
            // Option.
            options_->addButton(button, option);
            boxLayout->addWidget(button);
        }
        layout->addWidget(box);
    }
    // Called only after every button has been added; before that, button(Manual) would be null and
    // nothing would be checked.
    choose(Manual);

    auto* go = new QPushButton(lang(QStringLiteral("helpcenter_button")), this);
    go->setObjectName(QStringLiteral("helpcenter_button"));
    go->setDefault(true);
    auto* close = new QPushButton(lang(QStringLiteral("bt_inchide")), this);
    close->setObjectName(QStringLiteral("bt_inchide"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(go, &QPushButton::clicked, this, &HelpCentreWindow::go);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void HelpCentreWindow::choose(Option option)
{
    // button returns null for an id that is not in the group, and that case leaves the checks as
    // they are.
    if (QAbstractButton* button = options_->button(option))
        button->setChecked(true);
}

void HelpCentreWindow::go()
{
    // checkedId is -1 when nothing is checked; that case and an empty callback both do nothing,
    // and the dialog stays open either way.
    const int chosen = options_->checkedId();
    if (chosen >= 0 && run_)
        run_(static_cast<Option>(chosen));
}

} // namespace pinvara
