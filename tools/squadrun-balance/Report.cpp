/*
 * Turns raw run results into tables, a chart and lists of broken balance rules. Campaign-style
 * results first go through Summarise, whose rows come out in ascending level order; Csv, Markdown,
 * Chart and CurveProblems all take such rows, and the last two rely on that order. Endless results
 * skip this step and are reported run by run. The functions share no state and return their output
 * as text, leaving it to the caller to store it.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace balance {

// Works in two passes. While reading the runs, the row fields hold sums; the second loop divides
// them into means. The map keeps the rows sorted by level whatever order the runs came in, and
// levels without runs get no row.
std::vector<LevelRow> Summarise(std::span<const RunResult> runs) {
    std::map<int, LevelRow> rows;
    std::map<int, int> bossRuns;
    for (const RunResult& run : runs) {
        // The first run of a level creates a zeroed row here, so the sums need no other setup.
        LevelRow& row = rows[run.level];
        row.level = run.level;
        ++row.runs;
        row.wins += run.won ? 1 : 0;
        row.squad += run.won ? run.squad : 0;
        // Runs without a boss fight are left out and counted apart, so they do not pull the mean
        // down.
        if (run.bossSeconds > 0.0) {
            row.bossSeconds += run.bossSeconds;
            row.bossSecondsMax = std::max(row.bossSecondsMax, run.bossSeconds);
            ++bossRuns[run.level];
        }
        row.levelSeconds += run.runSeconds;
        row.gold += run.goldGained;
        row.power += run.powerLv;
        row.speed += run.speedLv;
        row.soldier += run.soldierLv;
        row.videos += run.adOffers;
    }
    std::vector<LevelRow> out;
    for (auto& [level, row] : rows) {
        // Never zero, since a row exists only once a run has been counted in it. As a double it
        // also keeps the divisions below from truncating.
        const double n = row.runs;
        row.winRate = 100.0 * row.wins / n;
        // Divided by wins, not runs: squads of 10 and 20 in two wins out of three runs give 15,
        // and the win rate is 66.7. Without a win it stays 0.
        row.squad = row.wins > 0 ? row.squad / row.wins : 0.0;
        // A level without boss fights is missing from bossRuns; the lookup then adds it with 0,
        // and the test avoids dividing by it.
        row.bossSeconds = bossRuns[level] > 0 ? row.bossSeconds / bossRuns[level] : 0.0;
        row.levelSeconds /= n;
        row.gold /= n;
        row.power /= n;
        row.speed /= n;
        row.soldier /= n;
        row.videos /= n;
        out.push_back(row);
    }
    return out;
}

// The values must stay in the order of the header's columns. Gold is rounded to a whole number,
// the other means to one decimal.
std::string Csv(std::span<const LevelRow> rows) {
    std::string out =
        "level,runs,wins,win_rate,squad_at_end,boss_seconds,boss_seconds_max,level_seconds,"
        "gold_earned,power_lv,speed_lv,soldier_lv,videos\n";
    for (const LevelRow& r : rows) {
        out += fmt::format(
            "{},{},{},{:.1f},{:.1f},{:.1f},{:.1f},{:.1f},{:.0f},{:.1f},{:.1f},{:.1f},{:.1f}\n",
            r.level, r.runs, r.wins, r.winRate, r.squad, r.bossSeconds, r.bossSecondsMax,
            r.levelSeconds, r.gold, r.power, r.speed, r.soldier, r.videos);
    }
    return out;
}

std::string Markdown(std::span<const LevelRow> rows) {
    std::string out =
        "| Level | Runs | Win % | Squad at end | Boss fight s (mean / max) | Level s | Gold earned "
        "| Upgrades (power / speed / soldiers) | Videos |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---|---:|\n";
    for (const LevelRow& r : rows) {
        // The maximum stays 0 when no run of the level had a boss fight, and the cell then shows a
        // dash instead of a misleading 0.0 / 0.0.
        const std::string boss =
            r.bossSecondsMax > 0.0 ? fmt::format("{:.1f} / {:.1f}", r.bossSeconds, r.bossSecondsMax)
                                   : "-";
        out += fmt::format(
            "| {} | {} | {:.0f} | {:.1f} | {} | {:.1f} | {:.0f} | {:.1f} / {:.1f} / {:.1f} | "
            "{:.1f} "
            "|\n",
            r.level, r.runs, r.winRate, r.squad, boss, r.levelSeconds, r.gold, r.power, r.speed,
            r.soldier, r.videos);
    }
    return out;
}

// Builds the SVG as one string. Later elements are drawn over earlier ones, so the order is
// background, target band, grid, bars, win-rate line and frame. Rows must be sorted by level,
// because the first and last set the horizontal range; without rows an empty frame for level 1 is
// drawn. The title is inserted as it stands, so it must already be valid XML text.
std::string Chart(std::span<const LevelRow> rows, const std::string& title) {
    constexpr double kWidth = 900.0;
    constexpr double kHeight = 440.0;
    constexpr double kLeft = 78.0;
    constexpr double kRight = 86.0;
    constexpr double kTop = 64.0;
    constexpr double kBottom = 52.0;
    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    const int first = rows.empty() ? 1 : rows.front().level;
    const int last = rows.empty() ? 1 : rows.back().level;
    // Half a level of room at each end, so that the first and last bars stand inside the frame.
    const double slots = last - first + 1;
    // Starting at 1 makes the rounding below give at least 100, so yGold never divides by zero,
    // even without rows or gold. A largest mean of 340 gives an axis up to 400.
    double goldMax = 1.0;
    for (const LevelRow& r : rows) {
        goldMax = std::max(goldMax, r.gold);
    }
    goldMax = std::ceil(goldMax / 100.0) * 100.0;
    // Gives the middle of a level's slot. The plot is 736 wide, so for levels 1 to 40 a slot is
    // 18.4 wide and level 1 lies at 78 + 9.2 = 87.2.
    const auto x = [&](int level) { return kLeft + plotW * (level - first + 0.5) / slots; };
    // SVG's y grows downwards, hence the 1 minus: 100% lies at 64, the top of the plot, and 0% at
    // 388, its bottom.
    const auto yRate = [&](double rate) { return kTop + plotH * (1.0 - rate / 100.0); };
    const auto yGold = [&](double gold) { return kTop + plotH * (1.0 - gold / goldMax); };
    constexpr const char* kRateColour = "#1f5fa8";
    constexpr const char* kGoldColour = "#c0661a";
    constexpr const char* kBarColour = "#f0a050";

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
        "viewBox=\"0 0 {0} {1}\" font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"16\">{3}</text>\n",
        kWidth, kHeight, kLeft, title);
    // The band the late levels aim for, over the levels it applies to.
    const int bandFrom = std::max(first, 30);
    const int bandTo = std::min(last, 40);
    // False when the chart has no level from 30 to 40: for levels 1 to 20 the band would run from
    // 30 to 20, and it is left out.
    if (bandFrom <= bandTo) {
        // x() gives a slot's middle, so half a slot is taken off to start at its left edge. The
        // height runs from the 80% line down to the 50% line.
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
            "fill=\"#1f5fa8\" opacity=\"0.08\"/>\n",
            x(bandFrom) - plotW / slots / 2, yRate(80.0), plotW / slots * (bandTo - bandFrom + 1),
            yRate(50.0) - yRate(80.0));
    }
    // Both axes share these six grid lines. With gold up to 400, the 60% line is labelled 240 on
    // the right. The 4 added to y lowers the text so that it sits level with its line.
    for (int rate = 0; rate <= 100; rate += 20) {
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#e0e0e0\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"{5}\">{6}%</text>"
            "<text x=\"{7}\" y=\"{4:.1f}\" fill=\"{8}\">{9:.0f}</text>\n",
            kLeft, kLeft + plotW, yRate(rate), kLeft - 6, yRate(rate) + 4, kRateColour, rate,
            kLeft + plotW + 6, kGoldColour, goldMax * rate / 100.0);
    }
    // Axis titles: level below, win rate on the left, gold on the right.
    svg += fmt::format(
        "<text x=\"{0:.1f}\" y=\"{1:.1f}\" text-anchor=\"middle\">level</text>\n"
        "<text transform=\"translate(22 {2:.1f}) rotate(-90)\" text-anchor=\"middle\" "
        "fill=\"{3}\">win rate (bot, per level)</text>\n"
        "<text transform=\"translate({4:.1f} {2:.1f}) rotate(90)\" text-anchor=\"middle\" "
        "fill=\"{5}\">gold earned per run</text>\n",
        kLeft + plotW / 2, kHeight - 12, kTop + plotH / 2, kRateColour, kWidth - 22, kGoldColour);
    // More than 21 levels would crowd the axis, so only multiples of 5 and the first level are
    // labelled: 1, 5, 10 and so on for levels 1 to 40.
    const int step = last - first > 20 ? 5 : 1;
    for (int level = first; level <= last; ++level) {
        if (level % step == 0 || level == first) {
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n",
                               x(level), kTop + plotH + 18, level);
        }
    }
    // The legend, above the plot and clear of the title.
    svg += fmt::format(
        "<line x1=\"{0}\" x2=\"{1}\" y1=\"46\" y2=\"46\" stroke=\"{2}\" stroke-width=\"2.5\"/>"
        "<circle cx=\"{3}\" cy=\"46\" r=\"3\" fill=\"{2}\"/>"
        "<text x=\"{4}\" y=\"50\">win rate</text>"
        "<rect x=\"{5}\" y=\"40\" width=\"12\" height=\"12\" fill=\"{6}\" opacity=\"0.7\"/>"
        "<text x=\"{7}\" y=\"50\">gold earned per run</text>"
        "<rect x=\"{8}\" y=\"40\" width=\"12\" height=\"12\" fill=\"{2}\" opacity=\"0.15\"/>"
        "<text x=\"{9}\" y=\"50\">target 50-80 % (levels 30-40)</text>\n",
        kLeft, kLeft + 24, kRateColour, kLeft + 12, kLeft + 30, kLeft + 110, kBarColour,
        kLeft + 128, kLeft + 280, kLeft + 298);
    // Bars take 60% of a slot, leaving gaps between them, but at least 2 units so that they stay
    // visible with many levels.
    const double barW = std::max(2.0, plotW / slots * 0.6);
    for (const LevelRow& r : rows) {
        // SVG places a rectangle by its top left corner, so the bar starts at the gold value and
        // its height reaches down to the plot's bottom.
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" "
            "opacity=\"0.7\"/>\n",
            x(r.level) - barW / 2, yGold(r.gold), barW, kTop + plotH - yGold(r.gold), kBarColour);
    }
    std::string points;
    for (const LevelRow& r : rows) {
        points += fmt::format("{:.1f},{:.1f} ", x(r.level), yRate(r.winRate));
    }
    svg +=
        fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2.5\"/>\n",
                    points, kRateColour);
    // The dots mark the measured levels, and show a single level, for which the polyline has no
    // length.
    for (const LevelRow& r : rows) {
        svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"{}\"/>\n",
                           x(r.level), yRate(r.winRate), kRateColour);
    }
    svg += fmt::format(
        "<rect x=\"{0}\" y=\"{1}\" width=\"{2}\" height=\"{3}\" fill=\"none\" "
        "stroke=\"#888888\"/>\n</svg>\n",
        kLeft, kTop, plotW, plotH);
    return svg;
}

// Keeps the order of the given runs and averages nothing, so each run can be traced by its seed.
std::string EndlessMarkdown(std::span<const RunResult> runs) {
    std::string out =
        "| Seed | End | State at the end | Game s | Longest boss fight s | Bosses | Gold earned |\n"
        "|---:|---|---|---:|---:|---:|---:|\n";
    for (const RunResult& r : runs) {
        out += fmt::format("| {} | {} | {} | {:.0f} | {:.1f} | {} | {} |\n", r.seed,
                           r.finished ? "fail screen" : "time limit", r.state, r.runSeconds,
                           r.bossSeconds, r.bosses, r.goldGained);
    }
    return out;
}

// The checks are independent, so one run can add several lines. An empty result means that no
// check failed.
std::vector<std::string> EndlessProblems(std::span<const RunResult> runs) {
    std::vector<std::string> problems;
    for (const RunResult& r : runs) {
        // At the time limit a run may be running, in a boss fight or in the short sequence after
        // one; a fight that never ends shows in its length below.
        const bool going =
            r.state == "gameRunning" || r.state == "gameBossTime" || r.state == "gameWin";
        // Only unfinished runs are tested for their state; a finished one is judged by its panel
        // below.
        if (!r.finished && !going) {
            problems.push_back(fmt::format("endless seed {}: stuck in {}", r.seed, r.state));
        }
        if (r.finished && r.topPanel != "InfinityFailPanel") {
            problems.push_back(fmt::format("endless seed {}: ended on {}, not the endless road's",
                                           r.seed, r.topPanel));
        }
        if (r.bossSeconds >= 30.0) {
            problems.push_back(
                fmt::format("endless seed {}: a boss fight took {:.1f} s", r.seed, r.bossSeconds));
        }
        if (r.goldGained <= 0) {
            problems.push_back(fmt::format("endless seed {}: no gold", r.seed));
        }
    }
    return problems;
}

// Expects rows sorted by level, since neighbours are found by position. A rule for a level range
// is simply not tested when no row falls in it.
std::vector<std::string> CurveProblems(std::span<const LevelRow> rows) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        if (r.level <= 5 && r.winRate < 95.0) {
            problems.push_back(fmt::format("level {}: {:.0f}% is below 95%", r.level, r.winRate));
        }
        // Both bounds are allowed: exactly 50% or 80% passes.
        if (r.level >= 30 && r.level <= 40 && (r.winRate < 50.0 || r.winRate > 80.0)) {
            problems.push_back(
                fmt::format("level {}: {:.0f}% is outside 50-80%", r.level, r.winRate));
        }
        // For the first row i - 1 wraps round to the largest size_t, and the j < rows.size() test
        // rejects it just as it does the index past the last row.
        for (const std::size_t j : {i - 1, i + 1}) {
            // Only the lower row of a pair is reported: 60% beside 76% gives one line, for the 60%
            // level. A gap of exactly 15 passes, and a dip between two much higher rows gives two
            // lines.
            if (j < rows.size() && rows[j].winRate - r.winRate > 15.0) {
                problems.push_back(
                    fmt::format("level {}: {:.0f}% is more than 15 points below "
                                "level {} ({:.0f}%)",
                                r.level, r.winRate, rows[j].level, rows[j].winRate));
            }
        }
        // Tests the longest fight rather than the mean, so a single slow run is enough to report
        // the level.
        if (r.bossSecondsMax >= 30.0) {
            problems.push_back(
                fmt::format("level {}: a boss fight took {:.1f} s", r.level, r.bossSecondsMax));
        }
    }
    return problems;
}

}  // namespace balance
