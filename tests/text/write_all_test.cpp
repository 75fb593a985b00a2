#include "services/text/write_all.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace krx::text {
namespace {

// A pipe whose writing end does not block, as a terminal or FIFO handed over that way.
struct Pipe {
    Pipe() {
        EXPECT_EQ(::pipe(ends), 0);
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    }
    ~Pipe() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int ends[2] = {-1, -1};
};

// A pipe holds 64 KiB by default on Linux, at most 1 MiB unless raised by hand.
std::string moreThanAPipeHolds() { return std::string(std::size_t{2} << 20, 'x'); }

TEST(WriteAll, GivingUpWhenFullReportsEagain) {
    Pipe pipe;
    EXPECT_EQ(writeAll(pipe.ends[1], moreThanAPipeHolds(), WhenFull::GiveUp), EAGAIN);
}

TEST(WriteAll, WaitingWhenFullWritesEveryByte) {
    Pipe pipe;
    const std::string bytes = moreThanAPipeHolds();
    std::string read;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe.ends[0], buffer, sizeof buffer)) > 0;) {
            read.append(buffer, static_cast<std::size_t>(n));
            if (read.size() == bytes.size()) break;
        }
    });
    EXPECT_EQ(writeAll(pipe.ends[1], bytes, WhenFull::Wait), 0);
    reader.join();
    EXPECT_EQ(read, bytes);
}

TEST(WriteAll, AClosedDescriptorIsItsError) { EXPECT_EQ(writeAll(-1, "x"), EBADF); }

}  // namespace
}  // namespace krx::text
