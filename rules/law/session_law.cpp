// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The points of K games have the generating function v^T M(z)^K 1, where M(z)[s][t] is the
// chance that a game begun in s hands the next game t, times z to the game's points (-cost
// without jackpot, payout - cost with one). On the L-th roots of unity, with L beyond the span
// of every reachable total, its values are the discrete Fourier transform of the law itself,
// so one inverse transform gives every chance at once, with no wrap-around.
//
// The lowest point needs the path, not only the end: f_n(s, y), the chance that n games begun
// in s with a cushion of y points above the barrier fall through it, follows from f_(n-1) in
// one pass over y, and f_n(s, y) = 0 once y >= n * max cost. So every budget comes at once.
#include "rules/law/session_law.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace marovel::rules {
namespace {

using Complex = std::complex<double>;

// The law's mass left beyond each edge of the transform.
constexpr double kTail = 1e-18;

void check(const SessionChain& chain, std::int64_t games, const std::vector<double>& from) {
    if (const std::string p = chain.problem(); !p.empty()) throw std::invalid_argument(p);
    if (games < 0) throw std::invalid_argument("a negative number of games");
    if (from.size() != chain.states.size())
        throw std::invalid_argument("the start mix does not name every state");
}

// exp(-2 pi i j / L) for j < L / 2.
std::vector<Complex> twiddles(std::size_t l) {
    std::vector<Complex> w(l / 2);
    for (std::size_t j = 0; j < w.size(); ++j) {
        const double a = -2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(l);
        w[j] = {std::cos(a), std::sin(a)};
    }
    return w;
}

// In place, x[k] := sum over n of x[n] exp(-2 pi i k n / L); L a power of two.
void transform(std::vector<Complex>& x, const std::vector<Complex>& w) {
    const std::size_t l = x.size();
    for (std::size_t i = 1, j = 0; i < l; ++i) {
        std::size_t bit = l >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= l; len <<= 1) {
        const std::size_t half = len / 2, stride = l / len;
        for (std::size_t i = 0; i < l; i += len)
            for (std::size_t k = 0; k < half; ++k) {
                const Complex t = x[i + k + half] * w[k * stride];
                x[i + k + half] = x[i + k] - t;
                x[i + k] += t;
            }
    }
}

// Small square matrices, row-major, products into a buffer the caller keeps.
template <class T> struct Matrix {
    std::size_t n;
    std::vector<T> a;
    T& at(std::size_t i, std::size_t j) { return a[i * n + j]; }
    T at(std::size_t i, std::size_t j) const { return a[i * n + j]; }
};

template <class T> void times(const Matrix<T>& x, const Matrix<T>& y, Matrix<T>& r) {
    std::fill(r.a.begin(), r.a.end(), T{});
    for (std::size_t i = 0; i < x.n; ++i)
        for (std::size_t k = 0; k < x.n; ++k) {
            const T xik = x.at(i, k);
            for (std::size_t j = 0; j < x.n; ++j)
                r.at(i, j) += xik * y.at(k, j);
        }
}

template <class T> void times(const Matrix<T>& x, const std::vector<T>& v, std::vector<T>& r) {
    std::fill(r.begin(), r.end(), T{});
    for (std::size_t i = 0; i < x.n; ++i)
        for (std::size_t j = 0; j < x.n; ++j)
            r[i] += x.at(i, j) * v[j];
}

// v^T m^K 1, by squaring.
template <class T>
T power(Matrix<T> base, std::int64_t games, const std::vector<double>& from, Matrix<T>& scratch,
        std::vector<T>& r, std::vector<T>& spare) {
    std::fill(r.begin(), r.end(), T{1});
    for (std::int64_t e = games; e > 0; e >>= 1) {
        if (e & 1) {
            times(base, r, spare);
            std::swap(r, spare);
        }
        if (e > 1) {
            times(base, base, scratch);
            std::swap(base, scratch);
        }
    }
    T g{};
    for (std::size_t s = 0; s < r.size(); ++s)
        g += from[s] * r[s];
    return g;
}

// The log of E[exp(theta * points)] after `games` games: the real generating function, scaled
// at every squaring so that it neither overflows nor underflows.
double logMoment(const SessionChain& chain, std::int64_t games, const std::vector<double>& from,
                 double theta) {
    const std::size_t n = chain.states.size();
    Matrix<double> base{n, std::vector<double>(n * n, 0.0)}, scratch = base;
    for (std::size_t s = 0; s < n; ++s) {
        const SessionState& st = chain.states[s];
        const double j = st.jackpot.value();
        base.at(s, static_cast<std::size_t>(st.onMiss)) +=
            (1 - j) * std::exp(-theta * static_cast<double>(st.cost));
        for (const SessionState::Next& next : st.onJackpot)
            base.at(s, static_cast<std::size_t>(next.state)) +=
                j * next.chance.value() *
                std::exp(theta * static_cast<double>(st.payout - st.cost));
    }
    std::vector<double> r(n, 1.0), spare(n);
    double logScale = 0, baseScale = 0; // r holds exp(-logScale) times the true vector
    const auto normalise = [](std::vector<double>& v) {
        const double m = *std::max_element(v.begin(), v.end());
        for (double& x : v)
            x /= m;
        return std::log(m);
    };
    for (std::int64_t e = games; e > 0; e >>= 1) {
        if (e & 1) {
            times(base, r, spare);
            std::swap(r, spare);
            logScale += baseScale + normalise(r);
        }
        if (e > 1) {
            times(base, base, scratch);
            std::swap(base, scratch);
            baseScale *= 2;
            baseScale += normalise(base.a);
        }
    }
    double g = 0;
    for (std::size_t s = 0; s < n; ++s)
        g += from[s] * r[s];
    return std::log(g) + logScale;
}

// Chernoff's bound on a tail: the point beyond which the law holds at most `tail`, the
// smallest of (log E[exp(theta S)] - log tail) / theta over a grid of theta (the sign of
// theta giving the side).
double tailEdge(const SessionChain& chain, std::int64_t games, const std::vector<double>& from,
                double tail, double side) {
    double edge = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= 120; ++i) {
        const double theta = side * std::pow(10.0, -7.0 + i * 6.0 / 120.0);
        const double m = logMoment(chain, games, from, theta);
        if (std::isfinite(m)) edge = std::min(edge, (m - std::log(tail)) / (side * theta));
    }
    return side * edge;
}

} // namespace

double PointsLaw::mean() const {
    double m = 0;
    for (std::size_t i = 0; i < mass.size(); ++i)
        m += mass[i] * static_cast<double>(lowest + static_cast<std::int64_t>(i));
    return m;
}

double PointsLaw::sd() const {
    const double m = mean();
    double v = 0;
    for (std::size_t i = 0; i < mass.size(); ++i) {
        const double x = static_cast<double>(lowest + static_cast<std::int64_t>(i)) - m;
        v += mass[i] * x * x;
    }
    return std::sqrt(v);
}

double PointsLaw::atMost(std::int64_t x) const {
    if (x < lowest) return 0;
    const auto end = std::min<std::int64_t>(x - lowest + 1, static_cast<std::int64_t>(mass.size()));
    double sum = 0;
    for (std::int64_t i = 0; i < end; ++i)
        sum += mass[static_cast<std::size_t>(i)];
    return std::min(sum, 1.0);
}

std::int64_t PointsLaw::quantile(double q) const {
    double sum = 0;
    for (std::size_t i = 0; i < mass.size(); ++i) {
        sum += mass[i];
        if (sum >= q) return lowest + static_cast<std::int64_t>(i);
    }
    return lowest + static_cast<std::int64_t>(mass.size()) - 1;
}

double PointsLaw::twoSidedP(std::int64_t x) const {
    const double low = atMost(x), high = 1 - atMost(x - 1);
    return std::clamp(2 * std::min(low, high), 0.0, 1.0);
}

double PointsLaw::standing(std::int64_t x) const {
    const double below = atMost(x - 1), at = atMost(x) - below;
    return std::clamp(below + at / 2, 0.0, 1.0);
}

PointsLaw pointsAfter(const SessionChain& chain, std::int64_t games,
                      const std::vector<double>& from) {
    check(chain, games, from);
    if (games == 0) return {0, {1.0}};
    const std::size_t n = chain.states.size();
    const std::int64_t cmax = chain.maxCost();
    std::int64_t rise = 0; // the largest gain of one game
    for (const SessionState& s : chain.states)
        rise = std::max(rise, (s.jackpot.num > 0 ? s.payout : 0) - s.cost);
    // Every reachable total lies in [-cmax K, rise K]; Chernoff's bound cuts that down to
    // where all but kTail of the law lies on each side, and the transform spans the cut: what
    // lies beyond it wraps onto the span, at most 2 kTail in all.
    std::int64_t lowest = -cmax * games, highest = rise * games;
    const double low = tailEdge(chain, games, from, kTail, -1),
                 high = tailEdge(chain, games, from, kTail, 1);
    if (std::isfinite(low)) lowest = std::max(lowest, static_cast<std::int64_t>(std::floor(low)));
    if (std::isfinite(high))
        highest = std::min(highest, static_cast<std::int64_t>(std::ceil(high)));
    const std::int64_t span = highest - lowest + 1;
    std::size_t l = 1;
    while (static_cast<std::int64_t>(l) < span)
        l <<= 1;
    if (l > (std::size_t{1} << 30)) throw std::invalid_argument("a session too long for its law");
    const std::vector<Complex> w = twiddles(l);
    const auto ll = static_cast<std::int64_t>(l);
    // z^e for z = exp(2 pi i k / L), by the table: exp(2 pi i e / L) = conj(w[e]).
    const auto unit = [&](std::int64_t k, std::int64_t e) {
        const std::int64_t r = ((k % ll) * (((e % ll) + ll) % ll)) % ll;
        const auto half = ll / 2;
        return r < half ? std::conj(w[static_cast<std::size_t>(r)])
                        : -std::conj(w[static_cast<std::size_t>(r - half)]);
    };
    std::vector<Complex> x(l);
    Matrix<Complex> m{n, std::vector<Complex>(n * n)}, scratch = m;
    std::vector<Complex> r(n), spare(n);
    for (std::int64_t k = 0; k <= ll / 2; ++k) {
        std::fill(m.a.begin(), m.a.end(), Complex{});
        for (std::size_t s = 0; s < n; ++s) {
            const SessionState& st = chain.states[s];
            const double j = st.jackpot.value();
            m.at(s, static_cast<std::size_t>(st.onMiss)) += (1 - j) * unit(k, -st.cost);
            const Complex paid = unit(k, st.payout - st.cost);
            for (const SessionState::Next& next : st.onJackpot)
                m.at(s, static_cast<std::size_t>(next.state)) += j * next.chance.value() * paid;
        }
        const Complex g = power(m, games, from, scratch, r, spare);
        x[static_cast<std::size_t>(k)] = g * unit(k, -lowest);
        if (k > 0 && k < ll / 2)
            x[static_cast<std::size_t>(ll - k)] = std::conj(x[static_cast<std::size_t>(k)]);
    }
    transform(x, w);
    PointsLaw law{lowest, std::vector<double>(static_cast<std::size_t>(span))};
    for (std::size_t i = 0; i < law.mass.size(); ++i)
        law.mass[i] = x[i].real() / static_cast<double>(l);
    return law;
}

double LowestLaw::ruin(std::int64_t budget) const {
    if (budget < 0) return 1;
    if (budget >= static_cast<std::int64_t>(below.size())) return 0;
    return below[static_cast<std::size_t>(budget)];
}

std::int64_t LowestLaw::budgetFor(double risk) const {
    // below[] falls as the budget grows: the first budget at or under the risk.
    const auto it =
        std::find_if(below.begin(), below.end(), [risk](double r) { return r <= risk; });
    return static_cast<std::int64_t>(it - below.begin());
}

double LowestLaw::lowestAt(std::int64_t b) const {
    if (b < 0) return 0;
    return ruin(b - 1) - ruin(b);
}

std::int64_t LowestLaw::quantile(double q) const {
    // P(lowest <= -b) = ruin(b - 1); the q-quantile is the largest -b (smallest b) with
    // P(lowest <= -b) >= q... taken as the smallest x = -b with P(lowest <= x) >= q.
    std::int64_t b = static_cast<std::int64_t>(below.size());
    while (b > 0 && ruin(b - 1) < q)
        --b;
    return -b;
}

LowestLaw lowestPoint(const SessionChain& chain, std::int64_t games,
                      const std::vector<double>& from) {
    check(chain, games, from);
    const std::size_t n = chain.states.size();
    const std::int64_t cmax = chain.maxCost();
    std::int64_t pmax = 0;
    for (const SessionState& s : chain.states)
        pmax = std::max(pmax, s.payout);
    const auto size = static_cast<std::size_t>(cmax * games + pmax + cmax + 1);
    // f[s][y] for the games left so far; entries at and beyond the reach of those games are 0.
    std::vector<std::vector<double>> f(n, std::vector<double>(size, 0.0)), g = f;
    for (std::int64_t left = 1; left <= games; ++left) {
        const auto reach = static_cast<std::size_t>(cmax * left);
        for (std::size_t s = 0; s < n; ++s) {
            const SessionState& st = chain.states[s];
            const double j = st.jackpot.value(), miss = 1 - j;
            const auto c = static_cast<std::size_t>(st.cost);
            const auto p = static_cast<std::size_t>(st.payout);
            double* out = g[s].data();
            const std::size_t through = std::min(c, reach);
            std::fill(out, out + through, 1.0);
            const double* stay = f[static_cast<std::size_t>(st.onMiss)].data();
            for (std::size_t y = through; y < reach; ++y)
                out[y] = miss * stay[y - c];
            for (const SessionState::Next& next : st.onJackpot) {
                const double q = j * next.chance.value();
                const double* then = f[static_cast<std::size_t>(next.state)].data();
                for (std::size_t y = through; y < reach; ++y)
                    out[y] += q * then[y - c + p];
            }
        }
        std::swap(f, g);
    }
    LowestLaw law{std::vector<double>(static_cast<std::size_t>(cmax * games), 0.0)};
    for (std::size_t s = 0; s < n; ++s)
        for (std::size_t y = 0; y < law.below.size(); ++y)
            law.below[y] += from[s] * f[s][y];
    for (double& v : law.below)
        v = std::clamp(v, 0.0, 1.0);
    return law;
}

} // namespace marovel::rules
