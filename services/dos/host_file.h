#pragma once

namespace krx::dos {

// One open host descriptor, closed when it goes out of scope, so that a file never
// stays open past the operation that opened it, whatever that operation throws.
class HostFile {
public:
    HostFile() = default;
    explicit HostFile(int descriptor) : m_descriptor(descriptor) {}
    ~HostFile();
    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    // Closes now: 0, or the host's errno when the close reports a lost write.
    int close();

private:
    int m_descriptor = -1;
};

}  // namespace krx::dos
