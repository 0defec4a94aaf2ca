#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/store/StorePlatform.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

// The start screen: signs the player in with the store account, runs the play-time compliance
// check that decides whether the start button shows, warns about a newer version, and uploads
// the stored-settings file to the player's cloud save slot or restores it from there, each
// throttled by a stored next-allowed time. One instance, kept across scene loads; its screen
// (the children of its object) is hidden when the game starts.
class TaptapManager final : public engine::Component {
public:
    static TaptapManager* instance;

    // Screen widgets, bound by object name below this object.
    engine::Ref<engine::Image> head_icon;
    engine::Ref<engine::Text> user_name;
    engine::Ref<engine::GameObject> taptap_login_btn;
    engine::Ref<engine::GameObject> data_wrong_obj;
    engine::Ref<engine::GameObject> data_wrong_obj_quit;
    engine::Ref<engine::GameObject> btn_start_obj;
    engine::Ref<engine::GameObject> btn_login_out_obj;
    engine::Ref<engine::GameObject> taptap_shiming_pop_obj;
    engine::Ref<engine::GameObject> no_net_panel;
    engine::Ref<engine::Text> Txt_lv;
    engine::Ref<engine::GameObject> taptap_download;
    engine::Ref<engine::GameObject> taptap_upload;
    engine::Ref<engine::Text> local_game_save;
    engine::Ref<engine::Text> cloud_game_save;
    engine::Ref<engine::Text> local_game_save_time;
    engine::Ref<engine::Text> cloud_game_save_time;
    engine::Ref<engine::GameObject> cloud_btn_obj;
    engine::Ref<engine::GameObject> cloud_text_obj;
    engine::Ref<engine::Button> settingUploadBtn;
    // A line telling the player how the last cloud action went.
    engine::Ref<engine::Text> m_Txt_status;

    // Real time of the last download and upload click, for the debounce.
    double gap = -1e9;
    double gap2 = -1e9;

    // Options of the compliance kit (scene data); an empty identifier means the client id.
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = true;
    bool showSwitchAccount = false;

    // The player's cloud saves, cached after the first fetch.
    std::optional<std::vector<platform::GameSave>> collection;
    engine::Ref<engine::GameObject> update_app_tips;
    std::optional<platform::StoreProfile> profile;
    bool useTapLogin = true;
    std::string userIdentifier;
    std::vector<std::string> blacklist;
    engine::Ref<engine::GameObject> blacklistTips;
    // The stored-settings file.
    std::filesystem::path dll_local_path;

    TaptapManager();
    ~TaptapManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void login();
    void logout();
    void save_game();
    void get_current_user_gamesaves();
    void delete_all_game_save();
    void handle_cloud_version();
    void handle_cloud_storage_blacklist();
    void HandleUpdateUpLoad();
    void StartGame();
    void Quit();
    static std::string number_string_convert(double number);

    // Seconds since 1970 by the network-corrected clock (the device clock until a time server
    // answered), rounded to the nearest (halves to even).
    static std::int64_t GetTimeStamp();
    // The last compliance result code; none until one came.
    std::optional<int> complianceCode() const { return complianceCode_; }

private:
    enum class DownloadMode { Upgrade, Settings };

    void BindWidgets();
    void StartUp();
    void CheckLoginState();
    void get_user_info(bool check);
    void OnCompliance(int code);
    void OnComplianceException(const std::string& message);
    void update_cloud_game_save();
    void DownloadFile(const platform::GameSave& save, DownloadMode mode);
    void ApplyUpgrade(const std::string& bytes);
    void ApplySettings(const std::string& bytes);
    void ShowAvatar(const std::string& bytes);
    void DeleteSaves(std::vector<platform::GameSave> saves, std::size_t next);
    void HandleUpdateDownLoad();
    void ShowCloudSave(const platform::GameSave& save);
    void ShowLocalSave();
    void Status(const std::string& text);
    // The newest save by modification time, the last one on a tie.
    static const platform::GameSave* Newest(const std::vector<platform::GameSave>& saves);

    std::unique_ptr<platform::StorePlatform> store_;
    std::unique_ptr<engine::Sprite> avatar_;
    std::optional<int> complianceCode_;
    bool uploading_ = false;
    bool downloading_ = false;
    // Real time at which the upload countdown first shows after an upload.
    std::optional<double> uploadCountdownAt_;
    double nextCountdownTick_ = 0.0;
};

}  // namespace game
