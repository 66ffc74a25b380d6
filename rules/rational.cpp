// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/rational.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace marovel {

Rational::Rational(std::int64_t num, std::int64_t den) {
    if (den == 0) throw std::domain_error("fraction with denominator 0");
    value_ = Value(num);
    value_ /= den; // keeps the sign in front of the numerator
}

Rational operator/(const Rational& a, const Rational& b) {
    if (b.value_ == 0) throw std::domain_error("division by 0");
    return Rational(a.value_ / b.value_);
}

double Rational::toDouble() const {
    using boost::multiprecision::cpp_int;
    const cpp_int& num = boost::multiprecision::numerator(value_);
    const cpp_int& den = boost::multiprecision::denominator(value_);
    // Terms beyond a double's range: Boost scales them itself.
    if (!std::isfinite(num.convert_to<double>()) || !std::isfinite(den.convert_to<double>()))
        return value_.convert_to<double>();
    // Whole part and remainder apart, so that large fractions keep their precision.
    const cpp_int whole = num / den;
    const cpp_int rest = num % den;
    return whole.convert_to<double>() + rest.convert_to<double>() / den.convert_to<double>();
}

// The numerator and the denominator raised apart: they stay coprime, and an ST of thousands of
// games needs no thousands of reductions.
Rational pow(Rational base, int exponent) {
    if (exponent < 0) throw std::domain_error("a negative power");
    using boost::multiprecision::cpp_int;
    const auto e = static_cast<unsigned>(exponent);
    const cpp_int num = boost::multiprecision::pow(boost::multiprecision::numerator(base.value_), e);
    const cpp_int den =
        boost::multiprecision::pow(boost::multiprecision::denominator(base.value_), e);
    return Rational(Rational::Value(num, den));
}

bool Rational::fitsInt64() const {
    using boost::multiprecision::cpp_int;
    const cpp_int most = std::numeric_limits<std::int64_t>::max();
    const cpp_int n = boost::multiprecision::numerator(value_);
    return abs(n) <= most && boost::multiprecision::denominator(value_) <= most;
}

std::int64_t Rational::num() const {
    return boost::multiprecision::numerator(value_).convert_to<std::int64_t>();
}

std::int64_t Rational::den() const {
    return boost::multiprecision::denominator(value_).convert_to<std::int64_t>();
}

} // namespace marovel
