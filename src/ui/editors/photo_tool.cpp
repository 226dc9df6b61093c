/*
 * Turns a picture file into a square contact photo inside a dialog. loadFile reads the file into
 * source_ and working_ and zooms so the picture covers the viewport. Brightness and sharpen
 * requests run one at a time on a QThread; requests made while one runs are queued and started
 * from filterDone on the window's thread. resizeImage rescales the part framed by the scrolled
 * viewport into preview_, and savePhoto writes that preview as a JPEG under a fresh name and
 * accepts the dialog. Dragging the picture is handled in eventFilter by moving the scroll bars.
 */
#include "ui/editors/photo_tool.h"

#include "online/help_manual.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "online/help_manual.h"
#include "records/contact.h"
#include "ui/editors/contact_editor_dialogs.h"
#include "ui/main/file_dialog.h"
#include "ui/main/message_box.h"
#include "wallpaper/photo_filters.h"
#include "wallpaper/photo_rescale.h"
#include "wallpaper/photo_save.h"
#include "wallpaper/picture_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace pinvara {

namespace {
// Side of the saved photo and of its preview, in pixels.
constexpr int kPhotoSide = 96;
constexpr int kViewportSide = 240;
// Zoom bounds in percent; they are also the slider's range.
constexpr int kMinZoom = 5;
constexpr int kMaxZoom = 400;
} // namespace

PhotoTool::PhotoTool(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_resizewin"));
    setWindowTitle(lang(QStringLiteral("lb_resize_form")));

    viewport_ = new QScrollArea(this);
    viewport_->setObjectName(QStringLiteral("pic_viewport"));
    // Both frame edges are added, so the area inside keeps its size whatever the style's frame
    // width.
    viewport_->setFixedSize(kViewportSide + 2 * viewport_->frameWidth() + 20,
                            kViewportSide + 2 * viewport_->frameWidth() + 20);
    view_ = new QLabel;
    view_->setObjectName(QStringLiteral("pic_imagine"));
    view_->setCursor(Qt::OpenHandCursor);
    // Presses, moves and releases on the picture reach eventFilter, which turns them into
    // scrolling.
    view_->installEventFilter(this);
    viewport_->setWidget(view_);
    zoomSlider_ = new QSlider(Qt::Horizontal, this);
    zoomSlider_->setObjectName(QStringLiteral("sl_zoom"));
    zoomSlider_->setRange(kMinZoom, kMaxZoom);
    // Only a starting value; loadFile replaces it with the zoom that covers the viewport.
    zoomSlider_->setValue(100);

    // Another picture can be chosen from here, without going back to the contact editor.
    auto* browse = new QPushButton(lang(QStringLiteral("bt_browse")), this);
    browse->setObjectName(QStringLiteral("bt_browse"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = FileDialog::openFileName(this, picture_file_filter());
        if (!chosen.isEmpty())
            loadFile(chosen); // an unreadable file says why and leaves the picture shown
    });
    fileName_ = new QLabel(this);
    fileName_->setObjectName(QStringLiteral("lb_file"));
    fileSize_ = new QLabel(this);
    fileSize_->setObjectName(QStringLiteral("lb_dimensiune_fisier"));
    imageSize_ = new QLabel(this);
    imageSize_->setObjectName(QStringLiteral("lb_dimensiune_imagine"));
    created_ = new QLabel(this);
    created_->setObjectName(QStringLiteral("lb_fisier_creat_la"));

    brightness_ = new QSlider(Qt::Horizontal, this);
    brightness_->setObjectName(QStringLiteral("sl_luminozitate"));
    brightness_->setRange(-100, 100);
    brightness_->setValue(0);
    sharpen_ = new QPushButton(lang(QStringLiteral("bt_sharpness")), this);
    sharpen_->setObjectName(QStringLiteral("bt_sharpness"));
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("lb_progres"));
    resize_ = new QPushButton(lang(QStringLiteral("bt_resize_image")), this);
    resize_->setObjectName(QStringLiteral("bt_resize_image"));
    previewView_ = new QLabel(this);
    previewView_->setObjectName(QStringLiteral("pic_preview"));
    previewView_->setFixedSize(kPhotoSide + 4, kPhotoSide + 4);
    previewView_->setFrameShape(QFrame::StyledPanel);
    previewView_->setAlignment(Qt::AlignCenter);

    save_ = new QPushButton(lang(QStringLiteral("bt_salveaza")), this);
    save_->setObjectName(QStringLiteral("bt_salveaza"));
    auto* cancel = new QPushButton(lang(QStringLiteral("bt_anuleaza")), this);
    cancel->setObjectName(QStringLiteral("bt_anuleaza"));
    // The tool's section of the manual; without the manual beside the program the button is off.
    auto* help = new QPushButton(lang(QStringLiteral("bt_help")), this);
    help->setObjectName(QStringLiteral("bt_help"));
    QUrl helpPage = help_page(QStringLiteral("windows.html"));
    // An invalid page means no manual was found; the fragment is only added to a valid address.
    if (helpPage.isValid())
        helpPage.setFragment(QStringLiteral("photo"));
    help->setEnabled(helpPage.isValid());
    connect(help, &QPushButton::clicked, this, [helpPage] { QDesktopServices::openUrl(helpPage); });

    auto* step1 = new QGroupBox(lang(QStringLiteral("img_step1")), this);
    auto* step1Layout = new QVBoxLayout(step1);
    step1Layout->addWidget(browse, 0, Qt::AlignLeft);
    step1Layout->addWidget(viewport_);
    step1Layout->addWidget(zoomSlider_);
    step1Layout->addWidget(fileName_);
    step1Layout->addWidget(fileSize_);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(lang(QStringLiteral("lb_image_size")), this));
    sizeRow->addWidget(imageSize_, 1);
    step1Layout->addLayout(sizeRow);
    step1Layout->addWidget(created_);

    auto* step2 = new QGroupBox(lang(QStringLiteral("img_step2")), this);
    auto* step2Layout = new QVBoxLayout(step2);
    step2Layout->addWidget(new QLabel(lang(QStringLiteral("regleaza_luminozitatea")), this));
    step2Layout->addWidget(brightness_);
    step2Layout->addWidget(sharpen_);
    step2Layout->addWidget(progress_);
    step2Layout->addStretch();

    auto* step3 = new QGroupBox(lang(QStringLiteral("img_step3")), this);
    auto* step3Layout = new QVBoxLayout(step3);
    step3Layout->addWidget(resize_);
    step3Layout->addWidget(previewView_, 0, Qt::AlignHCenter);
    step3Layout->addStretch();

    auto* steps = new QHBoxLayout;
    steps->addWidget(step1);
    steps->addWidget(step2);
    steps->addWidget(step3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(steps);
    layout->addLayout(buttons);

    connect(zoomSlider_, &QSlider::valueChanged, this, [this](int value) { setZoom(value); });
    connect(brightness_, &QSlider::valueChanged, this, [this](int value) { setBrightness(value); });
    connect(sharpen_, &QPushButton::clicked, this, &PhotoTool::sharpenOnce);
    connect(resize_, &QPushButton::clicked, this, [this] { resizeImage(); });
    connect(save_, &QPushButton::clicked, this, [this] { savePhoto(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With no picture loaded this turns off sharpen, resize and save.
    setBusy(false);
}

PhotoTool::~PhotoTool()
{
    // The progress callback returns !stop_, so a running filter is asked to end; the wait follows
    // because the thread's function uses this dialog's members.
    stop_ = true;
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

bool PhotoTool::loadFile(const QString& path)
{
    const LoadedPicture loaded = load_picture(path);
    if (loaded.image.isNull()) {
        MessageBox::critical(this, lang(picture_error_key(loaded.error)));
        return false;
    }
    // Whatever the file held, the filters and scaling always get the same 32-bit pixel format.
    source_ = loaded.image.convertToFormat(QImage::Format_RGB32);
    working_ = source_;
    // A preview made from the previous picture no longer matches, so it is cleared.
    preview_ = QImage();
    previewView_->setPixmap(QPixmap());
    const QFileInfo info(path);
    fileName_->setText(info.fileName());
    // Size in kilobytes with two decimals: 2048 bytes shows "2.00 kb".
    fileSize_->setText(QString::number(double(info.size()) / 1024.0, 'f', 2) + QStringLiteral(" kb"));
    imageSize_->setText(QString::number(source_.width()) + QLatin1Char('x') +
                        QString::number(source_.height()));
    // Falls back to the last change when the file system gives no creation time.
    const QDateTime made = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    created_->setText(formateaza_data(made.date(), QStringLiteral("dddd, dd mmmm yyyy")) +
                      QStringLiteral(" @ ") + made.time().toString(QStringLiteral("hh:mm:ss")));
    // Start with the picture just covering the viewport, so the frame is full.
    const double cover =
        std::max(double(kViewportSide) / source_.width(), double(kViewportSide) / source_.height());
    // A 480 x 320 picture gives max(0.5, 0.75) = 0.75, so 75 %. A 50 x 30 picture would need 800 %
    // and is held at 400 %, so it stays smaller than the viewport.
    const int percent = std::clamp(int(std::ceil(cover * 100.0)), kMinZoom, kMaxZoom);
    {
        // Without the blocker, resetting the slider from another value would start a brightness
        // run on the new picture.
        const QSignalBlocker quiet(brightness_);
        brightness_->setValue(0);
    }
    zoomSlider_->setValue(percent);
    // Called directly because setValue emits nothing when the slider already holds that value.
    setZoom(percent);
    setBusy(false);
    return true;
}

void PhotoTool::setZoom(int percent)
{
    // Stored as a factor: 75 % becomes 0.75.
    zoom_ = std::clamp(percent, kMinZoom, kMaxZoom) / 100.0;
    showPicture();
}

int PhotoTool::zoom() const
{
    // Rounds back to a whole percent, so 0.75 gives 75.
    return int(std::lround(zoom_ * 100.0));
}

void PhotoTool::showPicture()
{
    if (working_.isNull())
        return;
    // At least one pixel each way, so a tiny picture at low zoom still gives a valid size.
    const QSize shown(std::max(1, int(working_.width() * zoom_)),
                      std::max(1, int(working_.height() * zoom_)));
    // Scaled to the screen's pixels, so the picture stays sharp at 200 %; the view keeps its size.
    const qreal ratio = view_->devicePixelRatioF();
    // At ratio 2, a 200 x 150 view gets a 400 x 300 pixmap that still shows 200 x 150 logical
    // pixels.
    QPixmap picture =
        QPixmap::fromImage(working_.scaled(shown * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(ratio);
    view_->setPixmap(picture);
    // The label's size sets the scroll range, so framedRect can map scroll positions back to the
    // picture.
    view_->resize(shown);
}

QRect PhotoTool::framedRect() const
{
    if (working_.isNull())
        return {};
    const QSize visible = viewport_->viewport()->size();
    // Scroll values are offsets in shown pixels.
    const QRect shown(viewport_->horizontalScrollBar()->value(), viewport_->verticalScrollBar()->value(),
                      visible.width(), visible.height());
    // Shown pixels are divided by the zoom. At 0.75 with scroll (30, 60) and a 240-pixel viewport
    // this gives x 40, y 80, size 320 x 320. Rounding the size up keeps a partly shown edge pixel.
    const QRect inPicture(int(shown.x() / zoom_), int(shown.y() / zoom_),
                          int(std::ceil(shown.width() / zoom_)), int(std::ceil(shown.height() / zoom_)));
    // Clipped to the picture: for 480 x 320 the example becomes (40, 80, 320, 240). When the
    // picture is smaller than the viewport the whole picture comes back.
    return inPicture.intersected(working_.rect());
}

void PhotoTool::setBrightness(int value)
{
    if (source_.isNull())
        return;
    startFilter(Filter::Brightness, value);
}

void PhotoTool::sharpenOnce()
{
    if (source_.isNull())
        return;
    startFilter(Filter::Sharpen, kSharpenStrength);
}

void PhotoTool::startFilter(Filter filter, int value)
{
    // One run at a time. Brightness keeps only the latest value; sharpen counts each request, so
    // every click gives one pass.
    if (worker_) {
        if (filter == Filter::Brightness) {
            pendingBrightness_ = value;
            brightnessPending_ = true;
            // Sharpen passes asked for before this change would be lost when brightness starts
            // again from the source, so the count is reset.
            pendingSharpen_ = 0; // a brightness change starts again from the unchanged picture
        } else {
            ++pendingSharpen_;
        }
        return;
    }
    // Brightness reads the unchanged source, so the slider's position alone sets the result.
    // Sharpen works on a deep copy of the current picture, so it adds to earlier passes.
    percent_ = 0;
    const QImage input = filter == Filter::Brightness ? source_ : working_.copy();
    worker_ = QThread::create([this, filter, value, input] {
        // Runs on the worker thread: it publishes the percentage through the atomic and gives the
        // filter !stop_.
        const FilterProgress progress = [this](int percent) {
            percent_ = percent;
            return !stop_;
        };
        if (filter == Filter::Brightness) {
            QImage target = input.copy();
            workerOk_ = apply_brightness(input, target, value, progress);
            // workerOk_ and workerResult_ are written only here and read in filterDone after
            // wait(), so the two threads never use them at the same time.
            workerResult_ = target;
        } else {
            QImage image = input;
            workerOk_ = sharpen(image, value, progress);
            workerResult_ = image;
        }
    });
    // The worker emits finished on its own thread; this dialog lives on the window's thread, so
    // filterDone runs there as a queued call.
    connect(worker_, &QThread::finished, this, &PhotoTool::filterDone);
    // Parented to the worker, so deleting the worker also stops and deletes the timer; every 40 ms
    // it shows percent_.
    auto* timer = new QTimer(worker_);
    timer->setInterval(40);
    connect(timer, &QTimer::timeout, this, &PhotoTool::showProgress);
    timer->start();
    // Resize and save stay off while a run may still change the picture; sharpen stays on so
    // clicks can queue.
    setBusy(true);
    worker_->start();
}

void PhotoTool::filterDone()
{
    // Returns when no worker is left, so a repeated call has nothing to clean up.
    if (!worker_)
        return;
    // Waits for the thread to fully end before deleting it, even though finished has already been
    // emitted.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    // A failed or stopped run leaves the shown picture as it was; a success also drops the
    // preview, which was cut from the old picture.
    if (workerOk_) {
        working_ = workerResult_;
        preview_ = QImage();
        previewView_->setPixmap(QPixmap());
        showPicture();
    }
    workerResult_ = QImage();
    percent_ = 100;
    showProgress();
    setBusy(false);
    // Once the dialog is closing, no queued run starts.
    if (stop_)
        return;
    // Brightness goes first. For sharpen, sharpen, brightness 20, sharpen during one run, the
    // count ends at 1, so brightness 20 runs from the source and then one sharpen pass.
    if (brightnessPending_) {
        brightnessPending_ = false;
        startFilter(Filter::Brightness, pendingBrightness_);
    } else if (pendingSharpen_ > 0) {
        --pendingSharpen_;
        startFilter(Filter::Sharpen, kSharpenStrength);
    }
    // Emitted only when no further run was started, so it marks the end of the whole queue.
    if (!worker_)
        emit filterFinished();
}

QString PhotoTool::progressText() const
{
    return QString::number(percent_.load()) + QLatin1Char('%');
}

void PhotoTool::showProgress()
{
    progress_->setText(progressText());
}

void PhotoTool::setBusy(bool busy)
{
    // Sharpen follows only whether a picture is loaded, not whether a run is busy.
    const bool loaded = !source_.isNull();
    sharpen_->setEnabled(loaded);
    resize_->setEnabled(loaded && !busy);
    save_->setEnabled(loaded && !busy);
}

bool PhotoTool::resizeImage()
{
    const QRect frame = framedRect();
    // Refused with no picture, and while a filter runs because working_ is about to change.
    if (frame.isEmpty() || worker_)
        return false;
    // Only the framed part is rescaled to kPhotoSide square.
    preview_ = photo_rescale(working_.copy(frame), QSize(kPhotoSide, kPhotoSide));
    if (preview_.isNull())
        return false;
    previewView_->setPixmap(QPixmap::fromImage(preview_));
    return true;
}

bool PhotoTool::savePhoto()
{
    // Saving without a preview first makes one from the current frame; if none can be made,
    // nothing is saved.
    if (preview_.isNull() && !resizeImage())
        return false;
    const QDir folder(contact_files_dir());
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder.path()))
        return false;
    QString name;
    // Bounded: a clash needs the same random number within the same second.
    for (int attempt = 0; attempt < 100 && (name.isEmpty() || folder.exists(name)); ++attempt)
        name = photo_file_name(QRandomGenerator::global()->bounded(1000000u), appClock().now());
    // After 100 tries the name can still be taken; that case fails like a write error.
    if (folder.exists(name) || !save_photo_jpeg(preview_, folder.filePath(name))) {
        MessageBox::critical(this, lang(QStringLiteral("err_photo_save")));
        return false;
    }
    log(log_line(photo_created_log_text(name)));
    // Set before accept, so a caller reading savedName after the dialog returns sees the new file.
    savedName_ = name;
    accept();
    return true;
}

bool PhotoTool::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Global positions are used because the label moves under the cursor while it scrolls,
            // which would shift positions taken on the label itself.
            dragFrom_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            view_->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            const QPoint delta = now - dragFrom_;
            dragFrom_ = now;
            // Scrolling against the mouse makes the picture follow the hand; the scroll bars keep
            // the values in range.
            viewport_->horizontalScrollBar()->setValue(viewport_->horizontalScrollBar()->value() - delta.x());
            viewport_->verticalScrollBar()->setValue(viewport_->verticalScrollBar()->value() - delta.y());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            view_->setCursor(Qt::OpenHandCursor);
            return true;
        }
    }
    // Only the three mouse events on the picture are consumed; everything else goes to the base
    // class.
    return QDialog::eventFilter(watched, event);
}

} // namespace pinvara
