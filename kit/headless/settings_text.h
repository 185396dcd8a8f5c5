// The settings of windows, controls and fonts as "key=value" texts, the form
// in which the recording backend records them. Colours and tooltips that
// are not set, and the placement of a picture that is not given, are left
// out; the window's frame lists the parts it has.
#ifndef ORBENTA_KIT_HEADLESS_SETTINGS_TEXT_H_
#define ORBENTA_KIT_HEADLESS_SETTINGS_TEXT_H_

#include <string>
#include <vector>

#include "kit/definitions.h"

namespace kit::headless {

// "Arial 26 bold", then "italic", "underline", "strikeout" as set.
std::string FontText(const FontSpec& font);

// Each begins with the name; `window` and `font` are the texts that stand
// for those handles.
std::vector<std::string> SettingsText(const WindowSpec& spec);
std::vector<std::string> SettingsText(const ImageSpec& spec, const std::string& window);
std::vector<std::string> SettingsText(const LabelSpec& spec, const std::string& window,
                                      const std::string& font);
std::vector<std::string> SettingsText(const OwnerButtonSpec& spec, const std::string& window,
                                      const std::string& font);

}  // namespace kit::headless

#endif  // ORBENTA_KIT_HEADLESS_SETTINGS_TEXT_H_
