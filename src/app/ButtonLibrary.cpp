/*
 * Loads the button library and looks up its three exports by name, then releases them in the
 * reverse direction.
 */
#include "app/ButtonLibrary.h"

void ButtonLibrary::bind(const QByteArray& fileName) {
    library_.load(fileName);
    open_ = reinterpret_cast<OpenFunction>(library_.resolve("wurtihblsyrix123"));
    close_ = reinterpret_cast<CloseFunction>(library_.resolve("owughbsvowhgnl2"));
    poll_ = reinterpret_cast<PollFunction>(library_.resolve("fduwhgowhsdjfi"));
}

void ButtonLibrary::unbind() {
    // Must run before unload, while the code behind the pointer is still mapped; the pointers are
    // then cleared so none outlives the library.
    if (close_)
        close_();
    open_ = nullptr;
    poll_ = nullptr;
    close_ = nullptr;
    library_.unload();
}
