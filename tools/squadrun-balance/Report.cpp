#include "Report.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace balance {

std::vector<LevelRow> Summarise(std::span<const RunResult> runs) {
    std::map<int, LevelRow> rows;
    std::map<int, int> bossRuns;
    for (const RunResult& run : runs) {
        LevelRow& row = rows[run.level];
        row.level = run.level;
        ++row.runs;
        row.wins += run.won ? 1 : 0;
        row.squad += run.won ? run.squad : 0;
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
        const double n = row.runs;
        row.winRate = 100.0 * row.wins / n;
        row.squad = row.wins > 0 ? row.squad / row.wins : 0.0;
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

std::string Chart(std::span<const LevelRow> rows, const std::string& title) {
    constexpr double kWidth = 900.0;
    constexpr double kHeight = 420.0;
    constexpr double kLeft = 60.0;
    constexpr double kRight = 70.0;
    constexpr double kTop = 40.0;
    constexpr double kBottom = 50.0;
    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    int first = rows.empty() ? 1 : rows.front().level;
    int last = rows.empty() ? 1 : rows.back().level;
    if (last == first) {
        ++last;
    }
    double goldMax = 1.0;
    for (const LevelRow& r : rows) {
        goldMax = std::max(goldMax, r.gold);
    }
    goldMax = std::ceil(goldMax / 100.0) * 100.0;
    const auto x = [&](int level) { return kLeft + plotW * (level - first) / (last - first); };
    const auto yRate = [&](double rate) { return kTop + plotH * (1.0 - rate / 100.0); };
    const auto yGold = [&](double gold) { return kTop + plotH * (1.0 - gold / goldMax); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
        "viewBox=\"0 0 {0} {1}\" font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"16\">{3}</text>\n",
        kWidth, kHeight, kLeft, title);
    for (int rate = 0; rate <= 100; rate += 20) {
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#e0e0e0\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"#1f5fa8\">{5}%</text>"
            "<text x=\"{6}\" y=\"{4:.1f}\" fill=\"#c0661a\">{7:.0f}</text>\n",
            kLeft, kLeft + plotW, yRate(rate), kLeft - 6, yRate(rate) + 4, rate, kLeft + plotW + 6,
            goldMax * rate / 100.0);
    }
    const int step = last - first > 20 ? 5 : 1;
    for (int level = first; level <= last; ++level) {
        if ((level - first) % step == 0 || level == last) {
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n",
                               x(level), kTop + plotH + 18, level);
        }
    }
    svg += fmt::format(
        "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">level</text>\n"
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"12\" height=\"12\" fill=\"#1f5fa8\"/>"
        "<text x=\"{:.1f}\" y=\"{:.1f}\">win rate</text>"
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"12\" height=\"12\" fill=\"#f0a050\"/>"
        "<text x=\"{:.1f}\" y=\"{:.1f}\">gold earned per run</text>\n",
        kLeft + plotW / 2, kHeight - 10, kWidth - 330.0, 12.0, kWidth - 314.0, 22.0, kWidth - 230.0,
        12.0, kWidth - 214.0, 22.0);
    const double barW = std::max(2.0, plotW / (last - first + 1) * 0.6);
    for (const LevelRow& r : rows) {
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#f0a050\" "
            "opacity=\"0.7\"/>\n",
            x(r.level) - barW / 2, yGold(r.gold), barW, kTop + plotH - yGold(r.gold));
    }
    std::string points;
    for (const LevelRow& r : rows) {
        points += fmt::format("{:.1f},{:.1f} ", x(r.level), yRate(r.winRate));
    }
    svg += fmt::format(
        "<polyline points=\"{}\" fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2.5\"/>\n",
        points);
    for (const LevelRow& r : rows) {
        svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"#1f5fa8\"/>\n",
                           x(r.level), yRate(r.winRate));
    }
    svg += fmt::format(
        "<rect x=\"{0}\" y=\"{1}\" width=\"{2}\" height=\"{3}\" fill=\"none\" "
        "stroke=\"#888888\"/>\n</svg>\n",
        kLeft, kTop, plotW, plotH);
    return svg;
}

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

std::vector<std::string> EndlessProblems(std::span<const RunResult> runs) {
    std::vector<std::string> problems;
    for (const RunResult& r : runs) {
        // At the time limit a run may be running, in a boss fight or in the short sequence after
        // one; a fight that never ends shows in its length below.
        const bool going =
            r.state == "gameRunning" || r.state == "gameBossTime" || r.state == "gameWin";
        if (!r.finished && !going) {
            problems.push_back(fmt::format("endless seed {}: stuck in {}", r.seed, r.state));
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

std::vector<std::string> CurveProblems(std::span<const LevelRow> rows) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        if (r.level <= 5 && r.winRate < 95.0) {
            problems.push_back(fmt::format("level {}: {:.0f}% is below 95%", r.level, r.winRate));
        }
        if (r.level >= 30 && r.level <= 40 && (r.winRate < 50.0 || r.winRate > 80.0)) {
            problems.push_back(
                fmt::format("level {}: {:.0f}% is outside 50-80%", r.level, r.winRate));
        }
        for (const std::size_t j : {i - 1, i + 1}) {
            if (j < rows.size() && rows[j].winRate - r.winRate > 15.0) {
                problems.push_back(
                    fmt::format("level {}: {:.0f}% is more than 15 points below "
                                "level {} ({:.0f}%)",
                                r.level, r.winRate, rows[j].level, rows[j].winRate));
            }
        }
        if (r.bossSecondsMax >= 30.0) {
            problems.push_back(
                fmt::format("level {}: a boss fight took {:.1f} s", r.level, r.bossSecondsMax));
        }
    }
    return problems;
}

}  // namespace balance
