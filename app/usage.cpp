/*
 * Holds the help and version texts as string literals and leaves printing them to the caller.
 * Nothing in the help is computed from the settings: keys, limits and defaults are written out by
 * hand, so a change to one of them elsewhere has to be carried over here.
 */
#include "app/usage.h"

namespace krx::app {

// The view points at a string literal, which lasts as long as the program, so a caller may keep it
// without copying. The figures for KRX_FILL must agree with the bounds in readReplySettings and
// the default in ReplySettings. The 67108864 bytes under KRX_LIMIT are the 64 MiB named under
// KRX_HOST: 64 x 1024 x 1024.
std::string_view usageText() {
    // The compiler joins these literals into one, so a row that lacks its own newline would run
    // into the next. A doubled backslash prints as one, so a row holding some is wider here than
    // on the screen; line up the columns by what is printed.
    return "Usage: krx [--] [+LINE] [FILE]\n"
           "       krx --help | --version\n"
           "\n"
           "Edits one message file in a full-screen editing box. FILE is a DOS name\n"
           "(C:\\MAIL\\MSG.TXT, msg.txt, ..\\x) on the drives of KRX_DRIVES; without one the\n"
           "editor starts empty on NONAME.TXT in the current directory.\n"
           "\n"
           "  --          the rest is the file name (as visudo and sudoedit pass it)\n"
           "  +LINE       start with the cursor at the start of line LINE\n"
           "  --help      show this text\n"
           "  --version   show the version\n"
           "\n"
           "Keys (F1 lists them all):\n"
           "  Alt+letter, or Esc then the letter   open a menu (Alt, F, X saves and leaves)\n"
           "  F10                                  the menu bar\n"
           "  Ctrl+S                               save, and go on editing\n"
           "  Ctrl+F, F3, Shift+F3                 find, find the next, the one before\n"
           "  Ctrl+R                               replace\n"
           "  Ctrl+G                               go to line (and where the cursor is)\n"
           "  Shift+cursor keys                    mark a block\n"
           "  Shift+Del, Ctrl+Ins, Shift+Ins       cut, copy, paste\n"
           "  Ctrl+Left, Ctrl+Right                a word left, right\n"
           "  Ctrl+Del, Ctrl+Backspace             delete to the word's end, start\n"
           "  Ctrl+Z or Alt+Backspace, Ctrl+Y      undo, redo\n"
           "  Ctrl+F4                              close the window (as Quit)\n"
           "  Alt+P                                rewrap the paragraph (quotes kept)\n"
           "  F7                                   check the spelling (hunspell)\n"
           "  Ctrl+O                               insert a file at the cursor\n"
           "  F1                                   every key\n"
           "\n"
           "Environment:\n"
           "  KRX_HOST     dos (default): CR LF, bytes as they are, krx.cfg here;\n"
           "               unix: the file's line ends, the locale's character set,\n"
           "               krx.cfg in ${XDG_CONFIG_HOME:-~/.config}/krx, the caller's screen\n"
           "               kept, status 1 when the file cannot be loaded, texts up to 64 MiB\n"
           "  KRX_EOL      crlf, lf or auto (the file's own)\n"
           "  KRX_CHARSET  cp437 (bytes as they are), utf-8 or latin-1\n"
           "  KRX_CONFIG   the settings file's path\n"
           "  KRX_LIMIT    the most bytes the text holds, 1 to 67108864 (default 32767;\n"
           "               67108864 with KRX_HOST=unix)\n"
           "  KRX_DRIVES   drive letters to host directories, C=/;D=/mnt/floppy (default C=/)\n"
           "  KRX_SOUND    auto (default), pcspkr, alsa, none or wav:PATH\n"
           "  KRX_TRACE    a file that gets one line per tune, sound, screen command and exit\n"
           "  KRX_CLIPBOARD\n"
           "               auto (default): a block cut or copied also goes to the terminal's\n"
           "               clipboard where the terminal takes OSC 52; off: never\n"
           "  KRX_FILL     the column Alt+P fills lines to, 20 to 200 (default 72)\n"
           "  KRX_SPELL    the language F7 checks: en_US, de_DE, ... (default: the locale's)\n"
           "\n"
           "As the editor of other programs: export EDITOR=krx KRX_HOST=unix\n";
}

// Returns an owned string of two lines, the last one ended by a newline as well.
std::string versionText() {
    // Both macros must expand to string literals, because they are joined with their neighbours
    // before the std::string is built; a number or a variable in their place would not compile.
    return "krx (Korvane) " KRX_VERSION "\nbuild " KRX_BUILD_VERSION "\n";
}

}  // namespace krx::app
