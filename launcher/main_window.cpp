// The window resistance: win1, its picture, labels and owner-drawn buttons.
#include "kit/window_procedures.h"
#include "launcher/procedures.h"
#include "launcher/texts.h"
#include "runtime/call_levels.h"
#include "runtime/procedures.h"

namespace launcher {

namespace {

// The same name is used to define the window, to centre it and to activate it.
constexpr char kWindow[] = "win1";

// maximize_box is false, which is why the recorded frame lists title, sysmenu, minimize and
// sizable but no maximise.
kit::WindowSpec MainWindow() {
  kit::WindowSpec spec;
  spec.name = kWindow;
  spec.caption = "ORBENTA";
  spec.x = 10;
  spec.y = 10;
  spec.width = 499;
  spec.height = 398;
  spec.maximize_box = false;
  spec.background = kit::Color{255, 255, 255};
  spec.icon = "VANTIKICON";
  spec.cursor = "CUR/wrl.ani";
  spec.notify_icon = "icon/wrl.ico";
  spec.notify_tooltip = kT1;
  return spec;
}

kit::LabelSpec Label(const char* name, int x, int y, int width, int height, const char* text,
                     kit::FontSpec font, kit::Color background, kit::Color foreground,
                     const char* tooltip) {
  kit::LabelSpec spec;
  spec.name = name;
  spec.x = x;
  spec.y = y;
  spec.width = width;
  spec.height = height;
  spec.text = text;
  // The font is moved in, since the caller's copy is not used again.
  spec.font = std::move(font);
  spec.background = background;
  spec.foreground = foreground;
  spec.tooltip = tooltip;
  return spec;
}

// A button whose click calls `procedure` without arguments.
kit::OwnerButtonSpec Button(const char* name, int x, int y, int width, int height,
                            const char* caption, int font_size, const char* tooltip,
                            rt::Procedure procedure) {
  kit::OwnerButtonSpec spec;
  spec.name = name;
  spec.x = x;
  spec.y = y;
  spec.width = width;
  spec.height = height;
  spec.caption = caption;
  // Every button uses Arial at the given size; each spec leads the kit to make a font, and each
  // font is deleted again when the window is released.
  spec.font = {"Arial", font_size};
  spec.tooltip = tooltip;
  // The block ignores whatever the kit passes and calls the procedure with no arguments; the
  // procedure's result is returned to the kit.
  spec.action = rt::Value::NewBlock([procedure](rt::Args) { return procedure(rt::Args()); });
  return spec;
}

}  // namespace

// Each Line call marks the source line of the statement that follows, so a failure in it is logged
// at that line minus kBaseLine: 65 gives 12, which falls in "Window Properties".
rt::Value R5139381072_1(rt::Args) {
  rt::CallLevel level("R5139381072_1");
  level.Line(65);
  kit::DEFINEWINDOW(MainWindow());
  level.Line(67);
  kit::DOMETHOD(kWindow, "Center");
  level.Line(71);
  kit::DEFINEIMAGE({"image1", -28, -14, 519, 377, "back/wr.jpg"});
  level.Line(80);
  kit::DEFINELABEL(Label("lbl1", 48, 51, 350, 45, kT2, {"Arial", 26, /*bold=*/true}, {210, 210, 0},
                         {255, 0, 255}, kT3));
  level.Line(87);
  // The close button has no caption; its picture sits above, and its click runs CLOSE.
  kit::OwnerButtonSpec close = Button("btn1", 427, 306, 57, 49, "", 9, kT4, CLOSE);
  close.picture = "close.BMP";
  close.placement = kit::PicturePlacement::kAbove;
  kit::DEFINEOWNERBUTTON(close);
  level.Line(94);
  kit::OwnerButtonSpec book1 = Button("btn2", 80, 192, 274, 38, kT5, 16, kT6, BOOK1);
  book1.foreground = kit::Color{0, 0, 255};
  kit::DEFINEOWNERBUTTON(book1);
  level.Line(100);
  kit::DEFINEOWNERBUTTON(Button("btn3", 80, 259, 272, 42, kT7, 16, kT8, BOOK2));
  level.Line(107);
  // The reader button has an empty tooltip and its picture beside the caption.
  kit::OwnerButtonSpec reader = Button("btn4", 1, 316, 143, 37, "PDF Reader", 14, "", PDF);
  reader.picture = "pellow/pel.BMP";
  reader.placement = kit::PicturePlacement::kBeside;
  kit::DEFINEOWNERBUTTON(reader);
  level.Line(116);
  kit::DEFINELABEL(Label("lbl2", 116, 117, 213, 37, kT9, {"Courier New", 20, /*bold=*/true},
                         {236, 233, 216}, {128, 0, 255}, kT10));
  level.Line(117);
  kit::ENDWINDOW();
  // This mark stays in force for the window's whole life, because ACTIVATEWINDOW runs the message
  // loop; every button action that fails is logged under it.
  level.Line(119);
  kit::ACTIVATEWINDOW(kWindow);
  return rt::Value();
}

}  // namespace launcher
