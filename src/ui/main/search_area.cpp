#include "ui/main/search_area.h"

#include "core/language.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/icons.h"
#include "ui/main/list_host.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>

namespace pinvara {

namespace {
constexpr int kBoxWidth = 125;
} // namespace

SearchArea::SearchArea(ListHost& list, QAction* previous, QAction* next, QWidget* parent)
    : QWidget(parent), list_(list)
{
    setObjectName(QStringLiteral("search_area"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 4, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel(lang(QStringLiteral("mn_search")) + QStringLiteral("  "), this);
    layout->addWidget(caption);
    box_ = new QLineEdit(this);
    caption->setBuddy(box_);
    box_->setObjectName(QStringLiteral("tx_search"));
    box_->setFixedWidth(kBoxWidth);
    box_->addAction(program_icon(QStringLiteral("search.ico")), QLineEdit::LeadingPosition);
    // A clear button of our own: Qt's looks its picture up in the desktop's icon theme, a search
    // through hundreds of folders that cost the start tens of milliseconds.
    clear_ = box_->addAction(program_icon(QStringLiteral("close.ico")), QLineEdit::TrailingPosition);
    clear_->setObjectName(QStringLiteral("search_clear"));
    clear_->setVisible(false);
    connect(clear_, &QAction::triggered, box_, &QLineEdit::clear);
    connect(box_, &QLineEdit::textChanged, clear_,
            [this](const QString& text) { clear_->setVisible(!text.isEmpty()); });
    layout->addWidget(box_);
    for (QAction* action : {previous, next}) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("bt_search_%1").arg(action->data().toInt()));
        button->setDefaultAction(action);
        // Pictures only: the name is said by screen readers and shown as the tooltip.
        const QString name = lang(action == previous ? QStringLiteral("acc_cauta_anterior")
                                                     : QStringLiteral("acc_cauta_urmator"));
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setAutoRaise(true);
        layout->addWidget(button);
    }
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("lb_search_result"));
    layout->addWidget(result_);

    connect(box_, &QLineEdit::textChanged, this, &SearchArea::onTextChanged);
    connect(box_, &QLineEdit::returnPressed, this, [this] { search(+1); });
    connect(&list_, &ListHost::searchReported, this, &SearchArea::showResult);
}

void SearchArea::registerCommands(CommandRegistry& commands)
{
    const auto searchable = [this] { return !text().isEmpty(); };
    commands.add({
        {.id = cmd::SearchBox,
         .caption = "mn_search",
         .icon = "s3.ico",
         .run = [this](const QString& text) { box_->setText(text); }},
        {.id = cmd::SearchNext,
         .icon = "glob_next.ico",
         .keys = QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
         .run = [this] { search(+1); },
         .enabled = searchable},
        {.id = cmd::SearchPrevious,
         .icon = "glob_back.ico",
         .keys = QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
         .run = [this] { search(-1); },
         .enabled = searchable},
    });
}

QString SearchArea::text() const
{
    return box_->text().trimmed();
}

void SearchArea::search(int direction)
{
    if (!text().isEmpty())
        list_.search(text(), direction); // reported through searchReported
}

void SearchArea::countAgain()
{
    if (!text().isEmpty())
        list_.search(text(), 0);
}

void SearchArea::showResult(const QString& text)
{
    if (result_->text() == text)
        return;
    result_->setText(text);
    // The menu bar places its corner widget only when the widget is set or shown, not when it
    // asks for more room: a longer result would be cut and squeeze the buttons over the box.
    if (auto* bar = qobject_cast<QMenuBar*>(parentWidget());
        bar && bar->cornerWidget(Qt::TopRightCorner) == this)
        bar->setCornerWidget(this, Qt::TopRightCorner);
}

void SearchArea::onTextChanged(const QString& text)
{
    const bool searchable = !text.trimmed().isEmpty();
    if (!searchable)
        showResult(QString());
    if (searchable != searchable_) {
        searchable_ = searchable;
        emit searchableChanged(searchable);
    }
}

} // namespace pinvara
