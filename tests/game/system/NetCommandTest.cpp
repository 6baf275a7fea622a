// Match commands on the wire through the kernel's serialiser, the command state and the button
// windows.

#include <gtest/gtest.h>

#include <vector>

#include "kernel/serialize.h"
#include "system/NetCommand.h"

namespace {

// Packs the commands with the kernel's serialiser and reads them back into fresh ones.
std::vector<CNetCommand> RoundTrip(std::vector<CNetCommand>& commands, std::vector<uint8_t>* pack = nullptr) {
    ORVO_CSerialize writer;
    // The writer is given the addresses of the commands, and its size is asked for only after
    // every one has been saved, so that the buffer holds them together.
    for (CNetCommand& c : commands) writer.Save(&c);
    std::vector<uint8_t> bytes(writer.CalculateSize());
    EXPECT_TRUE(writer.Pack(bytes.data(), unsigned(bytes.size())));
    ORVO_CSerialize reader;
    EXPECT_EQ(reader.Unpack(bytes.data(), unsigned(bytes.size())), commands.size());
    std::vector<CNetCommand> out(commands.size());
    for (unsigned i = 0; i < out.size(); ++i) EXPECT_TRUE(reader.Load(i, &out[i]));
    if (pack) *pack = bytes;
    return out;
}

TEST(NetCommand, NineBytesWithPositionsInFixedPoint) {
    // The serialising system has to exist before RoundTrip uses the kernel's serialiser, and it is
    // taken down again at the end of the test.
    ASSERT_TRUE(CSerializeSystem::Create());
    std::vector<CNetCommand> commands(2);
    const float pos[3] = {12.5f, 0.0f, -100.0f};
    commands[0].Set(77, 4, 3, pos, 1);
    // 120 lies outside the range of 100 either way that fits sixteen bits. 120 * 327.67 is 39320,
    // which wraps to 39320 - 65536 = -26216 and reads back as about -80.
    const float far[3] = {120.0f, 100.0f, 0.0f};
    commands[1].Set(78, 300, 5, far, 0);
    std::vector<uint8_t> pack;
    const std::vector<CNetCommand> back = RoundTrip(commands, &pack);
    // The image of the first command: type, target, x, y, z, flag.
    const std::vector<uint8_t> image = {4, 3, 0xFF, 0x0F, 0, 0, 0x01, 0x80, 1};
    // The image is searched for because the pack also holds data of the serialiser's own around
    // the commands.
    EXPECT_NE(std::search(pack.begin(), pack.end(), image.begin(), image.end()), pack.end());
    EXPECT_EQ(back[0].m_Seq, 0);  // the running number stays with the sender
    EXPECT_EQ(back[0].m_Type, 4);
    EXPECT_EQ(back[0].m_Target, 3);
    EXPECT_EQ(back[0].m_PackedPos[0], 4095);
    EXPECT_EQ(back[0].m_PackedPos[2], -32767);
    EXPECT_NEAR(back[0].m_Pos[0], 12.4973f, 1e-4);
    EXPECT_NEAR(back[0].m_Pos[2], -99.99999f, 1e-4);
    EXPECT_EQ(back[0].m_Flag, 1);
    EXPECT_EQ(back[1].m_Type, 44);  // the low byte of 300
    EXPECT_EQ(back[1].m_PackedPos[0], -26216);
    EXPECT_NEAR(back[1].m_Pos[0], -80.007f, 1e-3);
    EXPECT_EQ(back[1].m_PackedPos[1], 32767);
    EXPECT_EQ(commands[0].SelfSize(), 56u);
    CSerializeSystem::Destroy();
}

TEST(NetCommand, PositionsBeyondTheIntegerRangePackWithoutFault) {
    EXPECT_EQ(CNetCommand::PackCoordinate(1e30f), 0);
    EXPECT_EQ(CNetCommand::PackCoordinate(-1e30f), 0);
    EXPECT_EQ(CNetCommand::PackCoordinate(__builtin_nanf("")), 0);
    // -0.001 scales to about -0.33, and cutting towards zero leaves 0, not -1.
    EXPECT_EQ(CNetCommand::PackCoordinate(-0.001f), 0);
    const CNetCommand unset;
    EXPECT_EQ(unset.m_Type, -1);
    EXPECT_EQ(unset.m_Target, -1);
}

TEST(CommandState, TypesAreAcceptedByState) {
    const struct {
        uint32_t type;
        bool accepted[5];  // in states 0-4
    } table[] = {
        {0, {true, true, false, false, false}},     {7, {true, true, false, false, false}},
        {8, {false, false, true, false, false}},    {2, {false, true, true, false, false}},
        {3, {true, true, true, true, false}},       {4, {true, true, true, true, false}},
        {14, {true, true, true, true, false}},      {1, {false, false, false, false, false}},
        {9, {false, false, false, false, false}},   {15, {false, false, false, false, false}},
        {200, {false, false, false, false, false}},
    };
    CCommandState state;
    // Constructing a command state makes it the one that COMMANDSTATE points to.
    EXPECT_EQ(COMMANDSTATE, &state);
    for (const auto& row : table)
        for (uint8_t s = 0; s < 5; ++s) {
            // The state is set by hand, so each type is tried in each state without going through
            // the transitions.
            state.m_CmdState = s;
            EXPECT_EQ(state.CanAccept(row.type), row.accepted[s])
                << "type " << row.type << " state " << int(s);
        }
}

// The same type can lead to different states: type 2 goes from 1 back to 0, but from 2 on to 3.
TEST(CommandState, AcceptMovesTheStateAndTheCoolDownRunsOut) {
    CCommandState state;
    state.Accept(0);
    EXPECT_EQ(state.m_CmdState, 1);
    state.Accept(2);
    EXPECT_EQ(state.m_CmdState, 0);
    state.m_CmdState = 2;
    state.Accept(2);
    EXPECT_EQ(state.m_CmdState, 3);
    state.Accept(11);
    EXPECT_EQ(state.m_CmdState, 4);
    EXPECT_EQ(state.m_CoolDown, 60);  // 60 x 60 / 60 at the default 60 frames a second
    int ticks = 0;
    while (state.m_CmdState == 4 && ticks < 1000) {
        state.Tick();
        ++ticks;
    }
    // Sixty ticks bring the counter to zero and one more leaves state 4. The case after it starts
    // at zero and needs just that last tick.
    EXPECT_EQ(ticks, 61);
    state.m_CmdState = 4;
    state.m_CoolDown = 0;
    state.Tick();
    EXPECT_EQ(state.m_CmdState, 0);
    state.m_CmdState = 1;
    // Outside the cool-down state a tick changes nothing.
    state.Tick();
    EXPECT_EQ(state.m_CmdState, 1);
}

TEST(ButtonCooldown, AWindowStaysOpenForItsDurationAndOneTick) {
    // The argument is the duration in ticks. Reset sets a window's counter to 0, and the window is
    // ready while the counter is at most 2, so the third tick closes it.
    CButtonCooldown button(2);
    button.Reset(0);
    button.Tick();
    button.Tick();
    EXPECT_TRUE(button.IsReady(0));
    button.Tick();
    EXPECT_FALSE(button.IsReady(0));
    // With both open only window 0 advances.
    button.Reset(0);
    button.Reset(1);
    for (int i = 0; i < 3; ++i) button.Tick();
    EXPECT_FALSE(button.IsReady(0));
    EXPECT_TRUE(button.IsReady(1));
    EXPECT_EQ(button.m_Counter[1], 0);
    button.Start(1);
    EXPECT_FALSE(button.IsReady(1));
    // Start puts the counter past the duration, 3 against 2, which closes the window at once.
    EXPECT_EQ(button.m_Counter[1], 3);  // 60 / 60 + 2
    // A number without a window is ignored by Reset and is not ready.
    button.Reset(2);
    EXPECT_FALSE(button.IsReady(2));
    EXPECT_FALSE(button.IsReady(-1));
}

}  // namespace
