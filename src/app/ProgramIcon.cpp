#include "app/ProgramIcon.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap programIcon(int size) {
    QPixmap icon(size, size);
    icon.fill(Qt::transparent);
    QSvgRenderer picture(QStringLiteral(":/icons/program.svg"));
    QPainter p(&icon);
    picture.render(&p);
    return icon;
}
