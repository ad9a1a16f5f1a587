// SPDX-License-Identifier: MIT
// How well one colour reads on another.
#pragma once

#include <QColor>

// WCAG 2's contrast ratio of two colours, from 1 (the same) to 21 (black and
// white).
double ContrastRatio(const QColor &First, const QColor &Second);
