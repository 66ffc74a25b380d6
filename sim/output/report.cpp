// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/report.h"

#include "rules/machine_file.h"
#include "sim/run/excerpt.h"
#include "sim/run/run_info_json.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace marovel::sim {
namespace {

// Turns a finished Summary into a text report for reading or a JSON document for scripts.
// textReport joins four blocks in order: how the run was set up, the label's claim, the tables and
// the closing verdict. jsonReport extends the object from runInfoJson with the same figures, fits
// and verdict. Small formatters below carry both: an undefined value (NaN) shows as "-" in a
// figure's text and as null in its JSON. The rules' odds and the label's claims come from theory()
// and playedClaims(), not from the summary. Nothing is kept between calls.
std::string printf1(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The count with its noun, one or many: "1 test", "54 tests".
std::string count(std::int64_t n, const char* one, const char* many) {
    // Zero takes the plural too: "0 tests".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A p-value too small for a double is below this bound, never 0.
constexpr double kTinyP = 1e-300;

// Four significant digits, so 0.012345 shows as "p = 0.01235" or its neighbour by rounding, while
// 0 shows as the bound.
std::string showP(double p) {
    return p < kTinyP ? "p < 1e-300" : "p = " + printf1("%.4g", p);
}

std::string show(double v, Format format) {
    // NaN marks a figure without a value; it is caught before the switch so that no format prints
    // "nan".
    if (std::isnan(v)) return "-";
    switch (format) {
    // Six decimals, or three significant digits for a share too small for them (a chance of
    // 2.4e-08 is not 0.000000).
    case Format::Share:
        // The limit itself keeps six decimals: 0.0005 shows as 0.000500, but 0.000123 as 0.000123
        // in three digits. A true zero stays 0.000000.
        return v != 0 && std::abs(v) < 5e-4 ? printf1("%.3g", v) : printf1("%.6f", v);
    // A chance of 0.0025 shows as 1/400.000. Zero has no such form, as it would divide by zero,
    // and shows as a plain 0.
    case Format::Odds: return v > 0 ? printf1("1/%.3f", 1 / v) : printf1("%.0f", v);
    case Format::Number: return printf1("%.2f", v);
    case Format::Whole: return printf1("%.0f", v);
    }
    // Reached only by a value that matches no case.
    return {};
}

// Shows a theory as its exact text and its decimal value: the text "1/4" as a share becomes "1/4 =
// 0.250000". The two tests before the last line drop the text where it would not fit or not help,
// and the last avoids saying the same thing twice, as in "3 = 3".
std::string showTheory(const Exact& e, Format format) {
    const std::string value = show(e.value, format);
    if (e.text.find(" games)") != std::string::npos) return value; // a run's own theory
    if (e.text.size() > 16) return value; // the whole fraction is in the JSON report
    return e.text == value ? value : e.text + " = " + value;
}

// Fills on the right and never cuts: a text already as wide as its column comes back whole, and
// the next column then follows it without a gap.
std::string pad(std::string s, std::size_t width) {
    // Labels are ASCII; pad by bytes.
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

} // namespace

namespace {

// What was run, how far, and for a run until precise whether it got there.
std::string runLines(const Summary& s) {
    const RunInfo& r = s.run;
    std::string out = "marovel-sim: " + std::to_string(r.machines) +
                      (r.machines == 1 ? " machine, " : " machines, ");
    // The 0 matters only when neither a game count nor hours are set; with hours set, the line
    // below names those instead.
    const std::int64_t gamesEach = r.gamesEach.value_or(0);
    out += r.hoursEach ? printf1("%g", *r.hoursEach) + " hours of machine time"
                       : std::to_string(gamesEach) + (gamesEach == 1 ? " game" : " games");
    if (r.machines > 1) out += " each";
    // A replay takes its draws from a script, so naming the seed would suggest a way to repeat the
    // run that does not apply.
    if (r.drawScript.empty()) {
        out += ", seed " + std::to_string(r.seed);
        if (r.seedChosen)
            out += " (chosen at random; repeat with --seed " + std::to_string(r.seed) + ")";
    } else {
        out += ", draws from " + r.drawScript;
    }
    if (!r.shard.empty()) out += ", shard " + r.shard;
    out += "\n" + std::to_string(r.games) + (r.games == 1 ? " game" : " games") + " played in " +
           printf1("%.1f", r.machineHours) + " machine-hours\n";
    if (!r.precisionTarget.empty()) {
        // Either step may come back empty, for a key that no figure has or a figure without a
        // relative half-width; the sentence then shows "-". A half-width of 0.0125 shows as 1.25%.
        const Figure* f = s.figure(r.precisionTarget);
        const auto half = f ? relativeHalfWidth(*f) : std::nullopt;
        out += (r.precise ? "Precise enough after " : "Not precise enough after ") +
               std::to_string(r.games) + " games: the 95% interval of " + r.precisionTarget +
               " has a half-width of " + (half ? printf1("%.4g%%", *half * 100) : "-") +
               " of its theory (at most " + printf1("%.4g%%", r.precision * 100) + " asked" +
               (r.precise ? ")" : "; the run reached --games first)") + ".\n";
    }
    return out + "\n";
}

// The label's claim against the rules and the run.
std::string labelLines(const Summary& s) {
    // Three sources are set side by side here: the label's claim, the rules' exact chance and what
    // the run saw. The claims are held as the N of "1/N", while the other two are chances that
    // Format::Odds turns into that form.
    const Theory& th = theory();
    const Figure* outside = s.figure("jackpot_rate_outside");
    const Figure* inside = s.figure("jackpot_rate_inside");
    std::string out = "The label \"" + std::string(claimLabel()) + "\" claims " +
                      printf1("1/%.2f", playedClaims().oddsOutside) +
                      " per game outside kakuhen mode and " +
                      printf1("1/%.2f", playedClaims().oddsInside) + " in it.\n";
    out += "The machine's rules give " +
           showTheory(exact(th.mode[kOutside].jackpot), Format::Odds) + " and " +
           showTheory(exact(th.mode[kInside].jackpot), Format::Odds);
    // The run's part is added only when both rates are there, so the sentence never compares one
    // mode alone; without them it ends after the rules.
    if (outside && inside)
        out += "; this run saw " + show(outside->observed, Format::Odds) + " and " +
               show(inside->observed, Format::Odds);
    return out + ".\n\n";
}

// One table row. The widths 46, 12, 26 and 30 must match the header line in tables(), or the
// columns no longer stand under their names.
std::string figureLine(const Figure& f) {
    std::string line = pad("  " + f.label, 46) + pad(show(f.observed, f.format), 12);
    // A figure without an interval still fills the column, so that its theory stays in place.
    line +=
        pad(f.interval ? show(f.interval->low, f.format) + " - " + show(f.interval->high, f.format)
                       : "",
            26);
    if (f.theory) line += pad(showTheory(*f.theory, f.format), 30);
    std::string note = f.note;
    // within() may have no answer. Comparing with false holds only for a definite "no", whereas a
    // plain negation would also flag the figures that have nothing to be compared with.
    if (f.within() == false)
        note += note.empty() ? "OUTSIDE the interval" : "; OUTSIDE the interval";
    // Without a theory its column was skipped above, so 30 blanks bring the note to where the
    // other rows have theirs.
    if (!note.empty()) line += (f.theory ? "" : pad("", 30)) + note;
    // The padding of the last filled column would otherwise leave blanks at the line's end.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

// The figures section by section, then the goodness-of-fit tests.
std::string tables(const Summary& s) {
    // The theory heading starts after 46 + 12 + 26 = 84 characters, as in figureLine.
    std::string out = pad("", 46) + pad("observed", 12) + pad("95% interval", 26) + "theory\n";
    for (const Section& sec : s.sections) {
        out += sec.title + "\n";
        for (const Figure& f : sec.figures)
            out += figureLine(f);
    }
    out += "Goodness of fit (Pearson's chi-square against the rules)\n";
    for (const FitTest& f : s.fits) {
        std::string line = pad("  " + f.label, 46);
        // The p-value's presence tells whether the test could be made; without it neither
        // chi-square nor the degrees of freedom are shown.
        if (f.p)
            line += pad("chi2 " + printf1("%.2f", f.chiSquare), 16) +
                    pad("df " + std::to_string(f.df), 8) + showP(*f.p);
        else
            line += "too few counts to test";
        out += line + "\n";
    }
    return out;
}

// How the intervals and tests are made, and the verdict.
std::string closingLines(const Summary& s) {
    std::string out =
        "\n" + std::to_string(s.withinCount) + " of " + std::to_string(s.checked) +
        " figures with a theory lie within their 95% intervals.\n"
        "Intervals: shares of independent trials by Wilson's score; means over games, which\n"
        "kakuhen mode links, by batch means over " +
        std::to_string(s.batches) +
        " batches of consecutive games.\n"
        "p-values: exact binomial for shares of independent trials, a bound from the law of\n"
        "the longest spell for the longest dry spell, Student's t for batch means.\n"
        "Spells cut by a machine's end: counted per game or per spell at risk (a dry spell\n"
        "begun k - 1 games before the end is at risk of lasting k games), so that each\n"
        "figure has the rules' exact chance whatever the length of the run.\n";
    // Only a run set by games has a fixed count per machine to name here; one set by hours leaves
    // the paragraph out.
    if (s.run.gamesEach && !s.run.hoursEach)
        out += "Share of games in kakuhen mode, and the shares and means over all games that\n"
               "follow from it: exact theory for machines that play " +
               count(*s.run.gamesEach, "game", "games") +
               " from their start.\n"
               "The game's timing, the figures per machine-hour and sessions: long-run theory,\n"
               "in the verdict only where the machines play long enough for it.\n";
    const Verdict& v = s.verdict;
    // Returns before the text about the level and the number of tests, which would mean nothing
    // with no test made.
    if (v.tests == 0)
        return out + "Verdict: none: no figure of this run could be tested (" +
               count(s.run.games, "game", "games") + " played).\n";
    // Shared by both outcomes. A level of 0.05 reads "5%", and figures left out of the verdict are
    // mentioned only when there are some.
    const std::string over =
        " at the " + printf1("%g", v.level * 100) + "% level (Bonferroni over " +
        count(v.tests, "test", "tests") + "; nested spell tests as one family each" +
        (v.left > 0 ? "; " + std::to_string(v.left) + (v.left == 1 ? " figure" : " figures") +
                          " shown but not in the verdict"
                    : std::string()) +
        ")";
    if (v.consistent()) return out + "Verdict: consistent with the machine's rules" + over + ".\n";
    out += "Verdict: NOT consistent with the machine's rules" + over + ": ";
    // The failing names are joined by commas, with none before the first.
    for (std::size_t i = 0; i < v.failing.size(); ++i)
        out += (i > 0 ? ", " : "") + v.failing[i];
    return out + ".\n";
}

using Json = nlohmann::ordered_json;

// JSON has no NaN, so an undefined value becomes null.
Json number(double v) {
    return std::isnan(v) ? Json(nullptr) : Json(v);
}

// A p-value: below kTinyP, the bound itself, so that none reads 0.
Json pNumber(double p) {
    // A p-value of 0 goes out as 1e-300, while 0.03 stays as it is.
    return std::isnan(p) ? Json(nullptr) : Json(std::max(p, kTinyP));
}

Json figureJson(const Figure& f) {
    Json fj;
    fj["key"] = f.key;
    // The leading blanks only indent the label in the text table. A label must hold something else
    // than blanks, or substr throws std::out_of_range.
    fj["label"] = f.label.substr(f.label.find_first_not_of(' '));
    fj["observed"] = number(f.observed);
    // Two numbers in braces make an array, [low, high]; the pairs led by a string below make an
    // object.
    fj["interval"] =
        f.interval ? Json{number(f.interval->low), number(f.interval->high)} : Json(nullptr);
    fj["theory"] =
        f.theory ? Json{{"exact", f.theory->text}, {"value", f.theory->value}} : Json(nullptr);
    fj["within"] = f.within() ? Json(*f.within()) : Json(nullptr);
    const auto p = f.pValue();
    fj["p_value"] = p ? pNumber(*p) : Json(nullptr);
    fj["note"] = f.note.empty() ? Json(nullptr) : Json(f.note);
    // Being marked for the verdict is not enough: a figure without a p-value has nothing to
    // contribute to it.
    fj["in_verdict"] = f.judged && p.has_value();
    fj["family"] = f.family.empty() ? Json(nullptr) : Json(f.family);
    return fj;
}

Json sectionsJson(const Summary& s) {
    // Made as an array from the start, so that an empty list is written as [] and not as null.
    Json sections = Json::array();
    for (const Section& sec : s.sections) {
        Json figures = Json::array();
        for (const Figure& f : sec.figures)
            figures.push_back(figureJson(f));
        sections.push_back({{"title", sec.title}, {"figures", std::move(figures)}});
    }
    return sections;
}

// Every test is listed, including those with too few counts, whose chi_square, df and p_value are
// all null.
Json fitsJson(const Summary& s) {
    Json fits = Json::array();
    for (const FitTest& f : s.fits)
        fits.push_back({{"key", f.key},
                        {"label", f.label},
                        {"categories", f.categories},
                        {"chi_square", f.p ? Json(f.chiSquare) : Json(nullptr)},
                        {"df", f.p ? Json(f.df) : Json(nullptr)},
                        {"p_value", f.p ? pNumber(*f.p) : Json(nullptr)}});
    return fits;
}

// The exact law of the sessions, for scripts: its percentiles, the chance to end above zero,
// the spread per session and per hour, and the ruin figures.
Json sessionJson(const SessionRisk& r) {
    // Entry i of kSessionPercentiles names entry i of r.percentiles, so the two must keep the same
    // order and length.
    Json percentiles = Json::object();
    for (std::size_t i = 0; i < kSessionPercentiles.size(); ++i)
        percentiles[std::to_string(kSessionPercentiles[i])] = r.percentiles[i];
    Json j{{"games", r.games},
           {"start_mix", r.from},
           {"exact_starts", r.exactStarts},
           {"exact_percentiles", std::move(percentiles)},
           {"p_above_zero", r.aboveZero},
           {"mean", r.mean},
           {"sd", r.sd},
           {"hours", r.hours},
           {"mean_per_hour", r.meanPerHour},
           {"sd_per_hour", r.sdPerHour}};
    j["budget"] = r.budget ? Json(*r.budget) : Json(nullptr);
    // Ruin needs both a budget to lose and the law of the lowest point; the two budgets below need
    // only that law.
    j["ruin_probability"] = r.budget && r.lowest ? Json(r.ruin) : Json(nullptr);
    j["budget_for_ruin_5"] = r.lowest ? Json(r.budgetFor5) : Json(nullptr);
    j["budget_for_ruin_1"] = r.lowest ? Json(r.budgetFor1) : Json(nullptr);
    if (r.lowest) {
        Json lowest = Json::object();
        // Dividing by 100.0 keeps the fraction: 5 gives 0.05, where whole numbers would give 0.
        for (const int p : {1, 5, 25, 50})
            lowest[std::to_string(p)] = r.lowest->quantile(p / 100.0);
        j["lowest_percentiles"] = std::move(lowest);
    }
    return j;
}

} // namespace

// Each block ends with its own line breaks, so they are joined without any between them.
std::string textReport(const Summary& s) {
    return runLines(s) + labelLines(s) + tables(s) + closingLines(s);
}

std::string jsonReport(const Summary& s) {
    const RunInfo& r = s.run;
    // The ordered JSON type keeps keys as they are added, so the order of the statements below is
    // the order in the document.
    Json j = runInfoJson(r, RunInfoFor::Report);
    j["games"] = r.games;
    j["machine_hours"] = r.machineHours;
    if (!r.precisionTarget.empty()) {
        const Figure* f = s.figure(r.precisionTarget);
        // Written as a fraction, unlike the text report: 0.0125 here is 1.25% there.
        const auto half = f ? relativeHalfWidth(*f) : std::nullopt;
        j["precision"] = {{"target", r.precisionTarget},
                          {"asked", r.precision},
                          {"reached", r.precise},
                          {"half_width", half ? Json(*half) : Json(nullptr)}};
    }
    const Theory& th = theory();
    // The claims are turned from the N of "1/N" into chances, while the rules' chances go out as
    // exact text, so no digits are lost.
    j["label"] = {{"text", claimLabel()},
                  {"claimed", {1 / playedClaims().oddsOutside, 1 / playedClaims().oddsInside}},
                  {"rules", {th.mode[kOutside].jackpot.str(), th.mode[kInside].jackpot.str()}}};
    j["sections"] = sectionsJson(s);
    j["within"] = {{"figures", s.checked}, {"within", s.withinCount}, {"batches", s.batches}};
    j["goodness_of_fit"] = fitsJson(s);
    // The run's p-value is the smallest of its tests' times their number (Bonferroni), at most
    // 1, and so says its name beside it. A run with nothing to test is neither consistent nor
    // not.
    const bool tested = s.verdict.tests > 0;
    j["verdict"] = {{"consistent", tested ? Json(s.verdict.consistent()) : Json(nullptr)},
                    {"level", s.verdict.level},
                    {"tests", s.verdict.tests},
                    {"left_out", s.verdict.left},
                    {"p_value", tested ? pNumber(s.verdict.p) : Json(nullptr)},
                    {"p_value_adjustment", "bonferroni"},
                    {"inconsistent", s.verdict.failing}};
    // The key is missing, not null, when the run has no session figures.
    if (s.risk) j["session"] = sessionJson(*s.risk);
    // Names from outside (a script's path) may hold any bytes: shown, not refused.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace marovel::sim
