// Everything one request works on: the problem store, the request state, the layout values,
// the glyph tables, and the borrowed canvas and trace of the current run. The window and the
// command line each own one; a test creates a fresh one. Single-threaded.
#pragma once

#include "context/glyph_tables.h"
#include "context/layout_state.h"
#include "context/request_state.h"
#include "platform/canvas.h"
#include "platform/run_trace.h"
#include "platform/value_marks.h"
#include "store/problem_store.h"
#include "store/random_source.h"

namespace dotdrill {

struct DrillContext {
  // `random` must outlive the context.
  explicit DrillContext(RandomSource& random) : store(random) {}
  DrillContext(const DrillContext&) = delete;
  DrillContext& operator=(const DrillContext&) = delete;

  RandomSource& Random() { return store.Random(); }

  ProblemStore store;
  RequestState request;
  LayoutState layout;
  GlyphTables glyphs;
  // Set by a sheet layout whose red copy found a cell without room for the working (途中の式);
  // the print control clears it as a run starts and refuses the run when it is set.
  bool working_without_room = false;

  // The device of the next print run and, optionally, a listener for its trace events. Both
  // are borrowed: they must outlive any run that uses them. No run starts without a canvas.
  Canvas* canvas = nullptr;
  RunTrace* trace = nullptr;
  // Optionally, where the run's layouts mark the values they write (for the sheet check).
  ValueMarks* values = nullptr;
};

// Binds a borrowed canvas, and optionally a trace and a keeper of value marks, to the context
// for one run, and unbinds them when it goes out of scope, also when the run throws, so that the context never keeps a
// pointer to a device that is gone.
class DeviceBinding {
 public:
  DeviceBinding(DrillContext& ctx, Canvas& canvas, RunTrace* trace = nullptr, ValueMarks* values = nullptr)
      : ctx_(ctx) {
    ctx_.canvas = &canvas;
    ctx_.trace = trace;
    ctx_.values = values;
  }
  ~DeviceBinding() {
    ctx_.canvas = nullptr;
    ctx_.trace = nullptr;
    ctx_.values = nullptr;
  }
  DeviceBinding(const DeviceBinding&) = delete;
  DeviceBinding& operator=(const DeviceBinding&) = delete;

 private:
  DrillContext& ctx_;
};

}  // namespace dotdrill
