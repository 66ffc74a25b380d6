// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/stats/rational.h"

#include <algorithm>

namespace marovel::sim {
namespace {

// Euclid's method on the absolute values. With one argument 0 the result is the other, so a zero
// numerator reduces to 0/1.
Int128 gcd(Int128 a, Int128 b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The builtin reports overflow instead of wrapping silently, and the throw stops the calculation.
Int128 mul(Int128 a, Int128 b) {
    Int128 r;
    if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("fraction too large");
    return r;
}

Int128 add(Int128 a, Int128 b) {
    Int128 r;
    if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("fraction too large");
    return r;
}

} // namespace

// Every value gets a single form, which the memberwise == relies on: 6/-8 becomes -3/4.
Rational::Rational(Int128 num, Int128 den) {
    if (den == 0) throw std::domain_error("fraction with denominator 0");
    if (den < 0) num = -num, den = -den;
    const Int128 g = gcd(num, den);
    num_ = g > 1 ? num / g : num;
    den_ = g > 1 ? den / g : den;
}

Rational operator+(const Rational& a, const Rational& b) {
    // Over the least common denominator, to keep the numbers small.
    const Int128 g = gcd(a.den_, b.den_);
    // For 1/6 + 1/4, g is 2 and da is 3, giving (1 * 2 + 1 * 3) / (3 * 4) = 5/12.
    const Int128 da = a.den_ / g;
    return {add(mul(a.num_, b.den_ / g), mul(b.num_, da)), mul(da, b.den_)};
}

Rational operator-(const Rational& a, const Rational& b) {
    return a + Rational(-b.num_, b.den_);
}

Rational operator*(const Rational& a, const Rational& b) {
    // Cross-reduce first.
    const Int128 g1 = gcd(a.num_, b.den_); // at least 1: denominators are positive
    // Reducing before multiplying avoids overflow in products whose result would fit. For 2/3 *
    // 3/4, g1 is 2 and g2 is 3, leaving 1/2.
    const Int128 g2 = gcd(b.num_, a.den_);
    return {mul(a.num_ / g1, b.num_ / g2), mul(a.den_ / g2, b.den_ / g1)};
}

Rational operator/(const Rational& a, const Rational& b) {
    if (b.num_ == 0) throw std::domain_error("division by 0");
    // A negative divisor puts its sign in the denominator; the constructor moves it back up.
    return a * Rational(b.den_, b.num_);
}

double Rational::toDouble() const {
    // Whole part and remainder apart, so that large fractions keep their precision.
    const Int128 whole = num_ / den_;
    // The remainder has the numerator's sign, so -7/2 is -3 plus -0.5.
    const Int128 rest = num_ % den_;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(den_);
}

std::string toString(Int128 value) {
    if (value == 0) return "0";
    const bool negative = value < 0;
    std::string digits;
    // Digits come lowest first and are reversed at the end. A negative value stays negative
    // throughout, since the smallest Int128 has no positive counterpart; each digit is negated
    // instead.
    while (value != 0) {
        const Int128 d = value % 10;
        digits.push_back(static_cast<char>('0' + static_cast<int>(negative ? -d : d)));
        value /= 10;
    }
    if (negative) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string Rational::str() const {
    return den_ == 1 ? toString(num_) : toString(num_) + "/" + toString(den_);
}

Rational pow(Rational base, int exponent) {
    // An exponent of 0 gives 1. Each product is reduced and checked for overflow by operator*.
    Rational r = 1;
    for (int i = 0; i < exponent; ++i)
        r *= base;
    return r;
}

} // namespace marovel::sim
