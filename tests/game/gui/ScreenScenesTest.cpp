// The screens' 3D scenes on the demo data's GUI: every node the character screen, the room list
// and the waiting room look up stands in their scenes; the character screen draws the selected
// slot's character, the waiting room its goalkeepers, the pitch's preview and the seats'
// markers, each with pixels of its own in front of the GUI cameras; the friend and player lists
// stand their card's player under the node their scenes give him.

#include <cstring>
#include <string>
#include <vector>

#include "data/AccountInfo.h"
#include "game/gui/lobby/LobbyScreensSupport.h"
#include "gui/lobby/LobbyScene.h"
#include "gui/menu/StageCharacter.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StagePlayerList.h"

namespace {

using lobbytest::LobbyScreens;

class ScreenScenes : public LobbyScreens {
protected:
    // The pixels of the frame that change when the node is not drawn.
    size_t Own(OrvoRenderable* node) {
        if (node == nullptr) return 0;
        Draw();
        const std::vector<uint32_t> shown = Frame();
        node->EnableRender(false);
        Draw();
        const std::vector<uint32_t> hidden = Frame();
        node->EnableRender(true);
        size_t own = 0;
        for (size_t i = 0; i < shown.size(); ++i) own += (shown[i] & 0xFFFFFFu) != (hidden[i] & 0xFFFFFFu);
        return own;
    }
    std::vector<uint32_t> Frame() const {
        std::vector<uint32_t> pixels;
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }
    // The first GUI character directly below the node.
    static CGUICharacter* CharacterBelow(OrvoHierarchy* node) {
        for (OrvoHierarchy* child = node != nullptr ? node->GetChild(0u) : nullptr; child != nullptr;
             child = child->GetSibling())
            if (CGUICharacter* character = dynamic_cast<CGUICharacter*>(child)) return character;
        return nullptr;
    }
};

TEST_F(ScreenScenes, EveryNodeTheScreensLookUpStandsInTheirScenes) {
    std::vector<std::string> character = {"make_character_node", "arrow_make_l_node", "arrow_make_r_node"};
    for (int n = 0; n < 3; ++n)
        for (const char* node : {"player%d_select_node", "empty%d_select_node", "arrow%d_select_node",
                                 "arrow%d_select_l_node", "arrow%d_select_r_node"})
            character.push_back(gui::Named(node, n));
    for (int k = 0; k < CStageCharacter::kDefaultCharacters; ++k)
        character.push_back(gui::Named("default_player%d_node", k));
    std::vector<std::string> room = {"l_node",           "m_node",          "r_node",     "land_l_node",
                                     "land_m_node",      "land_r_node",     "map_l_node", "map_r_node",
                                     "goalkeeper0_node", "goalkeeper1_node"};
    for (int n = 0; n < 6; ++n)
        for (const char* node :
             {"player%d_room_node", "player%d_name_node", "player%d_huwan_node", "player%d_arrow_node",
              "player%d_ring_node", "ready%d_room_node", "busy%d_room_node", "recruit%d_room_node"})
            room.push_back(gui::Named(node, n));
    const struct {
        EStageId stage;
        std::vector<std::string> nodes;
    } screens[] = {
        {STAGE_CHARACTER, character},
        {STAGE_ROOMLIST,
         {"roomlist_list_node", "player_roomlist_node", "roomlist_create_node", "map_create_node",
          "land_create_node"}},
        {STAGE_ROOM, room},
    };
    for (const auto& screen : screens) {
        const CStageBase* stage = GUIState()->GetStage(screen.stage);
        ASSERT_NE(stage, nullptr);
        for (const std::string& node : screen.nodes)
            EXPECT_NE(lobbyscene::FindNode(*stage, node.c_str()), nullptr) << screen.stage << " " << node;
    }
}

TEST_F(ScreenScenes, TheCharacterScreenDrawsTheSlotsCharacterAndTheEmptySlotsMarker) {
    auto* screen = GUIState()->GetStageAs<CStageCharacter>(STAGE_CHARACTER);
    ASSERT_NE(screen, nullptr);
    uint8_t header[kAccountHeaderSize] = {};
    const int32_t ids[3] = {5001, -1, -1};
    std::memcpy(header + 4, ids, sizeof ids);
    screen->OnCharacterList(header, true);
    GUIState()->ChangeStage(STAGE_CHARACTER, 0);
    std::vector<uint8_t> record(kCharacterDataSize, 0);
    std::memcpy(record.data(), &ids[0], 4);
    screen->OnCharacterData(5001, record.data(), true);
    screen->OnGameAddCharItemObjectEnd(5001);
    screen->UpdateSlots(-1);
    CGUICharacter* slot = CharacterBelow(screen->GetScenePart(0).m_pRoot);
    ASSERT_NE(slot, nullptr) << "no character in the slot";
    EXPECT_GT(Own(slot), 2000u) << "the slot's character";
    Draw();
    Save("character_scene.png");
    OrvoNode* empty = lobbyscene::FindNode(*screen, "empty1_select_node");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsRender());
    EXPECT_GT(Own(empty), 500u) << "the empty slot's marker";
}

TEST_F(ScreenScenes, TheWaitingRoomDrawsItsKeepersThePitchsPreviewAndTheSeatsMarkers) {
    const uint8_t data[4] = {1, 0, 1, 0};  // the pitch, a normal room
    KOGRoomInfo info;
    std::copy_n(u"Scene room", 10, info.name);
    info.roomWord = 21;
    info.secondByte = 6;
    info.data = data;
    info.dataLength = 4;
    Room().OnRoomInfo(info);
    ASSERT_EQ(Room().GetRoomInfo().valid, 1);
    GUIState()->ChangeStage(STAGE_ROOM, 0);
    Room().BuildMapPreview(false);
    Room().BuildKeeperModels(false);
    for (const char* node : {"goalkeeper0_node", "goalkeeper1_node"}) {
        CGUICharacter* keeper = CharacterBelow(lobbyscene::FindNode(Room(), node));
        ASSERT_NE(keeper, nullptr) << node;
        EXPECT_GT(Own(keeper), 400u) << node;
    }
    for (const char* node : {"land_l_node", "land_m_node", "land_r_node", "map_l_node", "map_r_node"}) {
        CGUICharacter* piece = CharacterBelow(lobbyscene::FindNode(Room(), node));
        ASSERT_NE(piece, nullptr) << node;
        EXPECT_GT(Own(piece), 20u) << node;
    }
    Draw();
    Save("room_scene.png");
    // An empty seat of a room of six shows its recruit marker on its pad.
    OrvoNode* recruit = lobbyscene::FindNode(Room(), "recruit3_room_node");
    ASSERT_NE(recruit, nullptr);
    EXPECT_TRUE(lobbyscene::IsNodeShown(recruit));
    EXPECT_GT(Own(recruit), 100u);
    EXPECT_GT(Own(lobbyscene::FindNode(Room(), "seat3_pad")), 300u);
}

// A player's card on the friend list and the player list stands his figure, in the clothes the
// card record names, under its node of the screen's scene, and fills the card's counts.
TEST_F(ScreenScenes, ThePlayerCardsStandThePlayerInHisClothesUnderTheirNode) {
    std::vector<uint8_t> card(464, 0);
    const uint32_t id = 5101, shirt = 10000, shorts = 20000, games = 30, wins = 11;
    std::memcpy(card.data(), &id, 4);
    std::memcpy(card.data() + 168 + 4 * CGUICharacter::SLOT_UPPER, &shirt, 4);
    std::memcpy(card.data() + 168 + 4 * CGUICharacter::SLOT_LOWER, &shorts, 4);
    std::memcpy(card.data() + 332, &games, 4);
    std::memcpy(card.data() + 336, &wins, 4);
    const struct {
        EStageId stage;
        const char* node;
        std::string card;
    } screens[] = {{STAGE_FRIEND_LIST, "friendlist_player_node", "gui_friendlist_player"},
                   {STAGE_PLAYER_LIST, "uerlist_player_node", "gui_playerlist_player"}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.card);
        GUIState()->ChangeStage(screen.stage, 0);
        CStageBase* stage = GUIState()->GetStage(screen.stage);
        ASSERT_NE(stage, nullptr);
        if (screen.stage == STAGE_FRIEND_LIST)
            static_cast<CStageFriendList*>(stage)->OnPlayerAvatar(1, id, card.data());
        else
            static_cast<CStagePlayerList*>(stage)->OnPlayerAvatar(1, id, card.data());
        stage->Update();  // the card's per-frame refresh
        const CGUICharacter* figure = CharacterBelow(lobbyscene::FindNode(*stage, screen.node));
        ASSERT_NE(figure, nullptr) << screen.node;
        EXPECT_EQ(figure->GetSlots()[CGUICharacter::SLOT_UPPER], shirt);
        EXPECT_EQ(figure->GetSlots()[CGUICharacter::SLOT_LOWER], shorts);
        EXPECT_EQ(ZURIRURI::GetWidget((screen.card + "_all").c_str()).GetText(), std::string("30"));
        EXPECT_EQ(ZURIRURI::GetWidget((screen.card + "_win").c_str()).GetText(), std::string("11"));
        EXPECT_EQ(ZURIRURI::GetWidget((screen.card + "_rate").c_str()).GetText(), std::string("36.6%"));
    }
}

}  // namespace
