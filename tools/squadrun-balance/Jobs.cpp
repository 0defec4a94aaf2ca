/*
 * Builds lists of simulation tasks and runs them on several threads. The Add...Tasks functions
 * only append closures; nothing is played until RunInParallel calls them. Each closure owns copies
 * of its settings and paths and works in a save folder named after its mode and seed, so tasks of
 * one batch do not share a save. The RunLog is the one object they share: it is captured by
 * reference, guarded by its mutex, and must outlive the tasks.
 */
#include "Jobs.h"

#include <atomic>
#include <thread>

namespace balance {

// Workers draw indices from one shared counter until it passes the end, so a slow task holds up
// only its own worker. A thread count of zero or less still gives one worker. A task must not let
// an exception escape, because that would terminate the program.
void RunInParallel(const std::vector<std::function<void()>>& tasks, int threads) {
    std::atomic<std::size_t> next{0};
    const auto work = [&tasks, &next] {
        // The atomic increment hands each index to exactly one worker.
        for (std::size_t i = next++; i < tasks.size(); i = next++) {
            tasks[i]();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < std::max(1, threads); ++i) {
        workers.emplace_back(work);
    }
    // The workers refer to the local counter and the caller's tasks, so they must all be joined
    // before returning.
    for (std::thread& worker : workers) {
        worker.join();
    }
}

// Seed 2 at level 7 gives 2007. Pairs stay distinct as long as levels are from 0 to 999.
std::uint64_t RunSeed(std::uint64_t seed, int level) {
    return seed * 1000u + static_cast<std::uint64_t>(level);
}

// Runs arrive in the order in which tasks finish, not by seed or level.
void RunLog::Add(std::vector<RunResult> runs) {
    const std::lock_guard lock(mutex_);
    runs_.insert(runs_.end(), runs.begin(), runs.end());
}

void RunLog::Fail(std::string error) {
    const std::lock_guard lock(mutex_);
    errors_.push_back(std::move(error));
}

// Returns a copy made under the lock, so the caller can read it while tasks still add runs.
std::vector<RunResult> RunLog::runs() const {
    const std::lock_guard lock(mutex_);
    return runs_;
}

std::vector<std::string> RunLog::errors() const {
    const std::lock_guard lock(mutex_);
    return errors_;
}

namespace {

// The levels a fresh save's tutorial spans.
constexpr int kTutorialLevels = 2;

// Deleting first keeps a save left by an earlier batch from affecting the new run.
std::filesystem::path FreshDir(const std::filesystem::path& dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

}  // namespace

void AddCampaignTasks(const RunSettings& settings, int first, int last, int seeds,
                      const std::filesystem::path& workDir, RunLog& log,
                      std::vector<std::function<void()>>& tasks) {
    RunSettings campaign = settings;
    campaign.buyUpgrades = true;
    // A campaign owns only what it buys: the fixed mode's upgrade levels are not stored for it.
    campaign.powerLv.reset();
    campaign.speedLv.reset();
    campaign.soldierLv.reset();
    for (int seed = 1; seed <= seeds; ++seed) {
        // All levels of a seed share one task and one folder, because each level continues from
        // the save the previous one left; they cannot be split across threads.
        tasks.emplace_back([campaign, first, last, seed, workDir, &log] {
            const std::filesystem::path dir =
                FreshDir(workDir / ("campaign-" + std::to_string(seed)));
            std::vector<RunResult> runs;
            for (int level = first; level <= last; ++level) {
                std::string error;
                const auto run = PlayLevel(campaign, dir, level,
                                           RunSeed(static_cast<std::uint64_t>(seed), level), error);
                if (!run) {
                    // A run that yields no result is logged and the campaign goes on with the next
                    // level.
                    log.Fail(error);
                    continue;
                }
                runs.push_back(*run);
            }
            log.Add(std::move(runs));
        });
    }
}

void AddFixedTasks(const RunSettings& settings, int first, int last, int seeds,
                   const std::filesystem::path& workDir, RunLog& log,
                   std::vector<std::function<void()>>& tasks) {
    for (int level = first; level <= last; ++level) {
        for (int seed = 1; seed <= seeds; ++seed) {
            tasks.emplace_back([settings, level, seed, workDir, &log] {
                const std::filesystem::path dir = FreshDir(
                    workDir / ("fixed-" + std::to_string(level) + "-" + std::to_string(seed)));
                std::string error;
                if (const auto run =
                        PlayLevel(settings, dir, level,
                                  RunSeed(static_cast<std::uint64_t>(seed), level), error)) {
                    log.Add({*run});
                } else {
                    log.Fail(error);
                }
                // The save is used for this single run only, so its folder is removed afterwards.
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            });
        }
    }
}

void AddEndlessTasks(const RunSettings& settings, int seeds, const std::filesystem::path& workDir,
                     RunLog& log, std::vector<std::function<void()>>& tasks) {
    RunSettings endless = settings;
    endless.infinity = true;
    for (int seed = 1; seed <= seeds; ++seed) {
        tasks.emplace_back([settings, endless, seed, workDir, &log] {
            const std::filesystem::path dir =
                FreshDir(workDir / ("endless-" + std::to_string(seed)));
            std::string error;
            // A fresh save's tutorial plays the first levels whatever is pressed: the player
            // gets through them before the endless road.
            for (int level = 1; level <= kTutorialLevels; ++level) {
                // The tutorial levels use the ordinary settings, and their results are dropped;
                // only a failure is logged, and it ends the task before the endless run.
                if (!PlayLevel(settings, dir, level,
                               RunSeed(static_cast<std::uint64_t>(seed), level), error)) {
                    log.Fail(error);
                    return;
                }
            }
            // The endless run continues on the same save and takes the plain seed: for seed 3 the
            // tutorial levels use 3001 and 3002, then this run uses 3.
            if (const auto run = PlayLevel(endless, dir, kTutorialLevels + 1,
                                           static_cast<std::uint64_t>(seed), error)) {
                log.Add({*run});
            } else {
                log.Fail(error);
            }
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
    }
}

}  // namespace balance
