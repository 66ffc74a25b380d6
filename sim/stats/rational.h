// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact fractions for the theoretical figures. 128-bit numerator and denominator, always in
// lowest terms with a positive denominator; an operation that would overflow throws rather than
// give a wrong figure.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace marovel::sim {

__extension__ using Int128 = __int128;

class Rational {
  public:
    constexpr Rational() = default;
    constexpr Rational(std::int64_t n) : num_(n) {} // NOLINT: a whole number is a fraction
    Rational(Int128 num, Int128 den);

    Int128 num() const { return num_; }
    Int128 den() const { return den_; }
    double toDouble() const;
    // "25/168", or "7" for a whole number.
    std::string str() const;

    friend Rational operator+(const Rational& a, const Rational& b);
    friend Rational operator-(const Rational& a, const Rational& b);
    friend Rational operator*(const Rational& a, const Rational& b);
    friend Rational operator/(const Rational& a, const Rational& b);
    Rational& operator+=(const Rational& b) { return *this = *this + b; }
    Rational& operator*=(const Rational& b) { return *this = *this * b; }
    friend bool operator==(const Rational&, const Rational&) = default;

  private:
    Int128 num_ = 0;
    Int128 den_ = 1;
};

Rational pow(Rational base, int exponent);
std::string toString(Int128 value);

} // namespace marovel::sim
