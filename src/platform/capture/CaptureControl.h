#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One setting of a capture device, as a control dialog shows it.
struct CaptureControl {
    enum class Type {
        Integer,     // slider between minimum and maximum in steps of step
        Boolean,     // check box
        Menu,        // list of menuItems texts
        IntegerMenu, // list of menuItems numbers shown as text
        Button,      // an action; value unused
        Class,       // a heading: the controls after it, up to the next heading, belong to it
    };

    quint32 id = 0;
    QString name;
    Type type = Type::Integer;
    qint64 minimum = 0;
    qint64 maximum = 0;
    qint64 step = 1;
    qint64 defaultValue = 0;
    qint64 value = 0;
    QList<QPair<qint64, QString>> menuItems; // (value, text) of the offered entries
    bool readOnly = false;
    bool inactive = false; // shown but not changeable now (e.g. under an automatic mode)
};
