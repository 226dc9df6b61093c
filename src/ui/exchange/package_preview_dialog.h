#pragma once

#include "exchange/holiday_package.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace pinvara {

// Before a package is imported: its title and holiday names as they read in a code page the user
// can change, and the question whether to import. Nothing is written here; the caller imports the
// package that was on show when the user answered Yes.
class PackagePreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the package in a code page; none when it does not read in that one.
    using Loader = std::function<std::optional<HolidayPackage>(int codePage)>;

    PackagePreviewDialog(Loader loader, int codePage, QWidget* parent = nullptr);

    int codePage() const;
    void setCodePage(int codePage);
    // The package as it reads in the chosen code page.
    const std::optional<HolidayPackage>& package() const { return package_; }

    // Shows the dialog and returns the package to import, or none when the user said No.
    static std::optional<HolidayPackage> ask(QWidget* parent, Loader loader, int codePage);
    // Test seam: the next ask() builds the dialog and hands it to the action instead of showing it;
    // the action's result stands for the answer (true: Yes).
    static void setNextAction(std::function<bool(PackagePreviewDialog&)> action);

private:
    void refresh();

    Loader loader_;
    std::optional<HolidayPackage> package_;
    QLabel* question_ = nullptr;
    QComboBox* codePages_ = nullptr;
    QListWidget* names_ = nullptr;
    QPushButton* yes_ = nullptr;
};

} // namespace pinvara
