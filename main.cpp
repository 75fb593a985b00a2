#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>

#include "app/program.h"
#include "services/dos/command_tail.h"
#include "services/dos/file_system.h"
#include "services/dos/startup_error.h"
#include "services/dos/trace.h"
#include "services/sound/player.h"
#include "services/terminal/ncurses_backend.h"

// krx [file]: the editor on the user's terminal.
int main(int argc, char** argv) {
    using namespace krx;

    std::optional<dos::FileSystem> files;
    try {
        files.emplace(dos::FileSystem::fromEnvironment());
    } catch (const dos::StartupError& error) {
        std::cerr << "krx: " << error.what() << '\n';
        return 1;
    }

    dos::Trace trace = dos::Trace::fromEnvironment();
    sound::Player player(sound::openOutput(std::getenv("KRX_SOUND")),
                         [&trace](std::string_view line) { trace.line(line); });
    term::NcursesBackend backend;
    int status = 255;
    try {
        app::Program program(backend, *files, trace, player, dos::commandTail(argc, argv));
        status = program.run();
    } catch (const std::exception& error) {
        backend.release();
        std::cerr << "krx: " << error.what() << '\n';
    }
    player.stop();
    backend.release();
    return status;
}
