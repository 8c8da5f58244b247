// The canvas pointer shapes by the program's numbers (0 arrow, 2 crosshair,
// 5 move, 6..9 sizing arrows, 11 busy, 99 our own drawing pointer).
#pragma once
#include <QCursor>

namespace zm::app {

inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerCrosshair = 2;
inline constexpr int kPointerMove = 5;
inline constexpr int kPointerSizeNeSw = 6;
inline constexpr int kPointerSizeNS = 7;
inline constexpr int kPointerSizeNwSe = 8;
inline constexpr int kPointerSizeWE = 9;
inline constexpr int kPointerBusy = 11;
inline constexpr int kPointerDrawing = 99;

// The cursor for a shape number; an unknown number gives the arrow.
QCursor PointerForShape(int shape);

}  // namespace zm::app
