#include "library/media/ImportFilters.h"

namespace ImportFilters {

namespace {

struct Choice {
    const char* description;
    const char* patterns; // separated by ";" as the list is written
};

constexpr Choice choices[] = {
    {"(*.tif;*.gif;*.jpg;*.pcx;*.bmp;;*.png;*.wmf;*.emf;*.jp2;*.j2k;*.dcx;*.psd)",
     "*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;;*.wmf;*.emf;*.jp2;*.j2k;*.dcx;.psd"},
    {"(*.*)", "*.*"},
    {"TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif"},
    {"CompuServe Bitmap (*.gif)", "*.gif"},
    {"JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)", "*.jpg;*.jpeg;*.jpe;*.jif"},
    {"PaintBrush (*.pcx)", "*.pcx"},
    {"Windows Bitmap (*.bmp;*.dib;*.rle)", "*.bmp;*.dib;*.rle"},
    {"Portable Network Graphics (*.png)", "*.png"},
    {"Windows Metafile (*.wmf)", "*.wmf"},
    {"Enhanced Windows Metafile (*.emf)", "*.emf"},
    {"JPEG2000 (*.jp2)", "*.jp2"},
    {"JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)", "*.j2k;*.jpc;*.j2c"},
    {"Photoshop PSD (*.psd)", "*.psd"},
    {"", "*.all"},
};

} // namespace

QStringList nameFilters() {
    QStringList filters;
    for (const Choice& c : choices) {
        // Qt reads the patterns from the last parentheses, separated by spaces.
        const QStringList patterns =
            QString::fromLatin1(c.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << QString::fromLatin1(c.description) + QStringLiteral(" (") +
                       patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

} // namespace ImportFilters
