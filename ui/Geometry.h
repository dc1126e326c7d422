#pragma once

// Where the main window's controls sit in its client area, in pixels: left, top, width and height. The end-to-end
// test (tests/e2e/e2e.sh) reads this file to find what it clicks and looks at, so each control keeps to one line in
// the form below.

#include <QRect>
#include <QSize>

namespace ui::geometry {

inline constexpr QSize kClientArea{536, 598};

inline constexpr QRect kImage1{-24, 0, 609, 385};
inline constexpr QRect kRichEdit2{22, 187, 434, 20};
inline constexpr QRect kButton2{456, 188, 17, 19};
inline constexpr QRect kLabel2{376, 218, 97, 17};
// Under the code's start, where the eye reading the code falls.
inline constexpr QRect kLabel4{22, 218, 120, 17};
inline constexpr QRect kRichEdit1{24, 280, 433, 25};
inline constexpr QRect kLabel1{462, 284, 70, 17};
inline constexpr QRect kButton1{160, 320, 161, 25};
// From just under the button to just above the palette's frame, so that the descenders of y and g stay whole.
inline constexpr QRect kLabel3{16, 346, 505, 14};
inline constexpr QRect kRichEdit3{16, 360, 505, 185};
inline constexpr QRect kBitBtn2{8, 568, 73, 25};
inline constexpr QRect kBitBtn1{80, 568, 73, 25};
inline constexpr QRect kBitBtn3{152, 568, 73, 25};
inline constexpr QRect kBitBtn4{224, 568, 73, 25};
inline constexpr QRect kBitBtn5{296, 568, 73, 25};
inline constexpr QRect kBitBtn6{368, 568, 73, 25};
inline constexpr QRect kBitBtn7{440, 568, 89, 25};

} // namespace ui::geometry
