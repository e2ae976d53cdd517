#pragma once

#include "review/ReviewHandover.h"
#include "review/objects/ReviewObject.h"

#include <QPainter>
#include <ostream>

// Test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A filled rectangle: the plainest object a scene can hold.
class Mark : public ReviewObject {
public:
    Mark(const QRectF& area, const QColor& colour)
        : area_(area)
        , colour_(colour) {}

    std::unique_ptr<ReviewObject> clone() const override {
        auto copy = std::make_unique<Mark>(area_, colour_);
        copy->setPos(pos());
        return copy;
    }
    QRectF boundingRect() const override { return area_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->fillRect(area_, colour_);
    }
    QColor colour() const { return colour_; }

private:
    QRectF area_;
    QColor colour_;
};

// What the main window hands over, with the picture given and nothing else.
inline ReviewHandover handoverOf(QImage picture, bool ownerFullScreen = false) {
    ReviewHandover h;
    h.picture = std::move(picture);
    h.ownerFullScreen = ownerFullScreen;
    return h;
}
