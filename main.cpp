#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "app/program.h"
#include "services/dos/command_tail.h"
#include "services/dos/error_report.h"
#include "services/dos/file_system.h"
#include "services/dos/startup_error.h"
#include "services/dos/trace.h"
#include "services/sound/player.h"
#include "services/terminal/ncurses_backend.h"

namespace {

using namespace krx;

int startupFailed(const dos::StartupError& error) {
    std::string message = error.what();
    if (message.rfind("krx: ", 0) != 0) message = "krx: " + message;
    std::cerr << message << '\n';
    return 1;
}

// The player is silenced and the terminal handed back on every way out.
int runEditor(dos::FileSystem& files, dos::Trace& trace, std::string commandTail) {
    const char* soundSetting = std::getenv("KRX_SOUND");
    sound::Player player(sound::openOutput(soundSetting == nullptr ? "" : soundSetting),
                         [&trace](std::string_view line) { trace.line(line); });
    term::NcursesBackend backend;
    int status = dos::kRuntimeErrorStatus;
    try {
        app::Program program(backend, files, trace, player, std::move(commandTail));
        status = program.run();
    } catch (const std::exception& error) {
        backend.release();
        std::cerr << "krx: " << error.what() << '\n';
    }
    player.stop();
    backend.release();
    return status;
}

}  // namespace

// krx [file]: the editor on the user's terminal.
int main(int argc, char** argv) {
    try {
        dos::FileSystem files = dos::FileSystem::fromEnvironment();
        dos::Trace trace = dos::Trace::fromEnvironment();
        return runEditor(files, trace, dos::commandTail(argc, argv));
    } catch (const dos::StartupError& error) {
        return startupFailed(error);
    }
}
