#pragma once

#include <string>

#include "app/editform.h"
#include "app/rescue.h"
#include "app/rescue_backend.h"
#include "dialogs/colinit.h"
#include "dialogs/filedlg.h"
#include "dialogs/message_file.h"
#include "services/dos/command_interpreter.h"
#include "services/forms/forms.h"

namespace krx::dos { struct Arguments; class FileSystem; struct HostConventions; class Trace; }
namespace krx::sound { class Player; }
namespace krx::term { class Backend; }

namespace krx::app {

// The whole program on a given terminal, file system, trace and tune player: the three
// windows on one toolkit, started from the editor window. The user's text is rescued on
// every way out but the leaving paths (Rescue); homeDirectory is the rescue file's
// second place, empty for none. The arguments' request is the caller's business: the
// program takes their command tail and start line. The host's conventions decide line
// ends, character set, the settings file's place, the screen on leaving and the status
// after a failed load.
class Program {
public:
    Program(term::Backend& backend, dos::FileSystem& files, dos::Trace& trace,
            sound::Player& player, const dos::Arguments& arguments,
            const dos::HostConventions& host, std::string homeDirectory);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs until a procedure ends the program and returns its exit status: 0 from the
    // leaving paths, 255 after the report of a run-time error that no procedure takes,
    // 1 when the terminal is gone. The terminal is released before any report, and the
    // trace gets its exit line on every way out. The report names the rescue file.
    // While it runs, the signals that end the program come through only where it waits
    // for input.
    int run();

    forms::Toolkit& toolkit() { return m_toolkit; }

private:
    int runToolkit();
    // What the report adds about the rescue: "", or where the text went, or that it
    // could not be rescued.
    std::string rescueNote();

    term::Backend& m_backend;
    dos::Trace& m_trace;
    Rescue m_rescue;
    RescueBackend m_rescueBackend;
    forms::Toolkit m_toolkit;
    dos::CommandInterpreter m_shell;
    dialogs::MessageFile m_messageFile;
    dialogs::Filedlg m_fileDialog;
    Editform m_editform;
    dialogs::Colinit m_colourDialog;
};

}  // namespace krx::app
