#include "app/window/running_window.h"

#include "app/window/field_edit.h"
#include "app/window/window_fit.h"

namespace varnelo {

RunningWindow::RunningWindow()
    // Conversions run beside the window; the window's thread only reads
    // fields, starts work and writes results.
    : workers_(std::make_unique<WorkerPool>(
          [this](std::function<void()> call) { window_.postToWindowThread(std::move(call)); })),
      rules_(window_, *workers_) {
  rules_.showActivityIn(window_);
  window_.offerPasteHints(*workers_);
  window_.markSelections(marks_, workers_.get());
  window_.connect(rules_);
}

RunningWindow::~RunningWindow() {
  // Work still running posts its results to the window, and they call the
  // rules: the window stops raising events first, then the workers stop and
  // join, and what they posted is dropped unrun with the window, which goes
  // last.
  window_.disconnect();
  workers_.reset();
}

void RunningWindow::show() {
  fitWindowToScreen(window_);
  window_.show();
  window_.field(PLAIN_TEXT_FIELD)->setFocus();
  rules_.onWindowCreated();
}

}  // namespace varnelo
