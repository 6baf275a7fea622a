#pragma once

// The match objects that live for the whole game program: the AI controller behind the modes'
// seam (its state table filled), the mode objects of the normal game, practice, missions and
// quests, and the replay playback controller. The game's start-up makes them once, after the
// kernel has started and before its main loop; the shut-down deletes them, modes first, before
// the rest of the game's objects go. An object that already exists (a replay controller made by someone
// else) is kept and not deleted here.

// Makes what is missing and logs the modes' names; a second call changes nothing.
void MatchModes_CreateObjects();
// Deletes what MatchModes_CreateObjects made; the context's mode members are null afterwards.
void MatchModes_DestroyObjects();
