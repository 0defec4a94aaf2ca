// The start screen's cloud save: upload, download, deletion and the two throttles.
#include <ctime>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveStorage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/services/CloudSaveFile.h"
#include "game/services/TaptapManager.h"
#include "game/services/TaptapText.h"
#include "game/ui/WidgetBinding.h"

namespace game {

using engine::PlayerPrefs;
using platform::GameSave;
using platform::StoreReply;

namespace {

// Shared by the upload and download clicks, which keep separate times of their last accepted click
// (gap2 and gap).
constexpr double kClickDebounceSeconds = 0.35;
constexpr double kCountdownDelaySeconds = 0.8;
constexpr std::int64_t kPlayedTime = 60000;

// Does nothing when the widget is not there, so callers need not check their references.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

std::string LocalTimeText(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

// On equal times the later entry wins: times 10, 20, 20 pick the third. An upload is appended to
// the list, so it beats an older entry with the same time. Returns null for an empty list. The
// pointer goes into the vector and must not be used after the vector changes.
const GameSave* TaptapManager::Newest(const std::vector<GameSave>& saves) {
    const GameSave* newest = nullptr;
    for (const GameSave& save : saves) {
        if (newest == nullptr || save.modifiedAt >= newest->modifiedAt) {
            newest = &save;
        }
    }
    return newest;
}

void TaptapManager::ShowLocalSave() {
    SetText(local_game_save,
            "本地存档 MAXLEVEL:" + std::to_string(PlayerPrefs::GetInt("MAXLEVEL")));
}

void TaptapManager::ShowCloudSave(const GameSave& save) {
    SetText(cloud_game_save, "云存档 " + save.summary + " " + LocalTimeText(save.modifiedAt));
}

// Lists the cloud saves, shows the newest one and then fetches its file in Upgrade mode, which
// takes over only the upload throttle and leaves the player's progress alone.
void TaptapManager::update_cloud_game_save() {
    store_->GetGameSaves([this](StoreReply<std::vector<GameSave>> reply) {
        if (!reply.ok()) {
            spdlog::error("start screen: the cloud saves cannot be listed: {}", reply.error);
            return;
        }
        // An empty list is kept as well, and get_current_user_gamesaves then uses it without
        // asking the store again.
        collection = std::move(*reply.value);
        const GameSave* newest = Newest(*collection);
        if (newest == nullptr) {
            return;
        }
        SetShown(cloud_btn_obj, true);
        SetShown(cloud_text_obj, false);
        ShowCloudSave(*newest);
        HandleUpdateDownLoad();
        DownloadFile(*newest, DownloadMode::Upgrade);
    });
}

// Flushes the stored settings, reads the file back and sends its bytes. Each failure, local or
// from the store, ends in `failed`, which brings the upload button back; success leaves it hidden
// because the throttle begins.
void TaptapManager::save_game() {
    if (!profile) {
        spdlog::info("profile==null");
        return;
    }
    const double now = engine::Time::unscaledTime();
    // After a click accepted at 10.00 s, one at 10.20 s is dropped and one at 10.40 s passes,
    // unless an upload is still running. Dropped clicks do not move gap2.
    if (now - gap2 < kClickDebounceSeconds || uploading_) {
        return;
    }
    gap2 = now;
    SetShown(taptap_upload, false);
    // Copied into the reply handler below, so it may capture only `this` and no locals of this
    // call.
    const auto failed = [this](const std::string& why) {
        spdlog::error("start screen: the upload failed: {}", why);
        uploading_ = false;
        SetShown(taptap_upload, true);
        Status("上传失败");
    };
    // The file must hold every change before it is sent.
    if (!PlayerPrefs::Save()) {
        failed("the stored settings cannot be written");
        return;
    }
    const engine::StoredFileRead file = engine::ReadStoredFile(dll_local_path);
    if (file.status != engine::StoredFileRead::Status::Read) {
        failed(file.status == engine::StoredFileRead::Status::Missing
                   ? "nothing has been stored yet"
                   : file.error);
        return;
    }
    platform::GameSaveUpload upload;
    upload.name = profile->name;
    upload.summary = "MAXLEVEL:" + std::to_string(PlayerPrefs::GetInt("MAXLEVEL"));
    upload.modifiedAt = GetTimeStamp();
    upload.playedTime = kPlayedTime;
    upload.file = file.bytes;
    // Set only after the local steps have succeeded. From here until the reply it blocks a second
    // upload, however long the request takes.
    uploading_ = true;
    if (engine::Button* button = settingUploadBtn.Get()) {
        button->SetInteractable(false);
    }
    store_->SaveGame(std::move(upload), [this, failed](StoreReply<GameSave> reply) {
        // Enabled again before the result is looked at, so that both outcomes free the button.
        if (engine::Button* button = settingUploadBtn.Get()) {
            button->SetInteractable(true);
        }
        if (!reply.ok()) {
            failed(reply.error);
            return;
        }
        uploading_ = false;
        // The throttle starts only once the store holds the save.
        PlayerPrefs::SetString("UPLOAD_NEXT_TIME",
                               std::to_string(GetTimeStamp() + cloud_save::kUploadWaitSeconds));
        if (!PlayerPrefs::Save()) {
            spdlog::error("start screen: the upload time cannot be stored");
            Status("上传成功，但本地存档保存失败");
        } else {
            Status("上传成功");
        }
        // There is no list yet if none was fetched or the last deletion cleared it. One is created
        // so that a following download finds this save.
        if (!collection) {
            collection.emplace();
        }
        collection->push_back(*reply.value);
        SetShown(cloud_btn_obj, true);
        SetShown(cloud_text_obj, false);
        ShowCloudSave(*reply.value);
        HandleUpdateDownLoad();
        // Sets the moment for the upload countdown 0.8 s from now, on the unscaled clock.
        uploadCountdownAt_ = engine::Time::unscaledTime() + kCountdownDelaySeconds;
    });
}

// Restores the newest cloud save, from the list already held when there is one, else after
// fetching it. An empty list ends quietly with no download.
void TaptapManager::get_current_user_gamesaves() {
    const double now = engine::Time::unscaledTime();
    if (now - gap < kClickDebounceSeconds || downloading_) {
        return;
    }
    gap = now;
    if (collection) {
        if (const GameSave* newest = Newest(*collection)) {
            DownloadFile(*newest, DownloadMode::Settings);
        }
        return;
    }
    downloading_ = true;
    store_->GetGameSaves([this](StoreReply<std::vector<GameSave>> reply) {
        // Cleared for the listing alone; DownloadFile sets it again for the file itself. Without
        // this an error or an empty list would block later clicks.
        downloading_ = false;
        if (!reply.ok()) {
            spdlog::error("start screen: the cloud saves cannot be listed: {}", reply.error);
            Status("下载失败");
            return;
        }
        collection = std::move(*reply.value);
        if (const GameSave* newest = Newest(*collection)) {
            DownloadFile(*newest, DownloadMode::Settings);
        }
    });
}

// Settings is the player's own request: it sets downloading_ and reports failures on screen.
// Upgrade runs in the background, only logs failures and leaves the flag alone, so its reply
// cannot mark a player's download as finished.
void TaptapManager::DownloadFile(const GameSave& save, DownloadMode mode) {
    if (mode == DownloadMode::Settings) {
        downloading_ = true;
    }
    store_->Download(
        save.url, cloud_save::kMaxFileBytes, [this, mode](StoreReply<std::string> reply) {
            if (mode == DownloadMode::Settings) {
                downloading_ = false;
            }
            if (!reply.ok()) {
                spdlog::error("start screen: the cloud save cannot be downloaded: {}", reply.error);
                if (mode == DownloadMode::Settings) {
                    Status("下载失败");
                }
                return;
            }
            // The mode was captured with the request, so each reply is applied in the way it was
            // asked for, even when two downloads overlap.
            if (mode == DownloadMode::Upgrade) {
                ApplyUpgrade(*reply.value);
            } else {
                ApplySettings(*reply.value);
            }
        });
}

// Takes only the upload time from the checked file, so the wait that was saved with the cloud copy
// holds here too. Everything else in the file is ignored.
void TaptapManager::ApplyUpgrade(const std::string& bytes) {
    std::string error;
    const std::optional<engine::SettingsDocument> document = cloud_save::Check(bytes, &error);
    if (!document) {
        spdlog::error("start screen: the cloud save is refused: {}", error);
        return;
    }
    if (const auto next = cloud_save::UploadNextTime(*document, GetTimeStamp())) {
        PlayerPrefs::SetString("UPLOAD_NEXT_TIME", *next);
        if (!PlayerPrefs::Save()) {
            spdlog::error("start screen: the upload time cannot be stored");
        }
    }
    // Runs even when the file had no usable time, since the stored one still decides whether the
    // upload button shows.
    HandleUpdateUpLoad();
    // Reached only once the file has passed Check, so a refused file does not enable the download
    // button.
    if (engine::GameObject* download = taptap_download.Get()) {
        if (engine::Button* button = download->GetComponent<engine::Button>()) {
            button->SetInteractable(true);
        }
    }
}

// Nothing is stored until Check has accepted the whole file; a refused one shows the data-error
// widget and keeps local progress as it was.
void TaptapManager::ApplySettings(const std::string& bytes) {
    std::string error;
    const std::optional<engine::SettingsDocument> document = cloud_save::Check(bytes, &error);
    if (!document) {
        spdlog::error("start screen: the cloud save is refused: {}", error);
        SetShown(data_wrong_obj, true);
        Status("云存档数据错误");
        return;
    }
    SetShown(taptap_download, false);
    const std::int64_t next = GetTimeStamp() + cloud_save::kDownloadWaitSeconds;
    // Merge skips this key, so the file cannot replace the new wait, and the single Save below
    // writes it together with the restored values.
    PlayerPrefs::SetString("DOWNLOAD_NEXT_TIME", std::to_string(next));
    const int written = cloud_save::Merge(*document);
    // A failed write changes only the message. The steps below still run, because the merged
    // values are already set.
    if (!PlayerPrefs::Save()) {
        spdlog::error("start screen: the downloaded save cannot be stored");
        Status("下载的存档保存失败");
    } else {
        spdlog::info("start screen: restored {} keys from the cloud save", written);
        Status("下载成功");
    }
    // The progress record follows the restored keys, so that no later save writes old values.
    GameData::InitDefault();
    // The wait has just begun, so the full 129600 s is shown without reading the time back.
    SetText(local_game_save_time, taptap_text::Countdown(cloud_save::kDownloadWaitSeconds));
    ShowLocalSave();
    // Merge may have brought in the file's own "UPLOAD_NEXT_TIME", so the upload button is worked
    // out again.
    HandleUpdateUpLoad();
}

// Fetches a new list instead of using `collection`, which may hold only the save uploaded last.
void TaptapManager::delete_all_game_save() {
    store_->GetGameSaves([this](StoreReply<std::vector<GameSave>> reply) {
        if (!reply.ok()) {
            spdlog::error("start screen: the cloud saves cannot be listed: {}", reply.error);
            Status("删除失败");
            return;
        }
        DeleteSaves(std::move(*reply.value), 0);
    });
}

// Deletes one save per call and continues from the reply, so requests never overlap. Two saves run
// with next 0 and 1, and the call with 2 finishes. An empty list finishes at once and also reports
// success.
void TaptapManager::DeleteSaves(std::vector<GameSave> saves, std::size_t next) {
    if (next == saves.size()) {
        collection.reset();
        SetText(cloud_game_save, "空");
        SetShown(cloud_btn_obj, false);
        SetShown(cloud_text_obj, true);
        Status("云存档已删除");
        return;
    }
    // Copied out first because the same call moves `saves` into the handler, and the order in
    // which arguments are evaluated is not fixed.
    const std::string id = saves[next].objectId;
    store_->DeleteGameSave(
        id, [this, saves = std::move(saves), next](StoreReply<platform::StoreDone> reply) mutable {
            if (!reply.ok()) {
                spdlog::error("start screen: a cloud save cannot be deleted: {}", reply.error);
                // Earlier saves in the list may be gone by now, so the held list is dropped and
                // the next download asks the store again.
                collection.reset();
                Status("删除失败");
                return;
            }
            DeleteSaves(std::move(saves), next + 1);
        });
}

// Shows the upload button or the remaining wait. With now 1000 and a stored time of 4600 the
// button hides and 3600 s is counted down; at 4600 exactly it shows again. The upload wait appears
// in cloud_game_save_time, the download wait in local_game_save_time.
void TaptapManager::HandleUpdateUpLoad() {
    const std::int64_t now = GetTimeStamp();
    const std::string text = PlayerPrefs::GetString("UPLOAD_NEXT_TIME");
    const std::optional<std::int64_t> next =
        cloud_save::ReadNextTime("UPLOAD_NEXT_TIME", text, now, cloud_save::kUploadWaitSeconds);
    // An unreadable time or one more than 30 hours ahead also ends up here, so a bad value cannot
    // keep the button hidden.
    if (!next) {
        SetShown(taptap_upload, true);
        SetText(cloud_game_save_time, "");
        return;
    }
    spdlog::debug("UPLOAD_NEXT_TIME:{}", text);
    spdlog::debug("next_time:{}", *next);
    spdlog::debug("now_time:{}", now);
    if (now < *next) {
        SetShown(taptap_upload, false);
        SetText(cloud_game_save_time, taptap_text::Countdown(*next - now));
    } else {
        SetShown(taptap_upload, true);
        SetText(cloud_game_save_time, "");
    }
}

// The download counterpart, with a limit of 36 hours. A missing, bad or past time takes the same
// branch and shows the button with an empty label.
void TaptapManager::HandleUpdateDownLoad() {
    const std::int64_t now = GetTimeStamp();
    const std::optional<std::int64_t> next =
        cloud_save::ReadNextTime("DOWNLOAD_NEXT_TIME", PlayerPrefs::GetString("DOWNLOAD_NEXT_TIME"),
                                 now, cloud_save::kDownloadWaitSeconds);
    if (next && now < *next) {
        SetShown(taptap_download, false);
        SetText(local_game_save_time, taptap_text::Countdown(*next - now));
    } else {
        SetShown(taptap_download, true);
        SetText(local_game_save_time, "");
    }
}

}  // namespace game
