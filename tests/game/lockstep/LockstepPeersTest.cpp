// Several peers of a match in one process exchange their frames and must simulate the same
// commands in the same frames: over a link that drops, delays and reorders, with and without
// sender threads, over UDP on loopback, and with a peer that leaves in the middle.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "support/LockstepPeers.h"

namespace {

using namespace orvotest;

struct Match {
    Match(CLink& link, platform::Clock& clock, const std::string& settings, int players) {
        for (int s = 0; s < players; ++s) {
            owned.push_back(std::make_unique<CPeer>(link, clock, 1001 + s, s, settings));
            peers.push_back(owned.back().get());
            ids.push_back(1001 + s);
            link.Attach(peers.back());
        }
    }
    void Begin() {
        for (CPeer* p : peers) ASSERT_EQ(p->Begin(ids), 0);
    }
    size_t Fewest(const std::vector<CPeer*>& which) const {
        size_t n = SIZE_MAX;
        for (CPeer* p : which) n = std::min(n, p->m_Hashes.size());
        return n;
    }
    std::vector<std::unique_ptr<CPeer>> owned;
    std::vector<CPeer*> peers;
    std::vector<int32_t> ids;
};

// Every peer simulated the same commands in each frame they all reached; some frames carried
// input of every player, and the frames differ from each other.
void ExpectAgreement(const std::vector<CPeer*>& peers, size_t atLeast) {
    const size_t n = CommonFrames(peers);
    ASSERT_GE(n, atLeast);
    const uint32_t all = (1u << peers.size()) - 1;
    size_t full = 0;
    std::set<uint64_t> distinct;
    for (size_t f = 0; f < n; ++f) {
        for (CPeer* p : peers) {
            ASSERT_EQ(p->m_Hashes[f], peers[0]->m_Hashes[f]) << "peer " << p->m_Seat << " frame " << f;
            ASSERT_EQ(p->m_Inputs[f], peers[0]->m_Inputs[f]);
        }
        full += (peers[0]->m_Inputs[f] & all) == all;
        distinct.insert(peers[0]->m_Hashes[f]);
    }
    EXPECT_GT(full, n / 10);
    EXPECT_GT(distinct.size(), n / 2);
    for (CPeer* p : peers) EXPECT_TRUE(p->m_InStepSeen);
}

class LockstepPeersTest : public ::testing::TestWithParam<int> {
protected:
    orvotest::TempFolder folder;
};

TEST_P(LockstepPeersTest, PeersAgreeOverALossyLink) {
    const int players = GetParam();
    platform::FakeClock clock(5000);
    CLossyLink link(clock, 17u + uint32_t(players), 0.2, 2000, 60000);
    Match match(link, clock, WriteThreadMode(folder, 0), players);
    match.Begin();
    for (uint32_t round = 0; round < 6000 && match.Fewest(match.peers) < 100; ++round) {
        clock.Advance(10000);
        link.Deliver();
        for (CPeer* p : match.peers) {
            if ((round + uint32_t(p->m_Seat)) % 3 == 0) p->Input(round);
            p->m_Sync->Run();
        }
    }
    ExpectAgreement(match.peers, 100);
    for (CPeer* p : match.peers) EXPECT_EQ(p->m_Sync->GetDispatchFailures(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TwoToSix, LockstepPeersTest, ::testing::Range(2, 7));

// Real time: the peers' sender threads cut the frames while the test's thread runs the steps.
template <class Link>
void RunThreaded(Link& link, Match& match, size_t frames) {
    match.Begin();
    for (CPeer* p : match.peers) ASSERT_TRUE(p->m_Sync->IsThreadMode());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    uint32_t round = 0;
    while (match.Fewest(match.peers) < frames && std::chrono::steady_clock::now() < deadline) {
        link.Deliver();
        for (CPeer* p : match.peers) {
            if (++round % 7 == 0) p->Input(round);
            p->m_Sync->Run();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (CPeer* p : match.peers) {
        p->m_Sync->Stop();
        p->m_Sync->JoinSender();
    }
}

TEST(LockstepThreads, SixPeersWithSenderThreadsAgreeOverALossyLink) {
    orvotest::TempFolder folder;
    platform::MonotonicClock clock;
    CLossyLink link(clock, 99, 0.1, 500, 15000);
    Match match(link, clock, WriteThreadMode(folder, 1), 6);
    RunThreaded(link, match, 40);
    ExpectAgreement(match.peers, 40);
}

TEST(LockstepThreads, PeersAgreeOverUdpOnLoopback) {
    orvotest::TempFolder folder;
    platform::MonotonicClock clock;
    CUdpLink link;
    Match match(link, clock, WriteThreadMode(folder, 1), 4);
    ASSERT_TRUE(link.Ready());
    RunThreaded(link, match, 40);
    ExpectAgreement(match.peers, 40);
}

TEST(LockstepLeave, APeerThatLeavesIsDroppedAtTheSameFrameEverywhere) {
    orvotest::TempFolder folder;
    platform::FakeClock clock(5000);
    CLossyLink link(clock, 5, 0.25, 2000, 50000);
    Match match(link, clock, WriteThreadMode(folder, 0), 3);
    match.Begin();
    CPeer* leaver = match.peers[2];
    const std::vector<CPeer*> stay = {match.peers[0], match.peers[1]};
    bool left = false;
    bool gone = false;
    size_t leaverFrames = 0;
    size_t endFrame = 0;
    for (uint32_t round = 0; round < 20000 && match.Fewest(stay) < 150; ++round) {
        clock.Advance(10000);
        link.Deliver();
        if (!left && match.Fewest(match.peers) >= 40) {
            ASSERT_EQ(leaver->m_Sync->Finish(), 0);
            EXPECT_EQ(leaver->m_Sync->GetRunState(), CFrameSync::STATE_FINISHING);
            leaverFrames = leaver->m_Hashes.size();
            endFrame = leaver->m_Sync->GetLocalFrame() - 1;
            left = true;
        }
        if (left && !gone && leaver->m_Sync->IsEndAcknowledged()) {
            // Everyone holds its frames up to its end: the leaving peer may go for good.
            leaver->m_Sync->Stop();
            link.Detach(leaver->m_UserId);
            gone = true;
        }
        for (CPeer* p : match.peers) {
            if (gone && p == leaver) continue;
            if ((!left || p != leaver) && (round + uint32_t(p->m_Seat)) % 2 == 0) p->Input(round);
            p->m_Sync->Run();
        }
    }
    ASSERT_TRUE(gone);
    ExpectAgreement(stay, 150);
    // The leaving peer simulated nothing after its end; what it did simulate agrees.
    EXPECT_EQ(leaver->m_Hashes.size(), leaverFrames);
    for (size_t f = 0; f < leaverFrames; ++f) EXPECT_EQ(leaver->m_Hashes[f], stay[0]->m_Hashes[f]);
    // Its input reaches the others up to its last frame and never after it.
    ASSERT_GE(endFrame + 1, leaverFrames);
    size_t before = 0;
    for (size_t f = 0; f < stay[0]->m_Inputs.size(); ++f) {
        if (f > endFrame) {
            EXPECT_EQ(stay[0]->m_Inputs[f] & 4u, 0u) << f;
        }
        if (f <= endFrame && f + 5 > endFrame) before += (stay[0]->m_Inputs[f] & 4u) != 0;
    }
    EXPECT_GT(before, 0u);
    for (CPeer* p : stay) EXPECT_EQ(p->m_Sync->GetPeerState(2), CFrameSync::PEER_ENDING);
}

TEST(LockstepLeave, APeerThatVanishesStallsTheOthersWhoKeepAsking) {
    orvotest::TempFolder folder;
    platform::FakeClock clock(5000);
    CLossyLink link(clock, 8, 0.0, 1000, 5000);
    Match match(link, clock, WriteThreadMode(folder, 0), 2);
    match.Begin();
    for (uint32_t round = 0; round < 400; ++round) {
        clock.Advance(10000);
        link.Deliver();
        for (CPeer* p : match.peers) p->m_Sync->Run();
    }
    ASSERT_GE(match.Fewest(match.peers), 20u);
    // Peer 2 is gone without a word: peer 1 holds at the first frame it lacks.
    link.Detach(1002);
    CPeer* alone = match.peers[0];
    const uint32_t sentBefore = alone->m_Transport.m_Sent;
    for (uint32_t round = 0; round < 300; ++round) {
        clock.Advance(10000);
        alone->m_Sync->Run();
    }
    const uint32_t stuck = alone->m_Sync->GetRunFrame();
    for (uint32_t round = 0; round < 100; ++round) {
        clock.Advance(10000);
        EXPECT_EQ(alone->m_Sync->Run(), CFrameSync::RESULT_INCOMPLETE);
    }
    EXPECT_EQ(alone->m_Sync->GetRunFrame(), stuck);
    EXPECT_EQ(alone->m_Sync->GetLocalFrame(), stuck + CFrameSync::kMaxLead);
    int32_t frames[6];
    alone->m_Sync->GetPeerFrames(frames);
    EXPECT_EQ(frames[1], -1);
    EXPECT_GT(alone->m_Transport.m_Sent, sentBefore + 50);
}

}  // namespace
