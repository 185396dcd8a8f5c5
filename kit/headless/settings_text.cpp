/*
 * Turns the kit's specs into ordered lists of texts for the recording backend, so a test can
 * compare whole calls. Each list starts with the name, then the window text where there is one,
 * then the place as three texts, then the keys of its kind in a fixed order. The small helpers
 * append to the caller's vector. Optional colours and tooltips add nothing when unset, while plain
 * strings such as icon or cursor are always added, even when empty, as "icon=".
 */
#include "kit/headless/settings_text.h"

namespace kit::headless {

namespace {

std::string Number(int value) { return std::to_string(value); }

// Red 255, green 0, blue 10 give "255,0,10".
std::string ColorText(const Color& color) {
  return Number(color.red) + "," + Number(color.green) + "," + Number(color.blue);
}

void AddColor(std::vector<std::string>& texts, const char* key, const std::optional<Color>& color) {
  if (color) texts.push_back(std::string(key) + "=" + ColorText(*color));
}

// The place is three texts, not one: x 10, y 20, width 300, height 200 give "x=10", "y=20" and
// "size=300x200".
void AddPlace(std::vector<std::string>& texts, int x, int y, int width, int height) {
  texts.push_back("x=" + Number(x));
  texts.push_back("y=" + Number(y));
  texts.push_back("size=" + Number(width) + "x" + Number(height));
}

void AddTooltip(std::vector<std::string>& texts, const std::optional<std::string>& tooltip) {
  if (tooltip) texts.push_back("tooltip=" + *tooltip);
}

std::string FrameText(const WindowSpec& spec) {
  std::string frame;
  // Joins the parts that are on with commas, in the fixed order below. A title bar and topmost
  // alone give "title,topmost"; no part at all gives "", so the window records "frame=".
  const auto add = [&frame](bool on, const char* part) {
    if (!on) return;
    if (!frame.empty()) frame += ",";
    frame += part;
  };
  add(spec.title_bar, "title");
  add(spec.system_menu, "sysmenu");
  add(spec.minimize_box, "minimize");
  add(spec.maximize_box, "maximize");
  add(spec.sizable, "sizable");
  add(spec.topmost, "topmost");
  return frame;
}

}  // namespace

std::string FontText(const FontSpec& font) {
  std::string text = font.name + " " + Number(font.size);
  if (font.bold) text += " bold";
  if (font.italic) text += " italic";
  if (font.underline) text += " underline";
  if (font.strikeout) text += " strikeout";
  return text;
}

std::vector<std::string> SettingsText(const WindowSpec& spec) {
  std::vector<std::string> texts{spec.name, "caption=" + spec.caption};
  AddPlace(texts, spec.x, spec.y, spec.width, spec.height);
  texts.push_back("frame=" + FrameText(spec));
  AddColor(texts, "background", spec.background);
  texts.push_back("icon=" + spec.icon);
  texts.push_back("cursor=" + spec.cursor);
  texts.push_back("notify_icon=" + spec.notify_icon);
  texts.push_back("notify_tooltip=" + spec.notify_tooltip);
  return texts;
}

std::vector<std::string> SettingsText(const ImageSpec& spec, const std::string& window) {
  std::vector<std::string> texts{spec.name, "window=" + window};
  AddPlace(texts, spec.x, spec.y, spec.width, spec.height);
  texts.push_back("file=" + spec.file);
  return texts;
}

std::vector<std::string> SettingsText(const LabelSpec& spec, const std::string& window,
                                      const std::string& font) {
  std::vector<std::string> texts{spec.name, "window=" + window};
  AddPlace(texts, spec.x, spec.y, spec.width, spec.height);
  texts.push_back("text=" + spec.text);
  texts.push_back("font=" + font);
  AddColor(texts, "background", spec.background);
  AddColor(texts, "foreground", spec.foreground);
  AddTooltip(texts, spec.tooltip);
  return texts;
}

std::vector<std::string> SettingsText(const OwnerButtonSpec& spec, const std::string& window,
                                      const std::string& font) {
  std::vector<std::string> texts{spec.name, "window=" + window};
  AddPlace(texts, spec.x, spec.y, spec.width, spec.height);
  texts.push_back("caption=" + spec.caption);
  texts.push_back("font=" + font);
  AddColor(texts, "foreground", spec.foreground);
  // The placement is left out when there is no picture, whatever its value.
  if (!spec.picture.empty()) {
    texts.push_back("picture=" + spec.picture);
    texts.push_back(spec.placement == PicturePlacement::kAbove ? "placement=above"
                                                               : "placement=beside");
  }
  AddTooltip(texts, spec.tooltip);
  // A bare "action" with no value: only whether a code block is set is recorded, not the block
  // itself.
  if (!spec.action.is_empty()) texts.push_back("action");
  return texts;
}

}  // namespace kit::headless
