#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SourceTree.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/StoredSettings.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "game/data/Tables.h"
#include "game/flow/GameTable.h"
#include "game/services/TaptapManager.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"
#include "platform/store/StoreSettings.h"
#include "support/TempDir.h"

namespace store_test {

// The real game headless, booted into the start screen against a store, and driven through the
// screen's buttons with a finger.
class StartScreenTest : public testing::Test {
protected:
    void TearDown() override {
        runtime_.reset();
        game::UIPanelManager::ResetForTests();
        game::GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
        platform::StoreConfig::Configure({});
    }

    // Opens the player's storage; `prepare` may store keys before the screen starts.
    void Boot(const platform::StoreSettings& settings, const std::function<void()>& prepare = {}) {
        platform::StoreConfig::Configure(settings);
        engine::Backend::SetCurrent(&backend_);
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(data_.path());
        if (prepare) {
            prepare();
            ASSERT_TRUE(engine::PlayerPrefs::Save());
        }
        std::string error;
        ASSERT_TRUE(game::SetUpContent(engine::SourceTree() / "content", tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_, game::kStartScreenScene));
        for (int i = 0; i < 10 && !screen(); ++i) {
            Frame();
        }
        ASSERT_NE(screen(), nullptr);
    }

    game::TaptapManager* screen() const { return game::TaptapManager::instance; }

    void Frame() { runtime_->Frame(engine::HeadlessBackend::kFrameDelta); }
    // Frames (with a little real time for the store's answers) until `done` holds, for at most
    // `seconds` of real time.
    bool Until(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        return true;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    template <class T>
    static bool Shown(const engine::Ref<T>& widget) {
        return widget && widget->gameObject().activeInHierarchy();
    }
    // Signed in, with the profile and the compliance answer in.
    bool UntilSignedIn() {
        return Until([this] { return screen()->profile && screen()->complianceCode(); });
    }

    // Taps the middle of the widget: down for a frame, then up.
    void Tap(const engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->gameObject().activeInHierarchy()) << widget->gameObject().name();
        const auto corners =
            widget->gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        const glm::vec2 finger{(corners[0].x + corners[2].x) * 0.5f,
                               (corners[0].y + corners[2].y) * 0.5f};
        runtime_->input().PointerDown(finger);
        Frame();
        runtime_->input().PointerUp(finger);
        Frame();
    }
    void Tap(const engine::Ref<engine::GameObject>& object) {
        ASSERT_TRUE(object);
        Tap(object->GetComponent<engine::Button>());
    }
    // A button by object name anywhere on the screen.
    engine::Button* ButtonNamed(const char* name) const {
        engine::GameObject* found = game::FindDescendant(screen()->gameObject(), name);
        return found ? found->GetComponent<engine::Button>() : nullptr;
    }
    std::filesystem::path PrefsFile() const { return data_.path() / "prefs.xml"; }

    test_support::TempDir data_;
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;
};

}  // namespace store_test
