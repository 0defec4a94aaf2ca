/*
 * Plays through the options panel by tapping its buttons and checks three things together: what
 * the panel shows, what PlayerPrefs stores and what GameData holds. Opening the panel stops the
 * game's time and closing it starts it again, so the time scale is checked on the way.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "game/ui/OptionsPanel.h"
#include "game/ui/UIPanelManager.h"
#include "tests/app/ScreenScenario.h"

namespace app {
namespace options_scenario_test {

using engine::PlayerPrefs;
using game::GameData;

class OptionsScenarioTest : public test::ScreenScenarioTest {
protected:
    game::OptionsPanel& OpenOptions() {
        Tap(hud_->m_Btn_setting.Get());
        auto* options = test::Top<game::OptionsPanel>();
        EXPECT_NE(options, nullptr);
        return *options;
    }
    // Counts the music as well, so the tests compare it with a count taken just before a tap.
    int Voices() { return backend_.silentAudio().activeVoices(); }
};

TEST_F(OptionsScenarioTest, SwitchingSoundOffStoresItAndSilencesTheNextEffect) {
    Boot(1, 10'000);
    const int music = Voices();
    Tap(hud_->m_Btn_powerup.Get());
    EXPECT_EQ(Voices(), music + 1) << "a level bought plays its sound";
    // Lets the bought level's sound run out, since one ending between the later counts could hide
    // a new voice.
    Seconds(3.0);

    game::OptionsPanel& options = OpenOptions();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    ASSERT_TRUE(options.m_Btn_soundOn2->gameObject().activeSelf());
    Tap(options.m_Btn_soundOn2.Get());
    EXPECT_FALSE(options.m_Btn_soundOn2->gameObject().activeSelf());
    EXPECT_TRUE(options.m_Btn_soundOff2->gameObject().activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("IsSound"), 0);
    EXPECT_FALSE(GameData::IsSound);
    Tap(options.m_Btn_Close.Get());
    EXPECT_EQ(test::TopPanel(), "GamePanel") << "the closed panel leaves the stack";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);

    const int before = Voices();
    Tap(hud_->m_Btn_powerup.Get());
    // Shows that the second purchase went through, so the silence does not come from a tap that
    // did nothing.
    EXPECT_EQ(GameData::PowerLv, 2);
    EXPECT_EQ(Voices(), before) << "the next effect is silent";

    // On again, by its own button.
    Tap(OpenOptions().m_Btn_soundOff2.Get());
    EXPECT_EQ(PlayerPrefs::GetInt("IsSound"), 1);
    EXPECT_TRUE(GameData::IsSound);
}

TEST_F(OptionsScenarioTest, VibrationOffIsShownAsStoredAndStoredAgain) {
    // Has to be set before Boot, as the game reads its stored settings while starting.
    storedBeforeBoot_ = {{"IsVbOn", 0}};
    Boot(1);
    game::OptionsPanel& options = OpenOptions();
    EXPECT_TRUE(options.m_Btn_soundOff1->gameObject().activeSelf());
    EXPECT_FALSE(options.m_Btn_soundOn1->gameObject().activeSelf());
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(PlayerPrefs::GetInt("IsVbOn", -1), 0);
    EXPECT_FALSE(GameData::IsVbOn);
    // The buttons ending in 1 switch vibration, those ending in 2 switch sound.
    Tap(options.m_Btn_soundOff1.Get());
    EXPECT_EQ(PlayerPrefs::GetInt("IsVbOn"), 1);
    EXPECT_TRUE(GameData::IsVbOn);
    EXPECT_TRUE(options.m_Btn_soundOn1->gameObject().activeSelf());
}

TEST_F(OptionsScenarioTest, BackDuringARunReturnsToTheLobbyAndInTheLobbyOnlyCloses) {
    Boot(1);
    // With no run to leave, back acts like the close button: the panel goes and time runs again.
    Tap(OpenOptions().m_Btn_back.Get());
    EXPECT_EQ(test::TopPanel(), "GamePanel");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);

    StartFromLobby(false);
    Seconds(2.0);
    game::OptionsPanel& options = OpenOptions();
    Tap(options.m_Btn_back.Get());
    // The return to the lobby takes a while, and the disabled button keeps a second press from
    // starting it again.
    EXPECT_FALSE(options.m_Btn_back->interactable()) << "pressed once";
    UntilLobby();
    EXPECT_EQ(State(), game::GameState::gameReady);
    EXPECT_TRUE(hud_->group1->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    // A run that is left does not count as won.
    EXPECT_EQ(GameData::Level, 1);
}

}  // namespace options_scenario_test
}  // namespace app
