/*
 * Builds the text and the title of the Help menu's message boxes, which the editor window shows
 * with a single Ok button. Each function returns a fresh HelpBox, with joinLines() putting the
 * breaks between the lines and an empty string giving a blank line. The wording repeats facts that
 * the code settles elsewhere, such as menu captions, access keys and what Quit does, so a change
 * to those needs a matching change here.
 */
#include "app/help_texts.h"

#include "app/line_text.h"

namespace krx::app {

// joinLines() leaves the last line open, so its break is added by hand. The break is turned into a
// std::string first because, before C++26, a string has no + that takes a string_view.
HelpBox aboutHelp() {
    // Every line, the last included, ends with a line break.
    return {joinLines({
                "Korvane was written for you by Lantern Works member",
                "Quillfox.",
                "",
                "I never found a simple and quick editor for offline mail",
                "that I was really content with, so I wrote my own. It is",
                "very simple, I know, but fancier features could be added",
                "to it later on.",
                "",
                "This is version 2.2, which means that the beta testers of",
                "Lantern Works did their work. My thanks go to these brave",
                "souls:",
                "",
                "- Tinwhistle                  - Marrowby",
                "- Saltpine                    - Ferncastle",
                "- Owlbright",
                "Many thanks to Brackenmoor, without whom it was impossible.",
            }) + std::string(kLineBreak),
            "What Did I Hear About KRX?"};
}

// The menu descriptions follow the tree in Editform::design(). Exit saves because exitCommand()
// does; Quit ends in close(), which saves nothing, unless PromptFlag sends it to the Save As
// dialog first.
HelpBox generalHelp() {
    return {joinLines({
                "Korvane Keyboard Commands",
                "",
                "Clicking the 'File' option on the menu bar will show four options:",
                " - Save As (save with desired filename)",
                " - Open (open a file to edit)",
                " - Exit (aborts with saving)",
                " - Quit (aborts without saving)",
                "",
                "The 'Help' menu option will give you four other options:",
                " - General (This text!)",
                " - About (why, what and who)",
                " - Keys (keyboard command summary)",
                " - Test (list of tested hardware)",
                "",
                "The 'Options' menu has three sub-options:",
                " - Colors (a tool to alter the colors used)",
                " - Prompt (data-destroy prevention)",
                " - Sound (switch it on/off)",
            }),
            "Okay, I'll Get You Started With KRX!"};
}

// The last letter of each ALT sequence is the one marked by an ampersand in Editform::design():
// &File and S&ave As give ALT, F, A. The closing line rests on close(), which the window's unload
// and an unprompted Quit both reach.
HelpBox keysHelp() {
    return {joinLines({
                "Keyboard commands:",
                " - Save File As  : ALT, F, A    - Open file     : ALT, F, O",
                " - Exit File     : ALT, F, X    - Quit File     : ALT, F, Q",
                " - General Help  : ALT, H, G    - About Help    : ALT, H, A",
                " - Keys Help     : ALT, H, K    - Test Help     : ALT, H, T",
                " - Colors Option : ALT, O, C    - Prompt Option : ALT, O, P",
                " - Sound Option  : ALT, O, S",
                "",
                "Edit commands:",
                " - Mark block  : SHIFT + cursorkeys",
                " - Store block : SHIFT + DEL (Same as CUT)",
                " - Paste block : SHIFT + INS",
                "",
                "Closing the window or typing CTRL+F4, will be the same as 'Quit File'.",
            }),
            " List Of Keyboard-Goodies "};
}

// Fixed text: nothing here looks at the machine, so the list reads the same on every host.
HelpBox testedHelp() {
    return {joinLines({
                "This program was tested on:",
                "",
                "- 386SX/16 4MbRAM, Trident VGA1/4M on MS-DOS 6.21",
                "- 486DX2/66 VLB 16MbRAM, Cirrus Logic VLB SVGA on OS/2 2.1",
                "- 486DX/50 16MbRAM, Cirrus Logic VLB SVGA on OS/2 (2.1 fw/ned)",
                "- 386DX/40 4MbRAM, OAK 1MB VGA, MS-DOS 5.0",
                "- 286/12 Zenith, MDA, MS-DOS 3.3",
                "- 486DX2/66 4MbRAM, Trident SVGA",
            }),
            " KRX REALLY Worked With All Of This Hardware! "};
}

}  // namespace krx::app
