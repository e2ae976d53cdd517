#include "library/recording/SaveAviThread.h"

#include "AviProbe.h"
#include "capture/LivePicture.h"
#include "platform/capture/virtual/VirtualFramePainter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The stop order: the file is closed before the terminated flag is set, and a write that was
// asked for before the stop finds the flag and adds nothing.
TEST(SaveAviThreadOrder, NoFrameReachesTheFileAfterTheStop) {
    QTemporaryDir dir;
    LivePicture picture;
    picture.image() = QImage(160, 120, QImage::Format_RGB32);
    VirtualFramePainter::paintPattern(picture.image(), 7);
    const QString path = dir.filePath("order.avi");

    QPointer<SaveAviThread> thread = new SaveAviThread(path, &picture, 160);
    EXPECT_EQ(thread->frameRate(), 30);
    for (int i = 0; i < 3; ++i)
        thread->WriteFrame(); // as the GUI thread serves the worker's requests
    thread->StopRecording();
    EXPECT_TRUE(thread->terminated());
    const qint64 size = QFileInfo(path).size();
    thread->WriteFrame(); // the late request
    thread->CloseAviFile();
    EXPECT_EQ(QFileInfo(path).size(), size);

    const auto v = AviProbe::video(path);
    EXPECT_EQ(v.value("nb_read_packets"), "3");
    EXPECT_EQ(v.value("nb_frames"), "3");

    // The worker serves out its last pause and deletes itself on this thread.
    QDeadlineTimer deadline(5000);
    while (thread && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(thread.isNull());
}

// Before the first camera frame there is no picture: the file is made with the first one.
TEST(SaveAviThreadOrder, FileTakesTheSizeOfTheFirstPicture) {
    QTemporaryDir dir;
    LivePicture picture;
    const QString path = dir.filePath("late.avi");
    QPointer<SaveAviThread> thread = new SaveAviThread(path, &picture, 1280);
    EXPECT_EQ(thread->frameRate(), 15);
    thread->WriteFrame();
    EXPECT_FALSE(QFileInfo::exists(path));
    picture.image() = QImage(96, 64, QImage::Format_RGB32);
    picture.image().fill(Qt::blue);
    thread->WriteFrame();
    thread->WriteFrame();
    thread->StopRecording();
    const auto v = AviProbe::video(path);
    EXPECT_EQ(v.value("width"), "96");
    EXPECT_EQ(v.value("height"), "64");
    EXPECT_EQ(v.value("r_frame_rate"), "15/1");
    EXPECT_EQ(v.value("nb_read_packets"), "2");
    QDeadlineTimer deadline(5000);
    while (thread && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(thread.isNull());
}

// Frames are asked for once per period of the file's rate, against the start: the file plays
// for as long as the recording ran, at 30 frames a second and at 15.
TEST(SaveAviThreadPacing, TheFileHoldsOneFramePerPeriodOfItsRate) {
    for (const int previewWidth : {640, 1280}) {
        QTemporaryDir dir;
        LivePicture picture;
        picture.image() = QImage(160, 120, QImage::Format_RGB32);
        VirtualFramePainter::paintPattern(picture.image(), 3);
        const QString path = dir.filePath("paced.avi");
        QElapsedTimer elapsed;
        elapsed.start();
        QPointer<SaveAviThread> thread = new SaveAviThread(path, &picture, previewWidth);
        const int rate = thread->frameRate();
        QDeadlineTimer recording(2000);
        while (!recording.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        thread->StopRecording();
        const double expected = elapsed.nsecsElapsed() / 1e9 * rate;
        const int frames = AviProbe::video(path).value("nb_read_packets").toInt();
        EXPECT_NEAR(frames, expected, 2.0) << "at " << rate << " frames a second";
        QDeadlineTimer deadline(5000);
        while (thread && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}
