/*
 * Starts the window program. --help and --version are answered by printing and returning 0 before
 * any QApplication exists. Otherwise the application is built, a translator for the system locale
 * is installed when one is found, and the running window is shown before the event loop runs.
 */
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/window/field_tips.h"
#include "app/window/running_window.h"
#include "version.h"

namespace {

constexpr const char* HELP = R"(Usage: varnelo [Qt options]
       varnelo --help | --version

Opens the Varnelo window: one text in seventeen encodings at once. Field 1
holds plain text; every other field shows one encoding of it. Typing into
field 1 recomputes every other field; typing into another field decodes it
into field 1 and recomputes the rest.

Options:
  -h, --help  this text
  --version   the version
Other arguments go to Qt (for example -platform NAME, -style NAME).

varnelo-convert runs the same conversions on the command line; see
'varnelo-convert --help' and the manual pages varnelo(1), varnelo-convert(1).
)";

}  // namespace

int main(int argc, char* argv[]) {
  // Answered before Qt starts, so that they need no display.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    // The scan stops at "--", so an option after it is left to Qt. The first of --help or
    // --version met wins.
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(HELP, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("varnelo %s\n", varnelo::VERSION);
      return 0;
    }
  }
  // QApplication takes argc by reference and removes the Qt options it recognises from argv.
  QApplication application(argc, argv);
  // Before the window: its texts are translated as it is built.
  const std::unique_ptr<QTranslator> translator = varnelo::windowTranslator(QLocale::system());
  // The translator is held by a unique_ptr until main returns, so it outlives the event loop.
  if (translator) QApplication::installTranslator(translator.get());
  varnelo::RunningWindow window;
  window.show();
  // The event loop's exit code becomes the process's exit status.
  return QApplication::exec();
}
