/*
 * Lists which text goes to which object of the main window, and ties each language's file name to
 * its menu item and locale code. The tables are plain data, built on the first call and shared by
 * reference afterwards. The two lookups walk the language list from the top and return the first
 * match, but differ in how they treat letter case.
 */
#include "i18n/MainWindowTexts.h"

namespace MainWindowTexts {

namespace {
// Shared by the caption and the hint of ButtonStatus, so the two fallbacks stay the same.
constexpr const char* ButtonUnreadableText =
    "Snapshot button not readable: no access to its input device";
} // namespace

using WindowTexts::Kind;
using WindowTexts::Property;
using WindowTexts::Row;

const std::vector<Row>& rows() {
    constexpr Property C = Property::Caption;
    constexpr Property H = Property::Hint;
    // A text number may serve several objects, as 17 does for Photo1 and spSkinTabSheet1, and an
    // object may have a row for its caption and another for its hint. Changing the text behind a
    // number therefore changes each place that uses it. Rows of one group repeat the same group
    // number, which is also the text number of one of them: 68 joins the rows from Dutch1 to esk1.
    static const std::vector<Row> table = {
        {1, "Label1", C},
        {2, "File1", C},
        {3, "Exit1", C},
        {15, "Options1", C},
        {4, "PreviewSize1", C},
        {19, "Help1", C},
        {20, "AboutUSBmicroscope1", C},
        {5, "DateTime1", C},
        {16, "Capture1", C},
        {17, "Photo1", C},
        {21, "Photo1", H},
        {18, "Video1", C},
        {22, "Video1", H},
        {17, "spSkinTabSheet1", C},
        {18, "spSkinTabSheet2", C},
        {21, "PhotoButton", H},
        {22, "VideoButton", H},
        {8, "Language1", C},
        {10, "English1", C},
        {11, "Germany1", C},
        {12, "Spanish1", C},
        {13, "Korean1", C},
        {9, "VideoFilter1", C},
        {14, "Skin", C},
        {14, "skin11", C, Kind::Always, 0, nullptr, "1"},
        {14, "skin21", C, Kind::Always, 0, nullptr, "2"},
        {14, "skin31", C, Kind::Always, 0, nullptr, "3"},
        {34, "Open1", C},
        {26, "Delete1", C},
        {64, "DeleteAll1", C, Kind::Fallback, 0, "Delete All"},
        {23, "Save1", C},
        {25, "Copy1", C},
        {6, "On1", C},
        {7, "Off1", C},
        {32, "FullScreen1", C},
        {32, "FullscreenButton", H},
        {35, "Rotate1", C, Kind::IfSet},
        {36, "Clockwise901", C, Kind::Group, 36},
        {37, "Anticlockwise901", C, Kind::Group, 36},
        {54, "TimerButton", H, Kind::IfSet},
        {65, "PhotosDirectory1", C, Kind::Group, 67, "Photos folder"},
        {66, "VideosDirectory1", C, Kind::Group, 67, "Videos folder"},
        {67, "Import1", C, Kind::Group, 67, "Import"},
        {68, "Dutch1", C, Kind::Group, 68, "Dutch"},
        {69, "franais1", C, Kind::Group, 68, "French"},
        {70, "Japanese1", C, Kind::Group, 68, "Japanese"},
        {71, "Russian1", C, Kind::Group, 68, "Russian"},
        {72, "polski1", C, Kind::Group, 68, "Polish"},
        {73, "rke1", C, Kind::Group, 68, "Turkish"},
        {74, "esk1", C, Kind::Group, 68, "Czech"},
        {76, "ButtonStatus", C, Kind::Fallback, 0, ButtonUnreadableText},
        {76, "ButtonStatus", H, Kind::Fallback, 0, ButtonUnreadableText},
    };
    return table;
}

const std::vector<Language>& languages() {
    // The spelling of the names matters to itemOf: some begin with a capital and some, such as
    // "polish", do not.
    static const std::vector<Language> list = {
        {"English", "English1", "en"}, {"Dutch", "Dutch1", "nl"},
        {"French", "franais1", "fr"},  {"Japanese", "Japanese1", "ja"},
        {"Korean", "Korean1", "ko"},   {"Russian", "Russian1", "ru"},
        {"Spanish", "Spanish1", "es"}, {"German", "Germany1", "de"},
        {"polish", "polski1", "pl"},   {"turkish", "rke1", "tr"},
        {"czech", "esk1", "cs"},
    };
    return list;
}

const char* itemOf(const QString& languageName) {
    // The case must match here: "polish" gives "polski1", but "Polish" gives null, and the caller
    // has to allow for that.
    for (const Language& l : languages())
        if (languageName == QLatin1String(l.name))
            return l.item;
    return nullptr;
}

QString localeOf(const QString& languageName) {
    // Here case is ignored, so "Polish" and "polish" both give "pl", even though itemOf accepts
    // only the second.
    for (const Language& l : languages())
        if (languageName.compare(QLatin1String(l.name), Qt::CaseInsensitive) == 0)
            return QLatin1String(l.locale);
    return {};
}

} // namespace MainWindowTexts
