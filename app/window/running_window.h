#pragma once
#include <memory>

#include "app/rules/field_rules.h"
#include "app/rules/selection_marks.h"
#include "app/window/main_window.h"
#include "refresh/worker_pool.h"

namespace varnelo {

// The window with its event rules and the workers behind them, built and torn
// down in the one safe order.
class RunningWindow {
 public:
  RunningWindow();
  ~RunningWindow();
  RunningWindow(const RunningWindow&) = delete;
  RunningWindow& operator=(const RunningWindow&) = delete;

  // Shows the window with the focus in field 1 and fills the fields.
  void show();

 private:
  MainWindow window_;
  std::unique_ptr<WorkerPool> workers_;
  FieldRules rules_;
  SelectionMarks marks_{rules_};
};

}  // namespace varnelo
