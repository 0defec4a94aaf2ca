/*
 * Checks the hand-placed gate, whose settings become a sign, label and look when it starts, and a
 * change of squad size when the leader touches it. Gate() writes the settings and runs one frame
 * so that they take effect. Most tests then pass the leader probe to OnTriggerEnter, while the
 * last one lets physics make the contact. Effects are counted among the road's children, and the
 * squad size is read from the shared player controller.
 */
#include "game/track/DoorTool.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/data/GameData.h"
#include "game/track/DoorPanel.h"
#include "game/track/TrackPieceFixture.h"

namespace game::test {
namespace door_tool_test {

// Compares all four channels with no tolerance, because the colours are expected to be taken over
// unchanged and not computed.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Remembers the squad size at the moment its object is hidden.
class SizeWhenHidden final : public engine::Component {
public:
    void OnDisable() override {
        // Without a player controller there is no size to read, and seen keeps its earlier value.
        if (const PlayerController* const squad = PlayerController::Instance()) {
            seen = squad->playerTeamHp();
        }
    }
    // A value of -1 means that no size was recorded, since no squad can have that size.
    int seen = -1;
};

// The panel tint Track/Door is made with.
constexpr engine::Color kTemplatePanel{1.f, 1.f, 1.f, 0.8f};

class DoorToolTest : public TrackPieceTest {
protected:
    // A hand-placed gate with its template settings, started.
    DoorTool& Gate(int customType, int customNum, std::string_view templateType = "+") {
        engine::GameObject& object = Place("Track/Door", glm::vec3(1.6f, 0.f, 20.f));
        DoorTool& gate = *object.GetComponent<DoorTool>();
        // The settings must be in place before the frame below, in which the gate starts and turns
        // them into its sign and look.
        gate.customType = customType;
        gate.customNum = customNum;
        gate.curType = std::string(templateType);
        Frames(1);
        return gate;
    }

    // Pass effects parked on the road and still out of the pool.
    int LiveEffects(std::string_view name) const {
        int count = 0;
        for (const engine::Transform* child : RoadTransform().children()) {
            if (child->gameObject().name() == name && child->gameObject().activeSelf()) {
                ++count;
            }
        }
        return count;
    }

    static engine::Transform& RoadTransform() { return RoadManager::Instance().transform(); }
};

TEST_F(DoorToolTest, TemplateSettingsPickSignTextureAndGlow) {
    struct Case {
        int customType;
        int customNum;
        const char* templateType;
        const char* label;
        const char* texture;
        engine::Color glow;
        engine::Color panel;
    };
    // Types 0 to 3 replace the template's sign with +, -, X and ÷, which is why the first four
    // rows can all start from "+". The 9 stands for a value outside that range.
    const Case cases[] = {
        {0, 3, "+", "+3", "add", DoorLook::kGreen, DoorLook::kAddPanel},
        {1, 4, "+", "-4", "reduce", DoorLook::kRed, DoorLook::kReducePanel},
        {2, 2, "+", "X2", "add", DoorLook::kGreen, DoorLook::kAddPanel},
        {3, 2, "+", "÷2", "reduce", DoorLook::kRed, DoorLook::kReducePanel},
        // Other values keep the sign the template wrote; "?" keeps the template's panel.
        {9, 5, "-", "-5", "reduce", DoorLook::kRed, DoorLook::kReducePanel},
        {9, 1, "?", "?1", "add", DoorLook::kGreen, kTemplatePanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DoorTool& gate = Gate(c.customType, c.customNum, c.templateType);
        EXPECT_EQ(gate.textNum->text(), c.label);
        EXPECT_EQ(gate.doorcolor->texture, c.texture);
        EXPECT_TRUE(SameColor(gate.ps->startColor, c.glow));
        EXPECT_TRUE(SameColor(gate.doorcolor->GetColor(), c.panel));
        EXPECT_TRUE(gate.ps->isPlaying());
        EXPECT_EQ(gate.curNum, c.customNum);
        EXPECT_TRUE(gate.gameObject().GetComponent<engine::BoxCollider>()->enabled());
    }
}

TEST_F(DoorToolTest, LeaderThroughGateAppliesItsOperationWithAPulse) {
    GameData::IsVbOn = true;
    SetSquadSize(5);
    // Type 2 with number 2 is an X2 gate, so the squad goes from 5 to 10.
    DoorTool& gate = Gate(2, 2);
    // Emptied just before the touch, so the comparison below allows exactly one pulse and nothing
    // left over from the setup.
    backend.recordedHaptics().Clear();
    gate.OnTriggerEnter(*leaderProbe);
    EXPECT_EQ(squad->playerTeamHp(), 10);
    EXPECT_FALSE(gate.gameObject().activeSelf());
    EXPECT_EQ(backend.recordedHaptics().played(),
              std::vector<engine::HapticType>{engine::HapticType::kSuccess});
}

TEST_F(DoorToolTest, PassEffectFollowsTheSignAndGoesBackToThePool) {
    struct Case {
        int customType;
        const char* effect;
        const char* other;
    };
    // The two growing signs share one effect and the two shrinking signs share the other. Both are
    // counted, so playing the wrong one or both at once would fail.
    const Case cases[] = {{0, "VerticalEmbers", "VerticalEmbers2"},
                          {2, "VerticalEmbers", "VerticalEmbers2"},
                          {1, "VerticalEmbers2", "VerticalEmbers"},
                          {3, "VerticalEmbers2", "VerticalEmbers"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customType);
        // Twelve members survive both shrinking gates: 12 - 2 = 10 and 12 ÷ 2 = 6.
        SetSquadSize(12);
        DoorTool& gate = Gate(c.customType, 2);
        gate.OnTriggerEnter(*leaderProbe);
        EXPECT_EQ(LiveEffects(c.effect), 1);
        EXPECT_EQ(LiveEffects(c.other), 0);
        // Long enough for the effect to be put away. This also keeps it out of the next row's
        // count, which expects exactly one.
        Seconds(2.2);
        EXPECT_EQ(LiveEffects(c.effect), 0);
    }
}

TEST_F(DoorToolTest, PartnerIsHiddenBeforeTheOperation) {
    SetSquadSize(4);
    DoorTool& gate = Gate(0, 6);
    engine::GameObject& partner = Place("Track/Door", glm::vec3(-1.6f, 0.f, 20.f));
    auto* const watch = partner.AddComponent<SizeWhenHidden>();
    gate.nearObj = &partner;
    gate.OnTriggerEnter(*leaderProbe);
    EXPECT_FALSE(partner.activeSelf());
    // The partner saw a squad of 4 when it was hidden, before the +6 made it 10. Applying the
    // operation first would have recorded 10.
    EXPECT_EQ(watch->seen, 4);
    EXPECT_EQ(squad->playerTeamHp(), 10);
}

TEST_F(DoorToolTest, SpentGateEmptySquadAndOtherContactsChangeNothing) {
    struct Case {
        const char* name;
        int squadSize;
        bool spent;
        const char* tag;
        bool hidesGate;
    };
    // In the first two rows the leader touches a gate that has nothing to apply, so both gates are
    // hidden but the squad stays as it is. In the other three the tag isn't the leader's, and
    // neither gate reacts.
    const Case cases[] = {
        {"spent gate", 6, true, "Player", true},  {"empty squad", 0, false, "Player", true},
        {"follower", 6, false, "Soldier", false}, {"bullet", 6, false, "Bullet", false},
        {"enemy", 6, false, "Enemy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSquadSize(c.squadSize);
        DoorTool& gate = Gate(0, 3);
        engine::GameObject& partner = Place("Track/Door", glm::vec3(-1.6f, 0.f, 20.f));
        gate.nearObj = &partner;
        if (c.spent) {
            // Set after Gate() has run its frame, because starting the gate writes curNum from the
            // settings.
            gate.curNum = -1;
        }
        // The same probe is given another tag each time, so the tag is the only thing that differs
        // between contacts.
        leaderProbe->gameObject().SetTag(c.tag);
        gate.OnTriggerEnter(*leaderProbe);
        EXPECT_EQ(squad->playerTeamHp(), c.squadSize);
        EXPECT_EQ(gate.gameObject().activeSelf(), !c.hidesGate);
        EXPECT_EQ(partner.activeSelf(), !c.hidesGate);
        EXPECT_EQ(LiveEffects("VerticalEmbers"), 0);
    }
}

TEST_F(DoorToolTest, QuestionGateOnlyDisappears) {
    SetSquadSize(6);
    DoorTool& gate = Gate(9, 2, "?");
    gate.OnTriggerEnter(*leaderProbe);
    // The "?" sign has no operation here: the squad stays at 6 although the gate's number is 2.
    EXPECT_EQ(squad->playerTeamHp(), 6);
    EXPECT_FALSE(gate.gameObject().activeSelf());
    EXPECT_EQ(LiveEffects("VerticalEmbers2"), 0);
}

TEST_F(DoorToolTest, ScrollingGateMeetsTheLeaderProbeThroughPhysics) {
    SetSquadSize(3);
    DoorTool& gate = Gate(0, 4);
    // Starts in front of the leader at the same x and moves 0.2 a frame. Sixty frames cover 12
    // units, from z 3 to -9, so a gate that is never met ends the loop and fails below.
    gate.transform().SetPosition(glm::vec3(squad->transform().position().x, 0.f, 3.f));
    for (int i = 0; i < 60 && gate.gameObject().activeSelf(); ++i) {
        gate.transform().Translate(glm::vec3(0.f, 0.f, -0.2f));
        Frames(1);
    }
    EXPECT_FALSE(gate.gameObject().activeSelf());
    // The total of 3 + 4 = 7 also shows that the contact was applied once and not again on later
    // frames.
    EXPECT_EQ(squad->playerTeamHp(), 7);
}

}  // namespace door_tool_test
}  // namespace game::test
