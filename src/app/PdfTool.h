// `tallyscope --pdf OUT.pdf FILE...`: the printed pages of every file, in the order given, in
// one PDF, with no window (on the offscreen platform unless QT_QPA_PLATFORM names another).
// A file that cannot be opened is reported and the others are written; OUT is written all
// or nothing and is never a .mek file.
#pragma once

// True when the command line asks for it: "--pdf" as the first argument.
bool isPdfCommand(int argc, char** argv);

// Exit status: 0 when every file's pages were written, 1 when a file could not be opened or
// the PDF could not be written, 2 on a usage error.
int pdfToolMain(int argc, char** argv);
