/*
 * Draws the calendar onto the desktop picture through fixed files in the user folder's "temp"
 * folder, and can put the user's own picture back. frm_wallpaper first reads the desktop's current
 * picture. A foreign picture is copied to original.bmp as the new base. The program's own composed
 * picture sends the run back to the original.bmp saved earlier. Either base is scaled to the
 * screen into resized.bmp, composed with the line table, saved as the composed file and handed to
 * the desktop. Results go back only through the returned WallpaperOutcome, whose log lines, key
 * and user picture the caller applies. restore_user_wallpaper reads the same files, so it needs an
 * earlier run to have written original.bmp or remembered the user's picture.
 */
#include "wallpaper/wallpaper_run.h"

#include "platform/desktop_picture.h"
#include "wallpaper/lanczos_rescale.h"
#include "wallpaper/picture_file.h"
#include "wallpaper/wallpaper_compose.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace pinvara {

namespace {

// Formats a size for the log as width, "x", height, for example 1920x1080.
QString sizeText(const QSize& size)
{
    return QString::number(size.width()) + "x" + QString::number(size.height());
}

// Both paths are made absolute and cleaned of "." and ".." and doubled separators, so a relative
// path matches the absolute path of the same file. Links are not resolved, and QString's ==
// compares case-sensitively.
bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// Written whole or not at all: the desktop may read the file at any moment.
bool saveBmp(const QImage& picture, const QString& path)
{
    // QSaveFile writes to a temporary file, and only commit() replaces the target. On any failure
    // the previous picture at `path` stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Builds "resized.bmp" from the base: rescaled with Lanczos-3 when its size is not the screen's,
// else the base as it is. `startText` opens the rescale's log line.
bool buildResized(const QImage& base, const WallpaperFiles& files, const QSize& screen,
                  const QString& startText, WallpaperOutcome& outcome, QImage* resized)
{
    // The comparison is exact: a 1920x1081 base on a 1920x1080 screen is still rescaled, and its
    // log line ends "1920x1081 in 1920x1080".
    if (base.size() != screen) {
        outcome.log << startText + sizeText(base.size()) + " in " + sizeText(screen);
        *resized = lanczos_rescale(base, screen);
        // A null image from the rescale counts as failure before anything is saved, and the caller
        // reports it as NoBase.
        if (resized->isNull())
            return false;
        outcome.log << QStringLiteral("Terminat redimensionare imagine");
    } else {
        outcome.log << QStringLiteral("Wallpaperul are aceeasi dimensiune cu ecranul. Nu se redimensioneaza");
        *resized = base;
    }
    // The file is rewritten in both branches, so resized.bmp matches the base this run used even
    // when no scaling was needed.
    return saveBmp(*resized, files.resized);
}

WallpaperOutcome failed(WallpaperOutcome outcome, WallpaperOutcome::Result result)
{
    outcome.result = result;
    outcome.userPicture.clear();
    return outcome;
}

} // namespace

WallpaperFiles wallpaper_files(const QString& userDir)
{
    // Only the paths are built here. frm_wallpaper creates the folder before it writes.
    const QDir temp(QDir(userDir).filePath("temp"));
    return {temp.path(), temp.filePath("original.bmp"), temp.filePath("resized.bmp"),
            temp.filePath("Pinvara Wallpaper.bmp")};
}

WallpaperOutcome frm_wallpaper(const WallpaperRequest& request, DesktopPicture* desktop)
{
    WallpaperOutcome outcome;
    // With no desktop picture to set, nothing is read or written, not even the temp folder.
    if (!desktop) {
        outcome.log << QStringLiteral("Wallpaperul nu se poate schimba pe acest desktop");
        return failed(outcome, WallpaperOutcome::Result::NoDesktop);
    }
    const WallpaperFiles files = wallpaper_files(request.userDir);
    QDir().mkpath(files.folder);

    // keyChanged is only looked at when the desktop shows the program's own picture. A foreign
    // picture is always taken as the new base and drawn on.
    const bool keyChanged = request.key != request.storedKey || request.force;
    const std::optional<QString> current = desktop->current();
    // The program's own picture is recognised by its path even when the file has gone, so that
    // the composed picture never becomes the base of the next one.
    const bool ownPicture = current && samePath(*current, files.composed);

    QImage resized;
    if (!ownPicture) {
        if (!current) {
            outcome.log << QStringLiteral("Nu se poate citi wallpaperul desktopului");
            return failed(outcome, WallpaperOutcome::Result::NoBase);
        }
        const LoadedPicture base = load_picture(*current);
        // A base that cannot be read and a base that cannot be copied into original.bmp are logged
        // alike, as not found.
        if (base.error != PictureError::None || !saveBmp(base.image, files.original)) {
            outcome.log << "Nu gasesc wallpaperul " + QDir::toNativeSeparators(*current);
            return failed(outcome, WallpaperOutcome::Result::NoBase);
        }
        // This is set before the rescale, so every later failure path goes through failed(), which
        // clears it.
        outcome.userPicture = QFileInfo(*current).absoluteFilePath();
        if (!buildResized(base.image, files, request.screen,
                          QStringLiteral("Pornit redimensionare imagine noua din "), outcome, &resized))
            return failed(outcome, WallpaperOutcome::Result::NoBase);
    } else {
        // Only the header is read for the size. A missing or unreadable composed file gives an
        // invalid size, which never equals a real screen size, so the picture is redrawn.
        const QSize shown = QImageReader(files.composed).size();
        // Example: stored key 5, new key 5, no force and the same screen gives Unchanged with no
        // file touched. A new resolution with the same key still redraws from the same base.
        if (!keyChanged && shown == request.screen) {
            outcome.log << "Nu s-a schimbat wallpaperul deoarece cheia de control e aceeasi (" +
                               QString::number(request.key) + ")";
            outcome.result = WallpaperOutcome::Result::Unchanged;
            return outcome;
        }
        // The base here is the original.bmp written by an earlier run. If it cannot be read, the
        // run ends as NoBase with no log line of its own.
        const LoadedPicture base = load_picture(files.original);
        if (base.error != PictureError::None)
            return failed(outcome, WallpaperOutcome::Result::NoBase);
        if (!buildResized(base.image, files, request.screen,
                          QStringLiteral("Pornit redimensionare aceeasi imagine din "), outcome, &resized))
            return failed(outcome, WallpaperOutcome::Result::NoBase);
    }

    const QImage composed = compune_wallpaper(resized, request.lines, request.panelHeight);
    if (!saveBmp(composed, files.composed))
        return failed(outcome, WallpaperOutcome::Result::NoBase);
    // A desktop that refuses the picture is not reported, as before: the next check tries again.
    desktop->set(files.composed);
    // keyToSave is filled only on the Drawn path. Every other result leaves it at 0.
    outcome.keyToSave = request.key;
    outcome.result = WallpaperOutcome::Result::Drawn;
    return outcome;
}

WallpaperOutcome restore_user_wallpaper(const QString& userDir, const QString& userPicture,
                                        DesktopPicture* desktop)
{
    WallpaperOutcome outcome;
    if (!desktop)
        return failed(outcome, WallpaperOutcome::Result::NoDesktop);
    const WallpaperFiles files = wallpaper_files(userDir);
    const std::optional<QString> current = desktop->current();
    // A desktop picture that cannot be read (nullopt) is handled like the program's own picture
    // and replaced.
    if (current && !samePath(*current, files.composed)) {
        // The user has chosen another picture since: it stays.
        outcome.result = WallpaperOutcome::Result::Restored;
        return outcome;
    }
    // The remembered picture is preferred while it exists. Otherwise the copy in original.bmp is
    // used, for example when the user's file was moved after the run.
    const QString picture =
        !userPicture.isEmpty() && QFileInfo::exists(userPicture) ? userPicture : files.original;
    if (!QFileInfo::exists(picture))
        return failed(outcome, WallpaperOutcome::Result::NoBase);
    desktop->set(picture);
    outcome.log << "Restaurat wallpaperul utilizatorului (" + QDir::toNativeSeparators(picture) + ")";
    outcome.result = WallpaperOutcome::Result::Restored;
    return outcome;
}

} // namespace pinvara
