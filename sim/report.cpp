/*
 * Turns a finished summary into a text table or a JSON document, reading it without changing it.
 * Both reports set the label's claim beside the odds from the rules, then go through the sections
 * and figures in the summary's order and end with the count of figures within their intervals. The
 * text passes through small helpers that format a value by its kind and pad it to a column, while
 * the JSON keeps unrounded numbers and uses null for what does not exist.
 */
#include "sim/report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace marovel::sim {
namespace {

// Meant for formats with a single double; a result over 63 characters is cut to fit the buffer.
std::string printf1(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string show(double v, Format format) {
    if (std::isnan(v)) return "-";
    switch (format) {
    case Format::Share: return printf1("%.6f", v);
    // A chance of 0.004 is shown as "1/250.000". At zero there is nothing to divide by, so a plain
    // "0" is printed.
    case Format::Odds: return v > 0 ? printf1("1/%.3f", 1 / v) : printf1("%.0f", v);
    case Format::Number: return printf1("%.2f", v);
    case Format::Whole: return printf1("%.0f", v);
    }
    return {};
}

// Gives "1/128 = 1/128.000" for the text "1/128" with value 0.0078125 under Odds, and the value
// alone if the text is longer than 16 characters or says the same.
std::string showTheory(const Exact& e, Format format) {
    const std::string value = show(e.value, format);
    if (e.text.size() > 16) return value; // the whole fraction is in the JSON report
    return e.text == value ? value : e.text + " = " + value;
}

// Only lengthens: a text that is already too wide is returned whole, and the columns after it
// shift.
std::string pad(std::string s, std::size_t width) {
    // Labels are ASCII; pad by bytes.
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

} // namespace

std::string textReport(const Summary& s) {
    const RunInfo& r = s.run;
    std::string out = "marovel-sim: " + std::to_string(r.machines) +
                      (r.machines == 1 ? " machine, " : " machines, ");
    // Hours take precedence over games when both are set, and a run with neither reads "0 games".
    out += r.hoursEach ? printf1("%g", *r.hoursEach) + " hours of machine time"
                       : std::to_string(r.gamesEach.value_or(0)) + " games";
    if (r.machines > 1) out += " each";
    if (r.drawScript.empty()) {
        out += ", seed " + std::to_string(r.seed);
        if (r.seedChosen)
            out += " (chosen at random; repeat with --seed " + std::to_string(r.seed) + ")";
    } else {
        out += ", draws from " + r.drawScript;
    }
    out += "\n" + std::to_string(r.games) + " games played in " + printf1("%.1f", r.machineHours) +
           " machine-hours\n\n";

    const Theory& th = theory();
    // Stay null if the summary lacks the figure; the sentence about this run is then left out
    // below, while the claim and the rules are still printed.
    const Figure* outside = nullptr;
    const Figure* inside = nullptr;
    for (const Section& sec : s.sections)
        for (const Figure& f : sec.figures) {
            if (f.key == "jackpot_rate_outside") outside = &f;
            if (f.key == "jackpot_rate_inside") inside = &f;
        }
    // The constants hold the denominators of the claimed odds, hence the "1/" in the format; the
    // JSON report turns them into chances.
    out += "The label \"" + std::string(kClaimLabel) + "\" claims " +
           printf1("1/%.2f", kClaimOutside) + " per game outside kakuhen mode and " +
           printf1("1/%.2f", kClaimInside) + " in it.\n";
    out += "The machine's rules give " +
           showTheory(exact(th.mode[kOutside].jackpot), Format::Odds) + " and " +
           showTheory(exact(th.mode[kInside].jackpot), Format::Odds);
    if (outside && inside)
        out += "; this run saw " + show(outside->observed, Format::Odds) + " and " +
               show(inside->observed, Format::Odds);
    out += ".\n\n";

    // These widths of 46, 12 and 26 are repeated in each row below, and the theory takes 30 there.
    // A change to one must be made in both places.
    out += pad("", 46) + pad("observed", 12) + pad("95% interval", 26) + "theory\n";
    for (const Section& sec : s.sections) {
        out += sec.title + "\n";
        for (const Figure& f : sec.figures) {
            std::string line = pad("  " + f.label, 46) + pad(show(f.observed, f.format), 12);
            // A missing interval still fills its 26 columns, so that the theory stays under its
            // heading.
            line += pad(f.interval ? show(f.interval->low, f.format) + " - " +
                                         show(f.interval->high, f.format)
                                   : "",
                        26);
            if (f.theory) line += pad(showTheory(*f.theory, f.format), 30);
            std::string note = f.note;
            // An empty optional is not equal to false, so only a figure that was checked and lies
            // outside gets the remark.
            if (f.within() == false)
                note += note.empty() ? "OUTSIDE the interval" : "; OUTSIDE the interval";
            // Where no theory was written, 30 blanks replace it to keep the notes in line.
            if (!note.empty()) line += (f.theory ? "" : pad("", 30)) + note;
            // Removes the padding left at the end of the row; testing for empty first keeps back()
            // valid.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out += line + "\n";
        }
    }
    out += "\n" + std::to_string(s.withinCount) + " of " + std::to_string(s.checked) +
           " figures with a theory lie within their 95% intervals.\n"
           "Intervals: shares of independent trials by Wilson's score; means over games, which\n"
           "kakuhen mode links, by batch means over " +
           std::to_string(s.batches) + " batches of consecutive games.\n";
    return out;
}

std::string jsonReport(const Summary& s) {
    using Json = nlohmann::ordered_json;
    const RunInfo& r = s.run;
    // NaN cannot be written in JSON and becomes null.
    const auto number = [](double v) { return std::isnan(v) ? Json(nullptr) : Json(v); };
    Json j;
    // With a draw script the seed is null, and without one the script is null, so one of the two
    // keys always has a value.
    j["seed"] = r.drawScript.empty() ? Json(r.seed) : Json(nullptr);
    j["seed_chosen_at_random"] = r.seedChosen;
    j["draw_script"] = r.drawScript.empty() ? Json(nullptr) : Json(r.drawScript);
    j["machines"] = r.machines;
    j["games_per_machine"] = r.gamesEach ? Json(*r.gamesEach) : Json(nullptr);
    j["hours_per_machine"] = r.hoursEach ? Json(*r.hoursEach) : Json(nullptr);
    // Zero or less means that no session length applies, which is written as null.
    j["session_games"] = r.sessionGames > 0 ? Json(r.sessionGames) : Json(nullptr);
    j["games"] = r.games;
    j["machine_hours"] = r.machineHours;
    const Theory& th = theory();
    j["label"] = {{"text", kClaimLabel},
                  {"claimed", {1 / kClaimOutside, 1 / kClaimInside}},
                  {"rules", {th.mode[kOutside].jackpot.str(), th.mode[kInside].jackpot.str()}}};
    Json sections = Json::array();
    for (const Section& sec : s.sections) {
        Json figures = Json::array();
        for (const Figure& f : sec.figures) {
            Json fj;
            fj["key"] = f.key;
            // Strips the indent meant for the text table; the label must contain something other
            // than blanks, or substr throws.
            fj["label"] = f.label.substr(f.label.find_first_not_of(' '));
            fj["observed"] = number(f.observed);
            // Two numbers in braces form an array, while the theory's pairs with string keys form
            // an object.
            fj["interval"] = f.interval ? Json{number(f.interval->low), number(f.interval->high)}
                                        : Json(nullptr);
            fj["theory"] = f.theory ? Json{{"exact", f.theory->text}, {"value", f.theory->value}}
                                    : Json(nullptr);
            fj["within"] = f.within() ? Json(*f.within()) : Json(nullptr);
            fj["note"] = f.note.empty() ? Json(nullptr) : Json(f.note);
            // Moved, not copied, into the array; fj is built anew for the next figure.
            figures.push_back(std::move(fj));
        }
        sections.push_back({{"title", sec.title}, {"figures", std::move(figures)}});
    }
    j["sections"] = std::move(sections);
    j["within"] = {{"figures", s.checked}, {"within", s.withinCount}, {"batches", s.batches}};
    return j.dump(2) + "\n";
}

} // namespace marovel::sim
