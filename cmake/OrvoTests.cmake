# How CTest runs each test program (orvo_test_program, cmake/OrvoTargets.cmake): a program not
# named here is one CTest test, all of its cases in one process. Labels choose a subset:
#   ctest -L unit    every test program's cases but those below, and the scripts' tests
#   ctest -L road    the real programs of the build run end to end (the game by the scripted
#                    player, the launcher, the engine's bring-up and orvo_match on the demo data)
#   ctest -L slow    single cases of ten seconds or more
#   ctest -LE road   all but the road
# Shards keep a long program from running alone at the end of a parallel run; each shard is a
# CTest test of its own. The numbers follow what the programs cost whole on a loaded machine.
# The GUI's programs (the screens', one for each family and one for the GUI state, the in-match
# GUI's, the passages') share one copy of the demo data a process; their fixture starts the
# kernel on it for each suite and brings the GUI up and down for each case in a game context of
# the case's own, as the game does, so the cases share the process in any order. The match's programs (actors, AI, NPCs, modes, stage) share
# one demo folder a process, made by the first case that needs it.

orvo_test_program(GameSystem_system_tests
  ROAD ScriptedPlayer.* ScriptedProgress.* GameProgram.* HostileServer.* ScreenTour.* HeadlessGraphics.* ScreenMemory.*
  SLOW StagePictures.*)
orvo_test_program(GameSystem_loading_tests SLOW ResultScreen.EveryPageAndBoardIsDrawnWhenItsStepShowsIt)
# The statistics of whole room matches on every demo map, and one for each map and style (a few
# seconds each; minutes under the sanitizers).
orvo_test_program(GameSystem_modes_tests SHARDS 2 SLOW MatchStatistics.EveryDemoMapPlaysAMatch* Room/EveryMapAndStyle.*)
orvo_test_program(orvo_demo_tests SHARDS 2)
orvo_test_program(orvo_render_gl_tests SHARDS 2)
orvo_test_program(orvo_launcher_lib_tests ROAD LaunchProgram.*)
