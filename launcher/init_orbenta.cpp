// The start-up procedure: framework state and the error-step tables.
#include "errors/step_map.h"
#include "framework/core/state.h"
#include "launcher/procedures.h"
#include "runtime/call_levels.h"

namespace launcher {

namespace {

// One row of the error-step table: a step name and the span of source lines, counted from
// kBaseLine, that belong to it; several rows may share a name, such as the four "Button
// Properties" rows.
struct StepRow {
  const char* step;
  int first;  // lines relative to kBaseLine; 0 to 0 marks a heading
  int last;
};

// ORDER: the steps of the visual program, as the error log names them.
constexpr StepRow kStepRows[] = {
    {"The First Step", 0, 0},
    {"Define Window  ( win1 )", 1, 4},
    {"Window Events", 0, 0},
    {"Window Properties", 5, 13},
    {"win1.Center ( )", 14, 14},
    {"Window Controls", 0, 0},
    {"Define New Image ( image1 )", 15, 16},
    {"Events", 0, 0},
    {"Properties", 17, 18},
    {"Define Label ( lbl1 )", 19, 20},
    {"Label Events", 0, 0},
    {"Label Properties", 21, 27},
    {"Define New Button ( btn1 )", 28, 30},
    {"Button Events", 0, 0},
    {"Event: ON CLICK", 31, 31},
    {"Button Properties", 32, 34},
    {"Define New Button ( btn2 )", 35, 37},
    {"Button Events", 0, 0},
    {"Event: ON CLICK", 38, 38},
    {"Button Properties", 39, 41},
    {"Define New Button ( btn3 )", 42, 43},
    {"Button Events", 0, 0},
    {"Event: ON CLICK", 44, 44},
    {"Button Properties", 45, 47},
    {"Define New Button ( btn4 )", 48, 50},
    {"Button Events", 0, 0},
    {"Event: ON CLICK", 51, 51},
    {"Button Properties", 52, 54},
    {"Define Label ( lbl2 )", 55, 56},
    {"Label Events", 0, 0},
    {"Label Properties", 57, 63},
    {"End Of Window", 64, 65},
    {"Activate window", 66, 67},
    {"Define Procedure close", 68, 68},
    {"Code Block", 0, 0},
    {"win1.Release ( )", 69, 69},
    {"End of Procedure", 70, 70},
    {"Define Procedure book1", 71, 71},
    {"Code Block", 0, 0},
    {"Execute File 'lrnbooks/lrn1.pdf' , MAXIMIZE", 72, 72},
    {"End of Procedure", 73, 73},
    {"Define Procedure book2", 74, 74},
    {"Code Block", 0, 0},
    {"Execute File 'lrnbooks/lrn2.pdf' , MAXIMIZE", 75, 75},
    {"End of Procedure", 76, 76},
    {"Define Procedure pdf", 77, 77},
    {"Code Block", 0, 0},
    {"Execute File 'pellow/pellow.exe' , MAXIMIZE", 78, 78},
    {"End of Procedure", 79, 79},
};

}  // namespace

rt::Value INIT_ORBENTA(rt::Args) {
  rt::CallLevel level("INIT_ORBENTA$");
  kv::KV_ON();
  errors::KV_ESARES(kMainAddress, kBaseLine);
  errors::KV_ESAGOAL(kMainAddress, "Main");
  // The rows go in exactly in table order, heading rows with 0 to 0 included, which is why the
  // tables hold 49 step rows and why row 33 is "Activate window".
  for (const StepRow& row : kStepRows) {
    errors::KV_ESASTEP(kMainAddress, row.step, row.first, row.last);
  }
  // Always the empty value; the caller does not use the result.
  return rt::Value();
}

}  // namespace launcher
