// SPDX-License-Identifier: MIT
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
// WCAG 2's relative luminance.
double Luminance(const QColor &Colour)
{
    const auto Linear = [](float C) {
        // The weights below hold for linear light, so sRGB's curve is undone first.
        return C <= 0.03928f ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(Colour.redF()) + 0.7152 * Linear(Colour.greenF()) +
           0.0722 * Linear(Colour.blueF());
}
} // namespace

double ContrastRatio(const QColor &First, const QColor &Second)
{
    const double A = Luminance(First), B = Luminance(Second);
    // Larger over smaller, so argument order does not matter; white and black give 1.05 / 0.05 =
    // 21.
    return (std::max(A, B) + 0.05) / (std::min(A, B) + 0.05);
}
