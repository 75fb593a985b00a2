#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/editform.h"
#include "app/rescue.h"
#include "app/signal_end.h"
#include "dialogs/colinit.h"
#include "dialogs/filedlg.h"
#include "dialogs/finding.h"
#include "dialogs/message_file.h"
#include "dialogs/spelldlg.h"
#include "services/dos/command_interpreter.h"
#include "services/forms/forms.h"

namespace krx::dos { struct Arguments; class FileSystem; struct HostConventions; class Trace; }
namespace krx::sound { class Player; }

namespace krx::app {

// The whole program on a given terminal, file system, trace and tune player: the three
// windows on one toolkit, started from the editor window. The user's text is rescued on
// every way out but the leaving paths (Rescue, SignalEnd); rescuePlaces are the rescue
// file's places after the one beside the file (dos::rescuePlaces). The arguments'
// request is the caller's business: the program takes the files to edit from them
// (dos::filesToEdit: under the unix host mode several, one after another). The host's
// conventions decide line ends, character set, the settings file's place, the screen on
// leaving and the status after a failed load.
class Program {
public:
    // Holds back the signals that end the program (true) or lets them through (false).
    // Empty: nothing is ever held.
    using HoldSignals = std::function<void(bool hold)>;

    Program(term::Backend& backend, dos::FileSystem& files, dos::Trace& trace,
            sound::Player& player, const dos::Arguments& arguments,
            const dos::HostConventions& host, std::vector<std::string> rescuePlaces, HoldSignals holdSignals = {},
            const ReplySettings& reply = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs until a procedure ends the program and returns its exit status: 0 from the
    // leaving paths, 255 after the report of a run-time error that no procedure takes,
    // 1 when the terminal is gone. The terminal is released before any report, and the
    // trace gets its exit line on every way out. The report names the rescue file.
    // While it runs, the signals that end the program are held back but where it waits:
    // for input (the backend lets them through), for the tune player or for a file
    // (holdSignals). Before a wait on the player, and before a command, the screen shows
    // every change so far. A signal that comes before a run-time error is reported ends
    // the program in its place, with its own line alone.
    int run();

    forms::Toolkit& toolkit() { return m_toolkit; }
    // For standard error once the terminal is the user's again: that the settings were
    // kept for the run alone, and why; empty when they were the file's.
    std::string settingsNote() const { return m_settings.note(); }

private:
    int runToolkit();
    // What the report adds about the rescue: "", or where the text went, or that it
    // could not be rescued.
    // The rescue is a wait on files like any other: a signal held back before it, or one
    // that comes while it writes, ends the program in place of the report to come.
    std::string rescueNote();
    void holdSignals(bool hold);
    // A wait on the player begins: the rescue takes its view and the signals come through.
    void waitBegins();
    void waitEnds();

    dos::FileSystem& m_files;
    dos::Trace& m_trace;
    sound::Player& m_player;
    HoldSignals m_holdSignals;
    // After a run-time error's report the end is that one: no held signal ends it again.
    bool m_reported = false;
    Rescue m_rescue;
    SignalEnd m_signalEnd;
    forms::Toolkit m_toolkit;
    dos::CommandInterpreter m_shell;
    settings::SettingsKeeper m_settings;
    dialogs::MessageFile m_messageFile;
    dialogs::Filedlg m_fileDialog;
    dialogs::Finding m_finding;
    dialogs::Spelldlg m_spellDialog;
    Editform m_editform;
    dialogs::Colinit m_colourDialog;
};

}  // namespace krx::app
