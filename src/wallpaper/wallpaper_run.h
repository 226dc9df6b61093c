#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace pinvara {

class DesktopPicture;

// The files of the wallpaper calendar, in the folder "temp" of the user folder.
struct WallpaperFiles {
    QString folder;
    QString original; // the user's picture, the clean base
    QString resized;  // the base scaled to the screen
    QString composed; // the picture the desktop shows
};
WallpaperFiles wallpaper_files(const QString& userDir);

// Everything one run needs, gathered on the UI thread; the run itself touches no global state, so
// that it can go on a worker thread.
struct WallpaperRequest {
    QString userDir;
    QSize screen;
    int panelHeight = 0;
    qint64 key = 0;       // the key of what is drawn now
    qint64 storedKey = 0; // cheie_control
    bool force = false;   // draw even when the key is unchanged
    QStringList lines;    // the line table
};

struct WallpaperOutcome {
    enum class Result {
        Unchanged, // same key, same screen: nothing touched
        Drawn,     // composed and set as the desktop picture
        NoBase,    // the base picture could not be found, copied or read
        NoDesktop, // no desktop whose picture can be set
        Restored,  // the user's own picture is back
    };
    Result result = Result::Unchanged;
    // Texts for the log (without the time), in the order they happened.
    QStringList log;
    // A key to store in cheie_control (Drawn).
    qint64 keyToSave = 0;
    // The user's own picture replaced by this run: remember it (empty: nothing new).
    QString userPicture;
};

// Composes the calendar onto the desktop picture and sets it, or stops when nothing changed.
WallpaperOutcome frm_wallpaper(const WallpaperRequest& request, DesktopPicture* desktop);

// Puts the user's own picture back (the remembered one when it still exists, else "original.bmp").
WallpaperOutcome restore_user_wallpaper(const QString& userDir, const QString& userPicture,
                                        DesktopPicture* desktop);

} // namespace pinvara
