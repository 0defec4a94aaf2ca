#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "RunPlayer.h"

namespace balance {

// One level's figures over all its runs.
struct LevelRow {
    int level = 0;
    int runs = 0;
    int wins = 0;
    double winRate = 0.0;      // percent
    double squad = 0.0;        // mean squad at the end of the won runs
    double bossSeconds = 0.0;  // mean longest boss fight, over runs that had one
    double bossSecondsMax = 0.0;
    double levelSeconds = 0.0;  // mean game time of a run
    double gold = 0.0;          // mean gold earned in a run
    double power = 0.0;         // mean upgrade levels owned during the run
    double speed = 0.0;
    double soldier = 0.0;
    double videos = 0.0;  // mean rewarded-video offers taken in a run
};

std::vector<LevelRow> Summarise(std::span<const RunResult> runs);

// The table as CSV, as Markdown, and a chart of win rate and gold against level (SVG).
std::string Csv(std::span<const LevelRow> rows);
std::string Markdown(std::span<const LevelRow> rows);
std::string Chart(std::span<const LevelRow> rows, const std::string& title);

// Endless runs, one line each: how each ended, its longest boss fight, bosses and gold; and
// what is wrong with them (a run at its time limit in a state a run never stays in, one that
// ended on another screen than the endless road's end, a boss fight of 30 s or more, no gold).
std::string EndlessMarkdown(std::span<const RunResult> runs);
std::vector<std::string> EndlessProblems(std::span<const RunResult> runs);

// Checks the campaign's difficulty curve: at least 95 % on levels 1-5, no level more than 15
// points below a neighbour, 50-80 % on levels 30-40, every boss fight under 30 s. One line
// per broken rule; empty when the curve holds.
std::vector<std::string> CurveProblems(std::span<const LevelRow> rows);

}  // namespace balance
