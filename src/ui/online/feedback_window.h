#pragma once

#include <QDialog>

#include <functional>

namespace pinvara {

// Asks once whether the user would tell what they think of the program. Either answer is kept
// (`feedback`), so the question does not come again; "yes" opens the site's feedback page.
class FeedbackWindow : public QDialog {
    Q_OBJECT
public:
    explicit FeedbackWindow(std::function<void()> openFeedbackPage, QWidget* parent = nullptr);

    void answer(bool yes);

private:
    std::function<void()> openFeedbackPage_;
};

} // namespace pinvara
