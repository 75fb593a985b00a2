#include "app/program.h"

#include <cstdio>
#include <string>

#include "dialogs/editor_window.h"
#include "services/dos/arguments.h"
#include "services/dos/error_report.h"
#include "services/dos/host_conventions.h"
#include "services/text/printable.h"
#include "services/dos/runtime_error.h"
#include "services/dos/trace.h"
#include "services/sound/player.h"

namespace krx::app {

namespace {

constexpr int kTerminalGoneStatus = 1;

}  // namespace

Program::Program(term::Backend& backend, dos::FileSystem& files, dos::Trace& trace,
                 sound::Player& player, const dos::Arguments& arguments,
                 const dos::HostConventions& host, std::vector<std::string> rescuePlaces, HoldSignals holdSignals,
                 const ReplySettings& reply)
    : m_files(files),
      m_trace(trace),
      m_player(player),
      m_holdSignals(std::move(holdSignals)),
      m_rescue(files, std::move(rescuePlaces)),
      m_signalEnd(m_rescue, trace),
      m_toolkit(backend, files),
      m_shell(trace,
              dos::ScreenActions{[this] {
                                     m_toolkit.showChanges();
                                     m_toolkit.releaseTerminal();
                                 },
                                 [this] { m_toolkit.clearScreen(); }, [this] { m_toolkit.resetAttributes(); }},
              host.keepCallerScreen),
      m_settings(files, host.settingsFile, host.unixHost, !host.settingsUnplaced.empty(), host.settingsUnplaced),
      m_messageFile(files, host.lineEnds, host.charset, host.tabSize, host.typedIn),
      m_fileDialog(m_toolkit, m_shell, m_messageFile),
      m_finding(m_toolkit, m_messageFile),
      m_spellDialog(m_toolkit, m_messageFile, reply.spellLanguage, reply.dictionaryFolders),
      m_editform(m_toolkit, files, m_shell, player, m_fileDialog, m_finding, m_messageFile, m_rescue,
                 dos::filesToEdit(arguments, host.unixHost), host, m_spellDialog, reply, m_settings),
      m_colourDialog(m_toolkit, m_settings, m_editform.flags()) {
    // A Unix caller's terminal is the user's whole screen; the platform's is 80 x 25.
    m_toolkit.setWholeTerminal(host.unixHost);
    m_fileDialog.onTextStored([this] { m_rescue.textStored(); });
    // A character the file's set lacks is refused visibly, never dropped in silence.
    m_messageFile.onRefused([this](char32_t lacking) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(lacking));
        m_toolkit.msgBox(std::string("The file's character set has no ") + code + ":\r\nit was not typed.",
                         forms::BoxStyle::Ok, "Not in the character set");
    });
    m_toolkit.registerForm(m_editform);
    m_toolkit.registerForm(m_fileDialog);
    m_toolkit.registerForm(m_colourDialog);
    m_toolkit.registerForm(m_spellDialog);
    m_finding.registerForms(m_toolkit);
    // The backend lets the signals through for its wait on input itself (Backend::next).
    m_toolkit.setWaitHooks({[this] { m_rescue.steady(); }, [this] { m_rescue.busy(); }});
    // A tune waited for is a pause the user sees: the screen is brought up to date first.
    m_player.setWaitHooks({[this] {
                               m_toolkit.showChanges();
                               waitBegins();
                           },
                           [this] { waitEnds(); }});
    // A file on a stuck network or FUSE file system can make any read or write wait.
    m_files.setWaitHooks({[this] { waitBegins(); }, [this] { waitEnds(); }});
}

Program::~Program() {
    m_files.setWaitHooks({});
    m_player.setWaitHooks({});
}

void Program::holdSignals(bool hold) {
    // Calling an empty std::function would throw, and an empty one is allowed here.
    if (m_holdSignals) m_holdSignals(hold);
}

// The view must be ready before the signals are let through, since one that was held back can
// arrive at once and has to find the text to rescue.
void Program::waitBegins() {
    m_rescue.steady();
    holdSignals(false);
}

// The reverse order of waitBegins(). If busy() came first, a signal arriving between the two calls
// would end the program with nothing rescued.
void Program::waitEnds() {
    holdSignals(true);
    m_rescue.busy();
}

int Program::run() {
    holdSignals(true);
    m_signalEnd.arm();
    const int status = runToolkit();
    // A signal held back on the way out ends the program now; its exit is traced then.
    if (!m_reported) holdSignals(false);
    m_signalEnd.disarm();
    m_trace.line("exit " + std::to_string(status));
    return status;
}

std::string Program::rescueNote() {
    waitBegins();
    const Rescue::Outcome outcome = m_rescue.rescueNow();
    waitEnds();
    m_reported = true;
    switch (outcome) {
    case Rescue::Outcome::NotNeeded:
        return {};
    case Rescue::Outcome::Written:
        return " (text rescued in " + std::string(m_rescue.path()) + ")";
    case Rescue::Outcome::Failed:
        return " (the text could not be rescued)";
    }
    return {};
}

int Program::runToolkit() {
    try {
        return m_toolkit.run(dialogs::kEditform);
    } catch (const dos::RuntimeError& error) {
        const std::string note = rescueNote();
        // The report goes to the user's terminal, not under the screen.
        m_toolkit.releaseTerminal();
        return dos::reportRuntimeError(error, note);
    } catch (const forms::TerminalGone& gone) {
        const std::string note = rescueNote();
        m_toolkit.releaseTerminal();
        const std::string line = text::printable(gone.what() + note, text::userTerminalText());
        std::fprintf(stderr, "krx: %s\n", line.c_str());
        return kTerminalGoneStatus;
    } catch (const std::exception& error) {
        const std::string note = rescueNote();
        // A fault of the program itself: still the user's terminal comes back first.
        m_toolkit.releaseTerminal();
        const std::string line = text::printable(error.what() + note, text::userTerminalText());
        std::fprintf(stderr, "krx: internal error: %s\n", line.c_str());
        return dos::kRuntimeErrorStatus;
    }
}

}  // namespace krx::app
