/*
 * Turns a list of arguments into one answer (start, help, version or refuse) with the text to
 * print, and leaves the printing and the exit to the caller. Each call builds a new parser from
 * the program's own options and the toolkit table, and that table also feeds the second half of
 * the --help-all text and a scan of the raw arguments for values joined by '='. Refusals are
 * decided before help and version, so a wrong command line is refused even if it also asks for
 * help.
 */
#include "window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <array>

namespace tarvelo {
namespace {

// Names are stored without a dash: ToolkitHelp puts one on, and ValueAfterEquals strips them from
// an argument before it compares.
struct ToolkitOption {
  const char* name;
  const char* value;  // nullptr for an option without a value
  const char* description;
  bool valueAfterEquals = false;  // the toolkit also takes the value as -name=value
};

// The options that every Qt program takes; the toolkit reads them when it starts and takes
// them off the command line.
constexpr std::array<ToolkitOption, 22> kToolkitOptions = {{
    {"platform", "name[:options]", "The platform plugin: xcb, wayland, offscreen, ..."},
    {"platformpluginpath", "path", "Where to look for platform plugins."},
    {"platformtheme", "theme", "The platform theme: gtk3, qt6ct, ..."},
    {"plugin", "plugin", "An input plugin to load (evdevtouch, tuiotouch, ...)."},
    {"display", "display", "The X11 display to open, such as :1 (X11 only)."},
    {"name", "name", "The application name the window manager sees (X11 only)."},
    {"qwindowgeometry", "geometry", "The window's place and size, such as 800x600+40+40."},
    {"geometry", "geometry", "The same as -qwindowgeometry (X11 only)."},
    {"qwindowtitle", "title", "The window's title."},
    {"title", "title", "The same as -qwindowtitle (X11 only)."},
    {"qwindowicon", "icon", "The window's icon, a file."},
    {"icon", "icon", "The same as -qwindowicon (X11 only)."},
    {"reverse", nullptr, "Lays out the window from right to left."},
    {"session", "session", "Restores the session with this id."},
    {"style", "style", "The widget style: fusion, windows, ...", true},
    {"stylesheet", "file", "A Qt style sheet for the widgets.", true},
    {"widgetcount", nullptr, "Prints how many widgets were left at the end."},
    {"nograb", nullptr, "Never grabs the mouse or keyboard (X11 only)."},
    {"dograb", nullptr, "Grabs the mouse and keyboard even under a debugger (X11 only)."},
    {"visual", "id", "The X11 visual to use (X11 only)."},
    {"testability", nullptr, "Loads the testability plugin."},
    {"qmljsdebugger", "options", "Starts the QML debugger (not used by Tarvelo).", true},
}};

// The options are declared before the constructor runs, so its body can add them; ReadCommandLine
// later asks the parser about these same members.
struct Parser {
  QCommandLineParser parser;
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          QStringLiteral("Show this help and exit.")};
  QCommandLineOption helpAll{QStringLiteral("help-all"),
                             QStringLiteral("Show this help with the toolkit's options and exit.")};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             QStringLiteral("Show the version and exit.")};

  // The toolkit's options are known to the parser but listed only by --help-all, as the
  // toolkit writes them: with one dash.
  Parser() {
    // By default a single dash starts a run of one-letter options, so -platform would be read as
    // -p, -l, -a and so on. The price is that -hv is one unknown option, not -h with -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Study a plane in space: give it by its equation a*x + b*y + c*z + d = 0 or by its cross\n"
        "points with the three axes, convert one into the other and draw it in an oblique view.\n"
        "Started without arguments, Tarvelo opens its window. It also takes the options of\n"
        "every Qt program, such as -platform, -style and -reverse (see --help-all)."));
    parser.addOption(help);
    parser.addOption(helpAll);
    parser.addOption(version);
    for (const ToolkitOption& known : kToolkitOptions) {
      QCommandLineOption option(QLatin1String(known.name), QLatin1String(known.description));
      // A value name is what makes the parser consume the next argument: in "-platform xcb" it
      // keeps xcb from counting as a positional argument, which would be refused.
      if (known.value) option.setValueName(QLatin1String(known.value));
      option.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(option);
    }
  }
};

// The toolkit's options in the columns of the parser's help; a name may also be written with
// two dashes.
QString ToolkitHelp() {
  QString text = QStringLiteral("\nOptions of the Qt toolkit, which every Qt program takes:\n");
  QStringList names;
  // The first pass measures, the second pads. The widest entry is "-qwindowgeometry <geometry>"
  // with 27 characters, so "-reverse" gets 19 spaces after it.
  qsizetype widest = 0;
  for (const ToolkitOption& known : kToolkitOptions) {
    QString name = QLatin1Char('-') + QLatin1String(known.name);
    if (known.value) name += QStringLiteral(" <%1>").arg(QLatin1String(known.value));
    widest = std::max(widest, name.size());
    names << name;
  }
  for (std::size_t i = 0; i < kToolkitOptions.size(); ++i) {
    // The negative field width aligns the name to the left.
    text += QStringLiteral("  %1  %2\n")
                .arg(names[static_cast<qsizetype>(i)], -static_cast<int>(widest))
                .arg(QLatin1String(kToolkitOptions[i].description));
  }
  return text;
}

// An option given as -name=value where the toolkit takes only -name value: the parser would
// accept it, but the toolkit would pass over it without a word. Returns the reason, or an
// empty text.
QString ValueAfterEquals(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--")) break;
    if (!argument.startsWith(QLatin1Char('-'))) continue;
    // The first '=' splits name from value, so a value may hold more of them. For "--platform=xcb"
    // it is at 10, the name becomes "platform" and the text from 11 on is "xcb".
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    QString name = argument.left(equals);
    while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
    for (const ToolkitOption& known : kToolkitOptions) {
      // An option without a value is passed over here because the parser itself refuses
      // "-reverse=1".
      if (name != QLatin1String(known.name) || known.valueAfterEquals || !known.value) continue;
      // One call fills in both texts, so a value that contains %1 stays as typed.
      return QStringLiteral("The option '-%1' takes its value as the next argument: -%1 %2")
          .arg(name, argument.mid(equals + 1));
    }
  }
  return {};
}

}  // namespace

CommandLine ReadCommandLine(const QStringList& arguments) {
  Parser read;
  QCommandLineParser& parser = read.parser;
  CommandLine line;
  const QString equalsRefused = ValueAfterEquals(arguments);
  // Unlike process(), parse() neither prints nor exits on an error. It must come before the
  // questions put to the parser below.
  if (!parser.parse(arguments)) {
    line.answer = CommandLine::Answer::kRefuse;
    line.text = parser.errorText();
  } else if (!parser.positionalArguments().isEmpty()) {
    line.answer = CommandLine::Answer::kRefuse;
    line.text =
        QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
  } else if (!equalsRefused.isEmpty()) {
    line.answer = CommandLine::Answer::kRefuse;
    line.text = equalsRefused;
  } else if (arguments.contains(QStringLiteral("--"))) {
    // Reached by a "--" with nothing after it; "-- x" was refused above, naming x.
    line.answer = CommandLine::Answer::kRefuse;
    line.text = QStringLiteral("Tarvelo takes no arguments, only options.");
  } else if (parser.isSet(read.help)) {
    line.answer = CommandLine::Answer::kHelp;
    line.text = parser.helpText();
  } else if (parser.isSet(read.helpAll)) {
    line.answer = CommandLine::Answer::kHelp;
    // The toolkit's options are hidden from helpText(), so adding them here lists them once.
    line.text = parser.helpText() + ToolkitHelp();
  } else if (parser.isSet(read.version)) {
    line.answer = CommandLine::Answer::kVersion;
    line.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                              QCoreApplication::applicationVersion());
  } else {
    // The answer keeps its default, kStart. Both names can be asked for because the constructor
    // registered them from the table.
    line.namesDisplay =
        parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"));
  }
  return line;
}

}  // namespace tarvelo
