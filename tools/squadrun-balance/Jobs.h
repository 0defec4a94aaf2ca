#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "RunPlayer.h"

namespace balance {

// Runs every task on `threads` worker threads, each task once, and returns when all are done.
void RunInParallel(const std::vector<std::function<void()>>& tasks, int threads);

// The seed a run of `level` gets in the balance seed `seed`: each level of a campaign plays
// differently, and the same pair always plays the same.
std::uint64_t RunSeed(std::uint64_t seed, int level);

// Collects the runs of many jobs from many threads.
class RunLog {
public:
    void Add(std::vector<RunResult> runs);
    void Fail(std::string error);
    std::vector<RunResult> runs() const;
    std::vector<std::string> errors() const;

private:
    mutable std::mutex mutex_;
    std::vector<RunResult> runs_;
    std::vector<std::string> errors_;
};

// One task per seed: a fresh save in workDir/campaign-SEED plays levels first..last in order,
// buying upgrades before each level as a player would. A lost level is not replayed: the
// campaign goes on with the next one, as if the player had passed it on a later try.
void AddCampaignTasks(const RunSettings& settings, int first, int last, int seeds,
                      const std::filesystem::path& workDir, RunLog& log,
                      std::vector<std::function<void()>>& tasks);

// One task per level and seed: each run starts from a fresh save with the settings' upgrades.
void AddFixedTasks(const RunSettings& settings, int first, int last, int seeds,
                   const std::filesystem::path& workDir, RunLog& log,
                   std::vector<std::function<void()>>& tasks);

// One task per seed: a fresh save plays the tutorial's levels, then one endless run as long as
// the settings allow.
void AddEndlessTasks(const RunSettings& settings, int seeds, const std::filesystem::path& workDir,
                     RunLog& log, std::vector<std::function<void()>>& tasks);

}  // namespace balance
