// Small value types of the forms layer.
#pragma once

#include <cmath>
#include <string>

namespace forms {

// Layouts are measured in twips; run-time positions in pixels.
inline constexpr int TWIPS_PER_PIXEL = 15;
inline int to_pixels(int twips) { return static_cast<int>(std::lround(twips / double(TWIPS_PER_PIXEL))); }
inline int to_twips(int pixels) { return pixels * TWIPS_PER_PIXEL; }

struct Color {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color black{0, 0, 0};
inline constexpr Color white{255, 255, 255};
inline constexpr Color cyan{0, 255, 255};
inline constexpr Color green{0, 255, 0};
inline constexpr Color yellow{255, 255, 0};
inline constexpr Color red{255, 0, 0};
inline constexpr Color magenta{255, 0, 255};
inline constexpr Color button_face{192, 192, 192};
}  // namespace colors

// The mouse pointer a control shows. The hand is our own picture.
enum class Pointer { Default, Hand, NoDrop };

enum class Align { Left, Center, Right };

struct FontSpec {
    std::string name = "MS Sans Serif";
    // The forms' default font: small enough that "test font length" stays
    // within 70 pixels at 96 dots per inch, as the classic small system font did.
    double points = 7.5;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Mouse buttons and shift state as the handlers receive them.
enum : int { LEFT_BUTTON = 1, RIGHT_BUTTON = 2, MIDDLE_BUTTON = 4 };
enum : int { SHIFT_MASK = 1, CTRL_MASK = 2, ALT_MASK = 4 };

}  // namespace forms
