// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/rational.h"

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace marovel {
namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::mpz_int;

// GMP's whole number as Boost's own, to the bit: the figures' doubles are rounded as they always
// were (mpz_get_d truncates where Boost rounds, and the last bit of a double shows in a report).
cpp_int boostInt(const mpz_int& z) {
    if (z == 0) return 0;
    std::vector<std::uint32_t> words((mpz_sizeinbase(z.backend().data(), 2) + 31) / 32);
    std::size_t count = 0;
    mpz_export(words.data(), &count, -1, sizeof(std::uint32_t), 0, 0, z.backend().data());
    cpp_int out;
    boost::multiprecision::import_bits(
        out, words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count), 32, false);
    return z.sign() < 0 ? cpp_int(-out) : out;
}

// n / d (d > 0) rounded to the nearest double, ties to even: the 53 bits of the quotient and
// the remainder's half of the divisor decide.
double nearest(const mpz_int& n, const mpz_int& d) {
    if (n == 0) return 0;
    constexpr int kDigits = std::numeric_limits<double>::digits;
    mpz_int num = abs(n), den = d;
    const auto msb = [](const mpz_int& x) {
        return static_cast<long>(mpz_sizeinbase(x.backend().data(), 2)) - 1;
    };
    const long shift = kDigits + msb(den) - msb(num);
    if (shift > 0)
        mpz_mul_2exp(num.backend().data(), num.backend().data(), static_cast<mp_bitcnt_t>(shift));
    else if (shift < 0)
        mpz_mul_2exp(den.backend().data(), den.backend().data(), static_cast<mp_bitcnt_t>(-shift));
    mpz_int q, r;
    mpz_tdiv_qr(q.backend().data(), r.backend().data(), num.backend().data(), den.backend().data());
    const bool odd = mpz_odd_p(q.backend().data()) != 0;
    if (msb(q) == kDigits - 1) {
        r *= 2; // round up when the remainder is more than half the divisor, or half and q odd
        const int c = r.compare(den);
        if (c > 0 || (c == 0 && odd)) ++q;
    } else if (odd && (r != 0 || mpz_tstbit(q.backend().data(), 1) != 0)) {
        ++q; // a 54-bit quotient: its last bit is the rounding bit
    }
    // A quotient beyond 2^31 bits' shift is beyond any double: ldexp gives 0 or infinity.
    const double v = std::ldexp(mpz_get_d(q.backend().data()),
                                static_cast<int>(std::clamp(-shift, -100000L, 100000L)));
    return n.sign() < 0 ? -v : v;
}

} // namespace

Rational::Rational(std::int64_t num, std::int64_t den) {
    if (den == 0) throw std::domain_error("fraction with denominator 0");
    value_ = Value(num);
    value_ /= Value(den); // keeps the sign in front of the numerator
}

Rational operator/(const Rational& a, const Rational& b) {
    if (b.value_ == 0) throw std::domain_error("division by 0");
    return Rational(a.value_ / b.value_);
}

double Rational::toDouble() const {
    const mpz_int& num = boost::multiprecision::numerator(value_);
    const mpz_int& den = boost::multiprecision::denominator(value_);
    // Terms beyond a double's range (an ST's shares of games have thousands of digits): the
    // quotient rounded to the nearest double, ties to even.
    if (std::max(mpz_sizeinbase(num.backend().data(), 2), mpz_sizeinbase(den.backend().data(), 2)) >
        1100)
        return nearest(num, den);
    const cpp_int n = boostInt(num), d = boostInt(den);
    if (!std::isfinite(n.convert_to<double>()) || !std::isfinite(d.convert_to<double>()))
        return nearest(num, den);
    // Whole part and remainder apart, so that large fractions keep their precision.
    const cpp_int whole = n / d;
    const cpp_int rest = n % d;
    return whole.convert_to<double>() + rest.convert_to<double>() / d.convert_to<double>();
}

// The numerator and the denominator raised apart: they stay coprime, and an ST of thousands of
// games needs no thousands of reductions.
Rational pow(Rational base, int exponent) {
    if (exponent < 0) throw std::domain_error("a negative power");
    const auto e = static_cast<unsigned>(exponent);
    Rational::Value v;
    mpz_pow_ui(mpq_numref(v.backend().data()),
               boost::multiprecision::numerator(base.value_).backend().data(), e);
    mpz_pow_ui(mpq_denref(v.backend().data()),
               boost::multiprecision::denominator(base.value_).backend().data(), e);
    return Rational(std::move(v));
}

bool Rational::fitsInt64() const {
    const mpz_int most = std::numeric_limits<std::int64_t>::max();
    const mpz_int n = boost::multiprecision::numerator(value_);
    return abs(n) <= most && boost::multiprecision::denominator(value_) <= most;
}

std::int64_t Rational::num() const {
    return boostInt(boost::multiprecision::numerator(value_)).convert_to<std::int64_t>();
}

std::int64_t Rational::den() const {
    return boostInt(boost::multiprecision::denominator(value_)).convert_to<std::int64_t>();
}

} // namespace marovel
