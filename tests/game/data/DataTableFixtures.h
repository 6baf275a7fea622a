/*
 * Builds the XML documents that the table tests load, keyed by path. TableFixtures makes a new set
 * on each call, so a test can damage its own copy and pass it to ProvideData without changing that
 * of another. Each document holds at least one record that its loader accepts, often next to
 * repeated keys or values at and past a limit. Documents also refer to one another: a quest names
 * its objectives, function, AI and player profiles by key, so a renamed key has to be changed on
 * both sides.
 */
#pragma once

// The data tables' fixture documents, by their path below the working folder: small documents
// that hold what each table's rules turn on (repeated keys, slots no node sets, sections, lists
// cut from texts). The language folder is "Resource/1033".

#include <string>

#include "game/data/GameDataTestSupport.h"

namespace gamedatatest {

// Ends with a slash because file names are appended directly, giving
// Resource/xml/Quest/AI_Item.xml for AI_Item.xml. TableFiles in DamagedEntriesTest.cpp writes the
// same paths out in full, so a change here must be made there too. Otherwise the damage would go
// in under a different path while the fixture document still loads.
inline const char* kQuestProfiles = "Resource/xml/Quest/";
// Covers only the exported tables of the language folder. QuestList.xml and maps.xml lie one level
// higher, and Resource/xml/Export is a separate folder, so their paths are written out below.
inline const char* kLanguageExport = "Resource/1033/Export/";

// The damage tests rely on the number of distinct keys. ItemDropRatioTypes has three Type elements
// but only the types 1 and 2, and the Map 9 in the second List of maps.xml adds no record. A new
// key changes a size expected in DamagedEntries, and even a repeated one moves positions such as
// "QuestList 6". Repeated keys carry different values to show which one counts: the hair for sex 1
// ends as 2 and not 1, and map type 1 as 4, 3 and not 9.
inline Documents TableFixtures() {
    // Made a std::string because + can't join two char pointers. The profiles in this folder use
    // slots at the ends of their ranges, such as 0 and 11 in AI_Attribute or -4 in Player_Skill,
    // and leave others unset. Player_Item 7 also has a node of Type 4, one past its slots 0 to 3.
    // Player_Item 8 and the function "open" have no nodes and still count as records, so both
    // tables hold two.
    const std::string quest = kQuestProfiles;
    // Levelup_C.xml under this folder holds exactly two levels, numbered by their order. The
    // damaged entry for it adds 49 more to reach level 51, so a third level here would shift the
    // numbers expected there. Each pair is a value and its cost: "120;3" gives 120 at a cost of 3.
    const std::string lang = kLanguageExport;
    // Raw strings keep backslashes as written, so the \n in a quest description or bonus text
    // reaches the loader as two characters, while the character reference in CreateClubData
    // becomes a real line break in the XML parser. A closing parenthesis followed by a quote would
    // end the literal and can't occur in a document. Each document must end with its closing root
    // tag, because Damage searches for that tag from the end. Some references have no target:
    // quest 6 names the objective "missing" and quest 3 the avatar "girl", and neither is defined.
    return {
        {quest + "AI_Attribute.xml", R"(<AI_AttributeInfo>
  <AI_Attribute Index="12" Type="1"><Node Type="0" value="1.5" level="3"/><Node Type="11" value="-2" level="9"/></AI_Attribute>
</AI_AttributeInfo>)"},
        {quest + "AI_Avatar.xml", R"(<AI_AvatarInfo>
  <AI_Avatar Index="4" Type="1" Sex="1"><Node Type="12" value="3050"/></AI_Avatar>
</AI_AvatarInfo>)"},
        {quest + "AI_Item.xml",
         R"(<AI_ItemInfo><AI_Item Index="4" Type="1"><Node Type="2" value="77"/></AI_Item></AI_ItemInfo>)"},
        {quest + "AI_Emblem.xml",
         R"(<AI_EmblemInfo><AI_Emblem Index="4" Type="1"><Node Type="3" value="9"/></AI_Emblem></AI_EmblemInfo>)"},
        {quest + "Player_Attribute.xml",
         R"(<Player_AttributeInfo><Player_Attribute Index="p" Type="0"><Node Type="5" value="0.25"/></Player_Attribute></Player_AttributeInfo>)"},
        {quest + "Player_Avatar.xml",
         R"(<Player_AvatarInfo><Player_Avatar Index="boy" Type="1" Sex="0"><Node Type="0" value="1001"/></Player_Avatar></Player_AvatarInfo>)"},
        {quest + "Player_Item.xml", R"(<Player_ItemInfo>
  <Player_Item Index="7" Type="1"><Node Type="1" value="700"/><Node Type="3" value="5001"/><Node Type="4" value="9"/></Player_Item>
  <Player_Item Index="8" Type="1"/>
</Player_ItemInfo>)"},
        {quest + "Player_Skill.xml", R"(<Player_SkillInfo>
  <Player_Skill Index="s" Type="1"><Node Type="-1" value="41"/><Node Type="5" value="42"/><Node Type="-4" value="40"/></Player_Skill>
</Player_SkillInfo>)"},
        {quest + "Player_Function.xml", R"(<Player_FunctionInfo>
  <Player_Function Index="locked" Type="1"><Node Type="0" value="1"/><Node Type="4" value="0"/></Player_Function>
  <Player_Function Index="open" Type="0"/>
</Player_FunctionInfo>)"},
        {quest + "Objectives.xml", R"(<ObjectivesInfo>
  <Quest Index="goals"><Node Type="1" Formula="1" value="3"/></Quest>
  <Quest Index="sparse"><Node Type="0" Formula="4" value="1"/><Node Type="3" Formula="2" value="5"/></Quest>
  <Quest Index="none"/>
  <Quest Index="odd"><Node Type="2" Formula="7" value="0"/></Quest>
</ObjectivesInfo>)"},
        {"Resource/1033/QuestList.xml", R"(<QuestListInfo>
  <QuestList QuestIndex="3" QuestName="First" Objective="goals" Function="locked"/>
  <QuestList QuestIndex="3" QuestName="Quest" Description="one\ntwo" Request="Win" Type="2" Status="1" Level="5"
             QusetTips="tip" GameMode="1" VSMode="2" Function="locked" Map="4" GKLv="3" FinishedType="1" Blue="2"
             Red="3" Objective="goals" GameTime="180" StartTime="5" Hmin="1" Bmin="2" Lmin="3" Fmin="4" Hmax="5"
             Bmax="6" Lmax="7" Fmax="8">
    <Settings>
      <Node Grade="2" Bonus="b" ExBonus="x" PriceType="1" Price="100" Times="3" BonusType="4" BonusValue="5" BonusEx="6"/>
      <Node Grade="2" Bonus="later" Price="50"/>
    </Settings>
    <AI><Node name="Bot" AIStyle="s1" AttributeIndex="12" AIAvatar="4" Item="4" AIEmblem="4" Team="1" Position="2"/>
        <Node name="Bot2" Team="0"/></AI>
    <Player><Node AttributeIndex="p" AvatarBoy="boy" AvatarGirl="girl" Skill="s" Item="7" Position="1"/></Player>
  </QuestList>
  <QuestList QuestIndex="4" Objective="sparse" Function="open"/>
  <QuestList QuestIndex="5" Objective="none"/>
  <QuestList QuestIndex="6" Objective="missing"/>
  <QuestList QuestIndex="7" Objective="odd"/>
</QuestListInfo>)"},
        {lang + "Levelup_C.xml", R"(<Levelup>
  <Level KICKPOWER="120;3" PASSPOWER="0x10;2" STARPOINTUP="1;1;9" KICKPREISION="1;1" DRIBBLESPEED="1;1"
         RUNNINGSPEED="1;1" KEEPING="1;1" BALANCE="1;1" INITFURY="1;1" FURYINC="1;1" AZONEACT="1;1" AZONEEFF="7;8"
         heart="-5" brain="20" leg="30" foot="40"/>
  <Level KICKPOWER="130;4" PASSPOWER="1;1" STARPOINTUP="1;1" KICKPREISION="1;1" DRIBBLESPEED="1;1"
         RUNNINGSPEED="1;1" KEEPING="1;1" BALANCE="1;1" INITFURY="1;1" FURYINC="1;1" AZONEACT="1;1" AZONEEFF="1;1"
         heart="15" brain="25" leg="35" foot="45"/>
</Levelup>)"},
        {lang + "SuperStar.xml", R"(<SuperStar>
  <SuperStarData name="Zed" heart="1" brain="2" leg="3" foot="4"/>
  <SuperStarData name="Amy" heart="5"/>
  <SuperStarData name="Bob"/>
</SuperStar>)"},
        {"Resource/1033/maps.xml", R"(<Maps>
  <List>
    <Map Id="3" Name="ignored" Icon="i3" Image="m3" Location="loc3" PreViewCreate="pc" PreViewRoom="pr" GKModel="gk"
         GKModelDir="gkd" Settings="set3" Igad="zone3"/>
    <Map Id="0x4" Name="first" Icon="old"/>
    <Map Id="4" Icon="new"/>
  </List>
  <List><Map Id="9"/></List>
  <Configuration>
    <Type Id="0"><Map Id="3"/><Map Id="4"/></Type>
    <Type Id="1"><Map Id="9"/></Type>
    <Type Id="1"><Map Id="4"/><Map Id="3"/></Type>
    <Type Id="7"><Map Id="5"/></Type>
    <Type Id="2"><Map Id="3"/></Type>
  </Configuration>
</Maps>)"},
        {"Resource/goalkeeper/xml/AntiAI.xml", R"(<AntiAIInfo>
  <AntiAI Index="1" Level="2">
    <RealVuge><Node Level="5" CATCH="30" PUNCH="0x10" MISS="-4" MOVESPD="150" CATCHRADIUS="25"/>
              <Node Level="5" CATCH="99"/></RealVuge>
    <AI><Node Level="3" PUNCHRADIUS_FOOT="-50"/></AI>
    <Goals><Node Level="0" CATCH="1"/><Node Level="11" CATCH="11"/><Node Level="-11" CATCH="-11"/>
           <Node Level="2" CATCH="2"/></Goals>
  </AntiAI>
  <AntiAI Index="1" Level="9"/>
  <AntiAI Index="2"/>
</AntiAIInfo>)"},
        {"Resource/xml/Export/ActionItemSettingInfo.xml", R"(<ActionItemSettingInfo>
  <Item Index="8" GoalReset="1" HalftimeReset="0" SecondReset="2" UserTargetType0="1" EffectedAmount0="3" Time0="5"
        Fury0="1.5" Attribute0="1_0.5" UserTargetType1="2" Time1="-1"
        Attribute1="1_1;2_2;;3_3;0x10_4;5_5;6_6;7_7" UserTargetType2="201" Time2="0" Catch2="7" Punch2="8" Miss2="9"/>
  <Item Index="8" GoalReset="0"/>
  <Item Index="9" UserTargetType0="203" Catch0="7"/>
</ActionItemSettingInfo>)"},
        {"Resource/xml/Export/ItemSet.xml", R"(<ItemSet>
  <Node ITEMID="900" SubItemID="3002" SubBonus_1="1" SubBonus_2="0"/>
  <Node ITEMID="900" SubItemID="3001" SubBonus_1="2" SubBonus_2="3"/>
  <Node ITEMID="900" SubItemID="3001" SubBonus_1="4" SubBonus_2="5"/>
</ItemSet>)"},
        {"Resource/xml/Export/SetCombine.xml", R"(<SetCombine>
  <Node SetID="1" ReqSlot="3" Data=",12,,0,x,34,"/>
  <Node SetID="2" ReqSlot="1" Data="5"/>
  <Node SetID="2" ReqSlot="2" Data="6,0x7"/>
</SetCombine>)"},
        {"Resource/xml/ItemDropRatioTypes.xml", R"(<ItemDropRatioTypes>
  <Type ID="1"><Item ID="7" Ratio="2"/><Item ID="3" Ratio="1"/><Item ID="7" Ratio="9"/></Type>
  <Type ID="1"><Item ID="5" Ratio="1"/></Type>
  <Type ID="2"/>
</ItemDropRatioTypes>)"},
        {"Resource/xml/ItemAutoDropRatioTypes.xml", R"(<AutoDropTypes>
  <AutoDrop TypeID="1"><ItemCount Value="2" Perc="3"/><ItemCount Value="1" Perc="0"/><ItemCount Value="4" Perc="-2"/></AutoDrop>
  <AutoDrop TypeID="1"><ItemCount Value="5" Perc="1"/></AutoDrop>
</AutoDropTypes>)"},
        {"Resource/xml/expression.xml", R"(<Expressions>
  <Animation Name="run"><Express Shader="3" Frame="30"/><Express Shader="1" Frame="0"/><Express Shader="2" Frame="15"/></Animation>
  <Animation Name="idle"/>
  <Animation Name="run"><Express Shader="9" Frame="0"/></Animation>
</Expressions>)"},
        {"Resource/xml/BonusStarPoint.xml", R"(<BonusStarPoint>
  <StarPoint mode="1" BestAttackerFirst1v1="99"/>
  <StarPoint mode="1" BestAttackerFirst1v1="10" BestAttackerSecond1v1="11" BestAttackerFirst3v3="14"
             BonusBestAttackerSecond3v3="21" BestPlayerFirst2v2="30" BonusBestDefenderFirst1v1="40"/>
</BonusStarPoint>)"},
        {lang + "BonusSetGroup.xml", R"(<BonusSetGroups>
  <BonusSetGroup id="5" text="old"/>
  <BonusSetGroup id="5" text="Set:\n+5 kick &#xe9;"/>
  <BonusSetGroup id="6"/>
</BonusSetGroups>)"},
        {lang + "ChatCmd.xml", R"(<ChatCmd>
  <Data cmd_id="1" cmd_msg="w;;whisper"/>
  <Data cmd_id="1" cmd_msg="%s%n;"/>
  <Data cmd_id="2"/>
</ChatCmd>)"},
        {"Resource/xml/CreateClubData.xml", R"(<CreateClubData>
  <Data type="6" data="1"/>
  <Data type="6" data="12/0;34&#10;56//"/>
  <Data type="7" data=""/>
</CreateClubData>)"},
        {lang + "GUILD_Duty.xml",
         R"(<GUILD_Duty><Node GUILD_Duty_id="1" GUILD_Duty_right="255"/><Node GUILD_Duty_id="1" GUILD_Duty_right="7"/></GUILD_Duty>)"},
        {lang + "GUILD_Level.xml", R"(<GUILD_Level>
  <Node GUILD_Level_id="2" GUILD_Level_name="Gr&#xfc;n" GUILD_Level_reqnum="10" GUILD_Level_reqpoint="20"
        GUILD_Level_reqitem="30" GUILD_Level_reqitemcount="40" GUILD_Level_maxnum="50" GUILD_Prop_1_max="1"
        GUILD_Prop_3_max="300" GUILD_Prop_8_max="8"/>
  <Node GUILD_Level_id="3"/>
</GUILD_Level>)"},
        {lang + "GUILD_Power.xml", R"(<GUILD_Power>
  <Node id="1" p_level_0="99" p_level_1="10" p_level_10="100" c_level_2="20"/>
</GUILD_Power>)"},
        {lang + "GUILD_Avatar.xml", R"(<GUILD_Avatar>
  <Node sex="1" hair="1" a_back="12"/>
  <Node sex="1" hair="2" face="3"/>
  <Node sex="0" upper="4"/>
</GUILD_Avatar>)"},
        {lang + "Bonus.xml", R"(<BonusInfo>
  <Bonus Index="12" Type="1" Plus="5" Description="first"/>
  <Bonus Index="12" Type="2" Plus="6" Description="second"/>
  <Bonus Index="13"/>
</BonusInfo>)"},
        {lang + "AchieveTips.xml", R"(<AchieveTips>
  <Data id="1" type="0" min="40" max="49" Value="50"/>
  <Data id="2" type="7" min="0" max="10" Value="0"/>
  <Data id="3" type="17" min="-100" max="100" Value="0"/>
  <Data id="4" type="29" min="1000" max="2000" Value="0"/>
</AchieveTips>)"},
        {lang + "Char.xml", R"(<CharInfo>
  <Char Index="1" Name="Kid" Sex="boy" Hobby="h" Dream="d" Favorite="f" Discribe="x" Bonus="2"/>
  <Char Index="1" Name="Ace" Bonus="3"/>
</CharInfo>)"},
        {lang + "AI_List.xml", R"(<AI_ListInfo>
  <AI_List AI_Index="7" Name="Old"/>
  <AI_List AI_Index="7" Name="Robo" Commet="hi" Attribute_Index="12" Avatar_Index="4" Item_Index="4" Emblem_Index="4"
           Style="2" Level="3" Position="1"/>
  <AI_List AI_Index="8" Name="Blank"/>
</AI_ListInfo>)"},
    };
}

}  // namespace gamedatatest
