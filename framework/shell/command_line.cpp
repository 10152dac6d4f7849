// Reading the framework's options from the command line, and the help text that lists them.
#include "framework/shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "framework/record/recording.h"
#include "framework/shell/program_main.h"

namespace {

// "--name=value" or "--name value": the value, or null when there is none.
const char* option_value(const char* arg, const char* name, int argc, char** argv, int* i, bool* matched) {
  // The length serves twice: it bounds the prefix comparison, and it indexes the character after
  // the name, which decides whether this is the option at all.
  const std::size_t length = std::strlen(name);
  *matched = false;
  // A prefix is enough here but not for a match: "--record-scale" passes this test for "--record"
  // and is turned away below, because the character at index 8 is '-', neither '=' nor the end.
  if (std::strncmp(arg, name, length) != 0) return nullptr;
  if (arg[length] == '=') {
    *matched = true;
    // The value may be empty, as in "--record=", and matched is still true; refusing an empty
    // value is left to the caller.
    return arg + length + 1;
  }
  // A longer name that only begins with this one. Because of this check, the caller may try
  // "--record" before "--record-scale".
  if (arg[length] != '\0') return nullptr;
  *matched = true;
  // The name was the last argument. Null with matched true means a missing value, while null with
  // matched false means some other option, so callers must test matched first.
  if (*i + 1 >= argc) return nullptr;
  // Moves the caller's loop index onto the value, so that the loop does not read it again as an
  // argument. The value is taken whatever it begins with, which is how "--trace -" gets its "-".
  return argv[++*i];
}

// A whole number from low to high.
bool parse_whole(const char* text, int low, int high, int* out) {
  // Null comes from an option with no value after it. Empty text is refused here because strtol
  // would give 0 and leave end on the terminator, which passes for a number wherever the range
  // includes 0.
  if (text == nullptr || *text == '\0') return false;
  // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
  // make a good number look wrong.
  errno = 0;
  char* end = nullptr;
  // Base 10 is fixed, so "010" is ten and not octal eight. Leading blanks and a sign are accepted,
  // as strtol does: "+30" is 30.
  const long value = std::strtol(text, &end, 10);
  // The whole text must be used: "30x" stops at 'x' and "12.5" at '.', so both fail. The range is
  // tested on the long, before the cast to int could change a large value.
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  *out = static_cast<int>(value);
  // Only success writes to out; after a failure the caller's default is still there.
  return true;
}

// Taking the last of two values silently would run with a value the person may not have meant:
// a second use of an option is a mistake like any other. Returns false, with the line, on the second.
bool first_use(const char* name, bool* given, std::string* error) {
  // A separate flag is needed because the stored value cannot tell: an option may be given with
  // the very value that is its default, such as "--record-scale 1".
  if (*given) {
    *error = std::string(name) + " is given twice: give it once (try --help)";
    return false;
  }
  *given = true;
  // Callers ask this before they check the value, so a repeated option is reported as repeated
  // even when its second value is also bad.
  return true;
}

// The tail of an error message: "--fps 500" ends in , not "500". With no value there is nothing to
// quote, and building a string from null is undefined, hence the test.
std::string not_this(const char* value) { return value != nullptr ? ", not \"" + std::string(value) + "\"" : ""; }

}  // namespace

// A program without a paragraph of its own; the one lumeq_add_program generates replaces this.
__attribute__((weak)) const char* program_help_paragraph() { return nullptr; }

// One pass from left to right sorts the arguments, then the checks between options run once all
// are known, so their order on the command line does not matter. After a false return the options
// may be partly filled in, and only the error line is meaningful.
bool parse_framework_options(int argc, char** argv, FrameworkOptions* options, std::string* error) {
  *options = FrameworkOptions{};
  // Slot 0 is filled before the loop so that the program sees the usual argv layout. With argc 0
  // it holds null.
  options->program_args.push_back(argc > 0 ? argv[0] : nullptr);
  bool record_given = false;
  bool trace_given = false;
  bool replay_given = false;
  bool fps_given = false;
  bool scale_given = false;
  bool quality_given = false;
  // Holds the latest such option, for the message after the loop: with both --record-scale and
  // --quality given, the later one is named.
  const char* recording_option = nullptr;  // another option that needs --record
  bool options_ended = false;
  // option_value also advances i when an option's value is the next argument.
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // A lone "-" counts as an ordinary argument, as does an empty one, whose first character is
    // the terminator. The "-" of "--trace -" does not arrive here, since option_value has already
    // consumed it.
    if (options_ended || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
      // The pointer itself is passed on, not a copy of the text, so argv must outlive
      // program_args.
      options->program_args.push_back(argv[i]);
      continue;
    }
    // The marker itself is dropped. A second "--" does reach the program, because options_ended is
    // tested first.
    if (std::strcmp(arg, "--") == 0) {
      options_ended = true;
      continue;
    }
    // Parsing goes on after --help, so a mistake later in the line still makes the whole call
    // fail.
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      options->help = true;
      continue;
    }
    if (std::strcmp(arg, "--version") == 0) {
      options->version = true;
      continue;
    }
    if (std::strcmp(arg, "--headless") == 0) {
      options->headless = true;
      continue;
    }
    if (std::strcmp(arg, "--start") == 0) {
      options->start = true;
      continue;
    }
    if (std::strcmp(arg, "--timeline") == 0) {
      options->timeline = true;
      continue;
    }
    bool matched = false;
    // Each call resets matched and leaves i alone unless the name matches, so the same variables
    // serve for trying one option after another.
    const char* value = option_value(arg, "--record", argc, argv, &i, &matched);
    if (matched) {
      if (!first_use("--record", &record_given, error)) return false;
      // An empty name cannot be let through: an empty record field means that no recording was
      // asked for.
      if (value == nullptr || *value == '\0') {
        *error = "--record needs the name of the file to record to (try --help)";
        return false;
      }
      options->record = value;
      continue;
    }
    value = option_value(arg, "--trace", argc, argv, &i, &matched);
    if (matched) {
      if (!first_use("--trace", &trace_given, error)) return false;
      if (value == nullptr || *value == '\0') {
        *error = "--trace needs the name of the file to write the trace to, or - (try --help)";
        return false;
      }
      options->trace = value;
      continue;
    }
    value = option_value(arg, "--replay", argc, argv, &i, &matched);
    if (matched) {
      if (!first_use("--replay", &replay_given, error)) return false;
      if (value == nullptr || *value == '\0') {
        *error = "--replay needs the name of the trace to replay, or - (try --help)";
        return false;
      }
      options->replay = value;
      continue;
    }
    value = option_value(arg, "--fps", argc, argv, &i, &matched);
    if (matched) {
      if (!first_use("--fps", &fps_given, error)) return false;
      // The number goes straight into the options. As the lowest accepted rate is 1, an fps of 0
      // can only mean that none was given, which leaves the format's default in force.
      if (!parse_whole(value, kMinRecordFps, kMaxRecordFps, &options->fps)) {
        *error = "--fps needs a whole number of frames per second from " + std::to_string(kMinRecordFps) +
                 " to " + std::to_string(kMaxRecordFps) + not_this(value);
        return false;
      }
      continue;
    }
    value = option_value(arg, "--record-scale", argc, argv, &i, &matched);
    if (matched) {
      if (!first_use("--record-scale", &scale_given, error)) return false;
      if (!parse_whole(value, 1, kMaxRecordScale, &options->record_scale)) {
        *error = "--record-scale needs a whole number from 1 to " + std::to_string(kMaxRecordScale) + not_this(value);
        return false;
      }
      recording_option = "--record-scale";
      continue;
    }
    value = option_value(arg, "--quality", argc, argv, &i, &matched);
    if (matched) {
      if (!first_use("--quality", &quality_given, error)) return false;
      // The null test must come first, since strcmp needs a string. The comparison is exact, so
      // "Crisp" is refused.
      if (value == nullptr || (std::strcmp(value, "crisp") != 0 && std::strcmp(value, "web") != 0)) {
        *error = "--quality needs crisp or web" + not_this(value);
        return false;
      }
      // The check above leaves only two words, so anything but crisp is web.
      options->crisp = std::strcmp(value, "crisp") == 0;
      recording_option = "--quality";
      continue;
    }
    if (std::strcmp(arg, "--console") == 0) {
      options->console = true;
      continue;
    }
    *error = "unknown option \"" + std::string(arg) + "\" (try --help)";
    // Any argument that begins with '-' and matched nothing ends here, "-x" included; such an
    // argument reaches the program only after "--".
    return false;
  }
  // Tested after the loop because --record may follow: "--fps 30 --record run.gif" is valid.
  if (fps_given && options->record.empty()) {
    *error = "--fps sets the frame rate of a recording: it needs --record FILE";
    return false;
  }
  if (recording_option != nullptr && options->record.empty()) {
    *error = std::string(recording_option) + " sets how a recording is made: it needs --record FILE";
    return false;
  }
  if (options->console && !options->headless) {
    *error = "--console shows the console of a run without a display: it needs --headless";
    return false;
  }
  // A trace to a named file can go together with --console; only "-" sends both to the same
  // stream.
  if (options->console && options->trace == "-") {
    // Both on standard output, the console's text would break the trace's lines.
    *error = "--console and --trace - both write to standard output: give --trace a file";
    return false;
  }
  // The null that ends an argv array. It is an element of the vector, so the program's argument
  // count is the size less one.
  options->program_args.push_back(nullptr);
  return true;
}

// The limits for --fps and --record-scale are built from the constants the parser checks against,
// so changing one changes the help too. The defaults in the text are plain words and must be
// edited by hand.
std::string framework_usage(const std::string& program) {
  // The program's own paragraph says what it animates; without one, a general line says it.
  std::string about =
      "Animates the program's algorithm in windows. The program reads what is typed into its\n"
      "console; when standard input is not a terminal, each of its lines is typed there for you.\n";
  if (const char* paragraph = program_help_paragraph(); paragraph != nullptr && *paragraph != '\0') {
    std::string own(paragraph);
    // back() needs a non-empty string, which the condition above ensures. With the line end in
    // place, the "\n" added next gives one blank line whether or not the paragraph ended in its
    // own.
    if (own.back() != '\n') own += '\n';
    about = own + "\nWhen standard input is not a terminal, each of its lines is typed into the console for you.\n";
  }
  return "Usage: " + program + " [OPTION]...\n" + about +
         "\n"
         "Options:\n"
         "  --headless     run without a display: start at once at full speed with no delay,\n"
         "                 type the lines of standard input into the console, and exit with\n"
         "                 code 0 once the program only waits (it shows no frame for 1000\n"
         "                 events in a row), or with code 2 when standard input ends while\n"
         "                 the program waits for a line\n"
         "  --record FILE  write every frame each view shows to FILE, in the format its name\n"
         "                 ends in (in capitals or not):\n" +
         record_formats_help(19) +
         "                 A second view writes FILE with -2 before the extension, a third\n"
         "                 -3, ...; a video or GIF of a view grown on screen goes on in the\n"
         "                 next such file, at the view's new size\n"
         "  --fps N        frames per second of the recording, " + std::to_string(kMinRecordFps) + " to " +
         std::to_string(kMaxRecordFps) + " (default 50 for a GIF, whose\n"
         "                 delays are whole hundredths and players show one of 1 as 10; 60\n"
         "                 for the others: the fastest speed on a 60 Hz display)\n"
         "  --record-scale K\n"
         "                 record each pixel as a block of K x K, 1 to " + std::to_string(kMaxRecordScale) + " (default 1): a\n"
         "                 crisp 2x or 3x recording for slides and high-density screens\n"
         "  --quality Q    web (default): videos in 4:2:0, which every player plays; crisp:\n"
         "                 lossless videos in full colour (4:4:4), with thin coloured lines\n"
         "                 as sharp as on screen, for players that take them\n"
         "  --start        start the animation at once, as if Start had been pressed (without\n"
         "                 it every program waits paused for Start or Space)\n"
         "  --timeline     open the Timeline window below the views: the frames kept for\n"
         "                 stepping back as a bar, a marker where each event came; a click\n"
         "                 or a drag on the bar shows that frame (T shows or hides it too)\n"
         "  --trace FILE   write every event registration and every event the program sends\n"
         "                 to FILE as JSON Lines, in order ({\"register\":\"VISIT\",\"signature\":\"dd\"},\n"
         "                 {\"event\":\"VISIT\",\"values\":[3,1],\"frame\":57}); - for standard output\n"
         "  --replay FILE  run the program's views on the events of a trace FILE (- for\n"
         "                 standard input) in place of the program's own algorithm: nothing\n"
         "                 is asked or read in the console; a trace any program prints in that\n"
         "                 form animates it, so any implementation can be shown\n"
         "  --console      with --headless: echo the console's text (prompts, messages and\n"
         "                 the lines typed) to standard output as it is written\n"
         "  --help         show this help and exit\n"
         "  --version      show the program's name and the framework's version and exit\n"
         "  --             end of the options: every argument after it goes to the program\n"
         "                 unread, even one that begins with --\n"
         "\n"
         "Without options the program runs in its windows as usual. A wrong option (one\n"
         "given twice too), a recording or trace that cannot be written, or a trace to replay\n"
         "with a line that is not a registration or an event, ends the program with one line\n"
         "on standard error and exit code 2.\n"
         "\n"
         "Keys (control panel, view windows and the timeline; in the console only Right,\n"
         "Left, Home, End and Ctrl+Q, and while it reads a line only Ctrl+Q):\n"
         "  Space          Start / Pause / Run\n"
         "  Right or .     Step (at a past frame: the next frame shown)\n"
         "  Left or ,      step back to the frame shown before\n"
         "  Home / End     the oldest kept / the newest frame\n"
         "  + / -          faster / slower by a tenth of the speed bar\n"
         "  T              show or hide the Timeline window\n"
         "  Ctrl+Q         Quit\n"
         "\n"
         "Environment:\n"
         "  LUMEQ_SCALE       enlarge every window by 1 to 4 (else GDK_SCALE, else Xft.dpi / 96)\n"
         "  LUMEQ_HISTORY_MB  memory for the frames kept for stepping back (default 256; 0: none)\n"
         "\n"
         "Example: " + program + " --headless --record run.gif < input.txt\n";
}

std::string framework_version_line(const std::string& program) {
  // LUMEQ_VERSION must be a string literal, because it is joined to its neighbours at compile
  // time.
  return program + " (Lumeq) " LUMEQ_VERSION "\n";
}

std::string program_name_of(const char* argv0) {
  // argv[0] can be null or empty when the program is started in an unusual way; messages still
  // need a name.
  if (argv0 == nullptr || *argv0 == '\0') return "lumeq";
  // The last slash counts: "/usr/bin/demo" gives "demo", and a name without a slash is used whole.
  const char* slash = std::strrchr(argv0, '/');
  const char* name = slash != nullptr ? slash + 1 : argv0;
  // A path that ends in a slash, such as "bin/", leaves nothing after it and falls back to the
  // general name.
  return *name != '\0' ? name : "lumeq";
}
