/*
 * Owns one descriptor, with -1 for none; a move hands it over and leaves the source at -1.
 */
#include "services/dos/host_file.h"

#include <utility>

#include "services/dos/host_io.h"

namespace krx::dos {

HostFile::~HostFile() { close(); }

HostFile::HostFile(HostFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

int HostFile::close() {
    if (m_descriptor < 0) return 0;
    // The member is cleared before closing, so a second close or the destructor cannot close a
    // number reused since.
    return closeDescriptor(std::exchange(m_descriptor, -1));
}

}  // namespace krx::dos
