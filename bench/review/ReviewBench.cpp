// The review window on a 2592 × 1944 photo, against the project's JPEG codec on the same photo,
// in the same run:
//
//   Open/firstPaint     a new window on the decoded picture, shown, fitted and painted once
//   Decode/photo        the photo's JPEG decoded once by JpegDecoder: what opening must not exceed
//   Repaint/objects     the view at Fit repainted with 50 rulers drawn
//   Repaint/bare        the same view repainted with no object
//   Save/objects        Save to a JPEG at quality 80 with 50 objects: drawn onto a copy of the
//                       picture, encoded, written through a temporary file, flushed and renamed
//   Save/bare           JpegEncoder::save of the bare picture at quality 80, the same writing
//   Relabel/1000        a change of magnification with 1,000 rulers drawn: each labels itself anew
//   Repaint/1000        the view at Fit repainted with those 1,000 rulers
//   Drag/ruler          one mouse move while dragging a new ruler, with the repaint it causes

#include "library/media/MediaDialogs.h"
#include "pipeline/Interleaved.h"
#include "pipeline/RatioReporter.h"
#include "platform/codecs/JpegDecoder.h"
#include "platform/codecs/JpegEncoder.h"
#include "review/AnnotatedSave.h"
#include "review/TPrvWnd.h"
#include "review/bar/MagnificationEdit.h"
#include "review/objects/RulerObject.h"
#include "review/view/ReviewScene.h"
#include "review/view/ReviewView.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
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

// Rulers spread over the picture, as a user measuring many cells leaves them.
void drawObjects(ReviewScene& scene, int count = objectCount) {
    ObjectStyle style;
    style.colour = Qt::red;
    for (int i = 0; i < count; ++i) {
        const int column = i % 10, row = (i / 10) % 5;
        const QPointF from(60 + column * 250 + (i / 50) % 7 * 9,
                           80 + row * 360 + (i / 50) % 5 * 11);
        scene.addObject(std::make_unique<RulerObject>(style, MeasureUnits::Millimetres,
                                                      scene.labelPixels(),
                                                      QLineF(from, from + QPointF(180, 120))));
    }
}

// Answers Save's dialog with a JPEG name at the quality asked.
struct AnswerJpeg : MediaDialogs {
    QString path;
    QString importFile(QWidget*, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    std::optional<PhotoTarget> savePhoto(QWidget*, const SavePreview&, int, const QString&,
                                         Overwrite) override {
        return PhotoTarget{path, saveQuality};
    }
    QString saveVideo(QWidget*, const QString&) override { return {}; }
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

// Shows the window at Fit and paints it once (the reduced picture is made at the first paint);
// returns the view's viewport.
QWidget* shownAtFit(TPrvWnd& window) {
    showExposed(window);
    window.SpeedButton4Click();
    QWidget* port = window.ui().ImageView->viewport();
    port->repaint();
    return port;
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
    QWidget* port = shownAtFit(window);
    for (auto _ : state)
        port->repaint();
}

void relabel(benchmark::State& state) {
    Fixture& f = fixture();
    TPrvWnd window(f.handover);
    drawObjects(window.scene(), 1000);
    QWidget* port = shownAtFit(window);
    int magnification = 36;
    for (auto _ : state) {
        magnification = magnification == 36 ? 37 : 36;
        window.ui().ScaleEdit->setValue(magnification); // relabels every ruler
        // Shown between changes, as a user sees them, so that each change finds them clean.
        state.PauseTiming();
        port->repaint();
        state.ResumeTiming();
    }
}

void repaintMany(benchmark::State& state) {
    Fixture& f = fixture();
    TPrvWnd window(f.handover);
    drawObjects(window.scene(), 1000);
    QWidget* port = shownAtFit(window);
    for (auto _ : state)
        port->repaint();
}

void dragRuler(benchmark::State& state) {
    Fixture& f = fixture();
    TPrvWnd window(f.handover);
    QWidget* port = shownAtFit(window);
    window.MeLineClick();
    const QPoint start(port->width() / 4, port->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, start, port->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(port, &press);
    int step = 0;
    for (auto _ : state) {
        // Back and forth along a diagonal, a pixel of the screen per move.
        step = (step + 1) % 400;
        const QPointF at(start.x() + 20 + (step < 200 ? step : 400 - step),
                         start.y() - (step < 200 ? step : 400 - step) / 2);
        QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(port, &move);
        port->repaint();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, port->mapToGlobal(start), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(port, &release);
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
        if (!AnnotatedSave::run(window.scene(), dialogs, QString(), &window)) {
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

// Many short repetitions, interleaved with those of the other benchmarks: a median that a passing
// slowdown of the machine moves little.
void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.2)
        ->Repetitions(15)
        ->DisplayAggregatesOnly();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> arguments = interleaved(argc, argv);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    fixture();

    configure(benchmark::RegisterBenchmark("Open/firstPaint", openFirstPaint));
    configure(benchmark::RegisterBenchmark("Decode/photo", decodePhoto));
    configure(benchmark::RegisterBenchmark("Repaint/objects", repaint, true));
    configure(benchmark::RegisterBenchmark("Repaint/bare", repaint, false));
    configure(benchmark::RegisterBenchmark("Save/objects", saveObjects));
    configure(benchmark::RegisterBenchmark("Save/bare", saveBare));
    // Each change is followed by a (paused) repaint of 1,000 rulers: a fixed count keeps it short.
    benchmark::RegisterBenchmark("Relabel/1000", relabel)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(40)
        ->Repetitions(15)
        ->DisplayAggregatesOnly();
    configure(benchmark::RegisterBenchmark("Repaint/1000", repaintMany));
    configure(benchmark::RegisterBenchmark("Drag/ruler", dragRuler));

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
    std::printf("\nMeasuring on the same photo at Fit:\n");
    met &= reporter.printRatio("re-label 1000 rulers / repaint of the view", "Relabel/1000",
                               "Repaint/bare", 1.0);
    reporter.printRatio("re-label 1000 rulers / repaint with them", "Relabel/1000", "Repaint/1000");
    met &= reporter.printRatio("drag a ruler, per move and repaint / repaint", "Drag/ruler",
                               "Repaint/bare", 1.3);
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
