// squadrun-balance: plays levels headless with the bot over many seeds and writes the balance
// report: per level win rate, squad at the end, boss-fight and level seconds, gold earned and
// upgrades owned, as CSV, Markdown and an SVG chart of win rate and gold against level.
//
//   squadrun-balance --mode campaign --seeds 10 --out balance/
//   squadrun-balance --mode campaign --ads     (the bot takes the rewarded-video offers)
//   squadrun-balance --mode fixed --power-lv 5 --speed-lv 5 --first 1 --last 12

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "Jobs.h"
#include "Report.h"

namespace {

// Takes the folder from the running executable's link in /proc, so that the default game path does
// not depend on where the tool is started. If the link can't be read, the current folder stands
// in.
std::filesystem::path OwnFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test matters: the text may still be in the stream's buffer, and an error
    // such as a full disk shows only when it is flushed. A failed open is caught by the same test.
    out.close();
    if (!out) {
        std::cerr << "squadrun-balance: cannot write " << file << "\n";
        return false;
    }
    return true;
}

// Writes NAME.csv, NAME.md and NAME.svg into `out`; false when one cannot be written.
bool WriteTables(const std::filesystem::path& out, const std::string& name,
                 const std::string& title, std::span<const balance::LevelRow> rows) {
    // The && stops at the first file that can't be written, so the ones after it are not tried.
    return WriteText(out / (name + ".csv"), balance::Csv(rows)) &&
           WriteText(out / (name + ".md"), balance::Markdown(rows)) &&
           WriteText(out / (name + ".svg"), balance::Chart(rows, title));
}

// Picks the runs whose `bought` flag equals `upgrades`, in their order in the log. Mode "both"
// puts campaign and fixed runs into one log, and this parts them again before they are summed up.
std::vector<balance::RunResult> Only(const std::vector<balance::RunResult>& runs, bool upgrades) {
    std::vector<balance::RunResult> out;
    for (const balance::RunResult& run : runs) {
        if (run.bought == upgrades) {
            out.push_back(run);
        }
    }
    return out;
}

}  // namespace

// Reads the options, gathers the tasks of the chosen modes, runs them in parallel and then writes
// tables from the log. The exit status is 2 when the level range is reversed and 1 when the output
// folder can't be made, a table can't be written or a run reported an error. Problems with the
// curve are printed but leave the status alone.
int main(int argc, char** argv) {
    CLI::App cli{"Squad Run balance report: plays levels with the bot over many seeds"};
    std::string mode = "both";
    int first = 1;
    int last = 40;
    int seeds = 10;
    // hardware_concurrency may return 0 when the count is unknown, and the tool needs at least one
    // thread.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::filesystem::path out = "balance";
    balance::RunSettings settings;
    settings.program = OwnFolder() / "squadrun";
    cli.add_option("--mode", mode,
                   "campaign (a fresh save plays every level, buying upgrades), fixed (each level "
                   "from a save with the given upgrades), both, or endless (one endless run a "
                   "seed, --bot-seconds long)")
        ->check(CLI::IsMember({"campaign", "fixed", "both", "endless"}));
    cli.add_flag("--ads", settings.watchAds,
                 "The bot takes the rewarded-video offers a player would (upgrades, skin trial, "
                 "pick screens, the win screen's gold bonus); the files are named *-ads");
    cli.add_option("--first", first, "First level")->check(CLI::Range(1, 100000));
    cli.add_option("--last", last, "Last level")->check(CLI::Range(1, 100000));
    cli.add_option("--seeds", seeds, "Runs per level (seeds 1..N)")->check(CLI::Range(1, 10000));
    cli.add_option("--threads", threads, "Runs at the same time (default: every core)")
        ->check(CLI::Range(1, 1024));
    cli.add_option("--out", out, "Folder of the report files");
    cli.add_option("--program", settings.program, "The game's executable")
        ->check(CLI::ExistingFile);
    cli.add_option("--content-dir", settings.contentDir, "The game's content")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--bot-seconds", settings.botSeconds, "Longest run, game seconds")
        ->check(CLI::Range(1.0, 86400.0));
    // The three upgrade options fill std::optional fields, which stay empty unless the option is
    // given; PlayLevel then leaves out the matching flag.
    cli.add_option("--power-lv", settings.powerLv, "Fixed mode: shot power upgrade level")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--speed-lv", settings.speedLv, "Fixed mode: fire rate upgrade level")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--soldier-lv", settings.soldierLv, "Fixed mode: starting soldiers level")
        ->check(CLI::Range(0, 1000));
    // The macro returns from main by itself on a bad option or on --help, so the code below sees
    // only options that passed their checks.
    CLI11_PARSE(cli, argc, argv);
    // The range checks above look at one option at a time, so the order of the two is tested here.
    // Equal values are fine and mean a single level.
    if (last < first) {
        std::cerr << "squadrun-balance: --last " << last << " is below --first " << first << "\n";
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::cerr << "squadrun-balance: cannot make " << out << ": " << error.message() << "\n";
        return 1;
    }
    // Scratch folder for the runs. It lies inside the output folder and is removed with everything
    // in it after the last run, so nothing worth keeping belongs there.
    const std::filesystem::path work = out / "runs";

    // "both" turns on campaign and fixed together, while endless stands alone. The IsMember check
    // above makes sure that at least one of the three is true.
    const bool endless = mode == "endless";
    const bool campaign = mode == "campaign" || mode == "both";
    const bool fixed = mode == "fixed" || mode == "both";
    // The suffix gives runs with ads their own file names, so the two kinds of report can share a
    // folder without overwriting each other.
    const std::string suffix = settings.watchAds ? "-ads" : "";
    const std::string adsNote = settings.watchAds ? ", rewarded videos taken" : ", no ads";
    balance::RunLog log;
    std::vector<std::function<void()>> tasks;
    // The long campaign tasks first, so that the short fixed runs fill the other cores.
    if (campaign) {
        balance::AddCampaignTasks(settings, first, last, seeds, work, log, tasks);
    }
    // Tasks are only gathered here; a single RunInParallel call below takes the whole list, so
    // both modes share the same threads.
    if (fixed) {
        balance::AddFixedTasks(settings, first, last, seeds, work, log, tasks);
    }
    if (endless) {
        balance::AddEndlessTasks(settings, seeds, work, log, tasks);
    }
    // A steady clock keeps the measured time right even if the system time is changed during a
    // long job.
    const auto start = std::chrono::steady_clock::now();
    balance::RunInParallel(tasks, threads);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(work, error);

    // Failed runs don't stop the report: the tables are still made from the runs that worked, and
    // the exit status tells of the failure.
    for (const std::string& problem : log.errors()) {
        std::cerr << "squadrun-balance: " << problem << "\n";
    }
    const std::vector<balance::RunResult> runs = log.runs();
    bool written = true;
    bool curveHolds = true;
    if (campaign) {
        const auto rows = balance::Summarise(Only(runs, true));
        // Unlike &&, the &= still calls WriteTables when an earlier write failed, so one bad file
        // does not cost the other mode its tables.
        written &= WriteTables(out, "campaign" + suffix,
                               fmt::format("Campaign from a fresh save, {} seed{} a level{}", seeds,
                                           seeds == 1 ? "" : "s", adsNote),
                               rows);
        for (const std::string& problem : balance::CurveProblems(rows)) {
            std::cout << "curve: " << problem << "\n";
            curveHolds = false;
        }
    }
    if (fixed) {
        // Upgrades that were not given show as 0 in the title: with --power-lv 5 alone it reads
        // 5/0/0.
        const auto rows = balance::Summarise(Only(runs, false));
        written &= WriteTables(
            out, "fixed" + suffix,
            fmt::format("Each level from a save with upgrades {}/{}/{}, {} seed{} a level{}",
                        settings.powerLv.value_or(0), settings.speedLv.value_or(0),
                        settings.soldierLv.value_or(0), seeds, seeds == 1 ? "" : "s", adsNote),
            rows);
    }
    if (endless) {
        std::vector<balance::RunResult> sorted = runs;
        // Sorting by seed makes the table's order independent of the order in which runs were
        // logged.
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return a.seed < b.seed; });
        written &= WriteText(out / ("endless" + suffix + ".md"), balance::EndlessMarkdown(sorted));
        for (const std::string& problem : balance::EndlessProblems(sorted)) {
            std::cout << "endless: " << problem << "\n";
            curveHolds = false;
        }
        // Endless runs have no level range to name, so this mode prints its own closing line and
        // returns here.
        std::cout << fmt::format(
            "{} endless runs of up to {:.0f} s in {:.1f} s on {} threads; {}\n", runs.size(),
            settings.botSeconds, seconds, threads, curveHolds ? "none stuck" : "some failed");
        return written && log.errors().empty() ? 0 : 1;
    }
    // The verdict on the curve belongs to the campaign; a job of fixed runs alone prints "no
    // campaign" instead.
    std::cout << fmt::format("{} runs of levels {}-{} in {:.1f} s on {} threads; {}\n", runs.size(),
                             first, last, seconds, threads,
                             campaign ? (curveHolds ? "the campaign's curve holds"
                                                    : "the campaign's curve does not hold")
                                      : "no campaign");
    return written && log.errors().empty() ? 0 : 1;
}
