#pragma once

// The program's command line: its own options and those the toolkit takes, read without a
// display.

#include <QString>
#include <QStringList>

namespace tarvelo {

struct CommandLine {
  enum class Answer {
    kStart,    // open the window; the toolkit takes the options it was given
    kHelp,     // print `text` to standard output and end
    kVersion,  // the same
    kRefuse,   // print `text` (the reason) to standard error and end with kUsageError
  };
  Answer answer = Answer::kStart;
  QString text;
  bool namesDisplay = false;  // -platform or -display names where the window goes
};

inline constexpr int kUsageError = 2;  // the exit status of a wrong command line, as shells use it

// Reads the arguments (the program's name first). The help texts name the program as
// `QCoreApplication` knows it, so answering --help needs one.
CommandLine ReadCommandLine(const QStringList& arguments);

}  // namespace tarvelo
