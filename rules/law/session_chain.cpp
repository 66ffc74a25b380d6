// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/law/session_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace marovel::rules {
namespace {

// Up to this many states a game's move is a product by the full matrix of moves (the built-in
// machine's two, whose figures stay as they were); beyond it, along each state's edges.
constexpr std::size_t kDenseStates = 8;

bool valid(const Chance& c) {
    return c.den > 0 && c.num >= 0 && c.num <= c.den;
}

// P(state s -> state t) in one game.
std::vector<std::vector<double>> moves(const SessionChain& c) {
    const std::size_t n = c.states.size();
    std::vector<std::vector<double>> p(n, std::vector<double>(n, 0.0));
    for (std::size_t s = 0; s < n; ++s) {
        const SessionState& st = c.states[s];
        const double j = st.jackpot.value();
        p[s][static_cast<std::size_t>(st.onMiss)] += 1 - j;
        for (const SessionState::Next& next : st.onJackpot)
            p[s][static_cast<std::size_t>(next.state)] += j * next.chance.value();
    }
    return p;
}

} // namespace

std::string SessionChain::problem() const {
    const auto n = static_cast<int>(states.size());
    if (n == 0) return "no states";
    if (start < 0 || start >= n) return "the start state is not one of the states";
    for (const SessionState& s : states) {
        const std::string at = "state " + s.name + ": ";
        if (s.cost < 0 || s.payout < 0) return at + "a negative cost or payout";
        if (!valid(s.jackpot)) return at + "the jackpot chance is not a chance";
        if (s.onMiss < 0 || s.onMiss >= n) return at + "the miss state is not one of the states";
        if (s.jackpot.num == 0) continue;
        if (s.onJackpot.empty()) return at + "no state follows a jackpot";
        // The chances after a jackpot must sum to exactly 1: compare num/den sums exactly
        // through a common denominator, pairwise to stay within 64 bits.
        std::int64_t num = 0, den = 1;
        for (const SessionState::Next& next : s.onJackpot) {
            if (next.state < 0 || next.state >= n || !valid(next.chance))
                return at + "a state after a jackpot is not one of the states";
            const std::int64_t g = std::gcd(den, next.chance.den);
            num = num * (next.chance.den / g) + next.chance.num * (den / g);
            den = den / g * next.chance.den;
            const std::int64_t r = std::gcd(num, den);
            num /= r, den /= r;
        }
        if (num != den) return at + "the chances after a jackpot do not sum to 1";
    }
    return {};
}

std::int64_t SessionChain::maxCost() const {
    std::int64_t m = 0;
    for (const SessionState& s : states)
        m = std::max(m, s.cost);
    return m;
}

std::vector<double> SessionChain::startMix() const {
    std::vector<double> v(states.size(), 0.0);
    v[static_cast<std::size_t>(start)] = 1;
    return v;
}

std::vector<double> SessionChain::mixAfter(std::vector<double> from, std::int64_t games) const {
    const std::size_t n = states.size();
    if (n > kDenseStates) {
        // A machine with ST or jitan games: a game moves each state's share along its few
        // edges, not over a square of the states.
        std::vector<double> next(n);
        for (std::int64_t g = 0; g < games; ++g) {
            std::fill(next.begin(), next.end(), 0.0);
            for (std::size_t s = 0; s < n; ++s) {
                if (from[s] == 0) continue;
                const SessionState& st = states[s];
                const double j = st.jackpot.value();
                next[static_cast<std::size_t>(st.onMiss)] += from[s] * (1 - j);
                for (const SessionState::Next& to : st.onJackpot)
                    next[static_cast<std::size_t>(to.state)] += from[s] * (j * to.chance.value());
            }
            std::swap(from, next);
        }
        return from;
    }
    const auto p = moves(*this);
    for (std::int64_t g = 0; g < games; ++g) {
        std::vector<double> next(n, 0.0);
        for (std::size_t s = 0; s < n; ++s)
            for (std::size_t t = 0; t < n; ++t)
                next[t] += from[s] * p[s][t];
        from = std::move(next);
    }
    return from;
}

double SessionChain::meanMs(std::vector<double> from, std::int64_t games) const {
    // Once the mix stands still to the last digit, every further game takes the same.
    double total = 0;
    for (std::int64_t g = 0; g < games; ++g) {
        double game = 0;
        for (std::size_t s = 0; s < states.size(); ++s)
            game += from[s] * states[s].meanMs;
        std::vector<double> next = mixAfter(from, 1);
        total += game;
        if (next == from) return total + game * static_cast<double>(games - g - 1);
        from = std::move(next);
    }
    return total;
}

std::vector<double> SessionChain::longRunMix() const {
    // pi (P - I) = 0 with sum pi = 1: Gaussian elimination on the transposed system, the last
    // equation replaced by the sum.
    const auto p = moves(*this);
    const std::size_t n = states.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            a[i][j] = p[j][i] - (i == j ? 1.0 : 0.0);
    for (std::size_t j = 0; j <= n; ++j)
        a[n - 1][j] = 1;
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
        std::swap(a[c], a[pivot]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c || a[c][c] == 0) continue;
            const double f = a[r][c] / a[c][c];
            for (std::size_t j = c; j <= n; ++j)
                a[r][j] -= f * a[c][j];
        }
    }
    std::vector<double> pi(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        pi[i] = a[i][i] != 0 ? a[i][n] / a[i][i] : 0;
    return pi;
}

} // namespace marovel::rules
