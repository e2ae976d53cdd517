#include "platform/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::~SharedLibrary() {
    unload();
}

bool SharedLibrary::load(const QByteArray& fileName) {
    unload();
    handle_ = dlopen(fileName.constData(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void* SharedLibrary::resolve(const char* symbol) const {
    return handle_ ? dlsym(handle_, symbol) : nullptr;
}

void SharedLibrary::unload() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}
