// The in-memory text page: 80 columns x 50 rows of cells (code page 857
// character, attribute), row-major as on the PC display adapter. Every drawing
// primitive writes here; the terminal backend shows it; tests read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tz {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool box = false;  // written by a line primitive: shown with the box-drawing glyph
  bool operator==(const Cell&) const = default;
};

struct TextPage {
  static constexpr int kCols = 80;
  static constexpr int kRows = 50;
  std::array<Cell, kCols * kRows> cells{};

  static bool Inside(int row, int col) {
    return row >= 0 && row < kRows && col >= 0 && col < kCols;
  }
  Cell& At(int row, int col) { return cells[static_cast<std::size_t>(row * kCols + col)]; }
  const Cell& At(int row, int col) const {
    return cells[static_cast<std::size_t>(row * kCols + col)];
  }
};

}  // namespace tz
