#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <atomic>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QThread;

namespace pinvara {

// frm_resizewin: turns a picture file into a contact photo. The picture is framed in a viewport
// (drag and zoom), may be lightened, darkened and sharpened, is rescaled to 96 x 96 and saved as
// a JPEG in "sm" under a generated name. The filters run on a worker thread; the window shows
// their percentage and stays responsive.
class PhotoTool : public QDialog {
    Q_OBJECT
public:
    explicit PhotoTool(QWidget* parent = nullptr);
    ~PhotoTool() override;

    // Reads the file; a file that is not a readable picture gives its message and false.
    bool loadFile(const QString& path);

    // Zoom in percent of the picture's size.
    void setZoom(int percent);
    int zoom() const;
    // Brightness -100..100: the unchanged picture with the brightness filter applied.
    void setBrightness(int value);
    // One more sharpen pass over the current picture.
    void sharpenOnce();
    // "bt_resize_image": the framed part rescaled to 96 x 96 as the preview.
    bool resizeImage();
    // "bt_salveaza": the preview saved as a JPEG in "sm"; its name is then savedName().
    bool savePhoto();

    QString savedName() const { return savedName_; }
    const QImage& picture() const { return working_; }
    const QImage& preview() const { return preview_; }
    // The part of the picture the viewport shows, in picture pixels.
    QRect framedRect() const;
    bool filterRunning() const { return worker_ != nullptr; }
    QString progressText() const;

signals:
    // A filter run ended and its result is on show.
    void filterFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Filter { Brightness, Sharpen };
    void startFilter(Filter filter, int value);
    void filterDone();
    void showPicture();
    void showProgress();
    void setBusy(bool busy);

    QImage source_;  // the picture as read, never changed
    QImage working_; // what the filters made of it
    QImage preview_;
    QString savedName_;
    double zoom_ = 1.0;
    QPoint dragFrom_;

    QThread* worker_ = nullptr;
    QImage workerResult_;
    bool workerOk_ = false;
    std::atomic<int> percent_{0};
    std::atomic<bool> stop_{false};
    // A brightness change asked for while a run was busy: the latest one runs next.
    int pendingBrightness_ = 0;
    bool brightnessPending_ = false;
    int pendingSharpen_ = 0;

    QScrollArea* viewport_ = nullptr;
    QLabel* view_ = nullptr;
    QLabel* previewView_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* fileName_ = nullptr;
    QLabel* fileSize_ = nullptr;
    QLabel* imageSize_ = nullptr;
    QLabel* created_ = nullptr;
    QSlider* zoomSlider_ = nullptr;
    QSlider* brightness_ = nullptr;
    QPushButton* sharpen_ = nullptr;
    QPushButton* resize_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace pinvara
