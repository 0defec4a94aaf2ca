/*
 * Drives the start screen from the first network check to the loading of the first level. Awake
 * picks the one live instance, creates the store object and wires the buttons; Start then runs
 * StartUp, which checks the network and the stored gold before setting up compliance. From there
 * control moves through store callbacks: the blacklist reply leads to CheckLoginState, which
 * resumes a session or calls login, and both paths end in ComplianceStartup. The start button
 * appears when OnCompliance receives a code that permits play. Update polls the store and ticks
 * the button countdowns, while the callbacks share the profile, the blacklist and the settings
 * path kept on the object.
 */
#include "game/services/TaptapManager.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/flow/NetworkTime.h"
#include "game/services/AppVersion.h"
#include "game/services/CloudSaveFile.h"
#include "game/services/TaptapText.h"
#include "game/ui/WidgetBinding.h"
#include "platform/store/StoreSettings.h"

namespace game {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Text;

TaptapManager* TaptapManager::instance = nullptr;

namespace {

// 1,048,576 bytes, the size limit handed to Download for the profile picture.
constexpr std::size_t kMaxAvatarBytes = 1u << 20;

void SetLabelText(const engine::Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) {
        t->SetText(value);
    }
}

// The button on the object itself, else the one named `child` below it.
Button* ButtonOf(GameObject* object, std::string_view child = {}) {
    // A null object or an absent child yields null, which the wiring in BindWidgets skips, so a
    // scene lacking one popup still gets its other buttons connected.
    if (object == nullptr) {
        return nullptr;
    }
    if (child.empty()) {
        return object->GetComponent<Button>();
    }
    GameObject* found = FindDescendant(*object, child);
    return found ? found->GetComponent<Button>() : nullptr;
}

}  // namespace

// Both are defined here because the header only forward-declares Sprite, and destroying the
// unique_ptr that holds one needs the complete type.
TaptapManager::TaptapManager() = default;
TaptapManager::~TaptapManager() = default;

void TaptapManager::Awake() {
    // A second copy destroys itself and returns before it creates a store or binds widgets, so its
    // store_ stays null. Start and Update therefore compare against instance before they touch
    // store_.
    if (instance != nullptr && instance != this) {
        runtime().Destroy(&gameObject());
        return;
    }
    instance = this;
    runtime().DontDestroyOnLoad(gameObject());
    const platform::StoreSettings& settings = platform::StoreConfig::settings();
    if (gameIdentifier.empty()) {
        gameIdentifier = settings.clientId;
    }
    // Has to happen before Start and Update run, as both reach store_ without a null check.
    store_ = platform::CreateStorePlatform(settings);
    BindWidgets();
}

void TaptapManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving manager, hence the
    // comparison.
    if (instance == this) {
        instance = nullptr;
    }
    store_.reset();
}

void TaptapManager::BindWidgets() {
    const GameObject& root = gameObject();
    head_icon = BindWidget<Image>(root, "head_icon");
    user_name = BindWidget<Text>(root, "user_name");
    taptap_login_btn = BindWidget<GameObject>(root, "taptap_login_btn");
    data_wrong_obj = BindWidget<GameObject>(root, "data_wrong_obj");
    data_wrong_obj_quit = BindWidget<GameObject>(root, "data_wrong_obj_quit");
    btn_start_obj = BindWidget<GameObject>(root, "btn_start_obj");
    btn_login_out_obj = BindWidget<GameObject>(root, "btn_login_out_obj");
    taptap_shiming_pop_obj = BindWidget<GameObject>(root, "taptap_shiming_pop_obj");
    no_net_panel = BindWidget<GameObject>(root, "no_net_panel");
    Txt_lv = BindWidget<Text>(root, "Txt_lv");
    taptap_download = BindWidget<GameObject>(root, "taptap_download");
    taptap_upload = BindWidget<GameObject>(root, "taptap_upload");
    local_game_save = BindWidget<Text>(root, "local_game_save");
    cloud_game_save = BindWidget<Text>(root, "cloud_game_save");
    local_game_save_time = BindWidget<Text>(root, "local_game_save_time");
    cloud_game_save_time = BindWidget<Text>(root, "cloud_game_save_time");
    cloud_btn_obj = BindWidget<GameObject>(root, "cloud_btn_obj");
    cloud_text_obj = BindWidget<GameObject>(root, "cloud_text_obj");
    settingUploadBtn = BindWidget<Button>(root, "settingUploadBtn");
    update_app_tips = BindWidget<GameObject>(root, "update_app_tips");
    blacklistTips = BindWidget<GameObject>(root, "blacklistTips");
    m_Txt_status = BindWidget<Text>(root, "m_Txt_status");

    // Connects a button to a member function and ignores null, so the lookups below can be passed
    // in unchecked.
    const auto wire = [this](Button* button, void (TaptapManager::*action)()) {
        if (button != nullptr) {
            button->onClick.AddListener(*this, action);
        }
    };
    const auto hide = [](const engine::Ref<GameObject>& popup) {
        if (Button* close = ButtonOf(popup.Get(), "m_Btn_close")) {
            // The reference is captured by copy because the listener outlives this call, and the
            // parameter is itself a reference.
            close->onClick.AddListener([popup] { SetShown(popup, false); });
        }
    };
    wire(ButtonOf(taptap_login_btn.Get()), &TaptapManager::login);
    wire(ButtonOf(btn_login_out_obj.Get()), &TaptapManager::logout);
    wire(ButtonOf(btn_start_obj.Get()), &TaptapManager::StartGame);
    wire(settingUploadBtn.Get(), &TaptapManager::save_game);
    wire(ButtonOf(taptap_download.Get()), &TaptapManager::get_current_user_gamesaves);
    // The delete button has no field of its own, so it is looked up by name here.
    wire(ButtonOf(FindDescendant(root, "m_Btn_delete")), &TaptapManager::delete_all_game_save);
    wire(ButtonOf(data_wrong_obj_quit.Get(), "m_Btn_quit"), &TaptapManager::Quit);
    wire(ButtonOf(blacklistTips.Get(), "m_Btn_quit"), &TaptapManager::Quit);
    // Retry runs the whole of StartUp again, so StartUp has to stay repeatable: it must reset what
    // an earlier attempt displayed or collected.
    wire(ButtonOf(no_net_panel.Get(), "m_Btn_retry"), &TaptapManager::StartUp);
    hide(update_app_tips);
    hide(taptap_shiming_pop_obj);
    hide(data_wrong_obj);
}

void TaptapManager::Start() {
    if (instance == this) {  // a duplicate is on its way out
        StartUp();
    }
}

void TaptapManager::Update() {
    if (instance != this) {
        return;
    }
    store_->Poll();
    const double now = engine::Time::unscaledTime();
    if (uploadCountdownAt_ && now >= *uploadCountdownAt_) {
        // Cleared before the call so the delayed refresh happens once. While it is set, the tick
        // below leaves the upload button alone.
        uploadCountdownAt_.reset();
        HandleUpdateUpLoad();
    }
    // The countdowns tick once a second and give the buttons back when their time has come.
    if (now >= nextCountdownTick_) {
        // The next tick is counted from now rather than from the missed deadline, so a long frame
        // causes one late tick and no burst: a tick due at 10.0 that runs at 10.4 sets the next to
        // 11.4.
        nextCountdownTick_ = now + 1.0;
        // An inactive button is the sign that a countdown is running. Buttons that are active, or
        // whose transfer is still in progress, are not refreshed.
        if (!uploading_ && !uploadCountdownAt_ && taptap_upload && !taptap_upload->activeSelf()) {
            HandleUpdateUpLoad();
        }
        if (!downloading_ && taptap_download && !taptap_download->activeSelf()) {
            HandleUpdateDownLoad();
        }
    }
}

void TaptapManager::StartUp() {
    SetLabelText(Txt_lv, "v" + std::string(kApplicationVersion));
    for (const engine::Ref<GameObject>& hidden :
         {btn_start_obj, taptap_shiming_pop_obj, data_wrong_obj, data_wrong_obj_quit,
          btn_login_out_obj, no_net_panel, update_app_tips, blacklistTips, cloud_btn_obj}) {
        SetShown(hidden, false);
    }
    SetShown(head_icon, false);
    SetShown(cloud_text_obj, true);
    // The blacklist reply appends to this list, so without the reset a retry would store the
    // entries twice.
    blacklist.clear();
    ShowLocalSave();

    // Everything that needs the store waits for this reply. On failure the chain stops at the
    // panel whose retry button starts it again.
    store_->CheckNetwork([this](platform::StoreReply<platform::StoreDone> reply) {
        if (!reply.ok()) {
            spdlog::error("start screen: the store cannot be reached ({}); no network",
                          reply.error);
            SetShown(no_net_panel, true);
            return;
        }
        const int gold = engine::PlayerPrefs::GetInt("GameGold");
        // A value equal to the ceiling still passes. Above it the method returns before compliance
        // is set up or sign-in begins, leaving the start button hidden and the quit panel showing.
        if (gold > cloud_save::kGoldCeiling) {
            spdlog::error("start screen: the stored gold {} is above {}; the data is wrong", gold,
                          cloud_save::kGoldCeiling);
            SetShown(data_wrong_obj_quit, true);
            return;
        }
        // ShowAvatar derives its own file location from this path, so it is set before sign-in can
        // fetch a picture.
        dll_local_path = runtime().settings().Path();
        // The callbacks are registered before the blacklist query below, because that query's
        // reply leads on to ComplianceStartup.
        store_->ComplianceInit(
            {gameIdentifier, useTimeLimit, usePaymentLimit, showSwitchAccount},
            [this](int code, const std::string&) { OnCompliance(code); },
            [this](const std::string& message) { OnComplianceException(message); });
        handle_cloud_version();
        handle_cloud_storage_blacklist();
    });
}

void TaptapManager::OnCompliance(int code) {
    // Stored before the switch, so complianceCode() also reports codes that change nothing on the
    // screen.
    complianceCode_ = code;
    switch (code) {
        case platform::compliance_code::kLoginSuccess:
            // Entering the game is reported for a successful login but not for the open alert,
            // although both reveal the start button.
            store_->ComplianceEnterGame();
            SetShown(btn_start_obj, true);
            break;
        case platform::compliance_code::kOpenAlert:
            SetShown(btn_start_obj, true);
            break;
        case platform::compliance_code::kExited:
        case platform::compliance_code::kTimeLimit:
            SetShown(btn_start_obj, false);
            break;
        case platform::compliance_code::kSwitchAccount:
            spdlog::info("code：1001");
            break;
        case platform::compliance_code::kRealNameStop:
            SetShown(taptap_shiming_pop_obj, true);
            break;
        default:
            break;
    }
}

void TaptapManager::OnComplianceException(const std::string& message) {
    spdlog::error("start screen: the compliance check failed: {}", message);
    // Reuses the no-network panel, so the player's way out of a failed compliance check is the
    // same retry through StartUp.
    SetShown(no_net_panel, true);
}

void TaptapManager::CheckLoginState() {
    store_->CurrentUser([this](platform::StoreReply<std::optional<platform::StoreUser>> reply) {
        if (!reply.ok()) {
            spdlog::error("start screen: signing in again failed: {}", reply.error);
            SetShown(taptap_login_btn, true);
            return;
        }
        // The reply carries an optional inside its value: a successful answer may still hold no
        // user. That case opens the login at once, whereas a failed request above merely shows the
        // button and waits for a click.
        if (!*reply.value) {
            SetShown(taptap_login_btn, true);
            login();
            return;
        }
        SetShown(taptap_login_btn, false);
        SetShown(head_icon, true);
        SetShown(btn_login_out_obj, true);
        get_user_info(true);
        update_cloud_game_save();
    });
}

void TaptapManager::login() {
    store_->Login([this](platform::StoreReply<platform::StoreUser> reply) {
        if (!reply.ok()) {
            spdlog::error("start screen: login failed: {}", reply.error);
            SetShown(taptap_login_btn, true);
            Status("登录失败");
            return;
        }
        spdlog::info("login sucess:{}", reply.value->name);
        userIdentifier = reply.value->objectId;
        store_->ComplianceStartup(useTapLogin, userIdentifier);
        SetShown(taptap_login_btn, false);
        SetShown(btn_login_out_obj, true);
        get_user_info(false);
        update_cloud_game_save();
    });
}

// Loads the profile, fills in the name and requests the avatar. With check set, as for a resumed
// session, it goes on to the blacklist test and starts compliance; login passes false because it
// has already started compliance itself.
void TaptapManager::get_user_info(bool check) {
    store_->FetchProfile([this, check](platform::StoreReply<platform::StoreProfile> reply) {
        if (!reply.ok()) {
            spdlog::error("start screen: the profile cannot be fetched: {}", reply.error);
            return;
        }
        profile = *reply.value;
        SetLabelText(user_name, "用户名:" + profile->name);
        if (!profile->avatar.empty()) {
            // The download is asynchronous and nothing below waits for it. If it fails, the error
            // is logged and sign-in carries on without the picture.
            store_->Download(profile->avatar, kMaxAvatarBytes,
                             [this](platform::StoreReply<std::string> image) {
                                 if (!image.ok()) {
                                     spdlog::error("start screen: the avatar cannot be fetched: {}",
                                                   image.error);
                                     return;
                                 }
                                 ShowAvatar(*image.value);
                             });
        }
        HandleUpdateUpLoad();
        if (!check) {
            return;
        }
        userIdentifier = profile->openid;
        // CheckLoginState runs from the blacklist reply, so by now the entries have been added, or
        // the list is empty after a failed fetch. The comparison is an exact string match on the
        // openid.
        if (std::find(blacklist.begin(), blacklist.end(), userIdentifier) != blacklist.end()) {
            spdlog::warn("start screen: this player is on the blacklist");
            SetShown(blacklistTips, true);
            // Leaving here skips ComplianceStartup, so this path requests no compliance result
            // that could reveal the start button.
            return;
        }
        store_->ComplianceStartup(useTapLogin, userIdentifier);
    });
}

// Goes through a file because LoadSprite takes a path. The bytes must first read as a PNG, so
// other data is turned away before anything is written. Each failure is logged and leaves the
// current avatar_ in place.
void TaptapManager::ShowAvatar(const std::string& bytes) {
    glm::ivec2 size{0};
    std::string error;
    if (!engine::ReadPngSize(bytes, size, error)) {
        spdlog::error("start screen: the avatar is not a picture: {}", error);
        return;
    }
    // The picture sits beside the settings file: "data/settings.bin" gives
    // "data/store-avatar.png". An empty settings path gives an empty result, which the next test
    // rejects without attempting a write.
    const std::filesystem::path file = dll_local_path.empty()
                                           ? std::filesystem::path()
                                           : dll_local_path.parent_path() / "store-avatar.png";
    if (file.empty() || !engine::WriteFileAtomically(file, bytes, &error)) {
        spdlog::error("start screen: the avatar cannot be kept: {}", error);
        return;
    }
    std::unique_ptr<engine::Sprite> sprite = engine::LoadSprite(file, "store-avatar", error);
    if (!sprite) {
        spdlog::error("start screen: the avatar cannot be loaded: {}", error);
        return;
    }
    if (Image* icon = head_icon.Get()) {
        icon->SetSprite(sprite.get());
        icon->gameObject().SetActive(true);
    }
    // The old sprite is released here, after the icon has been given the new one. Moving this
    // above SetSprite would empty the local pointer and leave the icon with null.
    avatar_ = std::move(sprite);
}

void TaptapManager::logout() {
    store_->Logout();
    store_->ComplianceLogout();
    // The profile and the cached save list belong to the account that is leaving; dropping them
    // keeps the next player from being shown them.
    profile.reset();
    collection.reset();
    SetShown(taptap_login_btn, true);
    SetShown(btn_login_out_obj, false);
    // Play needs a new compliance result after signing out, so the button stays hidden until
    // OnCompliance shows it again.
    SetShown(btn_start_obj, false);
    SetShown(head_icon, false);
    SetLabelText(user_name, "");
}

void TaptapManager::handle_cloud_version() {
    store_->QueryObjects(
        "Version", [this](platform::StoreReply<std::vector<platform::StorageObject>> reply) {
            if (!reply.ok()) {
                spdlog::error("start screen: the newest version cannot be asked: {}", reply.error);
                return;
            }
            // The first object's itemId is taken as the newest version. An empty reply becomes an
            // empty string, which is not logged and does not open the update popup; text that
            // fails to parse is logged and does not open it either.
            const std::string newest = reply.value->empty() ? "" : reply.value->front().itemId;
            if (!newest.empty() && !taptap_text::ParseVersion(newest)) {
                spdlog::error("start screen: the newest version \"{}\" is not a version", newest);
            }
            if (taptap_text::IsNewerVersion(kApplicationVersion, newest)) {
                SetShown(update_app_tips, true);
            }
        });
}

void TaptapManager::handle_cloud_storage_blacklist() {
    store_->QueryObjects(
        "blacklist", [this](platform::StoreReply<std::vector<platform::StorageObject>> reply) {
            if (!reply.ok()) {
                spdlog::error("start screen: the blacklist cannot be fetched: {}", reply.error);
            } else {
                for (const platform::StorageObject& object : *reply.value) {
                    blacklist.push_back(object.itemId);
                }
            }
            // Runs after success and failure alike, since this call is what carries the start-up
            // chain on to sign-in.
            CheckLoginState();
        });
}

void TaptapManager::StartGame() {
    // Only the children are switched off. The object itself stays active, because it carries this
    // component and was marked to survive the scene load.
    for (engine::Transform* child : transform().children()) {
        child->gameObject().SetActive(false);
    }
    runtime().LoadSceneAsync("Level1");
}

void TaptapManager::Quit() {
    runtime().Quit();
}

std::string TaptapManager::number_string_convert(double number) {
    return taptap_text::NumberText(number);
}

std::int64_t TaptapManager::GetTimeStamp() {
    const auto milliseconds =
        NTP::NetworkTime::GetInstance().GetCurrentTime().time_since_epoch().count();
    // With the default rounding mode, 1500 ms gives 2 and 2500 ms also gives 2.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(milliseconds) / 1000.0));
}

void TaptapManager::Status(const std::string& text) {
    SetLabelText(m_Txt_status, text);
}

}  // namespace game
