#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// What differs between the microscope models that one executable serves: texts, preview sizes,
// the device search rule, the review tools and the measurement calibration. Read once at start
// from "config.dat" beside the program; read-only afterwards.
struct EditionProfile {
    QString ModelText = QStringLiteral("200x");
    QString WindowCaption;
    QString AboutText = QStringLiteral("Optelia Pro\nver 1.5");
    QString SplashPicture;
    QString SpareText;
    QStringList Resolutions{QStringLiteral("320*240"), QStringLiteral("640*480")};
    bool ShowAnnotationBar = true;
    std::int32_t DeviceSelection = 1;
    double CalibBase = 6.0;
    double CalibTop = 27.5;
    double CalibSpan = 200.0;
    double CalibOffset = 36.0;
};

// The one profile of the process.
extern EditionProfile VersionControl;

// Reads the profile file into profile: 1 when the file exists, else 0 and nothing changes.
//
// The file is a run of little-endian fields without header: five counted texts (model, caption,
// About text, splash picture, spare), DeviceSelection (int32), ShowAnnotationBar (one byte),
// four doubles (base, top, span, offset), a count N (int32) and N counted texts (preview sizes).
// A counted text is an int32 byte count L (at most 1024) and L bytes of UTF-16LE text ending at
// the first zero code unit.
//
// Damaged files: a count below 0 or above 1024 means the file is no profile at all, so the
// whole profile is rejected and the defaults stay (the fields after such a count cannot be
// found anyway). L bytes without a zero code unit give the whole L bytes as text, an odd last
// byte dropped. A file that ends early keeps what was read: a number that cannot be read keeps
// its value, a text whose count cannot be read becomes empty, and the preview sizes stop where
// no further count fits in the file, however large N claims to be. Empty size names are
// skipped, and only the first 64 sizes are kept; the rest of the file is still read.
int ReadProfile(const QString& path, EditionProfile& profile = VersionControl);

// Reads "config.dat" from the program folder into VersionControl when the file is there.
void ReadProfileBesideProgram(const QString& programFolder);
