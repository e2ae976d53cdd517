#include "platform/capture/VideoInputList.h"

int VideoInputList::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
