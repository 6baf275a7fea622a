/*
 * Builds and tears down the game's data object and answers small lookups on it. The constructor
 * enters the object in the game context, creates the model resource group, runs the table loaders
 * and then checks references between tables; the destructor saves the options before it frees
 * anything. The lookups turn levels, player records and the selected character into icon, emblem
 * and character numbers, with a fixed fallback where there is nothing to find.
 */
#include "data/SystemInfo.h"

#include "Resource/OrvoResourceGroupManager.h"
#include "data/BlockField.h"
#include "data/GameShellServices.h"
#include "net/KOGClient.h"

namespace {

constexpr size_t kPlayerEmblemOffset = 216;
constexpr size_t kPlayerClubOffset = 424;

}  // namespace

CSystemInfo::CSystemInfo()
    : m_ModeType(MODE_NONE),
      m_IsReplay(false),
      m_IsCoop(false),
      m_CoopNoticePending(false),
      m_ItemTable(),
      m_Options(),
      m_ExpressionTable(16),
      m_bModelGroup(false) {
    // Entered before the loaders run, so code they reach can already find this object through the
    // context, though its tables are still being filled.
    m_ContextEntry.Enter(OrvoGameContext().Slot<CSystemInfo>(), this);
    CreateModelGroup();
    // One fixed order: the prices need the items, the options the render window and the sound;
    // no other loader needs another.
    LoadExpressionTable();
    LoadItemDropRatioTypes();
    LoadItemAutoDropRatioTypes();
    LoadItemInfo();
    LoadItemPriceInfo();
    LoadMapTable();
    LoadBonusTable();
    LoadLevelUpTable();
    LoadOptions();
    LoadActionItemSettingInfo();
    LoadAchieveTipsTable();
    LoadCharTable();
    LoadSuperStarTable();
    LoadQuestList();
    LoadAIListTable();
    LoadAIAttributeTable();
    LoadAIAvatarTable();
    LoadAIItemTable();
    LoadPlayerAttributeTable();
    LoadPlayerAvatarTable();
    LoadPlayerItemTable();
    LoadPlayerSkillTable();
    LoadPlayerFunctionTable();
    LoadObjectivesTable();
    LoadAIEmblemTable();
    LoadAntiAI();
    LoadBonusStarPoint();
    LoadCreateClubData();
    LoadGuildTables();
    LoadChatCmd();
    LoadBonusSetGroup();
    LoadItemSets();
    // Must follow the loaders, because it compares item fields with rows of the other tables.
    CheckItemReferences();
    m_Account.m_SelectedChar = -1;
}

CSystemInfo::~CSystemInfo() {
    SaveOptions();
    DestroyModelGroup();
    // The table owns its items; empty slots are null, which delete ignores.
    for (CItemInfo*& item : m_ItemTable) {
        delete item;
        item = nullptr;
    }
    m_ContextEntry.Leave();
}

void CSystemInfo::CreateModelGroup() {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    // Without a manager m_bModelGroup stays false, and DestroyModelGroup then has nothing to undo.
    if (groups == nullptr) return;
    groups->CreateResourceGroup(kModelGroup);
    groups->AddResourceLocation("./Resource/model/Common/", kModelGroup, true);
    groups->AddResourceLocation("./Resource/model/img/", kModelGroup, true);
    groups->LoadResourceGroup(kModelGroup, 0xFFFFFFFFu);
    m_bModelGroup = true;
}

void CSystemInfo::DestroyModelGroup() {
    if (!m_bModelGroup) return;
    m_bModelGroup = false;
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->DestroyResourceGroup(kModelGroup);
}

CItemInfo* CSystemInfo::GetItemInfo(int32_t number) const {
    return number >= 0 && number < kItemTableSize ? m_ItemTable[number] : nullptr;
}

int32_t CSystemInfo::GetLevelIconId(int level) {
    static const int32_t kGroupIcons[5] = {100, 103, 101, 104, 102};
    // Five icons per band of five levels, each band 10 higher: level 17 has remainder 1 and band
    // 3, so 103 + 30 = 133. Levels 46 to 50 run from 200 to 204.
    if (level >= 1 && level <= 45) return kGroupIcons[(level - 1) % 5] + 10 * ((level - 1) / 5);
    if (level >= 46 && level <= 50) return 200 + (level - 46);
    return 0;
}

int32_t CSystemInfo::GetLevelIcon(uint32_t points, int32_t* out) const {
    const KOGClientSample* client = dynamic_cast<const KOGClientSample*>(KOGClient::Instance());
    // Without a client of this class the level is 0, which gives icon 0.
    const int level = client != nullptr ? client->GetLevel(points) : 0;
    const int32_t icon = GetLevelIconId(level);
    if (out != nullptr) {
        // A caller passing out needs room for two values, and should preset out[1] since lower
        // levels leave it as it was.
        if (level >= 15) out[1] = 3;
        out[0] = icon;
    }
    return icon;
}

int32_t CSystemInfo::GetPlayerEmblem(int kind, const uint8_t* player) const {
    if (player == nullptr) return 0;
    if (kind == 1) return Block_ReadI32(player, kPlayerEmblemOffset);
    // The record holds only the club's number, so the emblem itself is asked of the game shell.
    if (kind == 2) return int32_t(GameShell().GetClubEmblem(Block_ReadI32(player, kPlayerClubOffset)));
    return 0;
}

int32_t CSystemInfo::GetLocalCharacterId() const {
    const CAccountChar* selected = m_Account.GetSelectedChar();
    return selected != nullptr ? selected->GetCharacterNumber() : -1;
}

void CSystemInfo::ResetQuestProgress() {
    // Bound by reference so the writes reach the table's own quests; m_CurGrade is kept.
    for (auto& [number, quest] : m_QuestTable) {
        (void)number;
        quest.m_ProgressValue = -1;
        quest.m_ProgressFlag = 0;
    }
}
