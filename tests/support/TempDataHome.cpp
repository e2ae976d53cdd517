#include "support/TempDataHome.h"

TempDataHome::TempDataHome()
    : saved_(qgetenv("XDG_DATA_HOME"))
    , hadValue_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
}

TempDataHome::~TempDataHome() {
    if (hadValue_)
        qputenv("XDG_DATA_HOME", saved_);
    else
        qunsetenv("XDG_DATA_HOME");
}
