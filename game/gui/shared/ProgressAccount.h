#pragma once

// What the progression screens (quests, skills, status, training) read of the selected
// character and of the level-up data, in one place, every index checked against its table.
//
// Character block fields beyond those of AccountInfo.h (offsets into the 1096-byte block):
//   116.. statistics, signed 32-bit: 116 games, 120 wins, 124 losses, 128 draws,
//         132 disconnects, 144 goals, 148 assists, 152 best-attack, 156 best-assist,
//         160 best-defence, 164 best-player awards, 168 to 184 the S, A, B, C, D grades
//   216   experience points (the level's points)
//   220   twelve default part item ids; 268 thirteen equipped item-object ids (the first twelve
//         dress the model)
//   320   self comment, 32 UTF-16 units; 384 role byte (1 attacker, 2 helper, 3 defender)
//   908   training experience of heart, brain, leg and foot (signed 32-bit each)
//   958   sixteen special item ids (unsigned 16-bit; 9002 to 9005 boosters, 9007 the ticket)
//   998   free quests left, 1000 double rewards left (signed 16-bit each)
//   1072  club factor (64-bit real); 1082 eight club bonus bytes (heart A, heart B, brain A,
//         brain B, leg A, leg B, foot A, foot B)
//
// Attribute codes are 1 to 12, code k being level byte k - 1. The four body parts pair them:
// heart codes 2 and 10, brain 1 and 3, leg 4 and 6, foot 5 and 7.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/AccountInfo.h"

namespace progress {

enum EStatistic : size_t {
    STAT_GAMES = 116,
    STAT_WINS = 120,
    STAT_LOSSES = 124,
    STAT_DRAWS = 128,
    STAT_DISCONNECTS = 132,
    STAT_GOALS = 144,
    STAT_ASSISTS = 148,
    STAT_BEST_ATTACK = 152,
    STAT_BEST_ASSIST = 156,
    STAT_BEST_DEFENCE = 160,
    STAT_BEST_PLAYER = 164,
    STAT_GRADE_S = 168,
    STAT_GRADE_A = 172,
    STAT_GRADE_B = 176,
    STAT_GRADE_C = 180,
    STAT_GRADE_D = 184,
    STAT_POINTS = 216,
};

inline constexpr int kEquippedObjects = 13;
inline constexpr int kDefaultParts = 12;
inline constexpr int kSpecialItems = 16;
inline constexpr int kCommentUnits = 32;
inline constexpr int kClubBonusBytes = 8;
inline constexpr int kBodyParts = 4;
inline constexpr int kBonusKinds = 11;  // bonus kinds 0 to 10 have sums
inline constexpr uint16_t kReplayTicket = 9007;

enum EBodyPart { PART_HEART, PART_BRAIN, PART_LEG, PART_FOOT };

// The two attribute codes of each body part, in the order heart, brain, leg, foot.
struct CBodyPartCodes {
    int first;
    int second;
};
inline constexpr CBodyPartCodes kPartCodes[kBodyParts] = {{2, 10}, {1, 3}, {4, 6}, {5, 7}};

// The selected character; null when none is selected (or no SYSTEMINFO).
CAccountChar* SelectedCharacter();

std::u16string CharacterName(const CAccountChar& c);
int32_t Statistic(const CAccountChar& c, EStatistic field);
uint32_t EquippedObject(const CAccountChar& c, int slot);  // 0 outside 0 to 12
uint32_t DefaultPart(const CAccountChar& c, int slot);     // 0 outside 0 to 11
uint16_t SpecialItem(const CAccountChar& c, int index);    // 0 outside 0 to 15
bool HoldsSpecialItem(const CAccountChar& c, uint16_t item);
int16_t FreeQuestsLeft(const CAccountChar& c);
int16_t DoubleRewardsLeft(const CAccountChar& c);
void SetQuestCounters(CAccountChar& c, int16_t freeQuests, int16_t doubleRewards);
int32_t TrainingExperience(const CAccountChar& c, int part);  // 0 outside the four parts
double ClubFactor(const CAccountChar& c);
uint8_t ClubBonus(const CAccountChar& c, int index);
std::u16string SelfComment(const CAccountChar& c);
// Stores at most 32 units, the rest of the field cleared.
void SetSelfComment(CAccountChar& c, const std::u16string& comment);
uint8_t Role(const CAccountChar& c);
// The birthday text of the block (68, at most 32 bytes, narrow).
std::string Birthday(const CAccountChar& c);
// The level of an attribute code 1 to 12; 0 for any other code.
uint8_t CodeLevel(const CAccountChar& c, int code);

// The attribute bonuses of a character by bonus kind (0 to 10): the bonus values of its
// distinct equipped objects (through the Bonus table; ids the inventory or the table lacks and
// kinds above 10 add nothing), the boosters of its special item list (3 to both kinds of their
// part), and, in a club whose factor is above 1, the eight club bonus bytes.
void BonusByKind(const CAccountChar& c, int32_t sums[kBonusKinds]);

// Levelup_C: the column of an attribute name (-1 for none); the first and second number of a
// column's Level record 1 to 50 (0 for any other record or column); the training experience a
// body part needs at a level 0 to 49 (0 otherwise).
int ColumnOf(const char* name);
uint32_t LevelValue(int column, int record);
uint32_t LevelCost(int column, int record);
int32_t BodyNeed(int part, int level);

// Masks the prohibited words of a text with "*" (the chat's word filter) and answers whether
// it held none. The filter's own answer tells only whether it could run, so a word is known by
// what the first pass changed; the text is masked again until a pass runs through, a bounded
// number of times. Without the application every text is clean.
bool MaskProhibited(std::u16string& text);

// "%d" and friends into a UTF-16 text, through the C library (the formats are the program's).
std::u16string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace progress
