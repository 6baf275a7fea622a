#pragma once

// Where a match gets its head-up display and its in-match panels. The match modes do not know
// how either is made: the in-match GUI installs one builder at start-up, and each mode asks it
// at the GUI step of its stage build (the scene and its 2D views exist then) and again before
// its scene goes. Without a builder a match runs with no HUD and no panels.

#include <cstdint>

class CMatchMode;

class CMatchGuiBuilder {
public:
    virtual ~CMatchGuiBuilder() = default;
    // The mode's HUD items under its 2D views, its panel entries filled.
    virtual void Build(CMatchMode& mode) = 0;
    // The panels released and deleted, their entries cleared, the HUD pointers forgotten (the
    // scene deletes the HUD nodes themselves).
    virtual void Release(CMatchMode& mode) = 0;
    // What the players report: a statistic counter's new value (0 goals, 1 assists, 2 passes,
    // 3 balls won, 4 pushes, 5 item uses; 6 an own goal, with the player's goals) for a
    // character, and an event code with its amount.
    virtual void OnScoreCounter(CMatchMode& /*mode*/, int32_t /*counter*/, int32_t /*count*/,
                                int32_t /*character*/) {}
    virtual void OnMatchEvent(CMatchMode& /*mode*/, int32_t /*code*/, int32_t /*amount*/) {}
    // The match has ended: the panels stop taking commands.
    virtual void OnMatchEnd(CMatchMode& /*mode*/) {}
    // Each frame of the result step once its fade may start (the quest mode's result panel shows
    // and fills then; the step waits while the mode's panel 4 is on).
    virtual void OnResultStep(CMatchMode& /*mode*/) {}
    // The match's scene has become the one drawn (its GUI is drawn over it from now on), and
    // each frame step of the mode after that, before the panels' updates.
    virtual void OnSceneLinked(CMatchMode& /*mode*/) {}
    virtual void OnFrame(CMatchMode& /*mode*/) {}
};

// The installed builder (null: none).
void MatchGui_Install(CMatchGuiBuilder* builder);
CMatchGuiBuilder* MatchGui_Builder();
