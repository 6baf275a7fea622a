#pragma once

// The data objects' share of the application shell's steps that make, switch and delete the
// game's objects (the shell's CreateSystemObjects, CreateGameObjects and DestroyGameObjects call
// these; data tests call them alone):
//   start-up    GameData_CreateSystemObjects (SETTINGS, screen size the main render window's), then
//               GameData_CreateGameObjects (SYSTEMINFO, which reads every table and the option
//               file);
//   data pack   SwitchDataPack re-creates SETTINGS from the new pack's settings file, keeping the
//               screen size;
//   shut-down   GameData_DestroyGameObjects deletes SYSTEMINFO (which writes the option file), then
//               SETTINGS.
// Data packs are files in the working folder: "data00.dll" and the numbered "data<n>.dll".

void GameData_CreateSystemObjects();
// The screens and the match lay out for the size the game draws at: SETTINGS' screen size
// becomes the main render window's (the game window's client area), 800 x 600 without one.
void GameData_TakeWindowScreenSize();
void GameData_CreateGameObjects();
void GameData_DestroyGameObjects();

// Below 0: every pack is unloaded and "data00.dll" loaded. Otherwise "data<n>.dll" replaces
// every loaded pack; false, with nothing changed, when that file does not exist.
bool SwitchDataPack(int number);
