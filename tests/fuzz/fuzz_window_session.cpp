// Sessions at the real window (Qt's offscreen platform) against the
// synchronous rules: the input chooses every action and the moments and the
// order in which work lands.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/app/window/user_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QApplication* application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_window_session";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)application;
  size_t at = 0;
  // A byte per choice, two for a choice among more than 256.
  const auto choose = [&](unsigned n) {
    unsigned value = at < size ? data[at++] : 0;
    if (n > 256) value = value << 8 | (at < size ? data[at++] : 0);
    return value % n;
  };
  varnelo::UserSession session(choose);
  bool ok = true;
  while (ok && at < size) ok = session.step();
  if (ok) ok = session.settle();
  if (!ok) {
    std::fprintf(stderr, "window session: %s\nactions:\n%s", session.failure().c_str(), session.log().c_str());
    std::abort();
  }
  return 0;
}
