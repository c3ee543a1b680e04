#pragma once
// Constants that many files of the drawing and of the survey use, declared once: files that
// kept their own copies could not be compiled together in one unit.
#include <numbers>

constexpr double Pi = std::numbers::pi;
constexpr double DuePi = 2 * std::numbers::pi;
// White as the engine stores colours (red in the low byte).
constexpr int Bianco = 0xFFFFFF;
