#pragma once

namespace snapvek {

// An open file descriptor, closed when the handle goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int descriptor);
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens without blocking; an invalid handle when the node cannot be opened.
    static FileHandle open(const char* path, int flags);

    bool isValid() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    // An ioctl, repeated when a signal interrupts it; 0 on success, else the errno value.
    int control(unsigned long request, void* argument) const;

private:
    int descriptor_ = -1;
};

} // namespace snapvek
