#pragma once

#include <QByteArray>

// A shared library loaded at run time by its bare file name. The system's search order applies;
// the executable's RUNPATH ($ORIGIN) puts the program folder first.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // False when the library cannot be loaded; nothing is reported.
    bool load(const QByteArray& fileName);
    bool isLoaded() const { return handle_ != nullptr; }
    // The address of an export, or null when it is missing or nothing is loaded.
    void* resolve(const char* symbol) const;
    void unload();

private:
    void* handle_ = nullptr;
};
