// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact fractions for the theoretical figures, of any size: always in lowest terms with a
// positive denominator, on every architecture (GMP's fractions through Boost). An ST or jitan of
// 10,000 games makes terms of some 27,000 digits, and every sum of two fractions reduces them:
// GMP's subquadratic gcd does that a hundred times faster than Boost's own integers.

#include <boost/multiprecision/gmp.hpp>
#include <cstdint>
#include <string>

namespace marovel {

class Rational {
  public:
    Rational() = default;
    Rational(std::int64_t n) : value_(n) {} // NOLINT: a whole number is a fraction
    Rational(std::int64_t num, std::int64_t den);

    double toDouble() const;
    // "25/168", or "7" for a whole number.
    std::string str() const { return value_.str(); }
    // The fraction in lowest terms, when both parts fit 64 bits.
    bool fitsInt64() const;
    std::int64_t num() const;
    std::int64_t den() const;

    friend Rational operator+(const Rational& a, const Rational& b) {
        return Rational(a.value_ + b.value_);
    }
    friend Rational operator-(const Rational& a, const Rational& b) {
        return Rational(a.value_ - b.value_);
    }
    friend Rational operator*(const Rational& a, const Rational& b) {
        return Rational(a.value_ * b.value_);
    }
    friend Rational operator/(const Rational& a, const Rational& b);
    Rational& operator+=(const Rational& b) {
        value_ += b.value_;
        return *this;
    }
    Rational& operator-=(const Rational& b) {
        value_ -= b.value_;
        return *this;
    }
    Rational& operator*=(const Rational& b) {
        value_ *= b.value_;
        return *this;
    }
    friend bool operator==(const Rational& a, const Rational& b) { return a.value_ == b.value_; }
    friend bool operator<(const Rational& a, const Rational& b) { return a.value_ < b.value_; }
    friend Rational pow(Rational base, int exponent);

  private:
    using Value = boost::multiprecision::mpq_rational;
    explicit Rational(Value v) : value_(std::move(v)) {}
    Value value_;
};

Rational pow(Rational base, int exponent);

} // namespace marovel
