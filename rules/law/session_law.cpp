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
#include <array>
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

// z^e for z = exp(2 pi i k / L), by the table of exp(-2 pi i j / L): exp(2 pi i e / L) =
// conj(w[e]).
Complex unitAt(const std::vector<Complex>& w, std::int64_t k, std::int64_t e) {
    const auto ll = static_cast<std::int64_t>(2 * w.size());
    const std::int64_t r = ((k % ll) * (((e % ll) + ll) % ll)) % ll;
    const auto half = ll / 2;
    return r < half ? std::conj(w[static_cast<std::size_t>(r)])
                    : -std::conj(w[static_cast<std::size_t>(r - half)]);
}

// A run of states that a session walks through in one order, one game each, while it misses:
// an ST's games, jitan's. Every state of a run but its first is entered only by a miss of the
// one before it and plays as it does (cost, chance, payout, the states after a jackpot), so the
// run's mass at a game start is the mass that entered its first state in each of the last
// `length` games, each worn down by a miss per game since: a window over those entries that
// one step moves on in a few operations, whatever the run's length.
struct Run {
    std::vector<int> members; // its first state first
    int exit = 0;             // the run whose first state follows its last state's miss
    std::vector<std::pair<int, double>> jackpotTo; // runs entered after a jackpot, with chances
    double jackpot = 0;
    std::int64_t cost = 0, payout = 0;
};

bool playsAlike(const SessionState& a, const SessionState& b) {
    if (a.cost != b.cost || a.payout != b.payout || a.jackpot.num != b.jackpot.num ||
        a.jackpot.den != b.jackpot.den || a.onJackpot.size() != b.onJackpot.size())
        return false;
    for (std::size_t i = 0; i < a.onJackpot.size(); ++i)
        if (a.onJackpot[i].state != b.onJackpot[i].state ||
            a.onJackpot[i].chance.num != b.onJackpot[i].chance.num ||
            a.onJackpot[i].chance.den != b.onJackpot[i].chance.den)
            return false;
    return true;
}

// The chain's runs; empty when some state lies on none (a loop of states entered from nowhere)
// or when the start lies so deep in a run that the window cannot hold it.
std::vector<Run> runsOf(const SessionChain& chain, const std::vector<double>& from) {
    const std::size_t n = chain.states.size();
    std::vector<int> missIn(n, 0), missFrom(n, -1);
    std::vector<bool> jackpotIn(n, false);
    for (std::size_t s = 0; s < n; ++s) {
        const SessionState& st = chain.states[s];
        const auto to = static_cast<std::size_t>(st.onMiss);
        ++missIn[to];
        missFrom[to] = static_cast<int>(s);
        if (st.jackpot.num > 0)
            for (const SessionState::Next& next : st.onJackpot)
                jackpotIn[static_cast<std::size_t>(next.state)] = true;
    }
    const auto inner = [&](std::size_t s) {
        return missIn[s] == 1 && !jackpotIn[s] && missFrom[s] != static_cast<int>(s) &&
               playsAlike(chain.states[static_cast<std::size_t>(missFrom[s])], chain.states[s]);
    };
    std::vector<int> runOf(n, -1);
    std::vector<Run> runs;
    for (std::size_t s = 0; s < n; ++s) {
        if (inner(s)) continue;
        Run run;
        for (auto t = s; runOf[t] < 0 && (t == s || inner(t));
             t = static_cast<std::size_t>(chain.states[t].onMiss)) {
            runOf[t] = static_cast<int>(runs.size());
            run.members.push_back(static_cast<int>(t));
        }
        runs.push_back(std::move(run));
    }
    for (const int r : runOf)
        if (r < 0) return {};
    for (Run& run : runs) {
        const SessionState& first = chain.states[static_cast<std::size_t>(run.members.front())];
        run.jackpot = first.jackpot.value();
        run.cost = first.cost;
        run.payout = first.payout;
        if (first.jackpot.num > 0)
            for (const SessionState::Next& next : first.onJackpot)
                run.jackpotTo.emplace_back(runOf[static_cast<std::size_t>(next.state)],
                                           next.chance.value());
        run.exit = runOf[static_cast<std::size_t>(
            chain.states[static_cast<std::size_t>(run.members.back())].onMiss)];
        // The start's mass deep in a run enters the window as an entry that many games ago,
        // divided by the wear of those games: it must not underflow.
        const double stay = 1 - run.jackpot;
        for (std::size_t i = 1; i < run.members.size(); ++i)
            if (from[static_cast<std::size_t>(run.members[i])] > 0 &&
                std::pow(stay, static_cast<double>(i)) < 1e-200)
                return {};
    }
    return runs;
}

// Whether the runs' recurrence, a few operations per run and game at each root, beats the
// matrix's powers, a cube of the states per squaring.
bool runsPay(const std::vector<Run>& runs, std::size_t states, std::int64_t games) {
    if (runs.empty() || runs.size() >= states) return false;
    const double squarings = std::log2(static_cast<double>(games) + 1) + 1;
    const double matrix = 2 * std::pow(static_cast<double>(states), 3) * squarings;
    return 12.0 * static_cast<double>(runs.size() * static_cast<std::size_t>(games)) < matrix;
}

// x[k] for k = 0 .. L/2 (and its mirror): the generating function of the points at the k-th
// root, times z^-lowest, by the runs, game by game; a block of roots at a time, real and
// imaginary parts apart so that the compiler can work on several roots at once.
void valuesByRuns(const std::vector<Run>& runs, std::int64_t games, const std::vector<double>& from,
                  const std::vector<Complex>& w, std::int64_t lowest, std::vector<Complex>& x) {
    constexpr std::size_t kBlock = 32;
    const auto ll = static_cast<std::int64_t>(x.size());
    const std::size_t u = runs.size();
    // Per run and root: the wear of a miss q, the jackpot's factor a, the wear of the whole
    // run q^length, the window W; the entries of the last `length` games in a ring.
    struct Lane {
        std::array<double, kBlock> qr, qi, ar, ai, er, ei, wr, wi, jr, ji, xr, xi, nr, ni;
        std::vector<double> ringR, ringI;
    };
    std::vector<Lane> lane(u);
    for (std::size_t r = 0; r < u; ++r) {
        lane[r].ringR.assign(runs[r].members.size() * kBlock, 0.0);
        lane[r].ringI = lane[r].ringR;
    }
    // Into each run: (run, chance) of the jackpots, and the runs whose miss leads there.
    std::vector<std::vector<std::pair<std::size_t, double>>> jackpotsInto(u);
    std::vector<std::vector<std::size_t>> exitsInto(u);
    for (std::size_t r = 0; r < u; ++r) {
        for (const auto& [to, chance] : runs[r].jackpotTo)
            jackpotsInto[static_cast<std::size_t>(to)].emplace_back(r, chance);
        exitsInto[static_cast<std::size_t>(runs[r].exit)].push_back(r);
    }
    // The same as one list per run: the jackpots by their chances, then the exits whole.
    struct Source {
        const double *re, *im;
        double chance;
    };
    std::vector<std::vector<Source>> into(u);
    for (std::size_t r = 0; r < u; ++r) {
        for (const auto& [f, chance] : jackpotsInto[r])
            into[r].push_back({lane[f].jr.data(), lane[f].ji.data(), chance});
        for (const std::size_t f : exitsInto[r])
            into[r].push_back({lane[f].xr.data(), lane[f].xi.data(), 1.0});
    }
    for (std::int64_t k0 = 0; k0 <= ll / 2; k0 += static_cast<std::int64_t>(kBlock)) {
        for (std::size_t r = 0; r < u; ++r) {
            const Run& run = runs[r];
            Lane& a = lane[r];
            const std::size_t len = run.members.size();
            const double stay = 1 - run.jackpot;
            for (std::size_t b = 0; b < kBlock; ++b) {
                const std::int64_t k = k0 + static_cast<std::int64_t>(b);
                const Complex q = stay * unitAt(w, k, -run.cost);
                const Complex pay = run.jackpot * unitAt(w, k, run.payout - run.cost);
                const Complex worn = std::pow(stay, static_cast<double>(len)) *
                                     unitAt(w, k, -run.cost * static_cast<std::int64_t>(len));
                a.qr[b] = q.real(), a.qi[b] = q.imag();
                a.ar[b] = pay.real(), a.ai[b] = pay.imag();
                a.er[b] = worn.real(), a.ei[b] = worn.imag();
                // The start: the mass at the i-th state of the run entered i games ago.
                double mass = 0;
                for (std::size_t i = 0; i < len; ++i) {
                    const double m = from[static_cast<std::size_t>(run.members[i])];
                    mass += m;
                    // 1 / z^-cost*i is its conjugate, z on the unit circle.
                    const Complex entry =
                        m == 0
                            ? Complex{}
                            : m / std::pow(stay, static_cast<double>(i)) *
                                  std::conj(unitAt(w, k, -run.cost * static_cast<std::int64_t>(i)));
                    const std::size_t slot = (len - i) % len;
                    a.ringR[slot * kBlock + b] = entry.real();
                    a.ringI[slot * kBlock + b] = entry.imag();
                }
                a.wr[b] = mass, a.wi[b] = 0;
            }
        }
        // The slot of each ring that holds the entry of `length` games ago, the next one's.
        std::vector<std::size_t> next(u);
        for (std::size_t r = 0; r < u; ++r)
            next[r] = 1 % runs[r].members.size();
        for (std::int64_t t = 0; t < games; ++t) {
            // What leaves each run: by a jackpot from its window, by a miss from its last
            // state, the entry of `length` games ago worn by them.
            for (std::size_t r = 0; r < u; ++r) {
                Lane& a = lane[r];
                const std::size_t slot = next[r];
                std::array<double, kBlock> oldR, oldI; // apart from the lane: no aliasing
                std::copy_n(a.ringR.begin() + static_cast<std::ptrdiff_t>(slot * kBlock), kBlock,
                            oldR.begin());
                std::copy_n(a.ringI.begin() + static_cast<std::ptrdiff_t>(slot * kBlock), kBlock,
                            oldI.begin());
                for (std::size_t b = 0; b < kBlock; ++b) {
                    a.xr[b] = a.er[b] * oldR[b] - a.ei[b] * oldI[b];
                    a.xi[b] = a.er[b] * oldI[b] + a.ei[b] * oldR[b];
                    a.jr[b] = a.ar[b] * a.wr[b] - a.ai[b] * a.wi[b];
                    a.ji[b] = a.ar[b] * a.wi[b] + a.ai[b] * a.wr[b];
                }
            }
            // What enters each run's first state.
            for (std::size_t r = 0; r < u; ++r) {
                // Apart from every lane, so that no store aliases a lane's; set by the first
                // source rather than cleared (a clearing of the block costs as much as a sum).
                std::array<double, kBlock> nr, ni;
                bool first = true;
                for (const Source& from_ : into[r]) {
                    const double* re = from_.re;
                    const double* im = from_.im;
                    const double c = from_.chance;
                    if (first) {
                        for (std::size_t b = 0; b < kBlock; ++b) {
                            nr[b] = c * re[b];
                            ni[b] = c * im[b];
                        }
                        first = false;
                        continue;
                    }
                    for (std::size_t b = 0; b < kBlock; ++b) {
                        nr[b] += c * re[b];
                        ni[b] += c * im[b];
                    }
                }
                if (first) {
                    nr.fill(0);
                    ni.fill(0);
                }
                lane[r].nr = nr;
                lane[r].ni = ni;
            }
            // The windows move on a game.
            for (std::size_t r = 0; r < u; ++r) {
                Lane& a = lane[r];
                const std::size_t slot = next[r];
                if (++next[r] == runs[r].members.size()) next[r] = 0;
                for (std::size_t b = 0; b < kBlock; ++b) {
                    const double wr = a.qr[b] * a.wr[b] - a.qi[b] * a.wi[b] + a.nr[b] - a.xr[b];
                    const double wi = a.qr[b] * a.wi[b] + a.qi[b] * a.wr[b] + a.ni[b] - a.xi[b];
                    a.wr[b] = wr, a.wi[b] = wi;
                }
                std::copy(a.nr.begin(), a.nr.end(),
                          a.ringR.begin() + static_cast<std::ptrdiff_t>(slot * kBlock));
                std::copy(a.ni.begin(), a.ni.end(),
                          a.ringI.begin() + static_cast<std::ptrdiff_t>(slot * kBlock));
            }
        }
        for (std::size_t b = 0; b < kBlock; ++b) {
            const std::int64_t k = k0 + static_cast<std::int64_t>(b);
            if (k > ll / 2) break;
            Complex g{};
            for (std::size_t r = 0; r < u; ++r)
                g += Complex{lane[r].wr[b], lane[r].wi[b]};
            x[static_cast<std::size_t>(k)] = g * unitAt(w, k, -lowest);
            if (k > 0 && k < ll / 2)
                x[static_cast<std::size_t>(ll - k)] = std::conj(x[static_cast<std::size_t>(k)]);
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

// The same by the runs, game by game, in doubles rescaled whenever they grow large.
double logMomentByRuns(const std::vector<Run>& runs, std::int64_t games,
                       const std::vector<double>& from, double theta) {
    const std::size_t u = runs.size();
    std::vector<double> q(u), a(u), worn(u), window(u), leave(u), paid(u), enter(u);
    std::vector<std::vector<double>> ring(u);
    for (std::size_t r = 0; r < u; ++r) {
        const Run& run = runs[r];
        const std::size_t len = run.members.size();
        const double stay = 1 - run.jackpot;
        q[r] = stay * std::exp(-theta * static_cast<double>(run.cost));
        a[r] = run.jackpot * std::exp(theta * static_cast<double>(run.payout - run.cost));
        worn[r] = std::pow(q[r], static_cast<double>(len));
        ring[r].assign(len, 0.0);
        for (std::size_t i = 0; i < len; ++i) {
            const double m = from[static_cast<std::size_t>(run.members[i])];
            window[r] += m;
            if (m > 0) ring[r][(len - i) % len] = m / std::pow(q[r], static_cast<double>(i));
        }
    }
    double logScale = 0;
    for (std::int64_t t = 0; t < games; ++t) {
        double largest = 0;
        for (std::size_t r = 0; r < u; ++r) {
            const std::size_t slot =
                static_cast<std::size_t>((t + 1) % static_cast<std::int64_t>(ring[r].size()));
            leave[r] = worn[r] * ring[r][slot];
            paid[r] = a[r] * window[r];
            enter[r] = 0;
        }
        for (std::size_t r = 0; r < u; ++r) {
            for (const auto& [to, chance] : runs[r].jackpotTo)
                enter[static_cast<std::size_t>(to)] += chance * paid[r];
            enter[static_cast<std::size_t>(runs[r].exit)] += leave[r];
        }
        for (std::size_t r = 0; r < u; ++r) {
            const std::size_t slot =
                static_cast<std::size_t>((t + 1) % static_cast<std::int64_t>(ring[r].size()));
            window[r] = std::max(0.0, q[r] * window[r] + enter[r] - leave[r]);
            ring[r][slot] = enter[r];
            largest = std::max(largest, window[r]);
        }
        if (largest > 1e150 || (largest < 1e-150 && largest > 0)) {
            for (std::size_t r = 0; r < u; ++r) {
                window[r] /= largest;
                for (double& v : ring[r])
                    v /= largest;
            }
            logScale += std::log(largest);
        }
    }
    double g = 0;
    for (const double v : window)
        g += v;
    return std::log(g) + logScale;
}

// Chernoff's bound on a tail: the point beyond which the law holds at most `tail`, the
// smallest of (log E[exp(theta S)] - log tail) / theta over a grid of theta (the sign of
// theta giving the side).
double tailEdge(const SessionChain& chain, std::int64_t games, const std::vector<double>& from,
                double tail, double side, const std::vector<Run>& runs) {
    double edge = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= 120; ++i) {
        const double theta = side * std::pow(10.0, -7.0 + i * 6.0 / 120.0);
        const double m = runs.empty() ? logMoment(chain, games, from, theta)
                                      : logMomentByRuns(runs, games, from, theta);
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
    std::vector<Run> runs = runsOf(chain, from);
    if (!runsPay(runs, n, games)) runs.clear();
    const double low = tailEdge(chain, games, from, kTail, -1, runs),
                 high = tailEdge(chain, games, from, kTail, 1, runs);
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
    const auto unit = [&](std::int64_t k, std::int64_t e) { return unitAt(w, k, e); };
    std::vector<Complex> x(l);
    if (!runs.empty()) {
        valuesByRuns(runs, games, from, w, lowest, x);
        transform(x, w);
        PointsLaw law{lowest, std::vector<double>(static_cast<std::size_t>(span))};
        for (std::size_t i = 0; i < law.mass.size(); ++i)
            law.mass[i] = x[i].real() / static_cast<double>(l);
        return law;
    }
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
