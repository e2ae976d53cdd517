// The review window on a 2592 × 1944 photo, against the project's JPEG codec on the same photo,
// in the same run:
//
//   Open/firstPaint     a new window on the decoded picture, shown, fitted and painted once
//   Decode/photo        the photo's JPEG decoded once by JpegDecoder: what opening must not exceed
//   Repaint/objects     the view at Fit repainted with 50 objects drawn
//   Repaint/bare        the same view repainted with no object
//   Save/objects        Save to a JPEG at quality 80 with 50 objects: drawn onto a copy of the
//                       picture, encoded, written through a temporary file, flushed and renamed
//   Save/bare           JpegEncoder::save of the bare picture at quality 80, the same writing

#include "library/media/MediaDialogs.h"
#include "pipeline/RatioReporter.h"
#include "platform/codecs/JpegDecoder.h"
#include "platform/codecs/JpegEncoder.h"
#include "review/AnnotatedSave.h"
#include "review/TPrvWnd.h"
#include "review/view/ReviewScene.h"
#include "review/view/ReviewView.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int width = 2592, height = 1944, objectCount = 50, saveQuality = 80;

// A specimen under the microscope: soft cells on a bright field, fine texture and sensor noise.
QImage specimen() {
    QImage picture(width, height, QImage::Format_RGB32);
    quint32 noise = 2024;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double cells =
                std::sin(x * 0.021) * std::cos(y * 0.017) + std::sin((x + y) * 0.0063);
            const int base =
                int(170 + 45 * cells + std::sin(x * 0.31 + y * 0.07) * 6) + int(noise >> 28) - 8;
            row[x] = qRgb(std::clamp(base + 20, 0, 255), std::clamp(base - 25, 0, 255),
                          std::clamp(base + 35 - int(30 * cells), 0, 255));
        }
    }
    return picture;
}

// A measuring line with its label: what the drawing tools put on a photo.
class LabelledLine : public ReviewObject {
public:
    LabelledLine(QLineF line, QString label)
        : line_(line)
        , label_(std::move(label)) {
        font_.setPixelSize(24);
    }
    std::unique_ptr<ReviewObject> clone() const override {
        return std::make_unique<LabelledLine>(line_, label_);
    }
    QRectF boundingRect() const override {
        return QRectF(line_.p1(), line_.p2()).normalized().adjusted(-40, -40, 200, 40);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setPen(QPen(Qt::red, 3));
        painter->drawLine(line_);
        painter->setFont(font_);
        painter->drawText(line_.center() + QPointF(8, -8), label_);
    }

private:
    QLineF line_;
    QString label_;
    QFont font_;
};

void drawObjects(ReviewScene& scene) {
    for (int i = 0; i < objectCount; ++i) {
        const QPointF from(60 + (i % 10) * 250, 80 + (i / 10) * 360);
        scene.addObject(std::make_unique<LabelledLine>(QLineF(from, from + QPointF(180, 120)),
                                                       QString::number(0.37 * i, 'f', 2) + " mm"));
    }
}

// Answers Save's dialog with a JPEG name at the quality asked.
struct AnswerJpeg : MediaDialogs {
    QString path;
    QString importFile(QWidget*) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    std::optional<PhotoTarget> savePhoto(QWidget*, const QImage&, int, Overwrite) override {
        return PhotoTarget{path, saveQuality};
    }
    QString saveVideo(QWidget*) override { return {}; }
};

struct Fixture {
    QTemporaryDir folder;
    QImage picture;
    QByteArray photo; // the picture as the photo command writes it
    ReviewHandover handover;
};

Fixture& fixture() {
    static Fixture f = [] {
        Fixture f;
        JpegEncoder encoder;
        f.photo = encoder.encode(specimen(), 100);
        JpegDecoder decoder;
        f.picture = decoder.decode(f.photo);
        f.handover.picture = f.picture;
        f.handover.ProgramFolder = QStringLiteral(TAVORIN_STAGE_DIR);
        f.handover.LanguageName = QStringLiteral("English");
        return f;
    }();
    return f;
}

// Shows the window and waits until the platform has exposed it, so that painting reaches it.
void showExposed(QWidget& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void openFirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto window = std::make_unique<TPrvWnd>(f.handover);
        showExposed(*window);
        window->SpeedButton4Click();
        window->repaint();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void decodePhoto(benchmark::State& state) {
    Fixture& f = fixture();
    JpegDecoder decoder;
    for (auto _ : state) {
        const QImage picture = decoder.decode(f.photo);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void repaint(benchmark::State& state, bool objects) {
    Fixture& f = fixture();
    TPrvWnd window(f.handover);
    if (objects)
        drawObjects(window.scene());
    showExposed(window);
    window.SpeedButton4Click();
    QWidget* port = window.ui().ImageView->viewport();
    port->repaint(); // the reduced copy of the picture is made once, at the first paint
    for (auto _ : state)
        port->repaint();
}

void saveObjects(benchmark::State& state) {
    Fixture& f = fixture();
    AnswerJpeg dialogs;
    dialogs.path = f.folder.filePath(QStringLiteral("annotated.jpg"));
    ReviewHandover handover = f.handover;
    handover.dialogs = &dialogs;
    TPrvWnd window(handover);
    drawObjects(window.scene());
    window.ui().ImageView->setZoom(25);
    for (auto _ : state) {
        if (!AnnotatedSave::run(window.scene(), dialogs, &window)) {
            state.SkipWithError("the annotated picture was not written");
            break;
        }
    }
    state.counters["bytes"] = double(QFile(dialogs.path).size());
}

void saveBare(benchmark::State& state) {
    Fixture& f = fixture();
    const QString path = f.folder.filePath(QStringLiteral("bare.jpg"));
    JpegEncoder encoder;
    for (auto _ : state) {
        if (!encoder.save(f.picture, path, saveQuality)) {
            state.SkipWithError(encoder.errorString().toUtf8().constData());
            break;
        }
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5)
        ->Repetitions(5)
        ->DisplayAggregatesOnly();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();

    configure(benchmark::RegisterBenchmark("Open/firstPaint", openFirstPaint));
    configure(benchmark::RegisterBenchmark("Decode/photo", decodePhoto));
    configure(benchmark::RegisterBenchmark("Repaint/objects", repaint, true));
    configure(benchmark::RegisterBenchmark("Repaint/bare", repaint, false));
    configure(benchmark::RegisterBenchmark("Save/objects", saveObjects));
    configure(benchmark::RegisterBenchmark("Save/bare", saveBare));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nReview window on a %dx%d photo, %d objects (medians of this run):\n", width,
                height, objectCount);
    bool met = reporter.printRatio("open until the first paint at Fit / decode", "Open/firstPaint",
                                   "Decode/photo", 1.0);
    met &= reporter.printRatio("repaint at Fit with objects / bare", "Repaint/objects",
                               "Repaint/bare", 1.3);
    met &= reporter.printRatio("save to JPEG with objects / encode and write bare", "Save/objects",
                               "Save/bare", 1.15);
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
