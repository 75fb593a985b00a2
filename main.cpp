#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "app/usage.h"
#include "services/dos/arguments.h"
#include "services/dos/file_system.h"
#include "services/dos/host_conventions.h"
#include "services/dos/rescue_file.h"
#include "services/text/printable.h"
#include "services/dos/startup_error.h"
#include "services/dos/trace.h"
#include "services/dos/unfinished_file.h"
#include "services/sound/output.h"
#include "services/sound/output_choice.h"
#include "services/sound/player.h"
#include "services/terminal/ncurses_backend.h"
#include "services/terminal/signals.h"

namespace {

using namespace krx;

constexpr int kStartupFailed = 1;

int startupFailed(dos::Trace* trace, std::string message) {
    if (message.rfind("krx: ", 0) != 0) message = "krx: " + message;
    std::fprintf(stderr, "%s\n", text::printable(message, text::userTerminalText()).c_str());
    if (trace != nullptr) trace->line("exit " + std::to_string(kStartupFailed));
    return kStartupFailed;
}

// A fatal signal: the speaker must not go on sounding, the user's text is rescued, and a
// file a write left unfinished is removed.
void onFatalSignal(int) {
    sound::emergencySilence();
    app::SignalEnd::rescue();
    dos::UnfinishedFile::removeFromSignal();
}

// The same signal, once the terminal is the user's again.
void afterFatalSignal(int signal) { app::SignalEnd::report(signal); }

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The player is stopped and the terminal handed back on every way out.
int runEditor(dos::Trace& trace, dos::FileSystem& files, const dos::Arguments& arguments,
              const dos::HostConventions& host, const app::ReplySettings& reply) {
    // From here on the signals that end the program come through only where the program
    // waits (the backend's wait, Program), so that any thread a library starts keeps them
    // held too.
    term::holdEndingSignals(true);
    sound::Player player(sound::openOutput(environment("KRX_SOUND")),
                         [&trace](std::string_view line) { trace.line(line); });
    term::setEmergencyHook(onFatalSignal);
    term::setFarewellHook(afterFatalSignal);
    std::optional<term::NcursesBackend> backend;
    try {
        backend.emplace(term::NcursesBackend::Options{
            .controllingTerminal = host.unixHost, .namedUtf8 = host.unixHost, .localeBytes = host.unixHost});
    } catch (const std::runtime_error& error) {
        return startupFailed(&trace, error.what());
    }

    app::Program program(*backend, files, trace, player, arguments, host, dos::rescuePlacesFromEnvironment(),
                         [](bool hold) { term::holdEndingSignals(hold); }, reply);
    const int status = program.run();
    player.stop();
    backend->release();
    if (const std::string note = program.settingsNote(); !note.empty()) {
        std::fprintf(stderr, "%s\n", text::printable(note, text::userTerminalText()).c_str());
    }
    return status;
}

// The file services come from the environment; the trace already records their failure.
int runTraced(dos::Trace& trace, const dos::Arguments& arguments) {
    try {
        const dos::HostConventions host = dos::hostConventionsFromEnvironment();
        const std::string sound = environment("KRX_SOUND");
        if (!sound::outputChoice(sound)) {
            return startupFailed(&trace, "krx: KRX_SOUND=" + sound + " is not known; it takes " +
                                             std::string(sound::kOutputSettings));
        }
        const app::ReplySettings reply = app::readReplySettings([](const char* name) { return std::getenv(name); });
        dos::FileSystem files = dos::FileSystem::fromEnvironment(host.pathRule());
        return runEditor(trace, files, arguments, host, reply);
    } catch (const dos::StartupError& error) {
        return startupFailed(&trace, error.what());
    }
}

// Standard output closed or full: the caller learns it from the status.
int printed(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written ? 0 : kStartupFailed;
}

}  // namespace

// krx [--] [+LINE] [file] (under the unix host mode several, each with its +LINE): the
// editor on the user's terminal; --help, --version.
int main(int argc, char** argv) {
    term::ignoreWriteSignals();
    const std::vector<std::string_view> given(argv + std::min(argc, 1), argv + argc);
    const dos::Arguments arguments = dos::readArguments(given);
    if (arguments.request == dos::Arguments::Request::Help) return printed(app::usageText());
    if (arguments.request == dos::Arguments::Request::Version) return printed(app::versionText());
    try {
        dos::Trace trace = dos::Trace::fromEnvironment();
        return runTraced(trace, arguments);
    } catch (const dos::StartupError& error) {
        return startupFailed(nullptr, error.what());
    }
}
