#include "app/program.h"

#include <iostream>
#include <string>

#include "services/dos/error_report.h"
#include "services/dos/printable.h"
#include "services/dos/runtime_error.h"
#include "services/dos/trace.h"
#include "services/terminal/backend.h"

namespace krx::app {

namespace {

constexpr int kTerminalGoneStatus = 1;

}  // namespace

Program::Program(term::Backend& backend, dos::FileSystem& files, dos::Trace& trace,
                 sound::Player& player, std::string commandTail)
    : m_backend(backend),
      m_trace(trace),
      m_toolkit(backend, files),
      m_shell(trace, [&backend] { backend.release(); }),
      m_fileDialog(m_toolkit, files, m_shell),
      m_editform(m_toolkit, files, m_shell, player, m_fileDialog, std::move(commandTail)),
      m_colourDialog(m_toolkit, files, m_editform.flags()) {
    m_toolkit.registerForm(m_editform);
    m_toolkit.registerForm(m_fileDialog);
    m_toolkit.registerForm(m_colourDialog);
}

int Program::run() {
    const int status = runToolkit();
    m_trace.line("exit " + std::to_string(status));
    return status;
}

int Program::runToolkit() {
    try {
        return m_toolkit.run("Editform");
    } catch (const dos::RuntimeError& error) {
        // The report goes to the user's terminal, not under the screen.
        m_backend.release();
        return dos::reportRuntimeError(error);
    } catch (const forms::TerminalGone& gone) {
        m_backend.release();
        std::cerr << "krx: " << dos::printable(gone.what()) << '\n';
        return kTerminalGoneStatus;
    } catch (const std::exception& error) {
        // A fault of the program itself: still the user's terminal comes back first.
        m_backend.release();
        std::cerr << "krx: internal error: " << dos::printable(error.what()) << '\n';
        return dos::kRuntimeErrorStatus;
    }
}

}  // namespace krx::app
