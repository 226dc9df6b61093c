/*
 * Builds the one-time feedback question: a bold title, a wrapped message, and two columns that
 * each hold an explanation over a button, with yes first. Both buttons go through answer. answer
 * stores the feedback flag and saves the settings record. It then runs the page callback for yes
 * only, and closes the dialog as accepted.
 */
#include "ui/online/feedback_window.h"

#include "core/language.h"
#include "core/settings.h"
#include "ui/main/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinvara {

FeedbackWindow::FeedbackWindow(std::function<void()> openFeedbackPage, QWidget* parent)
    : QDialog(parent), openFeedbackPage_(std::move(openFeedbackPage))
{
    setObjectName(QStringLiteral("frm_feedback"));
    setWindowTitle(lang(QStringLiteral("feedback_titlu")));
    setWindowIcon(program_icon(QStringLiteral("feedback.ico")));

    auto* layout = new QVBoxLayout(this);
    auto* title =
        new QLabel(QStringLiteral("<b>") + lang(QStringLiteral("feedback_titlumik")).toHtmlEscaped() +
                       QStringLiteral("</b>"),
                   this);
    auto* message = new QLabel(lang(QStringLiteral("feedback_msg")), this);
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    layout->addWidget(title);
    layout->addWidget(message);
    auto* answers = new QHBoxLayout;
    // One loop builds both columns; the bool picks the caption keys and object names, and only the
    // yes button is default, so Enter answers yes.
    for (const bool yes : {true, false}) {
        auto* column = new QVBoxLayout;
        auto* explanation =
            new QLabel(lang(yes ? QStringLiteral("feedback_da") : QStringLiteral("feedback_nu")), this);
        explanation->setWordWrap(true);
        auto* button = new QPushButton(
            lang(yes ? QStringLiteral("feedback_but_da") : QStringLiteral("feedback_but_nu")), this);
        button->setObjectName(yes ? QStringLiteral("feedback_but_da") : QStringLiteral("feedback_but_nu"));
        button->setDefault(yes);
        connect(button, &QPushButton::clicked, this, [this, yes] { answer(yes); });
        column->addWidget(explanation);
        column->addWidget(button);
        answers->addLayout(column);
    }
    layout->addLayout(answers);
}

void FeedbackWindow::answer(bool yes)
{
    // Set and saved for both answers, and before the page opens, so the question is not asked
    // again whichever button was pressed.
    settings().feedback = true;
    save_settings_record();
    // An empty callback is allowed: yes then only records the answer.
    if (yes && openFeedbackPage_)
        openFeedbackPage_();
    accept();
}

} // namespace pinvara
