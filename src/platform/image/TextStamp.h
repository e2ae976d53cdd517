#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <map>

// Draws one line of black text into a picture with no background behind it, at the bottom-left:
// the text starts at the left edge and the bottom of its cell lies on the bottom edge. Sizes are
// cell heights in pixels, ascent plus descent, as in the Windows convention for a positive font
// height; the glyphs are scaled so that the font's own ascent and descent fill the cell. A family
// that is not installed is resolved through fontconfig, which gives a metric-compatible
// substitute where there is one ("Times New Roman" gives Liberation Serif).
//
// Meant to run once per live frame: fonts are kept per cell height, and the last text is kept
// rendered, so drawing the same text again only blends it in.
class TextStamp {
public:
    struct Metrics {
        int ascent = 0;  // baseline to the top of the cell
        int descent = 0; // baseline to the bottom of the cell
        qreal emPixels = 0;
    };

    explicit TextStamp(QString family = QStringLiteral("Times New Roman"));

    const QString& family() const { return family_; }
    void setFamily(const QString& family);
    // The family the fonts are actually drawn from.
    QString resolvedFamily();

    Metrics metrics(int cellHeight);
    // Nothing is drawn for empty text or a cell height below one pixel; what falls outside the
    // picture is clipped.
    void draw(QImage& picture, const QString& text, int cellHeight);

private:
    struct Face {
        QFont font;
        qreal scale = 1; // drawn size over the font's whole-pixel size
        Metrics metrics;
    };
    struct CellShape {
        qreal cellPerEm = 0;
        qreal ascentShare = 0;
    };

    const Face& face(int cellHeight);
    const CellShape& cellShape();
    void render(const QString& text, int cellHeight);

    QString family_;
    CellShape shape_;
    std::map<int, Face> faces_;
    // The last text drawn: black, premultiplied, placed relative to the baseline's left end.
    QString renderedText_;
    int renderedHeight_ = 0;
    QImage rendered_;
    QPoint renderedOffset_;
};
