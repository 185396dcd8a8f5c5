// The launcher's Arabic texts, stored as Windows-1256 bytes, the form in
// which the window kit receives them. Each comment says where the text is
// shown, what it says and, quoted, the text itself.
#ifndef ORBENTA_LAUNCHER_TEXTS_H_
#define ORBENTA_LAUNCHER_TEXTS_H_

namespace launcher {

// tooltip of win1's notification-area icon: welcome to the world of Vantik,
// then its author's title (49 bytes).
// "مرحبا بكم في عالم Vantik للبرمجة المرئية - المؤلف"
inline constexpr char kT1[] =
    "\xE3\xD1\xCD\xC8\xC7 \xC8\xDF\xE3 \xDD\xED \xDA\xC7\xE1\xE3 Vantik "
    "\xE1\xE1\xC8\xD1\xE3\xCC\xC9 \xC7\xE1\xE3\xD1\xC6\xED\xC9 - \xC7\xE1\xE3\xC4\xE1\xDD";

// caption of lbl1: the learning series of Vantik (18 bytes).
// "سلسلة تعليم Vantik"
inline constexpr char kT2[] = "\xD3\xE1\xD3\xE1\xC9 \xCA\xDA\xE1\xED\xE3 Vantik";

// tooltip of lbl1: prepared and programmed by the maker of Orbenta (26 bytes).
// "إعداد وبرمجة: صانع Orbenta"
inline constexpr char kT3[] =
    "\xC5\xDA\xCF\xC7\xCF \xE6\xC8\xD1\xE3\xCC\xC9: \xD5\xC7\xE4\xDA Orbenta";

// tooltip of btn1: close the window (12 bytes).
// "اغلق النافذة"
inline constexpr char kT4[] = "\xC7\xDB\xE1\xDE \xC7\xE1\xE4\xC7\xDD\xD0\xC9";

// caption of btn2: book Durnavel, part one (25 bytes).
// "كتاب Durnavel الجزء الأول"
inline constexpr char kT5[] = "\xDF\xCA\xC7\xC8 Durnavel \xC7\xE1\xCC\xD2\xC1 \xC7\xE1\xC3\xE6\xE1";

// tooltip of btn2: book Durnavel, by its author (39 bytes).
// "كتاب Durnavel (من تأليف الأستاذ المؤلف)"
inline constexpr char kT6[] =
    "\xDF\xCA\xC7\xC8 Durnavel (\xE3\xE4 \xCA\xC3\xE1\xED\xDD \xC7\xE1\xC3\xD3\xCA\xC7\xD0 "
    "\xC7\xE1\xE3\xC4\xE1\xDD)";

// caption of btn3: book Durnavel, part two (26 bytes).
// "كتاب Durnavel الجزء الثاني"
inline constexpr char kT7[] =
    "\xDF\xCA\xC7\xC8 Durnavel \xC7\xE1\xCC\xD2\xC1 \xC7\xE1\xCB\xC7\xE4\xED";

// tooltip of btn3: book Durnavel for learning Vantik, part two, by its author (64 bytes).
// "كتاب Durnavel لتعلم Vantik - الجزء الثاني - تأليف الأستاذ المؤلف"
inline constexpr char kT8[] =
    "\xDF\xCA\xC7\xC8 Durnavel \xE1\xCA\xDA\xE1\xE3 Vantik - \xC7\xE1\xCC\xD2\xC1 "
    "\xC7\xE1\xCB\xC7\xE4\xED - \xCA\xC3\xE1\xED\xDD \xC7\xE1\xC3\xD3\xCA\xC7\xD0 "
    "\xC7\xE1\xE3\xC4\xE1\xDD";

// caption of lbl2: the second lesson (12 bytes).
// "الدرس الثاني"
inline constexpr char kT9[] = "\xC7\xE1\xCF\xD1\xD3 \xC7\xE1\xCB\xC7\xE4\xED";

// tooltip of lbl2: thanks to the author (32 bytes).
// "مع الشكر والتقدير للأستاذ المؤلف"
inline constexpr char kT10[] =
    "\xE3\xDA \xC7\xE1\xD4\xDF\xD1 \xE6\xC7\xE1\xCA\xDE\xCF\xED\xD1 "
    "\xE1\xE1\xC3\xD3\xCA\xC7\xD0 \xC7\xE1\xE3\xC4\xE1\xDD";

}  // namespace launcher

#endif  // ORBENTA_LAUNCHER_TEXTS_H_
