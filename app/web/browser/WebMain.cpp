// The browser's program: the page's address gives the options, the browser's animation frame
// runs the frames, and the page gets the report and keeps the stored settings in IndexedDB.
#include <emscripten.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/web/StorageCopy.h"
#include "app/web/UrlArguments.h"
#include "app/web/browser/WebBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"

namespace {

// IDBFS, mounted and loaded by the page before main runs.
constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/content";
constexpr const char* kStoredFiles[] = {"/data/prefs.xml", "/data/save.json"};

std::unique_ptr<app::App> gApp;
std::unique_ptr<app::StorageCopy> gStorageCopy;
bool gBotRun = false;
std::string gLastEndScreen;
// The loop is over and the final save made: the frames wait for its copy into IndexedDB.
bool gFinishing = false;

// The page copies the data folder into IndexedDB (coalescing requests, showing a failure).
EM_JS(void, FlushStoredFiles, (), { Module.squadrunFlushStorage(); });
// How many of those copies have finished, and the latest one's error (empty when it held).
EM_JS(int, FinishedStorageCopies, (), { return Module.squadrunStorage.flushes; });
EM_JS(int, StorageCopying, (), { return Module.squadrunStorage.pending ? 1 : 0; });
EM_JS(void, ReadStorageError, (char* out, int size),
      { stringToUTF8(Module.squadrunStorage.error, out, size); });
// The page keeps the report as window.squadrunReport and tells its listeners.
EM_JS(void, PublishReport, (const char* json),
      { Module.squadrunPublishReport(UTF8ToString(json)); });
EM_JS(void, ShowStartFailure, (), { Module.squadrunStartFailed(); });

// What the stored files were at the last look: a write renames a new file into place.
struct Stamp {
    ino_t inode = 0;
    time_t modified = 0;
    off_t size = -1;
    bool operator==(const Stamp&) const = default;
};
Stamp gStamps[std::size(kStoredFiles)];

bool StoredFilesWritten() {
    bool written = false;
    for (std::size_t i = 0; i < std::size(kStoredFiles); ++i) {
        struct stat info {};
        Stamp now;
        if (stat(kStoredFiles[i], &info) == 0) {
            now = {info.st_ino, info.st_mtime, info.st_size};
        }
        written = written || !(now == gStamps[i]);
        gStamps[i] = now;
    }
    return written;
}

// Copies what was written, tells the save health how the copies went and retries a failed one.
void FlushWhenWritten() {
    char error[256] = {};
    ReadStorageError(error, sizeof error);
    const app::StorageCopy::PageState page{FinishedStorageCopies(), StorageCopying() != 0, error};
    gStorageCopy->Update(page, StoredFilesWritten(), app::StorageCopy::Clock::now());
}

// A player's run ends on an end screen: the report is published each time one opens. A bot's
// is published once its run is over and saved.
void PublishOnEndScreen() {
    if (gBotRun) {
        return;
    }
    const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
    const std::string name = top ? top->gameObject().name() : "";
    const bool endScreen = name == "WinPanel" || name == "FailPanel" || name == "InfinityFailPanel";
    if (endScreen && name != gLastEndScreen) {
        PublishReport(gApp->Report().c_str());
    }
    gLastEndScreen = endScreen ? name : "";
}

// The report goes out once the final copy has ended: it says whether the final save held.
void FinishWhenCopied() {
    FlushWhenWritten();
    const std::optional<bool> held = gStorageCopy->finalCopyHeld();
    if (!held) {
        return;
    }
    gApp->ConfirmFinalSave(*held);
    PublishReport(gApp->Report().c_str());
    emscripten_cancel_main_loop();
}

void Frame() {
    if (gFinishing) {
        FinishWhenCopied();
        return;
    }
    if (!gApp->Step()) {
        gApp->Finish();
        gFinishing = true;
        gStorageCopy->CopyFinal();
        return;
    }
    FlushWhenWritten();
    PublishOnEndScreen();
}

void SaveBeforeHiding() {
    if (gFinishing) {
        return;  // the final save is made and being copied
    }
    gApp->SaveProgress();
    FlushWhenWritten();
}

}  // namespace

extern "C" {

// The run so far, for the page (and its tests) at any time.
EMSCRIPTEN_KEEPALIVE const char* squadrun_report() {
    static std::string report;
    report = gApp ? gApp->Report() : "{}";
    return report.c_str();
}

// The browser's back button.
EMSCRIPTEN_KEEPALIVE void squadrun_back() {
    if (app::WebBackend* backend = app::WebBackend::Current()) {
        backend->QueueBack();
    }
}

}  // extern "C"

// argv[1] is the page's query string.
int main(int argc, char** argv) {
    std::vector<std::string> arguments = {"squadrun"};
    for (std::string& argument : app::UrlArguments(argc > 1 ? argv[1] : "")) {
        arguments.push_back(std::move(argument));
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    app::ParseResult parsed =
        app::ParseCommandLine(static_cast<int>(pointers.size()), pointers.data());
    if (parsed.exitCode) {
        ShowStartFailure();
        return *parsed.exitCode;
    }
    gBotRun = parsed.options.bot;
    parsed.options.dataDir = kDataDir;
    parsed.options.contentDir = kContentDir;
    engine::InitLogging(parsed.options.logLevel);
    gApp = std::make_unique<app::App>(std::move(parsed.options));
    if (!gApp->Boot()) {
        ShowStartFailure();
        return 1;
    }
    gStorageCopy = std::make_unique<app::StorageCopy>(gApp->saveHealth(), FlushStoredFiles);
    app::WebBackend::Current()->SetSuspendHandler(SaveBeforeHiding);
    FlushWhenWritten();
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}
