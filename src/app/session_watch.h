#pragma once

#include <QObject>

class QCoreApplication;

namespace pinvara {

// Follows how the application ends, so that only a real end of the desktop session counts as one:
// - Qt's quit request (the exit command, or the desktop ending the session) lets the main window
//   close while it stands (see quit_requested());
// - the end of the event loop writes the desktop's footer unless the exit command ended the session;
// - the desktop's save requests (which also come for a checkpoint or before a logout the user may
//   still cancel) reach desktopAskedToSave() and end nothing.
class SessionWatch : public QObject {
public:
    explicit SessionWatch(QCoreApplication& app);
    ~SessionWatch() override;

    void desktopAskedToSave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoreApplication& app_;
};

} // namespace pinvara
