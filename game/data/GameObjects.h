#pragma once

// The application shell's steps that make, switch and delete the data objects, as far as the
// data objects are concerned:
//   start-up    CreateSystemObjects (SETTINGS, screen size 800 x 600), then CreateGameObjects
//               (SYSTEMINFO, which reads every table and the option file);
//   data pack   SwitchDataPack re-creates SETTINGS from the new pack's settings file, keeping the
//               screen size;
//   shut-down   DestroyGameObjects deletes SYSTEMINFO (which writes the option file), then
//               SETTINGS.
// Data packs are files in the working folder: "data00.dll" and the numbered "data<n>.dll".

void CreateSystemObjects();
void CreateGameObjects();
void DestroyGameObjects();

// Below 0: every pack is unloaded and "data00.dll" loaded. Otherwise "data<n>.dll" replaces
// every loaded pack; false, with nothing changed, when that file does not exist.
bool SwitchDataPack(int number);
